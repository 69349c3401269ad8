// The pins panel's live update against the simulated board for 100 000
// sampling ticks of the host's clock, with every scan pin of the largest
// boundary-scan entity toggling (at periods from 100 ms to 3.2 s): the memory
// of the process stays flat once the panel is up, and the peak is reported.
#include "host/Dispids.h"
#include "platform/Dispatch.h"
#include "plugin/Exports.h"
#include "refhost/ReferenceHost.h"
#include "refhost/SimulatedBoard.h"
#include "refhost/design/DesignServices.h"
#include "refhost/flow/FlowServices.h"
#include "refhost/viewer/ViewerServices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace tvo {
namespace {

// "VmRSS" or "VmHWM" of this process, in kB.
long MemoryKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(line.find(':') + 1));
    return -1;
}

constexpr int Ticks = 100000;
constexpr int SampleInterval = 100; // ms: the pins panel's sampling timer

bool Perform(const DispatchPtr& view, const std::string& control, const std::string& event,
             const std::string& argument) {
    return CallDispatch(view, dispid::ExternalForm::PerformControlEvent, {control, event, argument}).ToBool();
}

// The kind whose boundary-scan entity has the longest boundary register.
int32_t LargestEntityKind() {
    int32_t best = 0, bestLength = -1, count = 0;
    GetTarvoDriverCount(&count);
    for (int32_t kind = 0; kind < count; ++kind) {
        IDispatch* driver = nullptr;
        if (Failed(GetTarvoDriver_Plugin(kind, &driver)) || !driver) continue;
        const DispatchPtr entity =
            CallDispatch(driver, dispid::DeviceInformation::GetBSDLEntity).ToDispatch();
        const int32_t length =
            entity ? CallDispatch(entity, dispid::BSDLEntity::GetBoundaryLength).ToInt32() : 0;
        if (length > bestLength) best = kind, bestLength = length;
    }
    return best;
}

TEST(PinsPanelSoak, LiveUpdateOfTheLargestEntityKeepsMemoryFlat) {
    refhost::ReferenceHost host;
    refhost::FlowServices flow(host);
    refhost::DesignServices design(host, flow);
    refhost::ViewerServices viewer(host);
    IDispatch* driver = nullptr;
    ASSERT_EQ(GetTarvoDriver_Plugin(LargestEntityKind(), &driver), S_OK);
    refhost::SimulatedBoard board({refhost::DescribeDriver(driver)});
    board.SetClock([&host] { return host.Loop().Now(); });
    board.BindDriver(0, DispatchPtr(driver));

    // Every scan pin toggles, each at its own period.
    const DispatchPtr entity = CallDispatch(driver, dispid::DeviceInformation::GetBSDLEntity).ToDispatch();
    const int32_t pins = CallDispatch(entity, dispid::BSDLEntity::GetPinCount).ToInt32();
    for (int32_t i = 0; i < pins; ++i) {
        const DispatchPtr pin = CallDispatch(entity, dispid::BSDLEntity::GetPin, {i}).ToDispatch();
        const std::string number = CallDispatch(pin, dispid::ScanPin::GetPinNumber).ToString();
        board.DrivePin(0, number, i % 2, static_cast<uint32_t>(SampleInterval << (i % 6)));
    }

    CallDispatch(driver, dispid::TarvoDriver::CreateRackViewer);
    const DispatchPtr rackView = CallDispatch(driver, dispid::TarvoDriver::GetRackViewer).ToDispatch();
    ASSERT_TRUE(rackView);
    Perform(rackView, "Button_ShowPinsState", "click", "");
    ASSERT_FALSE(viewer.Views().empty());
    Perform(viewer.Views().front(), "CheckBox_LiveUpdate", "check", "true");

    // Memory after the first tenth (the panel and its caches are built), and
    // the most it reaches afterwards.
    long settled = 0, highest = 0;
    for (int tick = 1; tick <= Ticks; ++tick) {
        host.Loop().RunFor(SampleInterval);
        if (tick % 1000 != 0) continue;
        const long rss = MemoryKb("VmRSS");
        if (tick == Ticks / 10) settled = rss;
        if (tick > Ticks / 10) highest = std::max(highest, rss);
    }
    EXPECT_EQ(host.Loop().FailedTimerCalls(), 0u);
    const long peak = MemoryKb("VmHWM");
    RecordProperty("peak_rss_kb", std::to_string(peak));
    std::printf("pins panel soak: %d pins toggling, %d ticks; resident %ld kB after %d ticks, at most %ld kB "
                "after that; peak %ld kB\n",
                pins, Ticks, settled, Ticks / 10, highest, peak);
    // Flat: what the later nine tenths add stays within 2 MB.
    EXPECT_LE(highest - settled, 2048) << "memory grows with the ticks";
}

} // namespace
} // namespace tvo
