/*
 * Implements the Xilinx build stages on top of the generic vendor-process stage, so that each
 * stage runs either one ISE tool or a generated Vivado Tcl batch script. Every stage asks
 * IsVivado() when it needs a file name or script decision, and that call resets the output
 * extension and FCreateScriptFile each time. In Vivado mode, file names come from the stage's
 * sanitized name, so each stage writes "<base>.<Stage>.dcp" and reads the checkpoint of the stage
 * it depends on. Before a tool runs, RunApplication() sets XILINX, XILINX_DSP and PATH from the
 * host's tool folder and writes the stage's command script. After a successful run, the map and
 * timing stages send their report summaries to the runner.
 */
#include "flow/FlowStage_Xilinx.h"

#include "flow/FlowHost.h"
#include "flow/TextUtil.h"
#include "flow/VendorTools.h"
#include "host/Dispids.h"
#include "platform/Files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace tvo {

namespace {

using R = TFlowRunResult;
namespace di = dispid::DeviceInformation;

// Vendor name for every vendor-tool lookup in this file: version, tool paths and folders.
constexpr const char* Xilinx = "Xilinx";

// Folds ASCII letters only; any other byte, including UTF-8 sequences, is left as it is.
std::string LowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The installed tools' version number; a host that names none counts as the
// newest tools.
double ToolVersion() {
    // Zero or a negative number means the host knows no version.
    const double version = VendorToolsVersionNumber(Xilinx);
    return version > 0 ? version : NoVendorToolsVersion;
}

// A folder with its last `count` elements removed ("/opt/Xilinx/ISE/bin/lin64"
// less two is "/opt/Xilinx/ISE"); delimiters at the end are no element.
std::string WithoutLastElements(std::string folder, int count) {
    // The size > 1 test keeps a lone "/" from being emptied.
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    for (int i = 0; i < count; ++i) {
        // For example, "/opt/Xilinx/ISE/bin/lin64" drops "lin64" on the first pass and "bin" on
        // the second. A folder with too few delimiters yields an empty string.
        const size_t delimiter = folder.find_last_of("/\\");
        if (delimiter == std::string::npos) return {};
        folder.resize(delimiter);
    }
    return folder;
}

// PATH with the tools' folders in front, each once; empty folders are left
// out (an empty element would stand for the working folder).
std::string PathWithToolFolders(const std::vector<std::string>& folders, const char* previous) {
    // The tool folders come first, in the order given. Only the inherited PATH elements are
    // checked against them.
    std::vector<std::string> elements;
    for (const auto& folder : folders)
        if (!folder.empty()) elements.push_back(folder);
    // `own` marks where the tool folders end, so the search below never compares against elements
    // copied from PATH.
    const size_t own = elements.size();
    std::string rest = previous ? previous : "";
    size_t start = 0;
    // Using <= still handles an empty or colon-ended PATH: the last, empty element is read and
    // skipped. For example, folders {"/x/bin", ""} with PATH "/usr/bin::/x/bin" give
    // "/x/bin:/usr/bin".
    while (start <= rest.size()) {
        const size_t colon = rest.find(':', start);
        const std::string element =
            rest.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (!element.empty() &&
            std::find(elements.begin(), elements.begin() + own, element) == elements.begin() + own)
            elements.push_back(element);
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    std::string path;
    for (const auto& element : elements)
        path += (path.empty() ? "" : ":") + element;
    return path;
}

void SetEnvironment(const char* name, const std::string& value) {
    // The third argument 1 overwrites an existing value. A failure stops RunApplication() with an
    // exception instead of running the tool in the wrong environment.
    if (setenv(name, value.c_str(), 1) != 0) throw std::runtime_error(std::string("Cannot set ") + name);
}

// The families ISE after 10.1 no longer supports, and what the user is told.
constexpr const char* ObsoleteFamilies[] = {"Virtex",   "VirtexE",   "Virtex2", "Virtex2P",
                                            "Spartan2", "Spartan2E", "XC9500XV"};
// CheckSupportedDevice() reports each of these as an error, in order; the first entry is the
// heading.
constexpr const char* ObsoleteDeviceLines[] = {
    "Device Obsolescence",
    "The following devices are not supported in the latest version of Xilinx ISE:",
    "\u2022 Virtex              ",
    "\u2022 Virtex-E            ",
    "\u2022 Virtex-II           ",
    "\u2022 Virtex-II Pro       ",
    "\u2022 Spartan-II          ",
    "\u2022 Spartan-IIE         ",
    "\u2022 9500XV              ",
    "ISE Design Suite 10.1 SP3 is available for download to support these removed devices. ",
};

// Sends report rows to the runner's design statistics, each with the report's
// path; nothing without a runner.
void SendStatistics(IDispatch* ARunner, const std::vector<TReportStatistic>& rows,
                    const std::string& reportPath) {
    // Each row becomes one AddStatistics call with section, name, value and the report's path.
    if (!ARunner) return;
    for (const auto& row : rows)
        CallDispatch(ARunner, dispid::FlowRunner::AddStatistics,
                     {row.Section, row.Name, row.Value, reportPath});
}

// Clears a string when it goes out of scope.
struct ClearOnExit {
    // Holds a reference, so the string must outlive this guard. The string is also cleared when
    // the scope is left by an exception.
    std::string& Text;
    ~ClearOnExit() { Text.clear(); }
};

} // namespace

std::string SanitizedStageName(std::string_view name) {
    // Works byte by byte, so a multi-byte character becomes several underscores.
    std::string r(name);
    for (char& c : r) {
        const bool keep = c == '(' || c == ')' || c == '_' || (c >= '0' && c <= '9') ||
                          (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!keep) c = '_';
    }
    return r;
}

std::string XilinxPartName(const std::string& base, const std::string& package, const std::string& speedGrade,
                           double toolVersion) {
    // For example, base "xc3s200", package "ft256" and speed "4" give "xc3s200-4ft256" before 10.1
    // and "xc3s200-ft256-4" from 10.1 on. With no driver, all three parts are empty.
    if (toolVersion < 10.1) return base + "-" + speedGrade + package;
    return base + "-" + package + "-" + speedGrade;
}

// ---------------------------------------------------------------------------
// What every Xilinx stage shares.

TFlowStage_Xilinx_Abstract::TFlowStage_Xilinx_Abstract(std::string AInputExt, std::string AOutputExt,
                                                       const std::string& AReportExts, std::string AName,
                                                       std::string ACaption, std::string ADescription,
                                                       const std::string& AToolKey, IDispatch* ADriver)
    : TFlowStage_VendorProcess(std::move(AInputExt), AOutputExt, AReportExts, std::move(AName),
                               std::move(ACaption), std::move(ADescription), AToolKey,
                               VendorToolPath(Xilinx, AToolKey), ADriver),
      FIseOutputExtension(AOutputExt) {
    // Called once here so the output extension and script flag are set before anyone asks. Derived
    // constructors that set FScriptForIse afterwards must also set FCreateScriptFile themselves.
    IsVivado();
}

// Every stage decides by the translate tool's path (key "NGDBuild"), not by its own tool, so all
// stages switch together.
bool TFlowStage_Xilinx_Abstract::IsVivado() {
    // Vivado's batch script on Windows; its launcher on Linux, perhaps with
    // fixed arguments.
    const std::string tool = LowerCase(VendorToolPath(Xilinx, "NGDBuild"));
    const std::string name = ExtractFileName(tool);
    // A match is any path containing "vivado.bat", or a file name that is exactly "vivado" or
    // "vivado " followed by arguments.
    const bool vivado =
        tool.find("vivado.bat") != std::string::npos || name == "vivado" || StartsText("vivado ", name);
    if (vivado) {
        // For example, stage "Map" outputs ".Map.dcp", which is exactly what a dependent stage
        // derives in AddDependency().
        SetOutputExtension("." + SanitizedStageName(FStageName) + ".dcp");
        FCreateScriptFile = true;
    } else {
        SetOutputExtension(FIseOutputExtension);
        // Only the translate stage sets FScriptForIse, so in ISE mode the other stages write no
        // command file.
        FCreateScriptFile = FScriptForIse;
    }
    return vivado;
}

void TFlowStage_Xilinx_Abstract::AddDependency(IDispatch* AStage) {
    TFlowStage_VendorProcess::AddDependency(AStage);
    // The input extension is built from the dependency's stage name: a stage after "Place & Route"
    // reads ".Place___Route.dcp".
    if (IsVivado())
        SetInputExtension("." + SanitizedStageName(ProcessFlowNode(DispatchPtr(AStage)).StageName()) +
                          ".dcp");
}

std::string TFlowStage_Xilinx_Abstract::ReportPath(int32_t AIndex) {
    // Out-of-range indexes give an empty path in both modes.
    if (AIndex < 0 || AIndex >= ReportCount()) return {};
    // Every index names the same log: for stage "Map" it is the base path with ".Map.log".
    if (IsVivado()) return BaseFile("." + SanitizedStageName(FStageName) + ".log");
    return TFlowStage_VendorProcess::ReportPath(AIndex);
}

bool TFlowStage_Xilinx_Abstract::IsLineIgnored(const std::string& ALine) {
    // Lines with these tool codes are dropped on top of whatever the base stage already ignores.
    return TFlowStage_VendorProcess::IsLineIgnored(ALine) || ContainsText(ALine, "Par:288") ||
           ContainsText(ALine, "PhysDesignRules:367") || ContainsText(ALine, "PhysDesignRules:812");
}

std::string TFlowStage_Xilinx_Abstract::DefaultOptionsFileName() {
    return IsVivado() ? VivadoOptionsFileName() : IseOptionsFileName();
}

bool TFlowStage_Xilinx_Abstract::BuildCommandLines(std::vector<std::string>* Cmd,
                                                   std::vector<std::string>* Scr, bool& ReadOnly,
                                                   bool ReplaceMacros) {
    bool result = TFlowStage_VendorProcess::BuildCommandLines(Cmd, Scr, ReadOnly, ReplaceMacros);
    // Always cleared, whatever the base stage answered.
    ReadOnly = false;
    // A user's own command replaces the generated Vivado script. When the script is added, the
    // answer becomes true even if the base built nothing.
    if (Cmd && Options->CustomUser_Cmd.empty() && IsVivado()) {
        AddVivadoScript(*Cmd, ReplaceMacros);
        result = true;
    }
    return result;
}

// The base stage adds no Tcl. Stages without their own override produce only what the base
// BuildCommandLines() gave.
void TFlowStage_Xilinx_Abstract::AddVivadoScript(std::vector<std::string>&, bool) {}

std::string TFlowStage_Xilinx_Abstract::ScriptFile() {
    if (IsVivado()) return BaseFile("_" + SanitizedStageName(FStageName) + "_batch.tcl");
    // In ISE mode this is the design input, which is why RunApplication() refuses to write a
    // command file over it.
    return InputFile();
}

std::string TFlowStage_Xilinx_Abstract::PartName() {
    return XilinxPartName(DriverText(di::GetBaseName), DriverText(di::GetPackageId),
                          DriverText(di::GetSpeedGradeId), ToolVersion());
}

std::string TFlowStage_Xilinx_Abstract::DriverText(DISPID dispid) const {
    // Without a driver every device query gives an empty string instead of a call.
    return FDriver ? CallDispatch(FDriver, dispid).ToString() : std::string();
}

std::string TFlowStage_Xilinx_Abstract::OptionValue(const std::string& AName, bool* exists) const {
    const TFPGAOption_Abstract* option = Options->GetOption(AName);
    // `exists` lets callers tell a missing option apart from one whose value is empty.
    if (exists) *exists = option != nullptr;
    return option ? option->GetValue() : std::string();
}

bool TFlowStage_Xilinx_Abstract::OptionIsTrue(const std::string& AName) const {
    // Case-insensitive, so "true" and "TRUE" count as well. A missing option counts as false.
    return SameText(OptionValue(AName), "True");
}

std::string TFlowStage_Xilinx_Abstract::ToolFileName(const std::string& path) {
    // FileNameOnDisk resolves the case variant that exists, so the tool gets a name it can open.
    const std::string onDisk = FileNameOnDisk(path);
    if (FileExists(onDisk)) return ExtractFileName(onDisk);
    const std::string name = ExtractFileName(path);
    const std::string ext = ExtractFileExt(name);
    // For example, a "design.TWR" still to be written is handed over as "design.twr". Only the
    // file name is returned, never the folder.
    return name.substr(0, name.size() - ext.size()) + LowerCase(ext);
}

std::string TFlowStage_Xilinx_Abstract::ExpandStageMacros(const std::string& ALine) {
    std::string line = Trim(ALine);
    // Every macro begins with '.', so a line without one is returned trimmed and untouched.
    if (line.find('.') == std::string::npos) return line;
    // Each value is a lambda that runs only when its macro is in the line, so device and project
    // queries are made only as needed.
    const auto replace = [&line](const char* macro, auto&& value) {
        if (ContainsText(line, macro)) line = ReplaceText(line, macro, value());
    };
    DispatchPtr project;
    bool projectAsked = false;
    // GetProject() is asked at most once per line. An empty answer is remembered too.
    const auto currentProject = [&]() -> const DispatchPtr& {
        if (!projectAsked) project = GetProject();
        projectAsked = true;
        return project;
    };

    replace(".ReplaceTemporaryDirectory", [&] {
        const std::string folder = ExcludeTrailingPathDelimiter(ExtractFilePath(InputFile()));
        // For example, input "/d/top.ngd" gives "/d/_ngo", quoted. An input without a folder gives
        // a quoted empty argument.
        return QuoteCommandArgument(folder.empty() ? folder : JoinPath(folder, "_ngo"));
    });
    replace(".ReplaceDeviceName", [&] { return PartName(); });
    replace(".ReplaceDeviceBasename", [&] { return DriverText(di::GetBaseName); });
    // CPLD order is base-speed-package, unlike PartName(), and does not depend on the tool
    // version.
    replace(".ReplaceCPLDDeviceName", [&] {
        return DriverText(di::GetBaseName) + "-" + DriverText(di::GetSpeedGradeId) + "-" +
               DriverText(di::GetPackageId);
    });
    replace(".ReplaceInputFile", [&] { return ToolFileName(InputFile()); });
    replace(".ReplaceOutputFile", [&] { return ToolFileName(OutputFile()); });
    replace(".ReplaceBaseName", [&] { return ChangeFileExt(ExtractFileName(FBasePath), ""); });
    replace(".ReplaceConstraintParameters", [&] { return ConstraintParameters(); });
    replace(".ReplaceInputProject", [&] { return ScriptFile(); });
    replace(".ReplaceOutputLogFile", [&] { return ReportPath(0); });
    replace(".ReplaceFamilyName", [&] {
        const std::string family = DriverText(di::GetFamilyName);
        // The two CoolRunner families are passed under the short names the tools take; every other
        // family passes unchanged.
        if (SameText(family, "CoolRunnerXPLA3")) return std::string("XPLA3");
        if (SameText(family, "CoolRunner2")) return std::string("XBR");
        return family;
    });
    replace(".ReplacePackageName", [&] { return DriverText(di::GetPackageName); });
    replace(".ReplaceSpeedGradeId", [&] { return DriverText(di::GetSpeedGradeId); });
    replace(".ReplaceConstraintsFile_Build", [&] { return ExtractFileName(BuildConstraintsFile()); });
    replace(".ReplaceInputExt", [&] { return GetInputExtension(); });
    replace(".ReplaceOutputExt", [&] { return GetOutputExtension(); });
    replace(".ReplaceUserID", [&] {
        Variant id;
        // When there is no project or the call fails, the ID falls back to "FFFFFFFF".
        if (!currentProject() || !TryHostCall(currentProject().Get(), dispid::Project::GetUserID, {}, &id))
            return std::string("FFFFFFFF");
        // An integer ID becomes eight upper-case hex digits: 255 gives "000000FF".
        if (id.Type() == VT_I4 || id.Type() == VT_I8) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "%08X", id.ToUInt32());
            return std::string(hex);
        }
        const std::string text = Trim(id.ToString());
        return text.empty() ? std::string("FFFFFFFF") : text;
    });
    // Without a project this macro stays in the line unexpanded.
    if (ContainsText(line, ".ReplaceProjectName") && currentProject()) {
        const std::string path = CallDispatch(currentProject(), dispid::Project::GetFullPath).ToString();
        line = ReplaceText(line, ".ReplaceProjectName", ChangeFileExt(ExtractFileName(path), ""));
    }
    return line;
}

