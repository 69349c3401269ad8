// The download stage: programming the simulated board with the build's file
// through the host's device, its up-to-date rule, and its failures.
#include "core/TarvoDriver.h"
#include "flow/FlowStage_Download.h"
#include "refhost/BitstreamWriter.h"
#include "refhost/SimulatedBoard.h"

#include "XilinxTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tvo {
namespace {

using R = TFlowRunResult;
using S = TProcessFlowState;
using test::Node;
using test::WriteText;

class DownloadStage : public ::testing::Test {
protected:
    // Members are initialised in declaration order, Dir first, so the host's config lives in the
    // temporary folder before the driver and the board are made.
    DownloadStage()
        : Host(test::FlowHostFixture::HostConfigIn(Dir)), Driver(test::PluginDriver(test::Kind330T)),
          Board({refhost::DescribeDriver(Driver)}) {
        // The driver is bound to the board's only device, slot 0, so its device operations reach
        // the simulated board.
        Board.BindDriver(0, DispatchPtr(Driver));
    }

    // The build's text bitstream for the board's device, as bitgen names it.
    void WriteBitstream(const std::string& path,
                        refhost::BitstreamDamage damage = refhost::BitstreamDamage::None) {
        // The content is derived from the driver's own device description, so its name and id code
        // match the device being programmed.
        refhost::BitstreamContent content;
        const refhost::DeviceDescription device = refhost::DescribeDriver(Driver);
        content.DeviceName = device.Name;
        content.IdCode = device.IdCode;
        content.FramesPerDie = 4;
        // The bitstream starts on the JTAG clock, the clock used by the download these tests run.
        content.Startup = refhost::StartupClock::Jtag;
        content.Damage = damage;
        std::ofstream out(path, std::ios::binary);
        refhost::WriteBitstream(content, refhost::BitstreamFormat::Rbt, out);
    }
    // The state is read through the driver's dispatch interface; the tests below see 2 after a
    // good download and 1 after a rejected bitstream.
    int32_t DeviceState() { return CallDispatch(Driver, dispid::TarvoDriver::GetDeviceState).ToInt32(); }

