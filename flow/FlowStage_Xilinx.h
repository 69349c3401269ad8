// The stages of the Xilinx build flow: translate (ngdbuild), map, place and
// route (par), timing analysis (trce), programming file (bitgen) and PROM file
// (promgen). Each runs one ISE command-line tool on the design's files with
// its options; when the host's settings point the translate tool at Vivado,
// every stage writes a Tcl batch script instead and runs Vivado on it, each
// stage passing a design checkpoint (.dcp) to the next.
//
// The option definitions may use these macros (any letter case) beside the
// options' own: .ReplaceTemporaryDirectory, .ReplaceDeviceName (the part name
// the tools take), .ReplaceDeviceBasename, .ReplaceCPLDDeviceName,
// .ReplaceInputFile, .ReplaceOutputFile, .ReplaceBaseName,
// .ReplaceConstraintParameters, .ReplaceInputProject (the script file),
// .ReplaceOutputLogFile, .ReplaceFamilyName, .ReplacePackageName,
// .ReplaceSpeedGradeId, .ReplaceConstraintsFile_Build, .ReplaceInputExt,
// .ReplaceOutputExt, .ReplaceUserID and .ReplaceProjectName.
//
// File names: the stages name files with the extensions the flow has always
// used (".TWR", ".RBT", "_MAP.MRP"); the tools write lower-case ones. On a
// file system that tells case apart a stage finds a file under either, and
// hands the tools the name of the file that exists (or, for one still to be
// written, the name with a lower-case extension).
#pragma once

#include "flow/FlowStage_VendorProcess.h"
#include "flow/XilinxReports.h"
#include "platform/Files.h"

#include <string>
#include <string_view>
#include <vector>

namespace tvo {

// A stage name as Vivado file names carry it: ( ) digits, ASCII letters and _
// stay, every other character becomes _ ("Place & Route" -> Place___Route).
std::string SanitizedStageName(std::string_view name);

// The part name the ISE tools take: base-speedpackage before version 10.1,
// base-package-speed from 10.1 on.
std::string XilinxPartName(const std::string& base, const std::string& package, const std::string& speedGrade,
                           double toolVersion);

class TFlowStage_Xilinx_Abstract : public TFlowStage_VendorProcess {
public:
    // The tool key names the tool at the host's vendor-tool manager (vendor
    // "Xilinx") and is the stage's application name.
    TFlowStage_Xilinx_Abstract(std::string AInputExt, std::string AOutputExt, const std::string& AReportExts,
                               std::string AName, std::string ACaption, std::string ADescription,
                               const std::string& AToolKey, IDispatch* ADriver);

    // In Vivado mode the stage also reads the checkpoint of the stage it
    // depends on.
    void AddDependency(IDispatch* AStage) override;
    // In Vivado mode every report is Vivado's log of the stage.
    std::string ReportPath(int32_t AIndex) override;
    // Also: the tools' notes Par:288, PhysDesignRules:367 and :812 are never
    // messages.
    bool IsLineIgnored(const std::string& ALine) override;
    bool BuildCommandLines(std::vector<std::string>* Cmd, std::vector<std::string>* Scr, bool& ReadOnly,
                           bool ReplaceMacros) override;
    std::string ExpandStageMacros(const std::string& ALine) override;
    std::string DefaultOptionsFileName() override;
    // Sets the tools' environment (XILINX, XILINX_DSP, PATH) and writes the
    // stage's script before the tool runs.
    uint32_t RunApplication() override;

    // Vivado mode: base + "_" + stage + "_batch.tcl"; else the input file.
    virtual std::string ScriptFile();
    // Appends the stage's own Tcl lines to a Vivado script (none here).
    virtual void AddVivadoScript(std::vector<std::string>& Cmd, bool ReplaceMacros);
    // The constraint file arguments of the tool's command line.
    virtual std::string ConstraintParameters() { return {}; }

    // The host's translate tool is Vivado. Asking switches the stage's output
    // to its checkpoint (and back when the answer is no).
    bool IsVivado();
    // The part name of the driver's device for the installed tools.
    std::string PartName();

    bool FCreateScriptFile = false;

protected:
    // The definition files of the ISE and the Vivado options.
    virtual std::string IseOptionsFileName() const = 0;
    virtual std::string VivadoOptionsFileName() const { return IseOptionsFileName(); }

    // A file beside the design: the base path with `suffix` for extension.
    std::string BaseFile(const std::string& suffix) const { return ChangeFileExt(FBasePath, suffix); }
    // An option's value; `exists` tells whether the set has the option.
    std::string OptionValue(const std::string& AName, bool* exists = nullptr) const;
    bool OptionIsTrue(const std::string& AName) const;
    std::string DriverText(DISPID dispid) const;
    // A file name for the tools: the file as it is on disk, or, when none is
    // there yet, the name with its extension in lower case.
    static std::string ToolFileName(const std::string& path);
    // Reads a report and sends its summary to the runner.
    void SendReportSummary(IDispatch* ARunner, const std::string& report,
                           std::vector<TReportStatistic> (*summary)(const std::vector<std::string>&));

