// The hard device viewer on the simulated board: the driver's rack instrument
// and its pins panel against the design of an FPGA project and a board
// project, sampled every 100 ms of the host's clock; after each sampling tick
// the rack strip and the pin grid are printed as text, together with what
// the panel changed on the designs' displays.
#include "host/Dispids.h"
#include "platform/Dispatch.h"
#include "platform/ui/Control.h"
#include "refhost/BoardSession.h"
#include "refhost/design/DesignServices.h"
#include "refhost/flow/FlowServices.h"
#include "refhost/viewer/ViewerServices.h"

#include <ostream>

namespace tvo::refhost {

namespace {

constexpr int SampleInterval = 100; // ms: the pins panel's sampling timer

ui::Node Controls(const DispatchPtr& view, const std::string& control = {}) {
    return ui::NodeFromXml(CallDispatch(view, dispid::ExternalForm::GetControls, {control}).ToString());
}

bool Perform(const DispatchPtr& view, const std::string& control, const std::string& event,
             const std::string& argument) {
    return CallDispatch(view, dispid::ExternalForm::PerformControlEvent, {control, event, argument}).ToBool();
}

std::string Caption(const ui::Node& root, const char* control) {
    const ui::Node* node = root.FindNode(control);
    return node ? node->Value("caption") : std::string();
}

std::string Lamp(const ui::Node& root, const char* control) {
    const ui::Node* node = root.FindNode(control);
    return node && node->Value("checked") == "true" ? "on" : "off";
}

void PrintRack(std::ostream& out, const DispatchPtr& rackView) {
    const ui::Node strip = Controls(rackView, "Panel_Main");
    out << "rack: " << strip.Value("title") << " | JTAG index " << strip.Value("jtagIndex") << " | port "
        << strip.Value("portNumber") << " | core " << strip.Value("coreName") << " | "
        << Caption(strip, "Label_Programmed") << " " << Lamp(strip, "CheckBox_LEDProgrammed") << " | "
        << Caption(strip, "Label_Reset") << " " << Lamp(strip, "CheckBox_LEDReset") << " | "
        << Caption(strip, "Label_Status") << "\n";
}

void PrintGrid(std::ostream& out, const DispatchPtr& panelView, bool allPins) {
    const ui::Node panel = Controls(panelView);
    const ui::Node* grid = panel.FindNode("PinList");
    if (!grid) return;
    std::string projectBand;
    size_t rows = 0, linked = 0;
    for (const ui::Node& child : grid->Children) {
        if (child.Type == "Band" && child.Value("index") == "2") projectBand = child.Value("caption");
        if (child.Type != "Row") continue;
        ++rows;
        if (!child.Value("PinColumn_PortName").empty()) ++linked;
    }
    out << "grid: " << panel.Value("caption") << " | " << projectBand << " | " << rows << " pins, " << linked
        << " linked\n";
    for (const ui::Node& row : grid->Children) {
        if (row.Type != "Row") continue;
        const std::string port = row.Value("PinColumn_PortName");
        if (port.empty() && !allPins) continue;
        const std::string state = row.Value("PinColumn_Value");
        out << "  pin " << row.Value("PinColumn_Number") << " " << row.Value("PinColumn_PinName") << " = "
            << (state.empty() ? "-" : state);
        if (!port.empty()) out << ", port " << port;
        if (row.Value("PinColumn_LiveUpdate") == "False") out << " (not live)";
        out << "\n";
    }
}

int RunViewer(CommandContext& context, const std::vector<std::string>& argsIn) {
    ArgList args(argsIn);
    const BoardOptions options = TakeBoardOptions(args, true, false);
    const auto project = args.TakeOption("--project");
    const auto board = args.TakeOption("--board");
    const std::string target = args.TakeOption("--target").value_or("Default");
    const int32_t ticks = ParseInt(args.TakeOption("--ticks").value_or("10"), "--ticks");
    const bool allPins = args.TakeFlag("--all-pins");
    if (ticks < 0 || ticks > 100000) throw UsageError("--ticks takes 0..100000");
    const std::vector<std::string> positional = args.Positional();
    if (positional.size() != 1)
        throw UsageError("usage: tvo-host viewer <kind> [--project DIR] [--board DIR] [--ticks N]");
    const std::string kind = positional.front();

    // The services go before the board: the viewer lets go of them when the
    // board unbinds its driver.
    ReferenceHost& host = context.Host();
    FlowServices flow(host);
    DesignServices design(host, flow);
    ViewerServices viewer(host);
    std::string projectPath;
    try {
        if (project) projectPath = design.OpenProject(*project).Manifest.Path;
        if (board) design.OpenProject(*board);
    } catch (const std::runtime_error& e) {
        throw UsageError(e.what());
    }

    BoardSession session(context, options, kind);
    SimulatedBoard& simulated = session.Board();
    simulated.SetClock([&host] { return host.Loop().Now(); });
    const DispatchPtr driver = BindDriver(context, session, kind, options.Index);
    CallDispatch(driver, dispid::TarvoDriver::CreateRackViewer);
    const DispatchPtr rackView = CallDispatch(driver, dispid::TarvoDriver::GetRackViewer).ToDispatch();
    if (!rackView) throw OperationFailed("the device has no boundary-scan data: it has no viewer");
    if (viewer.Views().empty()) throw OperationFailed("the viewer opened no pins panel");
    const DispatchPtr panelView = viewer.Views().front();

    Variant ignored;
    TryCallDispatch(rackView.Get(), dispid::InstrumentView::RefreshView, {}, &ignored);
    if (project) CallDispatch(rackView, dispid::InstrumentView::SetProjectDetails, {projectPath, target});
    Perform(rackView, "Button_ShowPinsState", "click", "");
    // The first board component that may be this device, as a person would pick it.
    const ui::Node components = Controls(panelView, "ComboBox_PCBComponent");
    const std::string items = components.Value("items");
    if (!items.empty())
        Perform(panelView, "ComboBox_PCBComponent", "select", items.substr(0, items.find('\n')));
    Perform(panelView, "CheckBox_LiveUpdate", "check", "true");

    std::ostream& out = context.Out;
    for (int32_t tick = 1; tick <= ticks; ++tick) {
        design.ClearEvents();
        host.Loop().RunFor(SampleInterval);
        out << "tick " << tick << ": " << host.Loop().Now() << " ms\n";
        PrintRack(out, rackView);
        PrintGrid(out, panelView, allPins);
        for (const std::string& event : design.Events())
            out << "  design: " << event << "\n";
    }
    out << std::flush;
    if (host.Loop().FailedTimerCalls() != 0)
        context.Err << "tvo-host: " << host.Loop().FailedTimerCalls()
                    << " timer call(s) of the viewer failed\n";
    session.Finish();
    return host.Loop().FailedTimerCalls() == 0 ? 0 : 1;
}

const CommandRegistration viewerCommand{
    {"viewer",
     "<kind> [--project DIR] [--board DIR] [--target NAME] [--ticks N] [--all-pins] [--index N] [--chain "
     "...] "
     "[--board-state FILE] [--pin [N:]PIN=0|1]... [--toggle [N:]PIN=MS]...",
     std::string(
         "run the device's viewer and pins panel on the simulated board with the FPGA project and the "
         "board project (folders with a project.ini), sampling every 100 ms; after each of N ticks "
         "(default 10) print the rack strip, the linked pins of the grid (all with --all-pins) and the "
         "displays the panel changed; ") +
         PinHelp,
     RunViewer}};

} // namespace
} // namespace tvo::refhost