    test::TempDir Dir;
    refhost::ReferenceHost Host;
    IDispatch* Driver;
    refhost::SimulatedBoard Board;
};

TEST_F(DownloadStage, TheDriverHandsOutOneStageForTheRbtFile) {
    const DispatchPtr node = CallDispatch(Driver, dispid::TarvoDriver::FlowStage_Download).ToDispatch();
    auto* stage = Node<TFlowStage_DownloadFPGA>(node);
    ASSERT_TRUE(stage);
    // Asking twice returns the same object, so the driver hands out one stage and not a new one
    // per request.
    EXPECT_EQ(CallDispatch(Driver, dispid::TarvoDriver::FlowStage_Download).ToDispatch().Get(), node.Get());
    EXPECT_EQ(stage->StageName(), "Download");
    EXPECT_EQ(stage->StageCaption(), "Program &FPGA");
    EXPECT_EQ(stage->StageDescription(), "Download Bit File to FPGA");
    EXPECT_TRUE(stage->FResetBeforeDownload);
    stage->SetBasePath(Dir / "out/top");
    // The input is the base path's file name with the stage's .RBT extension; downloading writes
    // no output file.
    EXPECT_EQ(stage->InputDescription(), "top.RBT");
    EXPECT_EQ(stage->OutputDescription(), "");
    auto* driver = dynamic_cast<TTarvoDriver*>(Driver);
    ASSERT_TRUE(driver);
    EXPECT_FALSE(driver->CreateProcessFlow(2));
}

TEST_F(DownloadStage, ProgramsTheBoardAndStaysUpToDateForThatFile) {
    // The stage is given the upper-case .RBT extension, while the file written below is lower
    // case, so the stage must find it either way.
    auto stage = MakeCounted<TFlowStage_DownloadFPGA>(".RBT", Driver);
    stage->SetBasePath(Dir / "top");
    WriteBitstream(Dir / "top.rbt"); // the tools write the extension in lower case
    stage->UpdateFlowState();
    EXPECT_EQ(stage->FlowState(), S::eFlowState_Missing); // the device holds no design yet

    // The stage runs through its dispatch interface with a FlowRunner argument, the way a host
    // would call it.
    auto runner = DispatchObject::Make<refhost::FlowRunner>();
    EXPECT_EQ(
        static_cast<R>(
            CallDispatch(AsDispatch(stage), dispid::ProcessFlow::Run, {Variant(runner.Get())}).ToInt32()),
        R::eFlowRun_Success);
    EXPECT_EQ(DeviceState(), 2);
    EXPECT_TRUE(Host.Dialogs().empty());
    // Exactly two messages: the start, then the completion with time and rate.
    ASSERT_EQ(Host.Messages().size(), 2u);
    EXPECT_EQ(Host.Messages()[0].Text, "Downloading via JTAG");
    const std::string done = Host.Messages()[1].Text;
    const std::string start = "Downloading via JTAG Completed in ", end = " K Bits/Sec";
    ASSERT_EQ(done.rfind(start, 0), 0u) << done;
    ASSERT_GT(done.size(), start.size() + end.size());
    EXPECT_EQ(done.substr(done.size() - end.size()), end);
    // The figures lie between the fixed start and end, as in 1.25 Seconds at 40.00; at plus 12
    // skips the 12 characters of " Seconds at ".
    const std::string figures = done.substr(start.size(), done.size() - start.size() - end.size());
    const size_t at = figures.find(" Seconds at ");
    ASSERT_NE(at, std::string::npos) << done;
    for (const std::string& number : {figures.substr(0, at), figures.substr(at + 12)}) {
        // At least four characters with '.' third from the end, as 0.00 has, means two decimals.
        ASSERT_GE(number.size(), 4u) << done;
        EXPECT_EQ(number[number.size() - 3], '.') << done; // two decimals
        EXPECT_GE(std::stod(number), 0.0) << done;
    }
    for (const auto& message : Host.Messages()) {
        EXPECT_EQ(message.Class, "ProcessFlowInfo");
        EXPECT_EQ(message.ImageIndex, 71);
        EXPECT_EQ(message.Source, "Download");
        EXPECT_EQ(message.Document, "top.RBT");
        EXPECT_TRUE(message.InUpdate);
    }
    const auto& out = Host.OutputLines();
    // The completion line also appears in the output panel.
    EXPECT_NE(std::find(out.begin(), out.end(), done), out.end());

    // The stage records the name built from its base path and extension, top.RBT, not top.rbt as
    // written on disk.
    EXPECT_EQ(stage->FLastSuccessfulDownloadFile, Dir / "top.RBT");
    stage->UpdateFlowState();
    EXPECT_EQ(stage->FlowState(), S::eFlowState_UpToDate);
    // Another design is not on the device, though the device is configured.
    stage->SetBasePath(Dir / "other");
    stage->UpdateFlowState();
    EXPECT_EQ(stage->FlowState(), S::eFlowState_Missing);
    stage->SetBasePath(Dir / "top");
    stage->UpdateFlowState();
    EXPECT_EQ(stage->FlowState(), S::eFlowState_UpToDate);
    // A stage made afresh knows no download: any configured device will do.
    auto fresh = MakeCounted<TFlowStage_DownloadFPGA>(".RBT", Driver);
    fresh->SetBasePath(Dir / "other");
    fresh->UpdateFlowState();
    EXPECT_EQ(fresh->FlowState(), S::eFlowState_UpToDate);

    // A bitstream the device rejects leaves it unconfigured: the stage fails.
    WriteBitstream(Dir / "bad.rbt", refhost::BitstreamDamage::Crc);
    stage->SetBasePath(Dir / "bad");
    // DoRun is called directly, with no runner.
    EXPECT_EQ(stage->DoRun(nullptr), R::eFlowRun_Failure);
    EXPECT_EQ(DeviceState(), 1);
    ASSERT_EQ(Host.Dialogs().size(), 1u);
    EXPECT_EQ(Host.Dialogs()[0].Text, "Failed To Program Device:Xilinx Virtex7 XC7VX330T-2FFG1157C");
    // A failed download leaves the last successful file as it was.
    EXPECT_EQ(stage->FLastSuccessfulDownloadFile, Dir / "top.RBT");
}

TEST_F(DownloadStage, FailuresAreReportedAndShownInDialogs) {
    struct Case {
        const char* Name;
        // File says whether top.RBT exists, Device whether the driver hands out a device,
        // ResetWorks what reset returns and ResetAsked what is passed to the stage as its fourth
        // argument.
        bool File, Device, ResetWorks, ResetAsked;
        int32_t StateAfter;
        R Result;
        std::vector<std::string> Messages;
        std::string Dialog;
        bool Programmed;
    };
    // The missing-file message names the upper-case path built from the base path.
    const std::string missing = "Download file is missing. Current filename is : " + Dir / "top.RBT";
    const std::string description = "Xilinx Virtex7 XC7VX330T-2FFG1157C";
    const Case cases[] = {
        {"no file", false, true, true, true, 2, R::eFlowRun_Failure, {missing}, "", false},
        {"no device", true, false, true, true, 2, R::eFlowRun_Failure, {}, "", false},
        {"reset fails",
         true,
         true,
         false,
         true,
         2,
         R::eFlowRun_Failure,
         {},
         "Unable To Reset Device:" + description + "\r\rIt may be necessary to Power-Down the Device",
         false},
        {"not configured",
         true,
         true,
         true,
         true,
         1,
         R::eFlowRun_Failure,
         {"Downloading via JTAG"},
         "Failed To Program Device:" + description,
         true},
        {"no reset asked",
         true,
         true,
         false,
         false,
         2,
         R::eFlowRun_Success,
         {"Downloading via JTAG"},
         "",
         true},
    };
    for (const auto& c : cases) {
        // Each case starts without the file, so a file written by an earlier case cannot carry
        // over.
        std::filesystem::remove(Dir / "top.RBT");
        if (c.File) WriteText(Dir / "top.RBT", "Bits: 32\n");
        std::vector<std::string> calls;
        auto device = DispatchObject::Make<DispatchObject>();
        namespace d = dispid::TarvoDevice;
        device->On(d::Reset, [&](const DispatchArgs&) {
            calls.push_back("reset");
            return Variant(c.ResetWorks);
        });
        device->On(d::ProgramFromFile, [&](const DispatchArgs& a) {
            calls.push_back("program " + a.Str(0));
            return Variant(int32_t(1000));
        });
        // The driver and the device report the same state, so the case holds whichever one the
        // stage asks.
        device->On(d::GetDeviceState, [&](const DispatchArgs&) { return Variant(c.StateAfter); });
        device->On(d::GetDeviceDescription, [&](const DispatchArgs&) { return Variant(description); });
        auto driver = DispatchObject::Make<DispatchObject>();
        driver->On(dispid::TarvoDriver::GetTarvoDevice,
                   [&](const DispatchArgs&) { return c.Device ? Variant(device.Get()) : Variant(nullptr); });
        driver->On(dispid::TarvoDriver::GetDeviceState,
                   [&](const DispatchArgs&) { return Variant(c.StateAfter); });

        auto stage =
            MakeCounted<TFlowStage_Download>(".RBT", "Program", "Program it", c.ResetAsked, driver.Get());
        stage->SetBasePath(Dir / "top");
        // Counts are taken before the run, so only this case's messages and dialogs are compared.
        const size_t messages = Host.Messages().size(), dialogs = Host.Dialogs().size();
        EXPECT_EQ(stage->DoRun(nullptr), c.Result) << c.Name;
        std::vector<std::string> texts;
        for (size_t m = messages; m < Host.Messages().size(); ++m)
            if (Host.Messages()[m].Text.find("Completed in") == std::string::npos)
                texts.push_back(Host.Messages()[m].Text);
        EXPECT_EQ(texts, c.Messages) << c.Name;
        EXPECT_EQ(Host.Dialogs().size(), dialogs + (c.Dialog.empty() ? 0 : 1)) << c.Name;
        // The size guard keeps back() from reading an older dialog when the count check has
        // already failed.
        if (!c.Dialog.empty() && Host.Dialogs().size() > dialogs) {
            EXPECT_EQ(Host.Dialogs().back().Kind, refhost::DialogKind::Error);
            EXPECT_EQ(Host.Dialogs().back().Text, c.Dialog) << c.Name;
        }
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "program " + Dir / "top.RBT"), c.Programmed ? 1 : 0)
            << c.Name;
        // Reset is expected only when a device, a file and a reset request are all present, so in
        // the no-reset-asked case reset would fail if called and yet the run succeeds.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "reset"), c.Device && c.File && c.ResetAsked ? 1 : 0)
            << c.Name;
        // The last successful file is set on success only; every failing case leaves it empty.
        EXPECT_EQ(stage->FLastSuccessfulDownloadFile.empty(), c.Result != R::eFlowRun_Success) << c.Name;
    }
}

} // namespace
} // namespace tvo
