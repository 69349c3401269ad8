// tvo-host flow, run in-process against the built plug-in with the stand-in
// ISE tools: from a netlist and its constraints to a configured simulated
// device, with the tools' messages and the design statistics.
#include "../flow/TestSupport.h"
#include "refhost/BitstreamWriter.h"
#include "refhost/Cli.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace tvo::refhost {
namespace {

using test::ReadText;
using test::WriteText;

// The exit code and the text written to each stream by one in-process run.
struct HostRun {
    int Exit;
    std::string Out, Err;
};

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A small EDIF netlist: a top cell with three library primitive instances.
const char* const Netlist = R"((edif top
  (edifVersion 2 0 0)
  (library work
    (cell top (cellType GENERIC)
      (view netlist (viewType NETLIST)
        (contents
          (instance count_0 (viewRef netlist (cellRef FDRE (libraryRef UNISIMS))))
          (instance count_1 (viewRef netlist (cellRef FDRE (libraryRef UNISIMS))))
          (instance next_0 (viewRef netlist (cellRef LUT6 (libraryRef UNISIMS))))))))
  (design top (cellRef top (libraryRef work))))
)";

// A project folder beside an ISE installation of stand-in tools (links named
// as the tools), and the settings that name them.
class FlowCommand : public ::testing::Test {
protected:
    FlowCommand() {
        // Dir / gives a string path, so bin can be joined with "/" below.
        const std::string bin = Dir / "Xilinx/14.7/ISE_DS/ISE/bin/lin64";
        std::filesystem::create_directories(bin);
        std::filesystem::create_directories(Dir / "Xilinx/14.7/ISE_DS/common/bin/lin64");
        std::string settings = "[Xilinx]\nDescriptor = Xilinx ISE 14.7\nVersion = 14.7\nFolder = " + bin +
                               "\nAdditionalFolder = " + Dir / "Xilinx/14.7/ISE_DS/common/bin/lin64" + "\n";
        const std::pair<const char*, const char*> tools[] = {
            {"NGDBuild", "ngdbuild"}, {"MAP", "map"},       {"PAR", "par"},
            {"trce", "trce"},         {"Bitgen", "bitgen"}, {"PromGen", "promgen"}};
        for (const auto& [key, name] : tools) {
            std::filesystem::create_symlink(TVO_STANDIN_ISE, bin + "/" + name);
            settings += std::string("Tool.") + key + " = " + bin + "/" + name + "\n";
        }
        WriteText(Dir / "ise.ini", settings);
        MakeProject("proj", Netlist);
        // Kept equal to FramesPerDie in ExpectedBitstream, which the byte-for-byte bitstream
        // comparisons below rely on.
        setenv("TVO_STANDIN_FRAMES", "8", 1);
    }
    // Unset again so the setting does not leak into other tests in the same process.
    ~FlowCommand() override { unsetenv("TVO_STANDIN_FRAMES"); }

    // The device by name or driver kind.
    void MakeProject(const std::string& name, const std::string& netlist,
                     const std::string& device = "XC7VX330T-2FFG1157C") {
        std::filesystem::create_directories(Dir / name);
        // Tools is relative to the project folder, which finds ise.ini in Dir, and UserID 1234abcd
        // comes back as the user code 1234ABCD.
        WriteText(Dir / (name + "/project.ini"),
                  "[Project]\nName = top\nDocument = top.edf\nDocument = pins.ucf\n"
                  "Device = " +
                      device + "\nUserID = 1234abcd\nTools = ../ise.ini\n");
        WriteText(Dir / (name + "/top.edf"), netlist);
        WriteText(Dir / (name + "/pins.ucf"), "NET \"clk\" LOC = \"AJ32\";\nNET \"clk\" TNM_NET = \"clk\";\n"
                                              "TIMESPEC \"TS_clk\" = PERIOD \"clk\" 10 ns HIGH 50%;\n");
        // The options chosen for the project: a PROM to make the PROM file for.
        WriteText(Dir / (name + "/project.options"), "PROM File GenerationPromGen\t\tTarget PROM\txcf32p\n");
    }

    HostRun Flow(std::vector<std::string> args) {
        // Each run uses host.options in the temporary folder and runs the flow command through
        // RunCli in this process, its streams captured.
        args.insert(args.begin(), {"--options", Dir / "host.options", "flow"});
        std::ostringstream out, err;
        const int exit = RunCli(args, out, err);
        return {exit, out.str(), err.str()};
    }

