// The download stage: programs the physical device over JTAG with the file the
// build flow made, through the host's device object for the driver. It is up
// to date while the device reports itself configured with the file last
// downloaded (or with any file, when none was downloaded since the stage was
// made). Progress goes to the host's messages panel, failures to an error
// dialog.
#pragma once

#include "flow/ProcessFlow.h"

namespace tvo {

class TFlowStage_Download : public TFlowStage_WithDriver {
public:
    // AFileExt: the programming file's extension, with its dot.
    TFlowStage_Download(std::string AFileExt, std::string ACaption, std::string ADescription,
                        bool AResetBeforeDownload, IDispatch* ADriver);

    std::string InputDescription() override;
    std::string OutputDescription() override { return {}; }
    bool ThisStage_OutputExists() override;
    double ThisStage_DateTimeUpdated() override;
    TFlowRunResult DoRun(IDispatch* ARunner) override;

    // The base path with the programming file's extension.
    std::string DownloadFile() const;

    std::string FFileExtension;
    bool FResetBeforeDownload;
    std::string FLastSuccessfulDownloadFile;

protected:
    // A line of the output panel and an information message.
    void StatusMessage(const std::string& AText);
    void ErrorDialog(const std::string& AText);

private:
    TFlowRunResult ProgramDevice(IDispatch* ADevice);
};

class TFlowStage_DownloadFPGA : public TFlowStage_Download {
public:
    TFlowStage_DownloadFPGA(std::string AFileExt, IDispatch* ADriver);
};

} // namespace tvo
