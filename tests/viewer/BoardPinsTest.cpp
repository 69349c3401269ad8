// The simulated board drives levels on the device's pins; boundary sampling
// reads them back into the entity: through the boundary register for a pin
// with cells, from the board itself for a pin the description gives no cells.
#include "PinsTestSupport.h"

#include "refhost/SimulatedBoard.h"

namespace tvo::test {
namespace {

TEST(BoardPins, SampledThroughTheBoundaryRegisterOrTheBoard) {
    TestEntity entity({{"A1", "IO_A1", TScanPinKind::eScanPinKind_Normal, true},
                       {"B2", "IO_B2"},
                       {"V1", "VCCINT", TScanPinKind::eScanPinKind_Power}});
    // A driver as far as the board asks: the device's entity.
    std::vector<std::string> log;
    Recorder driver = DispatchObject::Make<RecordingObject>(log, "driver");
    driver->Answer(dispid::DeviceInformation::GetBSDLEntity, Variant(entity.Dispatch()));
    driver->Answer(dispid::DeviceInformation::GetDeviceName, Variant("SMALL"));
    driver->On(dispid::TarvoDriver::SetTarvoDevice, [](const DispatchArgs&) { return Variant(); });

    refhost::SimulatedBoard board({{"SMALL", 0x03691093, 6, entity.Entity().BoundaryLength}});
    uint64_t now = 0;
    board.SetClock([&now] { return now; });
    board.BindDriver(0, DispatchPtr(driver.Get()));
    board.DrivePin(0, "a1", 1);
    board.DrivePin(0, "B2", 0, 50);
    const DispatchPtr jtag = board.Channel().GetJTagDevice(0);
    const auto sample = [&] {
        EXPECT_TRUE(
            CallDispatch(jtag, dispid::JTagDevice::SampleBoundary, {Variant(entity.Dispatch())}).ToBool());
        return std::vector<int32_t>{entity.Pin("A1")->CurrentValue(), entity.Pin("B2")->CurrentValue(),
                                    entity.Pin("V1")->CurrentValue()};
    };
    EXPECT_EQ(sample(), (std::vector<int32_t>{1, 0, 1}));
    // A1's input cell (cell 2) captured the level; its output cell did not.
    EXPECT_EQ(entity.Entity().BoundaryCells[2]->CurrentValue(), 1);
    EXPECT_EQ(entity.Entity().BoundaryCells[1]->CurrentValue(), 0);

    now = 50; // B2 toggles every 50 ms
    EXPECT_EQ(sample(), (std::vector<int32_t>{1, 1, 1}));
    now = 100;
    board.DrivePin(0, "A1", 0);
    EXPECT_EQ(sample(), (std::vector<int32_t>{0, 0, 1}));
    EXPECT_EQ(board.PinLevel(0, "b2"), 0);
    EXPECT_EQ(board.PinLevel(0, "Z9"), 0) << "a pin the board does not drive";
}

} // namespace
} // namespace tvo::test
