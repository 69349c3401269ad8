// The hard device viewer on the reference host: its timers run on the host's
// event loop, and the host's viewer services keep what the viewer asked.
#include "PinsTestSupport.h"

#include "refhost/viewer/ViewerServices.h"
#include "viewer/HardDeviceViewerForm.h"
#include "viewer/InstrumentView.h"
#include "viewer/RackViewer.h"

#include <gtest/gtest.h>

namespace tvo::test {
namespace {

// The viewer form is built for XC7V2000T-1FHG1761C at chain index 3, with a JTAG device that has
// no entity. The fixture owns the form so a test can destroy it or give it away.
struct OnTheReferenceHost : ::testing::Test {
    OnTheReferenceHost() {
        form.reset(
            static_cast<THardDeviceViewerForm*>(CreateHardDeviceViewerForm(device.Device.Get(), jtag.Device.Get())));
    }
    refhost::ReferenceHost host;
    refhost::ViewerServices services{host};
    std::vector<std::string> log;
    FakeDevice device{log, 3, "XC7V2000T-1FHG1761C"};
    FakeJTag jtag{log, nullptr};
    std::unique_ptr<THardDeviceViewerForm> form;
};

// The status timer needs 1000 ms of loop time. At 999 nothing runs and the lamp stays off; one
// more millisecond runs exactly one callback, which reads State 2 and sets the lamp. Destroying
// the form removes its timer and its view.
TEST_F(OnTheReferenceHost, StatusLampsFollowTheDeviceEverySecond) {
    const std::string panel = form->PinStatesPanel()->PanelName();
    ASSERT_EQ(services.Views().size(), 1u);
    EXPECT_EQ(services.FindView(panel), services.Views()[0]);
    EXPECT_EQ(services.Panels().at(panel).Width, 1016);
    EXPECT_TRUE(host.Loop().HasTimer(form->StatusUpdateTimerID()));

    device.State = 2;
    EXPECT_EQ(host.Loop().RunFor(999), 0u);
    EXPECT_FALSE(form->CheckBox_LEDProgrammed->Checked());
    EXPECT_EQ(host.Loop().RunFor(1), 1u);
    EXPECT_TRUE(form->CheckBox_LEDProgrammed->Checked());
    EXPECT_EQ(host.Loop().FailedTimerCalls(), 0u);

    form.reset();
    EXPECT_EQ(host.Loop().TimerCount(), 0u);
    EXPECT_TRUE(services.Views().empty());
}

// Of the two clicks, only the download is recorded as a process run; the information button goes
// to the device-information requests in Browse mode.
TEST_F(OnTheReferenceHost, ActionsPanelsAndWindowMessages) {
    form->Button_ChooseAndDownload->Click();
    form->Button_DeviceInformation->Click();
    ASSERT_EQ(services.ProcessRuns().size(), 1u);
    EXPECT_EQ(services.ProcessRuns()[0].Process, "FPGAFlow:DeviceAction");
    EXPECT_EQ(services.ProcessRuns()[0].Parameters, "Target=HardDevice|Action=ChooseAndDownload|Index=4");
    EXPECT_EQ(services.DeviceInformationRequests(),
              (std::vector<std::string>{"XC7V2000T-1FHG1761C|Mode=Browse"}));

    const std::string panel = form->PinStatesPanel()->PanelName();
    form->Button_ShowPinsState->Click();
    EXPECT_TRUE(services.Panels().at(panel).Shown);
    EXPECT_TRUE(form->PinStatesPanel()->Visible) << "the host shows the panel's view";
    form->Hidden();
    EXPECT_FALSE(services.Panels().at(panel).Shown);

    form->SetProjectDetails("/work/fpga/Top.PrjFpg", "Board1");
    EXPECT_EQ(form->Label_Status->Caption, "Top.PrjFpg / Board1");

    // The form is released to the rack instrument view, so the fixture no longer owns it. A right
    // mouse-down at 12,34 on Panel_Main is forwarded as one window message to the holder's window
    // 77, and its two parameters add up to 12 + 34 = 46.
    const DispatchPtr view = CreateRackInstrumentView(form.release());
    auto holder = DispatchObject::Make<DispatchObject>();
    holder->On(dispid::ExternalFormHolder::GetWindowHandle,
               [](const DispatchArgs&) { return Variant(int64_t(77)); });
    CallDispatch(view, dispid::ExternalForm::SetHolder, {Variant(holder.Get())});
    CallDispatch(view, dispid::ExternalForm::PerformControlEvent, {"Panel_Main", "mousedown", "right,12,34"});
    ASSERT_EQ(services.WindowMessages().size(), 1u);
    const refhost::WindowMessage& message = services.WindowMessages()[0];
    EXPECT_EQ(message.Window, 77);
    EXPECT_EQ(message.Message, 516);
    EXPECT_EQ(message.First + message.Second, 46);
}

// With a two-part symbol registered, the panel holds two symbol views and one footprint view. Each
// symbol view is shown, given a parent window and the pins panel as listener, and its last call is
// the highlight. The second symbol view loads part 2, and the container is released once.
TEST_F(OnTheReferenceHost, PreviewsEmbedTheHostsViews) {
    services.AddSymbol("XC7V2000T-1FHG1761C", "Xilinx Virtex-7.SchLib", 2);
    THardDevicePinsPanel& panel = *form->PinStatesPanel();
    ASSERT_NE(panel.PCBFootprint(), nullptr);
    panel.SchSymbol()->SetComponent("XC7V2000T-1FHG1761C", "/lib/Xilinx Virtex-7.SchLib");
    panel.SchSymbol()->HighlightPins("12");
    EXPECT_EQ(services.ReleasedContainers(), 1);

    std::vector<const refhost::HostView*> symbols, footprints;
    for (const auto& view : services.HostViews())
        (view->Kind == "symbol" ? symbols : footprints).push_back(view.get());
    ASSERT_EQ(symbols.size(), 2u);
    ASSERT_EQ(footprints.size(), 1u);
    for (const refhost::HostView* view : symbols) {
        EXPECT_TRUE(view->Shown);
        EXPECT_NE(view->ParentWindow, 0);
        EXPECT_TRUE(view->Listener) << "the pins panel hears the pins picked";
        EXPECT_EQ(view->Calls.back(), "502139(12,255,0)");
    }
    EXPECT_EQ(symbols[1]->Calls.front(), "502137(XC7V2000T-1FHG1761C,/lib/Xilinx Virtex-7.SchLib,1,2)");
    EXPECT_TRUE(footprints[0]->Listener);
    EXPECT_EQ(panel.PCBFootprint()->Place().EmbeddedHandle, footprints[0]->Handle);

    // A pick in a symbol view reaches the pins panel through its listener.
    EXPECT_EQ(TryCallDispatch(symbols[0]->Listener.Get(), dispid::ComponentPinSelectionListener::PinsSelected,
                              {Variant("12")}, nullptr),
              S_OK);
}

} // namespace
} // namespace tvo::test
