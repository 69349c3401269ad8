/*
 * Runs one vendor tool and judges its result. Options come from a definition file and then from
 * the project's storage into a TFPGAOptions. BuildCommandLines turns them, or the user's custom
 * text, into command-file and script lines, and BuildParameters writes the command file and joins
 * the script lines into arguments. RunApplication splits ApplicationPath, runs the tool through
 * TConsoleAppWrapper and feeds each output line to ProcessOutputLine, which may set ErrorsOccured.
 * DoRun wraps all this with a backup of the old output, a working folder and a busy cursor, then
 * judges the run by the output file and that flag. ExecWrapper points at the runner only while it
 * runs, so Stop can abort it.
 */
#include "flow/FlowStage_VendorProcess.h"

#include "flow/FlowHost.h"
#include "flow/TextUtil.h"
#include "host/Dispids.h"
#include "platform/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace tvo {

namespace {

// One hook is shared by every stage. It is a function-local static, so it exists on first use and
// stays empty until SetOptionsDialogHook sets it.
TOptionsDialogHook& DialogHook() {
    static TOptionsDialogHook hook;
    return hook;
}

// Changes the process's working folder for a while (nothing when the folder
// is empty or cannot be entered).
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& folder) {
        char buffer[4096];
        // An empty folder or a failed getcwd leaves FSaved empty, so the destructor does nothing.
        if (folder.empty() || !getcwd(buffer, sizeof buffer)) return;
        FSaved = buffer;
        // Clearing FSaved on a failed chdir stops the destructor from changing back to a folder
        // that was never left.
        if (chdir(folder.c_str()) != 0) FSaved.clear();
    }
    ~WorkingFolder() {
        // A failed restore is ignored; this destructor never throws.
        if (!FSaved.empty() && chdir(FSaved.c_str()) != 0) FSaved.clear();
    }
    // Copying is deleted so that only one object ever restores the folder.
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::string FSaved;
};

