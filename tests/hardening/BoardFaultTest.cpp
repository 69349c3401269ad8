// The board loses power, or its cable is pulled, part-way through
// programming: the driver's ProgramDevice answers a failure status, the
// channel is closed again, and once the board is back the next programming
// succeeds and leaves the device configured.
#include "host/Dispids.h"
#include "jtag/TarvoUtils.h"
#include "plugin/Exports.h"
#include "refhost/BitstreamWriter.h"
#include "refhost/SimulatedBoard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace tvo {
namespace {

using refhost::ChainSimulator;
using refhost::SimulatedBoard;
namespace op = dispid::TarvoDriver;

IDispatch* Driver() {
    static IDispatch* driver = [] {
        IDispatch* created = nullptr;
        EXPECT_EQ(GetTarvoDriver_Plugin(37, &created), S_OK); // XC7VX330T-1FFG1157C
        return created;                                       // drivers live as long as the process
    }();
    return driver;
}

// A small valid bitstream for the driver's device, in the byte or text form.
std::string WriteDesign(refhost::BitstreamFormat format) {
    refhost::BitstreamContent content;
    content.DeviceName = "XC7VX330T-1FFG1157C";
    content.IdCode = CallDispatch(Driver(), dispid::DeviceInformation::GetIdCode).ToUInt32();
    content.FramesPerDie = 4;
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("tvo-fault-" + std::to_string(getpid()) +
                               (format == refhost::BitstreamFormat::Bit ? ".bit" : ".rbt")))
                                 .string();
    std::ofstream out(path, std::ios::binary);
    refhost::WriteBitstream(content, format, out);
    return path;
}

struct Program {
    HRESULT Status;
    int32_t State;
};

Program ProgramOnce(const std::string& file) {
    Variant bits;
    const HRESULT status = TryCallDispatch(Driver(), op::ProgramDevice, {Variant(file)}, &bits);
    return {status, CallDispatch(Driver(), op::GetDeviceState).ToInt32()};
}

class BoardFault : public ::testing::TestWithParam<refhost::BitstreamFormat> {
protected:
    void SetUp() override {
        SetProgrammingResetPause(0); // a simulated chain needs no settling
        File = WriteDesign(GetParam());
    }
    void TearDown() override { std::filesystem::remove(File); }
    std::string File;
};

TEST_P(BoardFault, FailsTheOperationAndTheNextProgrammingSucceeds) {
    // The TCK cycles of one whole programming, counted on a healthy board.
    uint64_t whole = 0;
    {
        SimulatedBoard board({refhost::DescribeDriver(Driver())});
        board.BindDriver(0, DispatchPtr(Driver()));
        ASSERT_EQ(ProgramOnce(File).Status, S_OK);
        whole = board.Simulator().Cycles();
        ASSERT_EQ(CallDispatch(Driver(), op::GetDeviceState).ToInt32(), 2);
    }
    struct Case {
        const char* Name;
        ChainSimulator::Fault Fault;
        double At; // part of the programming's cycles that went through
    } cases[] = {
        {"power lost at the first cycle", ChainSimulator::Fault::PowerLost, 0},
        {"power lost in the frame data", ChainSimulator::Fault::PowerLost, 0.5},
        {"power lost during start-up", ChainSimulator::Fault::PowerLost, 0.995},
        {"cable pulled at the first cycle", ChainSimulator::Fault::CableUnplugged, 0},
        {"cable pulled in the frame data", ChainSimulator::Fault::CableUnplugged, 0.5},
        {"cable pulled during start-up", ChainSimulator::Fault::CableUnplugged, 0.995},
    };
    for (const Case& c : cases) {
        SimulatedBoard board({refhost::DescribeDriver(Driver())});
        board.BindDriver(0, DispatchPtr(Driver()));
        board.Simulator().InjectFault(c.Fault, static_cast<uint64_t>(static_cast<double>(whole) * c.At));
        Variant bits;
        const HRESULT status = TryCallDispatch(Driver(), op::ProgramDevice, {Variant(File)}, &bits);
        EXPECT_TRUE(Failed(status)) << c.Name;
        EXPECT_TRUE(bits.IsEmpty()) << c.Name;
        EXPECT_TRUE(board.Simulator().Failing()) << c.Name;
        EXPECT_EQ(board.Channel().OpenCount(), 0) << c.Name;
        // While the board is down, so are the other operations.
        EXPECT_TRUE(Failed(TryCallDispatch(Driver(), op::GetDeviceState, {}, nullptr))) << c.Name;

        board.Simulator().Restore();
        const Program next = ProgramOnce(File);
        EXPECT_EQ(next.Status, S_OK) << c.Name;
        EXPECT_EQ(next.State, 2) << c.Name;
        EXPECT_EQ(board.Channel().OpenCount(), 0) << c.Name;
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, BoardFault,
                         ::testing::Values(refhost::BitstreamFormat::Bit, refhost::BitstreamFormat::Rbt),
                         [](const auto& info) {
                             return info.param == refhost::BitstreamFormat::Bit ? "Bytes" : "Text";
                         });

} // namespace
} // namespace tvo
