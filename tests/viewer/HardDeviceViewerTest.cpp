// The hard device viewer form: its actions, lamps, status line, timer and
// pins panel, as the host sees them.
#include "PinsTestSupport.h"

#include "viewer/HardDeviceViewerForm.h"
#include "viewer/RackViewer.h"

#include <gtest/gtest.h>

#include <memory>

namespace tvo::test {
namespace {

// Tests the hard device viewer form against a fake host that logs each dispatch call as
// "object.id(args)". The Viewer fixture shares one TestHost between a FakeDevice, a FakeJTag and
// the form built by CreateHardDeviceViewerForm. Each test calls Create first, then checks the host
// log, the form's controls and its timers. Members are destroyed in reverse order, so the form
// goes before the fakes and the host it still calls while being destroyed.
struct Viewer : ::testing::Test {
    // Each call replaces any earlier device, JTAG fake and form. state seeds the fake device's
    // state, which LampsAndButtonStates maps to the lamps: 1 lights reset, 2 lights programmed.
    void Create(int32_t chainIndex, const std::string& name, int32_t state = 0) {
        device = std::make_unique<FakeDevice>(host, chainIndex, name, state);
        jtag = std::make_unique<FakeJTag>(host.Log(), nullptr);
        form.reset(static_cast<THardDeviceViewerForm*>(
            CreateHardDeviceViewerForm(device->Device.Get(), jtag->Device.Get())));
    }
    // One lamp refresh as logged: a device query, then two driver queries. The action and timer
    // tests expect exactly this tail.
    std::vector<std::string> LampCalls() const {
        return {"device.503635()", "driver.503787()", "driver.503787()"};
    }
    TestHost host;
    std::unique_ptr<FakeDevice> device;
    std::unique_ptr<FakeJTag> jtag;
    std::unique_ptr<THardDeviceViewerForm> form;
};

TEST_F(Viewer, CreationRegistersTheStatusTimerAndThePinsPanel) {
    Create(0, "XC7V2000T-1FHG1761C", 2);
    const std::string panel = form->PinStatesPanel()->PanelName();
    EXPECT_EQ(panel, "HardDeviceViewer_PinPanels_" + std::to_string(form->PinStatesPanel()->Handle()));
    const auto& log = host.Log();
    const auto at = [&](const std::string& call) {
        return std::find(log.begin(), log.end(), call) - log.begin();
    };
    EXPECT_LT(at("client.513(object)"), at("panels.171(" + panel + ",1016,469)"));
    EXPECT_LT(at("panels.171(" + panel + ",1016,469)"), at("timers.268(object,1000)"));
    // at() returns log.size() for a call that never happened, so this holds only if the timer
    // registration was logged. The two checks above only compare positions.
    EXPECT_LT(at("timers.268(object,1000)"), static_cast<long>(log.size()));
    EXPECT_EQ(host.Views().size(), 1u);
    EXPECT_TRUE(SupportsServiceByDispatch(host.Views()[0].Get(), "CategorizedServerView"));
    EXPECT_EQ(CallDispatch(host.Views()[0], 577).ToString(), "&Instruments");
    EXPECT_EQ(CallDispatch(host.Views()[0], 578).ToString(), "");
    EXPECT_EQ(CallDispatch(host.Views()[0], dispid::ExternalForm::GetHelpKeyword).ToString(),
              "HardDevicePinsPanel");

    EXPECT_TRUE(form->Visible);
    EXPECT_EQ(form->Label_Status->Caption, "");
    EXPECT_EQ(form->GetPreferredHeight(), 97);
    EXPECT_TRUE(form->CheckBox_LEDProgrammed->Checked()) << "lamps are lit when the form is shown";
    EXPECT_FALSE(form->CheckBox_LEDProgrammed->Enabled) << "a lamp is no input";
}

// The host process gets the chain index plus one: Create(0) gives Index=1, and the chain index 4
// in DeviceInformation gives Index=5.
TEST_F(Viewer, ActionsRunHostProcessesWithTheIndexPlusOne) {
    Create(0, "XC7V2000T-1FHG1761C");
    const struct {
        const char* button;
        const char* call;
    } cases[] = {
        {"Button_ResetHardDevice",
         "client.625(FPGAFlow:DeviceAction,Target=HardDevice|Action=ResetDevice|Index=1)"},
        {"Button_Download", "client.625(FPGAFlow:FlowAction,Action=DownloadExistingHardDeviceFile|Index=1)"},
        {"Button_CompileAndDownload",
         "client.625(FPGAFlow:FlowAction,Action=CompileHardDeviceFileAndDownload|Index=1)"},
        {"Button_ChooseAndDownload",
         "client.625(FPGAFlow:DeviceAction,Target=HardDevice|Action=ChooseAndDownload|Index=1)"},
    };
    for (const auto& c : cases) {
        host.ClearLog();
        ASSERT_TRUE(form->Find(c.button)->Perform("click", "")) << c.button;
        // Every click logs device.503629() first, then the flow process, then a full lamp refresh.
        std::vector<std::string> expected = {"device.503629()", c.call};
        for (const auto& call : LampCalls())
            expected.push_back(call);
        EXPECT_EQ(host.Log(), expected) << c.button;
    }
}

TEST_F(Viewer, DeviceInformation) {
    Create(4, "XC7V2000T-1FHG1761C");
    host.ClearLog();
    form->Button_DeviceInformation->Click();
    EXPECT_EQ(host.CallsOf("generic"),
              (std::vector<std::string>{"generic.504001(XC7V2000T-1FHG1761C,Mode=Browse)"}));
    EXPECT_TRUE(host.CallsOf("client.625").empty());

    // Once the device reports the name genericdevice, Device Information runs the JTAG ID mapping
    // action instead of the generic browser.
    device->Device->Answer(dispid::TarvoDevice::GetDeviceName, Variant("genericdevice"));
    host.ClearLog();
    form->Button_DeviceInformation->Click();
    EXPECT_EQ(host.CallsOf("client").back(),
              "client.625(FPGAFlow:DeviceAction,Target=HardDevice|Action=ConfigureJTAGIdMapping|Index=5)");
    EXPECT_TRUE(host.CallsOf("generic").empty());
}

TEST_F(Viewer, LampsAndButtonStates) {
    Create(0, "XC7V2000T-1FHG1761C");
    const struct {
        int32_t state;
        bool reset, programmed;
    } lamps[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, false, false}};
    for (const auto& c : lamps) {
        device->State = c.state;
        form->RefreshLamps();
        EXPECT_EQ(form->CheckBox_LEDReset->Checked(), c.reset) << c.state;
        EXPECT_EQ(form->CheckBox_LEDProgrammed->Checked(), c.programmed) << c.state;
    }