uint32_t TFlowStage_Xilinx_Abstract::RunApplication() {
    // The tools find their data through XILINX (the installation's root,
    // two levels above the programs) and each other through PATH.
    if (VendorToolManager()) {
        // The environment is set only when the host has a vendor-tool manager and a Xilinx folder.
        // Otherwise the inherited environment is kept.
        const std::string folder = VendorToolFolder(Xilinx);
        if (!folder.empty()) {
            // The tools' folder is taken as two levels below the installation root, as in
            // "/opt/Xilinx/ISE/bin/lin64" giving "/opt/Xilinx/ISE".
            const std::string root = WithoutLastElements(folder, 2);
            SetEnvironment("XILINX", root);
            SetEnvironment("XILINX_DSP", root);
            SetEnvironment(
                "PATH", PathWithToolFolders({folder, VendorAdditionalToolFolder(Xilinx, 0)}, getenv("PATH")));
        }
    }
    if (FCreateScriptFile) {
        std::vector<std::string> cmd;
        bool readOnly = true;
        // Macros are replaced so the file holds the final commands. The ReadOnly answer is not
        // used here.
        BuildCommandLines(&cmd, nullptr, readOnly, true);
        if (!cmd.empty()) {
            // The target is "Commands_Filename" after macro expansion. When it is empty,
            // ScriptFile() is used instead; a relative name is joined to the input file's folder.
            std::string target = ExpandStageMacros(Options->Commands_Filename);
            if (target.empty())
                target = ScriptFile();
            else if (!IsAbsolutePath(target))
                target = ExtractFilePath(InputFile()) + target;
            // Without a command file name an ISE stage's script would be its
            // input file: the design is never written over.
            if (ExpandFileName(target) == ExpandFileName(FileNameOnDisk(InputFile())) ||
                ExpandFileName(target) == ExpandFileName(InputFile()))
                ReportWarning("The command file of " + FStageName + " is not written: it would replace " +
                              target);
            else
                WriteDocumentAware(target, JoinLines(cmd));
        }
    }
    // The tool starts only after the environment and script are in place.
    return TFlowStage_VendorProcess::RunApplication();
}