class BusyCursor {
public:
    BusyCursor() { HostBusyCursor(); }
    // Exceptions are swallowed because this destructor can run while an exception from
    // RunApplication is unwinding.
    ~BusyCursor() {
        try {
            HostRestoreCursor();
        } catch (...) {
        }
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

enum class LineKind { Plain, Error, Warning, Info };

LineKind Classify(const std::string& line) {
    const std::string text = UpperCase(Trim(line));
    // Prefix tests on the trimmed, upper-cased line. "  error: x" is an Error; "Critical Warning:
    // y" needs its own test because it does not start with WARNING. "Information" also counts as
    // Info, since it starts with INFO.
    if (text.rfind("ERROR", 0) == 0) return LineKind::Error;
    if (text.rfind("WARNING", 0) == 0 || text.rfind("CRITICAL WARNING", 0) == 0) return LineKind::Warning;
    if (text.rfind("INFO", 0) == 0) return LineKind::Info;
    return LineKind::Plain;
}

} // namespace

void SetOptionsDialogHook(TOptionsDialogHook AHook) {
    // Replaces any earlier hook. An empty function makes EditProperties stop after loading the
    // options.
    DialogHook() = std::move(AHook);
}

TFlowStage_VendorProcess::TFlowStage_VendorProcess(std::string AInputExt, std::string AOutputExt,
                                                   const std::string& AReportExts, std::string AName,
                                                   std::string ACaption, std::string ADescription,
                                                   std::string AnApplicationName,
                                                   std::string AnApplicationPath, IDispatch* ADriver)
    : TFlowStage_WithDriver(ADriver, std::move(AName), std::move(ACaption), std::move(ADescription)),
      ApplicationName(std::move(AnApplicationName)), ApplicationPath(std::move(AnApplicationPath)),
      FReportExtensions(ParseCommaText(AReportExts)), FInputExtension(std::move(AInputExt)),
      FOutputExtension(std::move(AOutputExt)) {
    // Options is created here, so every member that dereferences it finds an object.
    Options = std::make_unique<TFPGAOptions>(DeviceName(), VendorToolVersion());
}

TFlowStage_VendorProcess::~TFlowStage_VendorProcess() = default;

std::string TFlowStage_VendorProcess::DeviceName() {
    // The device name is read from the driver object; without a driver it is empty.
    return FDriver ? CallDispatch(FDriver, dispid::DeviceInformation::GetDeviceName).ToString()
                   : std::string();
}

std::string TFlowStage_VendorProcess::InputFile() {
    return ChangeFileExt(FBasePath, GetInputExtension());
}
std::string TFlowStage_VendorProcess::OutputFile() {
    return ChangeFileExt(FBasePath, GetOutputExtension());
}
std::string TFlowStage_VendorProcess::ConstraintsFile() {
    return ChangeFileExt(FBasePath, FConstraintsExt);
}
std::string TFlowStage_VendorProcess::BuildConstraintsFile() {
    // For example, a constraints extension of ".ucf" gives the base path followed by "_BUILD.ucf".
    return ChangeFileExt(FBasePath, "_BUILD" + FConstraintsExt);
}

std::string TFlowStage_VendorProcess::InputDescription() {
    return ExtractFileName(InputFile());
}
std::string TFlowStage_VendorProcess::OutputDescription() {
    return ExtractFileName(OutputFile());
}
bool TFlowStage_VendorProcess::ThisStage_OutputExists() {
    return FileExists(OutputFile());
}
double TFlowStage_VendorProcess::ThisStage_DateTimeUpdated() {
    return FileDateTime(OutputFile());
}
int32_t TFlowStage_VendorProcess::ReportCount() {
    return static_cast<int32_t>(FReportExtensions.size());
}

std::string TFlowStage_VendorProcess::ReportPath(int32_t AIndex) {
    // An index out of range gives an empty path rather than an error.
    if (AIndex < 0 || AIndex >= ReportCount()) return {};
    return ChangeFileExt(FBasePath, FReportExtensions[static_cast<size_t>(AIndex)]);
}

bool TFlowStage_VendorProcess::CanEditProperties() {
    // Properties can be edited only when the option set holds at least one option.
    return Options->GetOptionCount() > 0;
}

void TFlowStage_VendorProcess::EditProperties() {
    const DispatchPtr project = GetProject();
    // The project's stored values are loaded before the dialog, so it shows them. They are saved
    // back only when the dialog answers true and there is a project.
    if (project) Options->LoadFromProject(project.Get(), OptionsSection());
    const TOptionsDialogHook& dialog = DialogHook();
    if (!dialog || !dialog(*Options, *this)) return;
    if (project) Options->SaveToProject(project.Get(), OptionsSection());
}

void TFlowStage_VendorProcess::Stop() {
    TFlowStage_WithDriver::Stop();
    // ExecWrapper is non-null only inside RunApplication, so outside a run only the base Stop
    // runs.
    if (ExecWrapper) ExecWrapper->Abort();
}

void TFlowStage_VendorProcess::ProjectChanged(const std::string& APath) {
    TFlowStage_WithDriver::ProjectChanged(APath);
    // The base handler runs first, and the reload then asks GetProject for the project whose
    // options it loads.
    LoadOptionsFromProject();
}

DispatchPtr TFlowStage_VendorProcess::GetProject() {
    DispatchPtr project = TFlowStage_WithDriver::GetProject();
    if (!project) return project;
    Variant related;
    // Uses TryHostCall, so a host without related projects, or a null answer, falls back to the
    // project itself.
    if (TryHostCall(project.Get(), dispid::Project::GetRelatedProject, {}, &related) && related.ToDispatch())
        return related.ToDispatch();
    return project;
}

void TFlowStage_VendorProcess::LoadDefaultOptions() {
    const std::string name = DefaultOptionsFileName();
    if (name.empty()) return;
    // The System folder is searched first and the plug-in's folder second; the first file that
    // exists wins. If neither exists, the options are left as they were.
    for (const std::string& file : {HostSystemFolder() + name, ModuleFolder() + name}) {
        if (FileExists(file)) {
            Options->LoadOptions(file);
            return;
        }
    }
}

void TFlowStage_VendorProcess::LoadOptionsFromProject() {
    // Defaults are loaded before the project's stored values are read.
    LoadDefaultOptions();
    const DispatchPtr project = GetProject();
    if (project) Options->LoadFromProject(project.Get(), OptionsSection());
}

bool TFlowStage_VendorProcess::BuildCommandLines(std::vector<std::string>* Cmd, std::vector<std::string>* Scr,
                                                 bool& ReadOnly, bool ReplaceMacros) {
    bool any = false;
    // Custom text replaces the generated lines entirely. Each line is then expanded, or only
    // trimmed when ReplaceMacros is false. A null list is skipped, and the result is true if
    // either list is non-empty.
    const auto fill = [&](std::vector<std::string>* lines, bool isCmd) {
        if (!lines) return;
        const std::string& custom = isCmd ? Options->CustomUser_Cmd : Options->CustomUser_Scr;
        if (!custom.empty())
            *lines = TextLines(custom);
        else
            Options->GetLines(isCmd, *lines, DeviceName(), VendorToolVersion());
        for (auto& line : *lines)
            line = ReplaceMacros ? ExpandStageMacros(line) : Trim(line);
        any = any || !lines->empty();
    };
    fill(Cmd, true);
    fill(Scr, false);
    // ReadOnly is set to true on every call, whatever the lists hold.
    ReadOnly = true;
    return any;
}

std::string TFlowStage_VendorProcess::BuildParameters() {
    std::vector<std::string> cmd, scr;
    bool readOnly = true;
    // When neither list has lines, the arguments are empty and no command file is written.
    if (!BuildCommandLines(&cmd, &scr, readOnly, true)) return {};
    if (!cmd.empty()) {
        const std::string name = ExpandStageMacros(Options->Commands_Filename);
        // The command file is written beside the input file through WriteDocumentAware, so an open
        // editor copy receives the text. An empty name after expansion writes nothing.
        if (!name.empty()) WriteDocumentAware(ExtractFilePath(InputFile()) + name, JoinLines(cmd));
    }
    std::string args;
    for (const auto& line : scr)
        args += " " + Trim(line);
    return args;
}

uint32_t TFlowStage_VendorProcess::RunApplication() {
    std::string args = BuildParameters();
    std::string program = ApplicationPath;
    // Fixed arguments after the executable: the text after the first blank
    // that follows the last path separator (or quote).
    if (program.size() > 2 && program.back() != '"') {
        const size_t separator = program.find_last_of("\"/\\");
        const size_t blank = program.find(' ', separator == std::string::npos ? 0 : separator + 1);
        if (blank != std::string::npos) {
            args = program.substr(blank + 1) + args;
            program.resize(blank);
        }
    }
    ReportProgress("Running " + program + "...", 2);
    OutputLine("    Parameters: " + args);

    // The tool runs in the input file's folder, and each line it prints goes to ProcessOutputLine.
    TConsoleAppWrapper runner(
        program, args, {}, ExtractFilePath(InputFile()),
        [this](const std::string& line) { ProcessOutputLine(line); }, nullptr, true, true);
    runner.SetOnProcessMessages(HostProcessMessages);
    // Declared after runner, so it is destroyed first: ExecWrapper is cleared before the runner
    // goes away, even when Execute throws.
    struct Current {
        TConsoleAppWrapper*& Slot;
        ~Current() { Slot = nullptr; }
    } current{ExecWrapper};
    ExecWrapper = &runner;
    return runner.Execute(2147483647, false);
}

bool TFlowStage_VendorProcess::IsLineIgnored(const std::string& ALine) {
    // The fragments are loaded once per stage, on first use. A missing file gives an empty list
    // and is not read again.
    if (!FLinesToIgnoreLoaded) {
        FLinesToIgnoreLoaded = true;
        for (auto& line : ReadTextLines(HostSystemFolder() + "FPGAMessagesToIgnore.txt"))
            if (!line.empty()) LinesToIgnore.push_back(std::move(line));
    }
    const std::string upper = UpperCase(ALine);
    for (const auto& fragment : LinesToIgnore)
        if (!fragment.empty() && upper.find(UpperCase(fragment)) != std::string::npos) return true;
    return false;
}

void TFlowStage_VendorProcess::ProcessOutputLine(const std::string& ALine) {
    const DispatchPtr workspace = HostWorkspace();
    // Without a workspace the line is dropped entirely.
    if (!workspace) return;
    // An ignored line is still written as plain output, but it raises no message and never sets
    // ErrorsOccured.
    const LineKind kind = IsLineIgnored(ALine) ? LineKind::Plain : Classify(ALine);
    if (kind == LineKind::Error) ErrorsOccured = true;
    // A click on the message shows the output line it came from.
    const std::string callBack =
        "ShowInOutput=" +
        std::to_string(CallDispatch(workspace, dispid::Workspace::GetOutputLineCount).ToInt32());
    const std::string process = "WorkspaceManager:View";
    switch (kind) {
    case LineKind::Error: ReportError(ALine, 0, callBack, process); break;
    case LineKind::Warning: ReportWarning(ALine, 0, callBack, process); break;
    case LineKind::Info: ReportInfo(ALine, 0, callBack, process); break;
    case LineKind::Plain: OutputLine(ALine); break;
    }
}

TFlowRunResult TFlowStage_VendorProcess::DoRun(IDispatch*) {
    // Reset on each run, because ProcessOutputLine only ever sets it to true.
    ErrorsOccured = false;
    // Move the old output aside, so that a run that writes none does not
    // look like a success.
    const std::string output = OutputFile();
    if (FileExists(output)) {
        // The backup keeps the output's extension after ".~", so top.ncd becomes top.~.ncd.
        const std::string backup = ChangeFileExt(output, ".~" + ExtractFileExt(output));
        // An old backup is deleted first, because what std::rename does when the target exists is
        // implementation-defined.
        if ((FileExists(backup) && std::remove(backup.c_str()) != 0) ||
            std::rename(output.c_str(), backup.c_str()) != 0) {
            // errno comes from whichever of remove or rename failed.
            ReportError("Cannot move the old output " + output + " aside: " + std::strerror(errno));
            OutputSeparator();
            return TFlowRunResult::eFlowRun_Failure;
        }
    }
    {
        // The scope ends before the result is checked, so the cursor and working folder are
        // restored first. The tool's exit code is not used.
        const WorkingFolder folder(ExtractFilePath(InputFile()));
        const BusyCursor cursor;
        RunApplication();
    }
    // A cancelled run returns before any outcome message or separator is written.
    if (FCancelled) return TFlowRunResult::eFlowRun_Cancelled;
    TFlowRunResult result;
    // Three outcomes: the output with no errors is a success; the output with errors, or no output
    // at all, is a failure, each with its own message.
    if (FileExists(output) && !ErrorsOccured) {
        result = TFlowRunResult::eFlowRun_Success;
        ReportProgress(ApplicationName + " - Completed Successfully", 2);
    } else if (FileExists(output)) {
        result = TFlowRunResult::eFlowRun_Failure;
        ReportInfo(ApplicationName + " - Errors Occurred");
    } else {
        result = TFlowRunResult::eFlowRun_Failure;
        ReportInfo(ApplicationName + " - Failed To Generate File : " + output);
    }
    OutputSeparator();
    return result;
}

void TFlowStage_VendorProcess::MergeConstraintFiles() {
    // Without a constraints extension or a project, nothing is merged and the target is left
    // alone.
    if (FConstraintsExt.empty()) return;
    const DispatchPtr project = GetProject();
    if (!project) return;
    // The merged file is never one of its own sources (were it a project
    // document, every merge would add its text to it once more).
    const std::string target = ConstraintsFile();
    std::vector<std::string> lines;
    for (const auto& document : ProjectDocumentPaths(project.Get())) {
        // Collects, in project order and ignoring case, the documents with the constraints
        // extension other than the target itself. The build constraints file is added last;
        // missing files contribute nothing.
        if (!SameText(ExtractFileExt(document), FConstraintsExt) ||
            ExpandFileName(document) == ExpandFileName(target))
            continue;
        for (auto& line : ReadTextLines(document))
            lines.push_back(std::move(line));
    }
    for (auto& line : ReadTextLines(BuildConstraintsFile()))
        lines.push_back(std::move(line));
    // The target is written even when no lines were found, leaving it empty.
    WriteDocumentAware(target, JoinLines(lines));
}

} // namespace tvo