    // The bitstream bitgen writes for the project's device.
    std::string ExpectedBitstream(StartupClock clock, BitstreamFormat format) {
        BitstreamContent content;
        content.DeviceName = "XC7VX330T-2FFG1157C";
        content.IdCode = 0x03667093;
        content.FramesPerDie = 8;
        content.Startup = clock;
        // The user code comes from the project's UserID.
        content.UserCode = 0x1234ABCD;
        content.DesignName = "top";
        return BitstreamBytes(content, format);
    }

    test::TempDir Dir;
};

TEST_F(FlowCommand, FromNetlistToConfiguredDevice) {
    // The board's state is saved to a file, so the second run below starts from the configured
    // device.
    const HostRun run = Flow({Dir / "proj", "--run-all", "--download", "--board-state", Dir / "board"});
    ASSERT_EQ(run.Exit, 0) << run.Out << run.Err;
    for (const char* line : {"device: XC7VX330T-2FFG1157C\n", "stage: Build: Success, UpToDate\n",
                             "stage: Map: Success, UpToDate\n", "stage: Place & Route: Success, UpToDate\n",
                             "stage: Timing Analysis: Success, UpToDate\n",
                             "stage: Programming File Generation: Success, UpToDate\n",
                             "stage: PROM File Generation: Success, UpToDate\n", "result: Success\n",
                             "download: Success\n", "state: 2\n", "usercode: 1234ABCD\n"})
        EXPECT_TRUE(Has(run.Out, line)) << line << run.Out;

    // Every file of the build; the constraints merged from the project.
    for (const char* file :
         {"top.ucf", "top.ngd", "top.bld", "top_map.ncd", "top_map.pcf", "top_map.mrp", "top.ncd", "top.par",
          "top.twr", "top.bit", "top.rbt", "top.bgn", "top_cclk.bit", "top_cclk.rbt", "top.mcs", "top.prm"})
        EXPECT_TRUE(FileExists(Dir / ("proj/" + std::string(file)))) << file;
    // The merged constraints keep the timing spec from the project's pins.ucf.
    EXPECT_TRUE(Has(ReadText(Dir / "proj/top.ucf"), "TIMESPEC \"TS_clk\""));
    EXPECT_TRUE(DirectoryExists(Dir / "proj/_ngo"));
    // The bit file for JTAG starts on TCK, the PROM's on CCLK; both carry the
    // project's user id.
    EXPECT_EQ(ReadText(Dir / "proj/top.bit"), ExpectedBitstream(StartupClock::Jtag, BitstreamFormat::Bit));
    EXPECT_EQ(ReadText(Dir / "proj/top.rbt"), ExpectedBitstream(StartupClock::Jtag, BitstreamFormat::Rbt));
    EXPECT_EQ(ReadText(Dir / "proj/top_cclk.bit"),
              ExpectedBitstream(StartupClock::Cclk, BitstreamFormat::Bit));
    // The PROM file: Intel hex of the CCLK bit file's configuration data.
    const std::string mcs = ReadText(Dir / "proj/top.mcs");
    // The file must begin with an extended linear address record for address zero.
    EXPECT_EQ(mcs.rfind(":020000040000FA\r\n", 0), 0u);
    // The last 13 characters are the 11-character end-of-file record and its CR LF.
    EXPECT_EQ(mcs.substr(mcs.size() - 13), ":00000001FF\r\n");

    // The messages panel: the tools' warnings (not those the flow ignores),
    // each stage's result, the download's time and rate.
    for (const char* message :
         {"message: [ProcessFlowWarning] WARNING:Par:283 - There are 1 loadless signals",
          "message: [ProcessFlowProgress] NGDBuild - Completed Successfully",
          "message: [ProcessFlowProgress] MAP - Completed Successfully",
          "message: [ProcessFlowProgress] PAR - Completed Successfully",
          "message: [ProcessFlowProgress] trce - Completed Successfully",
          "message: [ProcessFlowProgress] Bitgen - Completed Successfully",
          "message: [ProcessFlowProgress] PromGen - Completed Successfully",
          "message: [ProcessFlowInfo] Downloading via JTAG\n",
          "message: [ProcessFlowInfo] Downloading via JTAG Completed in "})
        EXPECT_TRUE(Has(run.Err, message)) << message;
    // Warnings the flow ignores must not reach the messages panel.
    EXPECT_FALSE(Has(run.Err, "message: [ProcessFlowWarning] WARNING:Par:288"));
    EXPECT_FALSE(Has(run.Err, "message: [ProcessFlowWarning] WARNING:PhysDesignRules:367"));
    EXPECT_TRUE(Has(run.Err, "output: WARNING:PhysDesignRules:367")); // shown in the output panel only
    EXPECT_FALSE(Has(run.Err, "ProcessFlowError"));
    EXPECT_FALSE(Has(run.Err, "error dialog"));

    // The design statistics of map and trce.
    for (const char* statistic :
         {"statistic: Device Resources - Usage Summary: Slice Registers:     3 /408,000   0%\n",
          "statistic: Device Resources - Usage Summary: I/O Pins:     4 /    700   0%\n",
          "statistic: Design Statistics - Timing Summary: clk (Constraint = 100.00 MHz): Best Case "
          "Achievable ",
          "statistic: Design Statistics - Timing Summary: Maximum Frequency: ",
          "statistic: Design Statistics - Timing Summary: Maximum output delay after clock:  5.678 ns\n"})
        EXPECT_TRUE(Has(run.Out, statistic)) << statistic << run.Out;
    // The timing statistic is added with the path of the trce report, checked on the next line.
    EXPECT_TRUE(Has(run.Err, "flow: AddStatistics Design Statistics - Timing Summary|Maximum Frequency|"));
    EXPECT_TRUE(Has(run.Err, "|" + Dir / "proj/top.twr\n"));

    // Again, where out of date only: nothing to do, and the board (restored
    // from its state) already holds the design.
    const HostRun again = Flow({Dir / "proj", "--download", "--board-state", Dir / "board"});
    EXPECT_EQ(again.Exit, 0) << again.Out << again.Err;
    EXPECT_TRUE(Has(again.Out, "result: Success\ndownload: Success\nstate: 2\n")) << again.Out;
    EXPECT_FALSE(Has(again.Err, "output: Running")) << again.Err;
    EXPECT_FALSE(Has(again.Err, "Downloading via JTAG")) << again.Err;
}