void TFlowStage_Xilinx_Abstract::SendReportSummary(
    IDispatch* ARunner, const std::string& report,
    std::vector<TReportStatistic> (*summary)(const std::vector<std::string>&)) {
    // Without a runner, or with no report on disk, there is nothing to send and no warning is
    // given.
    if (!ARunner) return;
    const std::string path = FileNameOnDisk(report);
    if (!FileExists(path)) return;
    std::vector<std::string> lines;
    try {
        lines = ReadTextLines(path);
    } catch (const std::exception& e) {
        // The tool did its work; an unreadable report only costs the summary.
        ReportWarning(e.what());
        return;
    }
    SendStatistics(ARunner, summary(lines), path);
}

// ---------------------------------------------------------------------------
// Translate.

TFlowStage_Xilinx_Build::TFlowStage_Xilinx_Build(IDispatch* ADriver)
    : TFlowStage_Xilinx_Abstract(".EDF", ".ngd", ".BLD", "Build", "&Translate Design",
                                 "Convert EDIF Files to NGD (Native Generic Database)", "NGDBuild", ADriver) {
    // Translate reads the constraints as ".ucf" files; see ConstraintParameters().
    FConstraintsExt = ".ucf";
    FScriptForIse = true;
    // Set again because the base constructor's IsVivado() ran while FScriptForIse was still false.
    FCreateScriptFile = true;
}

