// The viewer end to end: the reference host loads the plug-in, binds a
// Virtex-7 driver to the simulated board, opens an FPGA project and a board
// project, and the board toggles a pin that the FPGA project links to a
// port; the pins panel's grid, the schematic's live highlight texts and the
// PCB's net highlighting follow every 100 ms. Also the tvo-host commands
// that do the same from the command line.
#include "host/Dispids.h"
#include "platform/Files.h"
#include "platform/ui/Control.h"
#include "refhost/Cli.h"
#include "refhost/SimulatedBoard.h"
#include "refhost/design/DesignServices.h"
#include "refhost/flow/FlowServices.h"
#include "refhost/viewer/ViewerServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdlib.h>

namespace tvo::refhost::test {
namespace {

// The device: kind 37, an XC7VX330T-1FFG1157C; its pin AJ32 carries the LED.
constexpr int32_t Kind = 37;

// Creates a temporary folder holding two projects. The FPGA project's port LED sits on pin AJ32;
// the board project links that pin of U1 and D1's pin A to net LED_B. The destructor removes the
// folder.
class Designs {
public:
    Designs() {
        std::string pattern = TempFolder() + "tvo-viewer-live-XXXXXX";
        // mkdtemp replaces the XXXXXX in place, so on success pattern holds the created folder's
        // path.
        FPath = mkdtemp(pattern.data()) ? pattern : std::string();
        Write("fpga/project.ini", "[Project]\nName = blinky\nDocument = top.SchDoc\n");
        Write("fpga/top.SchDoc", "[Port LED]\nDirection = Output\nFPGA_PINNUM = AJ32\n");
        Write("board/project.ini", "[Project]\nName = board\nKind = PCB\nDocument = board.SchDoc\n"
                                   "Document = board.PcbDoc\n");
        // The same component text goes into both the schematic and the PCB document, so both carry
        // U1, its FPGA project link and net LED_B.
        const std::string parts = "[Component U1]\nLibraryReference = XC7VX330T-1FFG1157C\n"
                                  "FPGAProject = ../fpga/project.ini\nPin.AJ32 = LED_B\n"
                                  "[Component D1]\nLibraryReference = LED\nPin.A = LED_B\n";
        Write("board/board.SchDoc", parts);
        Write("board/board.PcbDoc", parts);
    }
    ~Designs() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(FPath, ec);
    }
    std::string operator/(const std::string& name) const { return FPath + "/" + name; }

private:
    void Write(const std::string& name, const std::string& text) {
        // Names such as "fpga/project.ini" need their folder created before the file can be
        // written.
        std::filesystem::create_directories(std::filesystem::path(*this / name).parent_path());
        // Binary mode keeps the line ends exactly as written.
        std::ofstream(*this / name, std::ios::binary) << text;
    }
    std::string FPath;
};

bool Perform(const DispatchPtr& view, const std::string& control, const std::string& event,
             const std::string& argument) {
    // Returns whether the named control took the event.
    return CallDispatch(view, dispid::ExternalForm::PerformControlEvent, {control, event, argument}).ToBool();
}

// The state column of a pin's row in the pins panel.
std::string GridState(const DispatchPtr& panelView, const std::string& pin) {
    // Only the PinList subtree is fetched. A pin without a row gives "(no row)", so a missing row
    // shows up in the failure message.
    const ui::Node grid =
        ui::NodeFromXml(CallDispatch(panelView, dispid::ExternalForm::GetControls, {"PinList"}).ToString());
    for (const ui::Node& row : grid.Children)
        if (row.Type == "Row" && row.Value("PinColumn_Number") == pin) return row.Value("PinColumn_Value");
    return "(no row)";
}

TEST(LiveOnTheSimulatedBoard, ATogglingPinReachesTheGridTheSchematicAndThePCB) {
    Designs designs;
    HostConfig config;
    ReferenceHost host(config);
    FlowServices flow(host);
    DesignServices design(host, flow);
    ViewerServices services(host);
    // The FPGA project's manifest path is kept for SetProjectDetails; the board project is opened
    // only for its documents.
    const std::string fpga = design.OpenProject(designs / "fpga").Manifest.Path;
    design.OpenProject(designs / "board");

    const DispatchPtr driver = host.CreateDriver(Kind);
    ASSERT_TRUE(driver);
    SimulatedBoard board({DescribeDriver(driver.Get())});
    // The board reads its time from the host's loop, so each RunFor below advances the pin's
    // level.
    board.SetClock([&host] { return host.Loop().Now(); });
    board.DrivePin(0, "AJ32", 0, 100); // high from 100 ms to 200 ms, and so on
    board.BindDriver(0, driver);

    // The rack viewer exists only after CreateRackViewer, and only when the device has
    // boundary-scan data.
    CallDispatch(driver, dispid::TarvoDriver::CreateRackViewer);
    const DispatchPtr rack = CallDispatch(driver, dispid::TarvoDriver::GetRackViewer).ToDispatch();
    ASSERT_TRUE(rack) << "the device's boundary-scan entity gives it a viewer";
    CallDispatch(rack, dispid::InstrumentView::SetProjectDetails, {fpga, "Default"});
    // Clicking the pins button opens the pins panel as the host's only view.
    ASSERT_TRUE(Perform(rack, "Button_ShowPinsState", "click", ""));
    ASSERT_EQ(services.Views().size(), 1u);
    const DispatchPtr panel = services.Views().front();
    // Choosing the board's U1 and then turning on live update make the panel follow the pin on the
    // loop's ticks.
    ASSERT_TRUE(Perform(panel, "ComboBox_PCBComponent", "select", "project.ini / U1"));
    ASSERT_TRUE(Perform(panel, "CheckBox_LiveUpdate", "check", "true"));

    const std::string top = designs / "fpga/top.SchDoc";
    const std::string pcb = designs / "board/board.PcbDoc";
    // After 100 ms the pin is high: the grid shows 1, both live texts of port LED show 1, and
    // LED_B's highlight is 2.
    host.Loop().RunFor(100);
    EXPECT_EQ(GridState(panel, "AJ32"), "1");
    EXPECT_EQ(design.LiveTexts(top, "LED"), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(design.PCBHighlight(pcb, "LED_B"), 2);

    // After another 100 ms the pin is low: the texts show 0 and the highlight drops to 1. No timer
    // call may have failed along the way.
    host.Loop().RunFor(100);
    EXPECT_EQ(GridState(panel, "AJ32"), "0");
    EXPECT_EQ(design.LiveTexts(top, "LED"), (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(design.PCBHighlight(pcb, "LED_B"), 1);
    EXPECT_EQ(host.Loop().FailedTimerCalls(), 0u);
}

struct HostRun {
    int Exit;
    std::string Out, Err;
};

// Prepends an --options path inside the temporary folder, then runs the command line with its
// output and error streams captured.
HostRun Host(std::vector<std::string> args, const Designs& designs) {
    args.insert(args.begin(), {"--options", designs / "options"});
    std::ostringstream out, err;
    const int exit = RunCli(args, out, err);
    return {exit, out.str(), err.str()};
}

TEST(ViewerCommand, PrintsTheStripAndTheGridAfterEachTick) {
    Designs designs;
    // Two ticks with AJ32 toggling every 100 ms. The output is split at the second tick's header,
    // so each level is checked in its own tick.
    const HostRun run = Host({"viewer", std::to_string(Kind), "--project", designs / "fpga", "--board",
                              designs / "board", "--ticks", "2", "--toggle", "AJ32=100"},
                             designs);
    ASSERT_EQ(run.Exit, 0) << run.Err;
    const std::string& out = run.Out;
    const size_t second = out.find("tick 2: 200 ms");
    ASSERT_NE(second, std::string::npos) << out;
    const std::string first = out.substr(0, second), next = out.substr(second);
    EXPECT_NE(
        first.find("rack: Discrete Device Controller | JTAG index 0 | port 0 | core (XC7VX330T-1FFG1157C )"),
        std::string::npos)
        << first;
    EXPECT_NE(
        first.find(
            "grid: XC7VX330T-1FFG1157C Pin States on JTAG 0 | To Project: blinky | 1156 pins, 1 linked"),
        std::string::npos);
    EXPECT_NE(first.find("  pin AJ32 IO_AJ32 = 1, port LED\n"), std::string::npos);
    EXPECT_NE(first.find("  design: highlight board.PcbDoc:LED_B = 2\n"), std::string::npos);
    EXPECT_NE(next.find("  pin AJ32 IO_AJ32 = 0, port LED\n"), std::string::npos);
    EXPECT_NE(next.find("  design: text top.SchDoc:LED port LED = 0\n"), std::string::npos);
}

TEST(ViewerCommand, PinDrivesLiveOnTheBoard) {
    Designs designs;
    const std::string state = designs / "board.state";
    // The board command writes the pin settings to the state file; the lowercase ak30 on device 0
    // is printed as AK30.
    HostRun run = Host({"board", "--chain", std::to_string(Kind), "--board-state", state, "--pin", "AJ32=1",
                        "--toggle", "0:ak30=250"},
                       designs);
    ASSERT_EQ(run.Exit, 0) << run.Err;
    EXPECT_NE(run.Out.find("device0.pin.AJ32: 1\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("device0.pin.AK30: 0 toggles every 250 ms\n"), std::string::npos);

    // The next command finds them in the board's state.
    run = Host({"viewer", std::to_string(Kind), "--board-state", state, "--project", designs / "fpga",
                "--ticks", "1"},
               designs);
    ASSERT_EQ(run.Exit, 0) << run.Err;
    EXPECT_NE(run.Out.find("  pin AJ32 IO_AJ32 = 1, port LED\n"), std::string::npos) << run.Out;

    const struct {
        std::vector<std::string> args;
        const char* error;
    } bad[] = {
        {{"board", "--pin", "AJ32=2"}, "--pin takes the level 0 or 1"},
        {{"board", "--toggle", "AJ32=0"}, "--toggle takes a time of at least 1 ms"},
        {{"board", "--pin", "AJ32"}, "--pin is [N:]PIN=VALUE"},
        {{"board", "--chain", std::to_string(Kind), "--pin", "3:AJ32=1"}, "outside the chain"},
        {{"viewer", std::to_string(Kind), "--project", designs / "missing"}, "No project manifest"},
        {{"viewer"}, "usage: tvo-host viewer"},
    };
    // Each bad command line must exit with 2 and name its problem on the error stream.
    for (const auto& c : bad) {
        run = Host(c.args, designs);
        EXPECT_EQ(run.Exit, 2) << c.error;
        EXPECT_NE(run.Err.find(c.error), std::string::npos) << run.Err;
    }
}

} // namespace
} // namespace tvo::refhost::test