    bool FScriptForIse = false; // writes its command file in ISE mode too (translate)

private:
    std::string FIseOutputExtension;
};

class TFlowStage_Xilinx_Build : public TFlowStage_Xilinx_Abstract {
public:
    explicit TFlowStage_Xilinx_Build(IDispatch* ADriver);

    // "-uc" and the constraints file when it exists.
    std::string ConstraintParameters() override;
    // create_project or read_checkpoint, the netlists and constraints, then
    // write_checkpoint.
    void AddVivadoScript(std::vector<std::string>& Cmd, bool ReplaceMacros) override;
    void ProjectChanged(const std::string& APath) override;
    void LoadOptionsFromProject() override;
    TFlowRunResult DoRun(IDispatch* ARunner) override;

    // ISE above 10.1 no longer knows the oldest families: false (and the
    // reasons reported as errors) for those.
    bool CheckSupportedDevice();
    // The netlist extension of the project's synthesizer for the target
    // family (the family of the device the runner's flow is linked to, else
    // the driver's).
    void SetInputExtensionFromSynthesizer(IDispatch* ARunner);

protected:
    std::string IseOptionsFileName() const override { return "DefaultOptions_Xilinx_NGBuild.xml"; }
    std::string VivadoOptionsFileName() const override { return "DefaultOptions_Xilinx_NGBuild_Vivado.xml"; }

private:
    DispatchPtr Synthesizer();
};

class TFlowStage_Xilinx_Map : public TFlowStage_Xilinx_Abstract {
public:
    explicit TFlowStage_Xilinx_Map(IDispatch* ADriver);
    std::string OutputFile() override;
    // Sends the map report's summary after a successful run.
    TFlowRunResult DoRun(IDispatch* ARunner) override;
    // The report the summary is read from: the input with "_Map.Mrp".
    std::string MapReportFile();

protected:
    std::string IseOptionsFileName() const override { return "DefaultOptions_Xilinx_MAP.xml"; }
    std::string VivadoOptionsFileName() const override { return "DefaultOptions_Xilinx_MAP_Vivado.xml"; }
};

class TFlowStage_Xilinx_PlaceAndRoute : public TFlowStage_Xilinx_Abstract {
public:
    explicit TFlowStage_Xilinx_PlaceAndRoute(IDispatch* ADriver);
    std::string InputFile() override;
    std::string ConstraintParameters() override;

protected:
    std::string IseOptionsFileName() const override { return "DefaultOptions_Xilinx_PAR.xml"; }
    std::string VivadoOptionsFileName() const override { return "DefaultOptions_Xilinx_PAR_Vivado.xml"; }
};

class TFlowStage_Xilinx_Trace : public TFlowStage_Xilinx_Abstract {
public:
    explicit TFlowStage_Xilinx_Trace(IDispatch* ADriver);
    std::string InputFile() override;
    std::string ConstraintParameters() override;
    // ISE: unless "Skip Timing Analysis"; Vivado: when a timing report is
    // asked for.
    bool CanRun() override;
    void ProjectChanged(const std::string& APath) override;
    // Sends the timing report's summary after a successful run.
    TFlowRunResult DoRun(IDispatch* ARunner) override;
    std::string TimingReportFile();

protected:
    std::string IseOptionsFileName() const override { return "DefaultOptions_Xilinx_Trace.xml"; }
    std::string VivadoOptionsFileName() const override { return "DefaultOptions_Xilinx_Trace_Vivado.xml"; }
};

class TFlowStage_Xilinx_GenerateProgrammingFile : public TFlowStage_Xilinx_Abstract {
public:
    explicit TFlowStage_Xilinx_GenerateProgrammingFile(IDispatch* ADriver);
    std::string ConstraintParameters() override;
    std::string OutputFile() override;
    // The bit file for JTAG, then (ISE) the _cclk bit file for the PROM.
    TFlowRunResult DoRun(IDispatch* ARunner) override;

    std::string FOutputFile; // the file of the run in progress

protected:
    std::string IseOptionsFileName() const override { return "DefaultOptions_Xilinx_Bitgen.xml"; }
    std::string VivadoOptionsFileName() const override { return "DefaultOptions_Xilinx_Bitgen_Vivado.xml"; }
};

class TFlowStage_Xilinx_GeneratePromFile : public TFlowStage_Xilinx_Abstract {
public:
    explicit TFlowStage_Xilinx_GeneratePromFile(IDispatch* ADriver);
    std::string InputFile() override;
    std::string OutputFile() override;
    bool CanRun() override;
    bool UpdateFlowState() override;
    void ProjectChanged(const std::string& APath) override;
    TFlowRunResult DoRun(IDispatch* ARunner) override;
    // A target PROM is chosen, or a PROM size was chosen for the project.
    bool PromWanted();

protected:
    std::string IseOptionsFileName() const override { return "DefaultOptions_Xilinx_PROM.xml"; }
};

} // namespace tvo