std::string TFlowStage_Xilinx_Build::ConstraintParameters() {
    const std::string file = FileNameOnDisk(ConstraintsFile());
    // Without a constraints file the tool gets no "-uc" argument at all.
    return FileExists(file) ? "-uc " + QuoteCommandArgument(file) : std::string();
}

DispatchPtr TFlowStage_Xilinx_Build::Synthesizer() {
    const DispatchPtr project = GetProject();
    Variant synthesizer;
    // No project, or a failed call, means no synthesizer. Callers then keep the current input
    // extension.
    if (!project || !TryHostCall(project.Get(), dispid::Project::GetSynthesizer, {}, &synthesizer)) return {};
    return synthesizer.ToDispatch();
}

void TFlowStage_Xilinx_Build::SetInputExtensionFromSynthesizer(IDispatch* ARunner) {
    const DispatchPtr synthesizer = Synthesizer();
    if (!synthesizer) return;
    std::string family;
    Variant device;
    // The runner's linked device decides the family when there is one. Otherwise the driver's
    // family is used.
    if (ARunner && TryHostCall(ARunner, dispid::FlowRunner::GetLinkedDevice, {}, &device) &&
        device.ToDispatch())
        family = CallDispatch(device.ToDispatch(), di::GetFamilyName).ToString();
    else
        family = DriverText(di::GetFamilyName);
    Variant extension;
    if (!TryHostCall(synthesizer.Get(), dispid::Synthesizer::GetOutputExtension,
                     {Variant(GetProject().Get()), family}, &extension))
        return;
    const std::string text = Trim(extension.ToString());
    // An empty answer leaves the extension unchanged; "ngc" and ".ngc" both become ".ngc".
    if (!text.empty()) SetInputExtension(text[0] == '.' ? text : "." + text);
}