TEST_F(FlowCommand, ToolErrorsStopTheFlow) {
    MakeProject("broken", std::string(Netlist) + "; TVO_STANDIN_ERROR\n", "38");
    const HostRun run = Flow({Dir / "broken", "--download"});
    // A failed flow exits 1; the later stages do not run and the device stays unconfigured.
    EXPECT_EQ(run.Exit, 1);
    for (const char* line :
         {"device: XC7VX330T-2FFG1157C\n", "stage: Build: Failure, Missing\n",
          "stage: Map: DidNotRun, Missing\n", "result: Failure\n", "download: DidNotRun\n", "state: 1\n"})
        EXPECT_TRUE(Has(run.Out, line)) << line << run.Out;
    EXPECT_TRUE(Has(run.Err, "message: [ProcessFlowError] ERROR:NgdBuild:604 - logical block 'core0'"));
    EXPECT_TRUE(Has(run.Err, "message: [ProcessFlowInfo] NGDBuild - Failed To Generate File : " +
                                 Dir / "broken/top.ngd"));
    EXPECT_TRUE(Has(run.Err, "tvo-host: the build flow did not succeed: Failure"));
}

TEST_F(FlowCommand, UsageErrors) {
    std::filesystem::create_directories(Dir / "bare");
    // This project names no device, only its tools.
    WriteText(Dir / "bare/project.ini", "[Project]\nTools = ../ise.ini\n");
    std::filesystem::create_directories(Dir / "badid");
    WriteText(Dir / "badid/project.ini", "[Project]\nUserID = 0x123456789\n");
    const struct {
        std::vector<std::string> Args;
        const char* Error;
    } cases[] = {
        {{Dir / "proj", "--run", "--run-all"}, "give one of --run, --run-all and --if-out-of-date"},
        {{Dir / "proj", Dir / "proj"}, "usage: tvo-host flow"},
        {{Dir / "nowhere"}, "project manifest"},
        {{Dir / "proj", "--tools", Dir / "none.ini"}, "none.ini"},
        {{Dir / "bare"}, "the project names no device"},
        {{Dir / "badid"}, "badid/project.ini, line 2: the user id is not up to 8 hex digits: 0x123456789"},
    };
    for (const auto& c : cases) {
        const HostRun run = Flow(c.Args);
        // Every usage error exits 2, unlike the exit 1 of a flow that runs and fails.
        EXPECT_EQ(run.Exit, 2) << c.Error << run.Err;
        EXPECT_TRUE(Has(run.Err, c.Error)) << run.Err;
    }
}

} // namespace
} // namespace tvo::refhost
