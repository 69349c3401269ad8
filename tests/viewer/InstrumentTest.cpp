// Instrument forms and their views: what the host sees through the view's
// dispatch table and what the forms send to the host.
#include "PinsTestSupport.h"

#include "core/TarvoDriver.h"
#include "viewer/InstrumentView.h"
#include "viewer/RackViewer.h"

#include <gtest/gtest.h>

namespace tvo::test {
namespace {

// The smallest rack form: a background panel and a preferred height.
class TestRackForm : public TRackInstrumentForm {
public:
    // Panel keeps the address of the added panel, so tests can fire its mouse events and read the
    // JTAG index, port number and core name that RefreshView writes there. The button's click
    // handler only counts, so Clicks shows how many PerformControlEvent calls reached it.
    explicit TestRackForm(IDispatch* device) : TRackInstrumentForm("TestRackForm", device) {
        Panel = &Add<ui::InstrumentPanel>("Panel_Main");
        Add<ui::Button>("Button_Act").OnClick = [this] { ++Clicks; };
    }
    // The fixed 50 is the height the rack view reports through GetBounds; the bounds test expects
    // {0, 0, 724, 50}.
    int32_t GetPreferredHeight() override { return 50; }
    // Moves the mouse-down handler the view hands over onto the panel, so a press on the panel
    // reaches whatever that handler forwards to; the second argument is not used.
    void SetMouseHandler(TMouseDownEvent event, ui::Form*) override { Panel->OnMouseDown = std::move(event); }
    void ReceiveNotification(IDispatch*) override { ++Notifications; }
    void Hidden() override { ++HiddenCalls; }
    // Joins both arguments with a bar so one string comparison checks what SetProjectDetails
    // passed, e.g. "/work/fpga.PrjFpg|Board1".
    void SetProjectDetails(const std::string& path, const std::string& target) override {
        Details = path + "|" + target;
    }
    ui::InstrumentPanel* Panel;
    int Clicks = 0, Notifications = 0, HiddenCalls = 0;
    std::string Details;
};

// Builds the form against the fake device, runs AfterConstruction and Show, and only then wraps it
// in a rack view. The view owns the form from then on, so the fixture never deletes it.
struct Instrument : ::testing::Test {
    Instrument() {
        form = new TestRackForm(device.Device.Get());
        form->AfterConstruction();
        form->Show();
        view = CreateRackInstrumentView(form);
    }
    TestHost host;
    // The 2 is the chain index that Display puts in the caption and RefreshView puts in the
    // panel's JTAGIndex.
    FakeDevice device{host, 2, "XC7V2000T"};
    TestRackForm* form; // owned by the view
    DispatchPtr view;
};

TEST_F(Instrument, RackViewBoundsAreARackStrip) {
    namespace v = dispid::InstrumentView;
    CallDispatch(view, v::SetBounds, {10, 20, 300, 40});
    // The sum 10 + 20 + 300 + 40 = 370 checks in one line that SetBounds moved and sized the form.
    EXPECT_EQ(form->Left + form->Top + form->Width + form->Height, 370);
    int32_t bounds[4] = {-1, -1, -1, -1};
    CallDispatch(view, v::GetBounds,
                 {Variant::ByRef(&bounds[0]), Variant::ByRef(&bounds[1]), Variant::ByRef(&bounds[2]),
                  Variant::ByRef(&bounds[3])});
    // A rack view reports its own strip rather than the bounds just set: origin 0,0, width 724 and
    // the form's preferred height 50.
    EXPECT_EQ(std::vector<int32_t>(bounds, bounds + 4), (std::vector<int32_t>{0, 0, 724, 50}));

    // Output arguments must come by reference.
    Variant ignored;
    // Plain integers in place of ByRef output slots are refused with DISP_E_TYPEMISMATCH;
    // TryCallDispatch returns that status so it can be compared.
    EXPECT_EQ(TryCallDispatch(view.Get(), v::GetBounds, {0, 0, 0, 0}, &ignored), DISP_E_TYPEMISMATCH);
}

TEST_F(Instrument, PlainInstrumentViewAndAViewWithoutForm) {
    namespace v = dispid::InstrumentView;
    auto* plain = new TInstrumentForm("Plain", device.Device.Get());
    // The Free close action makes Close destroy this form, and the second half of the test relies
    // on that.
    plain->OnClose = [](ui::Form::CloseAction& action) { action = ui::Form::CloseAction::Free; };
    const DispatchPtr plainView = CreateRackInstrumentView(plain);
    // A view over a plain form does not offer the TimerHandler service.
    EXPECT_FALSE(SupportsServiceByDispatch(plainView.Get(), "TimerHandler"));
    CallDispatch(plainView, v::SetBounds, {10, 20, 300, 40});
    int32_t b[4] = {-1, -1, -1, -1};
    const auto getBounds = [&] {
        CallDispatch(
            plainView, v::GetBounds,
            {Variant::ByRef(&b[0]), Variant::ByRef(&b[1]), Variant::ByRef(&b[2]), Variant::ByRef(&b[3])});
        return std::vector<int32_t>(b, b + 4);
    };
    // Unlike the rack view, a plain form's view gives back exactly the bounds that were set.
    EXPECT_EQ(getBounds(), (std::vector<int32_t>{10, 20, 300, 40}));
    // LiveUpdateNet with a null net reports false.
    EXPECT_FALSE(CallDispatch(plainView, v::LiveUpdateNet, {Variant(nullptr), true}).ToBool());

    // The form's close action frees it: from then on the view does nothing.
    CallDispatch(plainView, dispid::ExternalForm::Close);
    // With the form gone, GetBounds fills every output with 0 and the other calls still succeed.
    // GetControls yields an empty string and PerformControlEvent reports false.
    EXPECT_EQ(getBounds(), (std::vector<int32_t>{0, 0, 0, 0}));
    for (DISPID op : {v::RefreshView, v::Hidden})
        EXPECT_EQ(TryCallDispatch(plainView.Get(), op, {}, nullptr), S_OK);
    EXPECT_EQ(CallDispatch(plainView, dispid::ExternalForm::GetControls, {""}).ToString(), "");
    EXPECT_FALSE(
        CallDispatch(plainView, dispid::ExternalForm::PerformControlEvent, {"", "close", ""}).ToBool());
}

TEST_F(Instrument, DisplayShowsTheChainIndex) {
    form->Display(device.Device.Get());
    EXPECT_EQ(form->Caption, "  JTAG Index: 2");
    // The caption carries two leading spaces, and the view's GetCaption returns the same text.
    EXPECT_EQ(CallDispatch(view, dispid::ExternalForm::GetCaption).ToString(), "  JTAG Index: 2");
}

TEST_F(Instrument, ViewOperationsReachTheForm) {
    namespace v = dispid::InstrumentView;
    EXPECT_TRUE(SupportsServiceByDispatch(view.Get(), "instrumentview"));
    EXPECT_TRUE(SupportsServiceByDispatch(view.Get(), "ExternalForm"));

    CallDispatch(view, v::SetProjectDetails, {"/work/fpga.PrjFpg", "Board1"});
    EXPECT_EQ(form->Details, "/work/fpga.PrjFpg|Board1");
    // The view allocates both output strings; the caller converts them and must release them with
    // SysFreeString.
    BSTR path = nullptr, target = nullptr;
    CallDispatch(view, v::GetProjectDetails, {Variant::ByRef(&path), Variant::ByRef(&target)});
    EXPECT_EQ(Utf8FromBstr(path), "/work/fpga.PrjFpg");
    EXPECT_EQ(Utf8FromBstr(target), "Board1");
    SysFreeString(path);
    SysFreeString(target);

    // The notification handler object is reached through the concrete view type, so the downcast
    // must succeed first.
    auto* views = dynamic_cast<TInstrumentView*>(view.Get());
    ASSERT_NE(views, nullptr);
    // One notification goes through the view's dispatch table and one through its notification
    // handler object; the form must count both.
    CallDispatch(view, v::ReceiveNotification, {Variant(nullptr)});
    CallDispatch(views->NotificationHandler(), dispid::NotificationHandler::HandleNotification,
                 {Variant(nullptr)});
    EXPECT_EQ(form->Notifications, 2) << "directly and through the view's notification handler";
    CallDispatch(view, v::Hidden);
    EXPECT_EQ(form->HiddenCalls, 1);

    // Renderers walk the form and press its buttons by name.
    const ui::Node tree =
        ui::NodeFromXml(CallDispatch(view, dispid::ExternalForm::GetControls, {""}).ToString());
    // GetControls with an empty name serialises the whole form as XML with a Form root. An unknown
    // control name yields an empty string.
    EXPECT_EQ(tree.Type, "Form");
    ASSERT_NE(tree.FindNode("Button_Act"), nullptr);
    EXPECT_EQ(CallDispatch(view, dispid::ExternalForm::GetControls, {"Nope"}).ToString(), "");
    // PerformControlEvent returns whether a control of that name took the event; the unknown name
    // leaves Clicks at 1.
    EXPECT_TRUE(
        CallDispatch(view, dispid::ExternalForm::PerformControlEvent, {"Button_Act", "click", ""}).ToBool());
    EXPECT_FALSE(
        CallDispatch(view, dispid::ExternalForm::PerformControlEvent, {"Nope", "click", ""}).ToBool());
    EXPECT_EQ(form->Clicks, 1);

    // Closing a rack form hides it; the view keeps it.
    CallDispatch(view, dispid::ExternalForm::Close);
    // Unlike the plain form freed above, a rack form survives Close, so Show can make it visible
    // again.
    EXPECT_FALSE(form->Visible);
    CallDispatch(view, dispid::ExternalForm::Show);
    EXPECT_TRUE(form->Visible);
}

TEST_F(Instrument, MouseButtonsGoToTheHoldersWindow) {
    const Recorder holder = host.NewObject("holder");
    // The holder answers GetWindowHandle with 4242, which must reappear as the first argument of
    // each forwarded press.
    holder->Answer(dispid::ExternalFormHolder::GetWindowHandle, Variant(int32_t(4242)));
    form->Panel->Perform("mousedown", "left,1,2");
    // Before SetHolder, a press on the panel produces no client call.
    EXPECT_TRUE(host.CallsOf("client").empty()) << "no holder yet";

    CallDispatch(view, dispid::ExternalForm::SetHolder, {Variant(holder.Get())});
    // Clearing the log leaves only the presses made after the holder was set.
    host.ClearLog();
    EXPECT_TRUE(form->Panel->Perform("mousedown", "left,3,4"));
    EXPECT_TRUE(form->Perform("mousedown", "right,5,6"));
    EXPECT_TRUE(form->Perform("mousedown", "middle,7,8"));
    // The left press on the panel and the right press on the form each become one client call
    // carrying the window handle, a per-button code and the press coordinates. The middle press is
    // accepted but forwards nothing.
    EXPECT_EQ(host.CallsOf("client"),
              (std::vector<std::string>{"client.900701(4242,513,3,4)", "client.900701(4242,516,5,6)"}));
}

TEST_F(Instrument, ProcessorRegisters) {
    const Recorder reg = host.NewObject("register");
    uint32_t value = 0xCAFE;
    // The read callback checks that DeviceBusy is set while the register is read. It fails when
    // value is 0, so the error path can be tested.
    reg->On(dispid::ProcessorRegister::GetValue, [&](const DispatchArgs&) {
        EXPECT_TRUE(form->DeviceBusy);
        if (value == 0) ThrowStatus(E_INVALIDARG, "read failed");
        return Variant(value);
    });
    reg->On(dispid::ProcessorRegister::SetValue, [&](const DispatchArgs& a) {
        value = a.UInt(0);
        return Variant();
    });
    device.Device->On(dispid::TarvoDevice::GetProcessorRegister, [&](const DispatchArgs& a) {
        // Only register 3 exists; any other number gets a null register.
        return a.Int(0) == 3 ? Variant(reg.Get()) : Variant(nullptr);
    });

    EXPECT_EQ(form->ReadProcessorRegister(3), 0xCAFEu);
    // A successful read clears DeviceBusy again.
    EXPECT_FALSE(form->DeviceBusy);
    EXPECT_EQ(form->ReadProcessorRegister(4), 0u) << "no such register";

    host.ClearLog();
    form->DeviceBusy = true;
    EXPECT_EQ(form->ReadProcessorRegister(3), 0u);
    // While DeviceBusy is set, a read returns 0 and no call reaches the host at all.
    EXPECT_TRUE(host.Log().empty()) << "a busy device is not touched";
    form->WriteProcessorRegister(3, 7);
    EXPECT_EQ(value, 7u) << "writes go ahead while busy";
    EXPECT_TRUE(form->DeviceBusy) << "and leave the access in progress busy";

    form->DeviceBusy = false;
    value = 0;
    // The failing GetValue reaches the caller as DispatchError.
    EXPECT_THROW(form->ReadProcessorRegister(3), DispatchError);
    EXPECT_FALSE(form->DeviceBusy) << "cleared also on error";

    // With no device the form reports itself offline, and reads return 0.
    form->SetTarvoDevice(nullptr);
    EXPECT_FALSE(form->DeviceOnline());
    EXPECT_EQ(form->ReadProcessorRegister(3), 0u);
}

TEST_F(Instrument, CoreInformation) {
    // Two chains are built: device to JTAG channel to port, and client to workbench to core. Each
    // case below cuts the first chain at a different link.
    const Recorder channel = host.NewObject("channel");
    const Recorder port = host.NewObject("port");
    const Recorder workbench = host.NewObject("workbench");
    const Recorder core = host.NewObject("core");
    port->Answer(dispid::JTagPort::GetPortNumber, Variant(int32_t(3)));
    core->Answer(dispid::WorkbenchCore::GetName, Variant("TSK3000A"));
    core->Answer(dispid::WorkbenchCore::GetSecondName, Variant("U5"));
    host.Client->Answer(dispid::Client::GetWorkbench, Variant(workbench.Get()));

    // Without a port, the port number is -1 and the core name falls back to the device name in
    // parentheses with a trailing blank. With every link present, it is 3 and the core's name
    // followed by its second name in parentheses.
    const struct {
        bool channel, port, core;
        int portNumber;
        const char* coreName;
    } cases[] = {
        {false, false, false, -1, "(XC7V2000T )"},
        {true, false, false, -1, "(XC7V2000T )"},
        {true, true, true, 3, "TSK3000A (U5)"},
    };
    for (const auto& c : cases) {
        device.Device->Answer(dispid::TarvoDevice::GetJTagChannel,
                              c.channel ? Variant(channel.Get()) : Variant(nullptr));
        channel->Answer(dispid::JTagChannel::GetPort, c.port ? Variant(port.Get()) : Variant(nullptr));
        workbench->Answer(dispid::Workbench::GetCoreForDevice,
                          c.core ? Variant(core.Get()) : Variant(nullptr));
        // Setting PortNumber to 99 first proves that each RefreshView writes it, including the -1
        // cases.
        form->Panel->PortNumber = 99;
        CallDispatch(view, dispid::InstrumentView::RefreshView);
        EXPECT_EQ(form->Panel->JTAGIndex, 2);
        EXPECT_EQ(form->Panel->PortNumber, c.portNumber);
        EXPECT_EQ(form->Panel->CoreName, c.coreName);
    }
    // The last GetCoreForDevice call passes the device object.
    EXPECT_EQ(host.CallsOf("workbench").back(), "workbench.504032(device)");
}

// The driver base creates the viewer form and its rack view for its device.
struct DriverRack : ::testing::Test {
    // The channel hands out the JTAG device only for index 1, the chain index given to FakeDevice
    // below; any other index gets null.
    DriverRack() {
        channel = host.NewObject("channel");
        device.Device->Answer(dispid::TarvoDevice::GetJTagChannel, Variant(channel.Get()));
        channel->On(dispid::JTagChannel::GetJTagDevice, [this](const DispatchArgs& a) {
            return a.Int(0) == 1 ? Variant(jtag.Device.Get()) : Variant(nullptr);
        });
    }
    TestHost host;
    FakeDevice device{host, 1, "XC7V585T-1FFG1157C", 2};
    Recorder channel;
    // This single-pin entity, A1 mapped to IO_A1, is what the fake JTAG device serves unless a
    // test answers GetBSDLEntity otherwise.
    TestEntity entity{{{"A1", "IO_A1"}}};
    FakeJTag jtag{host.Log(), &entity};
    TTarvoDriver driver{".EDN"};
};

TEST_F(DriverRack, CreatesOneViewerFormAndReleasesIt) {
    driver.SetTarvoDevice(device.Device.Get());
    // CreateRackViewer runs after the device is set; it builds the form and its view, shows the
    // form and captions it with the chain index 1.
    driver.CreateRackViewer();
    const DispatchPtr view = driver.GetRackViewer();
    ASSERT_TRUE(view);
    EXPECT_TRUE(SupportsServiceByDispatch(view.Get(), "InstrumentView"));
    TInstrumentForm* form = driver.GetRackForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->Visible);
    EXPECT_EQ(form->Caption, "  JTAG Index: 1");
    EXPECT_EQ(host.Views().size(), 1u) << "the pins panel's view";

    // A second CreateRackViewer keeps the existing form and view instead of building new ones.
    driver.CreateRackViewer();
    EXPECT_EQ(driver.GetRackForm(), form);
    EXPECT_EQ(driver.GetRackViewer(), view);

    // Clearing the device releases both the view and the form.
    driver.SetTarvoDevice(nullptr);
    EXPECT_FALSE(driver.GetRackViewer());
    EXPECT_EQ(driver.GetRackForm(), nullptr);
}

TEST_F(DriverRack, NoBoundaryScanDataNoForm) {
    // With a null BSDL entity the driver builds no form and reports the failure to the client
    // instead, naming the device.
    jtag.Device->Answer(dispid::JTagDevice::GetBSDLEntity, Variant(nullptr));
    driver.SetTarvoDevice(device.Device.Get());
    driver.CreateRackViewer();
    EXPECT_FALSE(driver.GetRackViewer());
    EXPECT_EQ(host.CallsOf("client").back(),
              "client.900008(Failed To find Boundary Scan data for Device\r\rDevice:  XC7V585T-1FFG1157C)");
}

} // namespace
} // namespace tvo::test