void TFlowStage_Xilinx_Build::LoadOptionsFromProject() {
    TFlowStage_Xilinx_Abstract::LoadOptionsFromProject();
    // In Vivado mode the input extension stays the checkpoint set by AddDependency().
    if (IsVivado()) return;
    Variant name;
    const DispatchPtr synthesizer = Synthesizer();
    const bool xst = synthesizer && TryHostCall(synthesizer.Get(), dispid::Synthesizer::GetName, {}, &name) &&
                     SameText(name.ToString(), "XST Synthesizer");
    // Only the synthesizer named exactly "XST Synthesizer" (in any case) yields NGC netlists; any
    // other, or none, means EDIF.
    SetInputExtension(xst ? ".ngc" : ".edf");
}

void TFlowStage_Xilinx_Build::ProjectChanged(const std::string& APath) {
    TFlowStage_Xilinx_Abstract::ProjectChanged(APath);
    // With no runner here, the driver's family decides.
    SetInputExtensionFromSynthesizer(nullptr);
}

bool TFlowStage_Xilinx_Build::CheckSupportedDevice() {
    // Vivado and tools up to 10.1 accept every family.
    if (IsVivado() || ToolVersion() <= 10.1) return true;
    const std::string family = DriverText(di::GetFamilyName);
    bool obsolete = false;
    for (const char* f : ObsoleteFamilies)
        obsolete = obsolete || SameText(family, f);
    if (!obsolete) return true;
    for (const char* line : ObsoleteDeviceLines)
        ReportError(line);
    return false;
}