    // The four action buttons are enabled only for a non-generic device. Device Information and
    // Show Pins State stay enabled for both names.
    for (const char* name : {"XC7V2000T-1FHG1761C", "GENERICDEVICE"}) {
        device->Device->Answer(dispid::TarvoDevice::GetDeviceName, Variant(name));
        form->SetState_Controls();
        const bool generic = std::string(name) == "GENERICDEVICE";
        for (ui::Button* button : {form->Button_ResetHardDevice, form->Button_Download,
                                   form->Button_CompileAndDownload, form->Button_ChooseAndDownload})
            EXPECT_EQ(button->Enabled, !generic) << name << " " << button->Name();
        EXPECT_TRUE(form->Button_DeviceInformation->Enabled);
        EXPECT_TRUE(form->Button_ShowPinsState->Enabled);
    }
}

TEST_F(Viewer, ProjectDetailsOnTheStatusLine) {
    Create(0, "XC7V2000T-1FHG1761C");
    const struct {
        const char* path;
        const char* target;
        const char* status;
    } cases[] = {
        {"/p/fpga.PrjFpg", "Board1", "display:/p/fpga.PrjFpg / Board1"},
        {"", "Board1", "display: / Board1"},
        {"", "", "No Compatible Project Configurations Found"},
    };
    // An empty path with a target still uses the display form (" / Board1"). Only an empty path
    // and an empty target give the no-project message. Both values also reach the pins panel
    // unchanged.
    for (const auto& c : cases) {
        form->SetProjectDetails(c.path, c.target);
        EXPECT_EQ(form->Label_Status->Caption, c.status);
        EXPECT_EQ(form->PinStatesPanel()->FPGAProjectPath, c.path) << "forwarded to the pins panel";
        EXPECT_EQ(form->PinStatesPanel()->Target, c.target);
    }
}

TEST_F(Viewer, StatusTimerRefreshesTheLamps) {
    Create(0, "XC7V2000T-1FHG1761C");
    const uint32_t id = form->StatusUpdateTimerID();
    // A zero id would mean the form registered no status timer, and FireTimer below could not
    // reach it.
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(SupportsServiceByDispatch(form->Dispatch(), "TimerHandler"));
    EXPECT_FALSE(SupportsServiceByDispatch(form->Dispatch(), "InstrumentView"));

    device->State = 1;
    host.ClearLog();
    EXPECT_TRUE(host.FireTimer(id));
    EXPECT_EQ(host.Log(), LampCalls());
    EXPECT_TRUE(form->CheckBox_LEDReset->Checked());

    host.ClearLog();
    // A tick for another timer's id is still answered with S_OK but refreshes nothing. An unknown
    // dispid gets E_NOTIMPL.
    EXPECT_EQ(TryCallDispatch(form->Dispatch(), dispid::TimerHandler::HandleTimer,
                              {Variant(int32_t(id + 100))}, nullptr),
              S_OK);
    EXPECT_TRUE(host.Log().empty()) << "another timer's tick changes nothing";
    EXPECT_EQ(TryCallDispatch(form->Dispatch(), 600000, {}, nullptr), E_NOTIMPL);
}

TEST_F(Viewer, PinsPanelShownHiddenAndClosed) {
    Create(0, "XC7V2000T-1FHG1761C");
    const std::string panel = form->PinStatesPanel()->PanelName();
    host.ClearLog();
    // Show and Hidden each set the panel's visibility through panels.167, first true, then false.
    form->Button_ShowPinsState->Click();
    form->Hidden();
    EXPECT_EQ(host.CallsOf("panels"), (std::vector<std::string>{"panels.167(" + panel + ",true)",
                                                                "panels.167(" + panel + ",false)"}));

    const uint32_t id = form->StatusUpdateTimerID();
    const uint32_t sampling = form->PinStatesPanel()->TimerID();
    host.ClearLog();
    // Destroying the form unregisters the status timer, then the panel's sampling timer. The
    // client calls show the panel's view being removed between the two paired calls.
    form.reset();
    // The form's status timer, then the panel's own sampling timer when the
    // panel goes with its view (after writing its settings).
    EXPECT_EQ(host.CallsOf("timers"), (std::vector<std::string>{"timers.269(" + std::to_string(id) + ")",
                                                                "timers.269(" + std::to_string(sampling) + ")"}));
    EXPECT_EQ(host.CallsOf("client"),
              (std::vector<std::string>{"client.900003()", "client.514(" + panel + ")", "client.532(object)",
                                        "client.900004()", "client.900003()"}));
    // After destruction the host holds no views and no timers.
    EXPECT_TRUE(host.Views().empty());
    EXPECT_EQ(host.TimerCount(), 0u);
}

TEST_F(Viewer, ARendererDrivesTheStrip) {
    Create(0, "XC7V2000T-1FHG1761C", 2);
    // release() empties the fixture's pointer, so the fixture does not destroy this form. The view
    // gets the raw form.
    const DispatchPtr view = CreateRackInstrumentView(form.release());
    const ui::Node strip =
        ui::NodeFromXml(CallDispatch(view, dispid::ExternalForm::GetControls, {"Panel_Main"}).ToString());
    EXPECT_EQ(strip.Type, "InstrumentPanel");
    EXPECT_EQ(strip.Value("title"), "Discrete Device Controller");
    EXPECT_EQ(strip.FindNode("Button_CompileAndDownload")->Value("caption"), "Compile & Download");
    // The form was created in state 2, so the strip shows the programmed lamp as checked.
    EXPECT_EQ(strip.FindNode("CheckBox_LEDProgrammed")->Value("checked"), "true");
    EXPECT_EQ(strip.FindNode("CheckBox_LEDProgrammed")->Value("lamp"), "#00C000");

    host.ClearLog();
    EXPECT_TRUE(
        CallDispatch(view, dispid::ExternalForm::PerformControlEvent, {"Button_Download", "click", ""})
            .ToBool());
    EXPECT_EQ(host.CallsOf("client").front(),
              "client.625(FPGAFlow:FlowAction,Action=DownloadExistingHardDeviceFile|Index=1)");
    // Lamps are displays only, so a click on one reports false.
    EXPECT_FALSE(
        CallDispatch(view, dispid::ExternalForm::PerformControlEvent, {"CheckBox_LEDReset", "click", ""})
            .ToBool())
        << "a lamp takes no clicks";
}

} // namespace
} // namespace tvo::test
