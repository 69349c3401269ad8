// The flow command: runs the plug-in's build flow for a project folder with
// the vendor tools its settings name, and with --download programs the
// simulated board with the result, as the host's process-flow panel does.
#include "host/Dispids.h"
#include "platform/Dispatch.h"
#include "platform/Files.h"
#include "refhost/Cli.h"
#include "refhost/SimulatedBoard.h"
#include "refhost/flow/FlowServices.h"

#include <ostream>

namespace tvo::refhost {

namespace {

namespace pf = dispid::ProcessFlow;

// Run results as the flow answers them.
constexpr int32_t DidNotRun = 0;
// DidNotRun and Success equal the indexes of those names in ResultName's table.
constexpr int32_t Success = 3;

// Run results 0 to 3 have names; any other value prints as "?".
const char* ResultName(int32_t result) {
    static const char* const names[] = {"DidNotRun", "Cancelled", "Failure", "Success"};
    return result >= 0 && result < 4 ? names[result] : "?";
}

// Flow states 0 to 3 have names; any other value prints as "?".
const char* StateName(int32_t state) {
    static const char* const names[] = {"UpToDate", "OutOfDate", "Missing", "None"};
    return state >= 0 && state < 4 ? names[state] : "?";
}

// The driver of the project's device: a driver kind, or a device name.
DispatchPtr ProjectDriver(CommandContext& context, const ProjectManifest& manifest) {
    // An all-digit Device such as "2" is used as the driver kind; any other value is compared with
    // SameText against each driver's device name, null drivers are skipped, and the first match
    // wins.
    const std::string& device = manifest.Device;
    if (device.empty())
        throw UsageError("the project names no device (Device = ... in " + manifest.Path + ")");
    if (device.find_first_not_of("0123456789") == std::string::npos) return context.Driver(device);
    PluginLoader& plugin = context.Plugin();
    for (int32_t kind = 0; kind < plugin.DriverCount(); ++kind) {
        DispatchPtr driver = plugin.CreateDriver(kind);
        if (driver &&
            SameText(CallDispatch(driver, dispid::DeviceInformation::GetDeviceName).ToString(), device))
            return driver;
    }
    throw UsageError("the plug-in serves no device " + device + " (" + manifest.Path + ")");
}

// Points a flow at the project, brings its states up to date and runs it.
int32_t RunNode(const DispatchPtr& node, const ProjectManifest& manifest, DISPID entry, IDispatch* runner) {
    // The order is: output folder as base path, then the project path, then a state refresh before
    // the run, and a second refresh afterwards so that the printed stage states reflect the run.
    CallDispatch(node, pf::SetBasePath, {manifest.Output});
    CallDispatch(node, pf::ProjectChanged, {manifest.Path});
    CallDispatch(node, pf::UpdateFlowState);
    const int32_t result = CallDispatch(node, entry, {Variant(runner)}).ToInt32();
    CallDispatch(node, pf::UpdateFlowState);
    return result;
}

int RunFlow(CommandContext& context, const std::vector<std::string>& argsIn) {
    ArgList args(argsIn);
    // At most one of the three run flags may be given; with none, the entry is RunIfOutOfDate.
    const bool run = args.TakeFlag("--run");
    const bool runAll = args.TakeFlag("--run-all");
    const bool ifOutOfDate = args.TakeFlag("--if-out-of-date");
    if (int(run) + int(runAll) + int(ifOutOfDate) > 1)
        throw UsageError("give one of --run, --run-all and --if-out-of-date");
    const bool download = args.TakeFlag("--download");
    const auto tools = args.TakeOption("--tools");
    const auto system = args.TakeOption("--system");
    const auto stateFile = args.TakeOption("--board-state");
    const std::vector<std::string> positional = args.Positional();
    if (positional.size() != 1)
        throw UsageError(
            "usage: tvo-host flow <project folder> [--run|--run-all|--if-out-of-date] [--download]");
    // The same entry is also used for the download stage.
    const DISPID entry = run ? pf::Run : runAll ? pf::RunAll : pf::RunIfOutOfDate;

    ProjectManifest manifest;
    // Manifest read errors are raised again as usage errors, so they are reported as bad input.
    try {
        manifest = ReadProjectManifest(positional[0]);
    } catch (const std::runtime_error& e) {
        throw UsageError(e.what());
    }
    FlowConfig config;
    config.SystemFolder = system.value_or("");
    // --tools takes precedence over the manifest's Tools setting.
    config.ToolsFile = tools ? *tools : manifest.Tools;
    if (config.ToolsFile.empty())
        throw UsageError("no vendor-tool settings: give --tools FILE or Tools = FILE in " + manifest.Path);

    ReferenceHost& host = context.Host();
    std::unique_ptr<FlowServices> services;
    try {
        // Failures while setting up the services or opening the project are turned into usage
        // errors as well.
        services = std::make_unique<FlowServices>(host, config);
        services->OpenProject(positional[0]);
    } catch (const std::runtime_error& e) {
        throw UsageError(e.what());
    }
    const DispatchPtr driver = ProjectDriver(context, manifest);
    // The board is built for the project's driver, and a state file is loaded only if it already
    // exists, so the first run starts from a fresh board.
    SimulatedBoard board({DescribeDriver(driver.Get())});
    if (stateFile && FileExists(*stateFile)) {
        try {
            board.LoadState(*stateFile);
        } catch (const std::runtime_error& e) {
            throw UsageError(e.what());
        }
    }
    // The driver is bound to slot 0 of the board before the flow runs.
    board.BindDriver(0, driver);
    const auto runner = DispatchObject::Make<FlowRunner>(&context.Err);
    runner->SetLinkedDevice(driver);

    context.Out << "project: " << manifest.Name
                << "\ndevice: " << CallDispatch(driver, dispid::DeviceInformation::GetDeviceName).ToString()
                << std::endl;
    // The build flow comes from the driver; its child stages are listed after the run with their
    // last result and state.
    const DispatchPtr flow = CallDispatch(driver, dispid::TarvoDriver::FlowStage_Build).ToDispatch();
    if (!flow) throw OperationFailed("the driver has no build flow");
    const int32_t result = RunNode(flow, manifest, entry, runner.Get());
    const int32_t stages = CallDispatch(flow, pf::GetChildStageCount).ToInt32();
    for (int32_t i = 0; i < stages; ++i) {
        const DispatchPtr stage = CallDispatch(flow, pf::GetChildStage, {i}).ToDispatch();
        context.Out << "stage: " << CallDispatch(stage, pf::StageName).ToString() << ": "
                    << ResultName(CallDispatch(stage, pf::LastRunResult).ToInt32()) << ", "
                    << StateName(CallDispatch(stage, pf::FlowState).ToInt32()) << "\n";
    }
    // Statistic rows with fewer than three columns are skipped.
    for (const auto& row : runner->Statistics())
        if (row.size() >= 3)
            context.Out << "statistic: " << row[0] << ": " << row[1] << ": " << row[2] << "\n";
    context.Out << "result: " << ResultName(result) << std::endl;
    const bool built = result == Success;

    // downloaded starts true so that omitting --download cannot fail; after a failed build the
    // download is not attempted and reports DidNotRun, but the state and user code are still
    // printed.
    bool downloaded = true;
    if (download) {
        int32_t downloadResult = DidNotRun;
        if (built) {
            const DispatchPtr stage =
                CallDispatch(driver, dispid::TarvoDriver::FlowStage_Download).ToDispatch();
            if (!stage) throw OperationFailed("the driver has no download stage");
            downloadResult = RunNode(stage, manifest, entry, runner.Get());
        }
        downloaded = downloadResult == Success;
        context.Out << "download: " << ResultName(downloadResult)
                    << "\nstate: " << CallDispatch(driver, dispid::TarvoDriver::GetDeviceState).ToInt32()
                    << "\nusercode: "
                    << Hex8(CallDispatch(driver, dispid::TarvoDriver::ReadUserCode).ToUInt32()) << std::endl;
    }
    // The board state is saved before any failure is raised, so a failed run still writes the
    // state file.
    if (stateFile) board.SaveState(*stateFile);
    // A build failure is reported before a download failure.
    if (!built) throw OperationFailed("the build flow did not succeed: " + std::string(ResultName(result)));
    if (!downloaded) throw OperationFailed("the device was not programmed");
    return 0;
}

const CommandRegistration flow{
    {"flow",
     "<project folder> [--run|--run-all|--if-out-of-date] [--download] [--tools FILE] [--system FOLDER] "
     "[--board-state FILE]",
     "run the build flow of a project (default --if-out-of-date) with the vendor tools of its settings "
     "(Tools = in project.ini, or --tools); --download then programs the simulated board with the result; "
     "prints each stage's result and state, the design statistics, and the device's state and user code",
     RunFlow}};

} // namespace
} // namespace tvo::refhost