TFlowRunResult TFlowStage_Xilinx_Build::DoRun(IDispatch* ARunner) {
    // The obsolescence errors are already reported; the separator closes the output before
    // failing.
    if (!CheckSupportedDevice()) {
        OutputSeparator();
        return R::eFlowRun_Failure;
    }
    MergeConstraintFiles();
    // Merging and the input extension come before the base run, so the command line names the
    // right netlist and constraints.
    SetInputExtensionFromSynthesizer(ARunner);
    return TFlowStage_Xilinx_Abstract::DoRun(ARunner);
}

void TFlowStage_Xilinx_Build::AddVivadoScript(std::vector<std::string>& Cmd, bool ReplaceMacros) {
    const std::string stem = ChangeFileExt(ExtractFileName(FBasePath), "");
    const std::string folder = ExtractFilePath(FBasePath);
    // Each netlist mask, then the XDC files, is listed from the design's folder, one read command
    // per file. Each group is added only when its option flag is "true".
    const auto addReadCommands = [&] {
        if (SameText(Options->GetValueByFlag("r_edif"), "true"))
            for (const char* mask : {"*.edif", "*.edn", "*.edf", "*.ngc"})
                for (const auto& file : ListFiles(folder, mask))
                    Cmd.push_back("read_edif " + file);
        if (SameText(Options->GetValueByFlag("r_xdc"), "true"))
            for (const auto& file : ListFiles(folder, "*.xdc"))
                Cmd.push_back("read_xdc " + file);
    };
    Variant name;
    const DispatchPtr synthesizer = Synthesizer();
    if (synthesizer && TryHostCall(synthesizer.Get(), dispid::Synthesizer::GetName, {}, &name) &&
        SameText(name.ToString(), "XST Synthesizer")) {
        SetInputExtensionFromSynthesizer(nullptr);
        // With XST the synthesizer's output is read as a checkpoint. The extension is refreshed
        // first so this line names it.
        Cmd.push_back("read_checkpoint ./" + stem + GetInputExtension());
        addReadCommands();
    } else {
        Cmd.push_back("create_project -force " + stem + " -part " +
                      (ReplaceMacros ? PartName() : std::string(".ReplaceDeviceName")));
        addReadCommands();
        Cmd.push_back("link_design -top " + stem);
        Cmd.push_back("report_timing_summary -file " + stem + "_post_synth_timing_summary.rpt");
        Cmd.push_back("report_power -file " + stem + "_post_synth_power.rpt");
    }
    // Both branches end here. In Vivado mode the output extension is ".Build.dcp", which the next
    // stage reads.
    Cmd.push_back("write_checkpoint -force ./" + stem + GetOutputExtension());
}

// ---------------------------------------------------------------------------
// Map.

TFlowStage_Xilinx_Map::TFlowStage_Xilinx_Map(IDispatch* ADriver)
    : TFlowStage_Xilinx_Abstract(".ngd", ".ncd", "_MAP.MRP", "Map", "&Map Design To FPGA",
                                 "Map Design To FPGA Primitives", "MAP", ADriver) {}

std::string TFlowStage_Xilinx_Map::OutputFile() {
    // The ISE "_map.ncd" name is what the place-and-route stage reads as its input.
    return IsVivado() ? TFlowStage_Xilinx_Abstract::OutputFile() : BaseFile("_map.ncd");
}

std::string TFlowStage_Xilinx_Map::MapReportFile() {
    // For input "design.ngd" this is "design_Map.Mrp". The on-disk lookups also find the tool's
    // lower-case name.
    return ChangeFileExt(InputFile(), "_Map.Mrp");
}

