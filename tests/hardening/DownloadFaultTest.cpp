// The download stage of the build flow when the board loses power or its
// cable part-way through programming: the flow reports Failure, the channel
// is closed, and the next download succeeds.
#include "core/AbstractProcessFlow.h"
#include "flow/FlowStage_Download.h"
#include "host/Dispids.h"
#include "jtag/TarvoUtils.h"
#include "plugin/Exports.h"
#include "refhost/BitstreamWriter.h"
#include "refhost/ReferenceHost.h"
#include "refhost/SimulatedBoard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace tvo {
namespace {


using R = TFlowRunResult;
using refhost::ChainSimulator;

TEST(DownloadFault, TheFlowReportsFailureAndTheNextDownloadSucceeds) {
    SetProgrammingResetPause(0); // a simulated chain needs no settling
    refhost::ReferenceHost host;
    IDispatch* driver = nullptr;
    ASSERT_EQ(GetTarvoDriver_Plugin(37, &driver), S_OK); // XC7VX330T-1FFG1157C; lives for the process
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("tvo-download-fault-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(folder);
    {
        refhost::BitstreamContent content;
        const refhost::DeviceDescription device = refhost::DescribeDriver(driver);
        content.DeviceName = device.Name;
        content.IdCode = device.IdCode;
        content.FramesPerDie = 4;
        std::ofstream out(folder + "/top.rbt", std::ios::binary);
        refhost::WriteBitstream(content, refhost::BitstreamFormat::Rbt, out);
    }
    auto stage = MakeCounted<TFlowStage_DownloadFPGA>(".RBT", driver);
    stage->SetBasePath(folder + "/top");
    const auto run = [&] {
        Variant result;
        const HRESULT status =
            TryCallDispatch(AsDispatch(stage).Get(), dispid::ProcessFlow::Run, {Variant(nullptr)}, &result);
        return Failed(status) ? R::eFlowRun_Failure : static_cast<R>(result.ToInt32());
    };

    for (const auto fault : {ChainSimulator::Fault::PowerLost, ChainSimulator::Fault::CableUnplugged}) {
        refhost::SimulatedBoard board({refhost::DescribeDriver(driver)});
        board.BindDriver(0, DispatchPtr(driver));
        // Well into the frame data of the stream (the reset before the download
        // and the sequence around the data take a few hundred cycles).
        board.Simulator().InjectFault(fault, 2000);
        EXPECT_EQ(run(), R::eFlowRun_Failure);
        EXPECT_EQ(stage->LastRunResult(), R::eFlowRun_Failure);
        EXPECT_TRUE(board.Simulator().Failing());
        EXPECT_EQ(board.Channel().OpenCount(), 0);

        board.Simulator().Restore();
        EXPECT_EQ(run(), R::eFlowRun_Success);
        EXPECT_EQ(CallDispatch(driver, dispid::TarvoDriver::GetDeviceState).ToInt32(), 2);
        EXPECT_EQ(board.Channel().OpenCount(), 0);
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace tvo
