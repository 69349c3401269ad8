// The flow stage that runs one command-line tool of an FPGA vendor on the
// design's files: it knows the tool, the extensions of the files it reads
// and writes, its reports and its option set; it builds the tool's command
// line (and command file), runs the tool, turns its output lines into the
// host's output and messages, and judges the run by the output file and the
// errors the tool printed.
//
// File names come from the design's base path with the extension replaced:
// input (base + input extension), output (base + output extension),
// constraints (base + constraints extension), build constraints
// (base + "_BUILD" + constraints extension) and report i (base + report
// extension i).
#pragma once

#include "flow/ConsoleAppWrapper.h"
#include "flow/FPGAOptions.h"
#include "flow/ProcessFlow.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tvo {

class TFlowStage_VendorProcess;

// Shows the options dialog for a stage's option set; answers true when the
// user closed it with OK. Installed by the dialog's code; without one, editing
// the properties changes nothing.
using TOptionsDialogHook = std::function<bool(TFPGAOptions& AOptions, TFlowStage_VendorProcess& AStage)>;
void SetOptionsDialogHook(TOptionsDialogHook AHook);

class TFlowStage_VendorProcess : public TFlowStage_WithDriver {
public:
    // AReportExts is comma text (".PAR," gives ".PAR" and ""). The option set
    // is made for the driver's device and the vendor tools' version.
    TFlowStage_VendorProcess(std::string AInputExt, std::string AOutputExt, const std::string& AReportExts,
                             std::string AName, std::string ACaption, std::string ADescription,
                             std::string AnApplicationName, std::string AnApplicationPath,
                             IDispatch* ADriver);
    ~TFlowStage_VendorProcess() override;

    std::string InputDescription() override;
    std::string OutputDescription() override;
    bool ThisStage_OutputExists() override;
    double ThisStage_DateTimeUpdated() override;
    int32_t ReportCount() override;
    std::string ReportPath(int32_t AIndex) override;
    bool CanEditProperties() override;
    void EditProperties() override;
    // Also aborts the tool that runs.
    void Stop() override;
    // Also reloads the options from the definition file and the project.
    void ProjectChanged(const std::string& APath) override;
    // The project whose path the flow holds, or the project it names as its
    // related one.
    DispatchPtr GetProject() override;
    bool BuildCommandLines(std::vector<std::string>* Cmd, std::vector<std::string>* Scr, bool& ReadOnly,
                           bool ReplaceMacros) override;
    TFlowRunResult DoRun(IDispatch* ARunner) override;

    // A line that holds one of the fragments of FPGAMessagesToIgnore.txt
    // (ignoring case) is never a message.
    virtual bool IsLineIgnored(const std::string& ALine);
    // Classifies one output line as error, warning, information or plain and
    // reports it.
    virtual void ProcessOutputLine(const std::string& ALine);
    virtual std::string InputFile();
    virtual std::string OutputFile();
    // The command-line arguments (each line after a blank); writes the
    // command file when the options name one.
    virtual std::string BuildParameters();
    virtual std::string ExpandStageMacros(const std::string& ALine) { return ALine; }
    virtual std::string DefaultOptionsFileName() { return {}; }
    virtual std::string ConstraintsFile();
    virtual std::string BuildConstraintsFile();
    // Loads the definition file from the host's System folder, else from the
    // plug-in's own folder.
    virtual void LoadDefaultOptions();
    virtual void LoadOptionsFromProject();
    // Collects the project's constraint documents and the build constraints
    // file into the constraints file.
    virtual void MergeConstraintFiles();
    // Starts the tool, waits for it and answers its exit code.
    virtual uint32_t RunApplication();
    virtual std::string GetInputExtension() { return FInputExtension; }
    virtual void SetInputExtension(const std::string& AValue) { FInputExtension = AValue; }
    virtual std::string GetOutputExtension() { return FOutputExtension; }
    virtual void SetOutputExtension(const std::string& AValue) { FOutputExtension = AValue; }

    std::string ApplicationName;
    std::string ApplicationPath; // the executable, possibly followed by fixed arguments
    std::vector<std::string> FReportExtensions;
    std::unique_ptr<TFPGAOptions> Options;
    std::vector<std::string> LinesToIgnore;
    TConsoleAppWrapper* ExecWrapper = nullptr; // the runner while the tool runs
    bool ErrorsOccured = false;

protected:
    std::string OptionsSection() { return FStageName + ApplicationName; }
    std::string DeviceName();

    std::string FInputExtension;
    std::string FOutputExtension;
    std::string FConstraintsExt;

private:
    bool FLinesToIgnoreLoaded = false;
};

} // namespace tvo