TFlowRunResult TFlowStage_Xilinx_Map::DoRun(IDispatch* ARunner) {
    // A report left from an earlier run must not be summed up for this one.
    const std::string old = FileNameOnDisk(MapReportFile());
    if (FileExists(old)) std::remove(old.c_str());
    const R result = TFlowStage_Xilinx_Abstract::DoRun(ARunner);
    // The summary is read only after success, so a failed run sends no statistics.
    if (result == R::eFlowRun_Success) SendReportSummary(ARunner, MapReportFile(), MapReportSummary);
    return result;
}

// ---------------------------------------------------------------------------
// Place and route.

TFlowStage_Xilinx_PlaceAndRoute::TFlowStage_Xilinx_PlaceAndRoute(IDispatch* ADriver)
    : TFlowStage_Xilinx_Abstract(".ncd", ".ncd", ".PAR,", "Place & Route", "&Place and Route",
                                 "Place & Route", "PAR", ADriver) {}

std::string TFlowStage_Xilinx_PlaceAndRoute::InputFile() {
    // In ISE mode this reads the map output, since place and route writes its own ".ncd" under the
    // base name.
    return IsVivado() ? TFlowStage_Xilinx_Abstract::InputFile() : BaseFile("_map.ncd");
}

std::string TFlowStage_Xilinx_PlaceAndRoute::ConstraintParameters() {
    // The map stage's constraint file is quoted and passed whether or not it exists; the same
    // holds for the timing and bitgen stages.
    return QuoteCommandArgument(FileNameOnDisk(BaseFile("_map.pcf")));
}

// ---------------------------------------------------------------------------
// Timing analysis.

TFlowStage_Xilinx_Trace::TFlowStage_Xilinx_Trace(IDispatch* ADriver)
    : TFlowStage_Xilinx_Abstract(".NCD", ".TWR", ".TWR", "Timing Analysis", "Timing &Analysis",
                                 "Timing Analysis", "trce", ADriver) {}

std::string TFlowStage_Xilinx_Trace::InputFile() {
    // In ISE mode the input is the placed and routed ".ncd" under the base name.
    return IsVivado() ? TFlowStage_Xilinx_Abstract::InputFile() : BaseFile(".ncd");
}

std::string TFlowStage_Xilinx_Trace::ConstraintParameters() {
    return QuoteCommandArgument(FileNameOnDisk(BaseFile("_map.pcf")));
}

std::string TFlowStage_Xilinx_Trace::TimingReportFile() {
    return ChangeFileExt(InputFile(), ".twr");
}

bool TFlowStage_Xilinx_Trace::CanRun() {
    // In Vivado mode the stage runs only when at least one of the two report options is "True".
    if (IsVivado()) return OptionIsTrue("Report timing paths") || OptionIsTrue("Report timing summary");
    return !OptionIsTrue("Skip Timing Analysis");
}

void TFlowStage_Xilinx_Trace::ProjectChanged(const std::string& APath) {
    TFlowStage_Xilinx_Abstract::ProjectChanged(APath);
    // CanRun() depends on options, so the flow state is worked out again for the new project.
    UpdateFlowState();
}

TFlowRunResult TFlowStage_Xilinx_Trace::DoRun(IDispatch* ARunner) {
    bool skipOption = false;
    // The stage is skipped only when the option exists and is "True". Success is returned so later
    // stages still run.
    if (SameText(OptionValue("Skip Timing Analysis", &skipOption), "True") && skipOption)
        return R::eFlowRun_Success;
    const std::string old = FileNameOnDisk(TimingReportFile());
    if (FileExists(old)) std::remove(old.c_str());
    const R result = TFlowStage_Xilinx_Abstract::DoRun(ARunner);
    if (result == R::eFlowRun_Success) SendReportSummary(ARunner, TimingReportFile(), TimingReportSummary);
    return result;
}

// ---------------------------------------------------------------------------
// Programming file.

TFlowStage_Xilinx_GenerateProgrammingFile::TFlowStage_Xilinx_GenerateProgrammingFile(IDispatch* ADriver)
    : TFlowStage_Xilinx_Abstract(".NCD", ".RBT", ".BGN", "Programming File Generation", "&Make Bit File",
                                 "Generate RBT file for programming FPGA", "Bitgen", ADriver) {}

std::string TFlowStage_Xilinx_GenerateProgrammingFile::ConstraintParameters() {
    return QuoteCommandArgument(FileNameOnDisk(BaseFile("_map.pcf")));
}

std::string TFlowStage_Xilinx_GenerateProgrammingFile::OutputFile() {
    return FOutputFile.empty() ? TFlowStage_Xilinx_Abstract::OutputFile() : FOutputFile;
}

TFlowRunResult TFlowStage_Xilinx_GenerateProgrammingFile::DoRun(IDispatch* ARunner) {
    // Declared first, so FOutputFile is cleared after the clock is restored, on every return and
    // on exceptions.
    const ClearOnExit clear{FOutputFile};
    // The bit file for downloading over JTAG, started as its options say.
    FOutputFile = BaseFile(".bit");
    TFPGAOption_Abstract* clock = Options->GetOption("FPGA Start-Up Clock");
    // The user's clock value is taken before either run, so the restore below puts back the value
    // the user chose.
    const std::string clockValue = clock ? clock->GetValue() : std::string();
    R result = TFlowStage_Xilinx_Abstract::DoRun(ARunner);
    // Vivado, or a failed first run, ends the stage after the JTAG bit file.
    if (result != R::eFlowRun_Success || IsVivado()) return result;

    // The PROM's bit file starts on the configuration clock.
    FOutputFile = BaseFile("_cclk.bit");
    // The destructor puts the option back even if the second run throws. It holds a reference to
    // clockValue, which is declared earlier and so outlives it.
    struct Restore {
        TFPGAOption_Abstract* Option;
        const std::string& Value;
        ~Restore() {
            if (Option) Option->SetValue(Value);
        }
    } restore{clock, clockValue};
    if (clock) clock->SetValue("cclk");
    result = TFlowStage_Xilinx_Abstract::DoRun(ARunner);
    return result;
}

// ---------------------------------------------------------------------------
// PROM file.

TFlowStage_Xilinx_GeneratePromFile::TFlowStage_Xilinx_GeneratePromFile(IDispatch* ADriver)
    : TFlowStage_Xilinx_Abstract(".BIT", ".MCS", ".PRM", "PROM File Generation", "Make PR&OM File",
                                 "Generate MCS file for Serial PROM", "PromGen", ADriver) {}

std::string TFlowStage_Xilinx_GeneratePromFile::InputFile() {
    // Vivado makes no second bit file: the PROM is made of the only one.
    return BaseFile(IsVivado() ? ".bit" : "_cclk.bit");
}

std::string TFlowStage_Xilinx_GeneratePromFile::OutputFile() {
    bool hasFormat = false, hasSize = false;
    const std::string format = OptionValue("Format", &hasFormat);
    // Without a "Format" option the base output name is used.
    if (!hasFormat) return TFlowStage_Xilinx_Abstract::OutputFile();
    const TFPGAOption_Abstract* size = Options->GetOption("Prom Size(s) (K)");
    hasSize = size && size->WasLoaded;
    // For example, format "mcs" gives ".mcs", or "_0.mcs" when a PROM size was loaded.
    return BaseFile((hasSize ? "_0." : ".") + format);
}

bool TFlowStage_Xilinx_GeneratePromFile::PromWanted() {
    const TFPGAOption_Abstract* target = Options->GetOption("Target PROM");
    const TFPGAOption_Abstract* size = Options->GetOption("Prom Size(s) (K)");
    // Both options must exist. Then a target other than "none", or a loaded size alone, is enough;
    // CanRun() requires the target.
    return target && size && (!SameText(target->GetValue(), "none") || size->WasLoaded);
}

bool TFlowStage_Xilinx_GeneratePromFile::CanRun() {
    bool exists = false;
    const std::string target = OptionValue("Target PROM", &exists);
    return exists && !SameText(target, "none");
}

bool TFlowStage_Xilinx_GeneratePromFile::UpdateFlowState() {
    if (PromWanted()) return TFlowStage_Xilinx_Abstract::UpdateFlowState();
    // An unwanted PROM stage shows no state at all instead of the base stage's state.
    FFlowState = TProcessFlowState::eFlowState_None;
    return false;
}

void TFlowStage_Xilinx_GeneratePromFile::ProjectChanged(const std::string& APath) {
    TFlowStage_Xilinx_Abstract::ProjectChanged(APath);
    UpdateFlowState();
}

TFlowRunResult TFlowStage_Xilinx_GeneratePromFile::DoRun(IDispatch* ARunner) {
    // An unwanted PROM counts as success without running the tool, so the flow is not stopped.
    if (!PromWanted()) return R::eFlowRun_Success;
    return TFlowStage_Xilinx_Abstract::DoRun(ARunner);
}

} // namespace tvo
