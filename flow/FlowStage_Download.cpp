/*
 * Programs the device in a single pass. DoRun asks the driver for its device object, and
 * ProgramDevice checks the file, optionally resets the device, programs from the file, times the
 * transfer and then reads the device state. A successful run records its file in
 * FLastSuccessfulDownloadFile, and ThisStage_OutputExists compares that record with the current
 * download file. Progress goes both to the messages panel and to the output. Error dialogs go
 * through TryHostCall, so a host without them stays silent.
 */
#include "flow/FlowStage_Download.h"

#include "flow/FlowHost.h"
#include "host/Dispids.h"
#include "host/HostObjects.h"
#include "platform/Files.h"

#include <charconv>
#include <chrono>

namespace tvo {

namespace {

using R = TFlowRunResult;
namespace device = dispid::TarvoDevice;

// The device state value that both ThisStage_OutputExists and ProgramDevice require before they
// count the device as programmed.
constexpr int32_t Configured = 2;

// Two decimals, with a point whatever the process's locale.
std::string Fixed2(double value) {
    char text[64];
    // to_chars writes no terminator, so the string is built from the range up to written.ptr. For
    // example, 1.234 gives "1.23".
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    return std::string(text, written.ptr);
}

} // namespace

// The stage name is always "Download"; only the caption and description come from the caller.
TFlowStage_Download::TFlowStage_Download(std::string AFileExt, std::string ACaption, std::string ADescription,
                                         bool AResetBeforeDownload, IDispatch* ADriver)
    : TFlowStage_WithDriver(ADriver, "Download", std::move(ACaption), std::move(ADescription)),
      FFileExtension(std::move(AFileExt)), FResetBeforeDownload(AResetBeforeDownload) {}

// The FPGA variant fixes the caption and description and always resets the device before
// downloading.
TFlowStage_DownloadFPGA::TFlowStage_DownloadFPGA(std::string AFileExt, IDispatch* ADriver)
    : TFlowStage_Download(std::move(AFileExt), "Program &FPGA", "Download Bit File to FPGA", true, ADriver) {}

std::string TFlowStage_Download::DownloadFile() const {
    // For example, a base path of /work/top with ".bit" gives /work/top.bit.
    return ChangeFileExt(FBasePath, FFileExtension);
}

std::string TFlowStage_Download::InputDescription() {
    return ExtractFileName(DownloadFile());
}

bool TFlowStage_Download::ThisStage_OutputExists() {
    // With no driver, or any state other than Configured, the stage is out of date whatever was
    // downloaded before.
    if (!FDriver || CallDispatch(FDriver, dispid::TarvoDriver::GetDeviceState).ToInt32() != Configured)
        return false;
    // Case is ignored. An empty record, meaning nothing has been downloaded since construction,
    // accepts any configured device.
    return FLastSuccessfulDownloadFile.empty() || SameText(DownloadFile(), FLastSuccessfulDownloadFile);
}

double TFlowStage_Download::ThisStage_DateTimeUpdated() {
    // Answers the current time on every call, not the time of the last download.
    return NowDateTime();
}

TFlowRunResult TFlowStage_Download::DoRun(IDispatch*) {
    const DispatchPtr device =
        FDriver ? CallDispatch(FDriver, dispid::TarvoDriver::GetTarvoDevice).ToDispatch() : DispatchPtr();
    // No driver, or a driver that yields no device, fails the run without any message or dialog.
    if (!device) return R::eFlowRun_Failure;
    const R result = ProgramDevice(device.Get());
    // Only success updates the record; a failed run keeps the file from the previous success.
    if (result == R::eFlowRun_Success) FLastSuccessfulDownloadFile = DownloadFile();
    return result;
}

TFlowRunResult TFlowStage_Download::ProgramDevice(IDispatch* ADevice) {
    const std::string file = DownloadFile();
    // The build's tools write the extension in lower case.
    const std::string onDisk = FileNameOnDisk(file);
    if (!FileExists(onDisk)) {
        // The message shows the expected name, not the on-disk spelling that was checked.
        StatusMessage("Download file is missing. Current filename is : " + file);
        return R::eFlowRun_Failure;
    }
    // Gives the host a turn before the device calls, which can take a long time.
    HostProcessMessages();
    // The description is fetched lazily, only on the error paths that need it.
    const auto description = [ADevice] {
        return CallDispatch(ADevice, device::GetDeviceDescription).ToString();
    };
    // A reset is attempted only when FResetBeforeDownload is set. A false answer stops before any
    // programming is done.
    if (FResetBeforeDownload && !CallDispatch(ADevice, device::Reset).ToBool()) {
        ErrorDialog("Unable To Reset Device:" + description() + "\r\r" +
                    "It may be necessary to Power-Down the Device");
        return R::eFlowRun_Failure;
    }

    // Timed on the monotonic clock, finer than the millisecond tick: a quick
    // download still has a rate (and never one divided by zero).
    const auto start = std::chrono::steady_clock::now();
    StatusMessage("Downloading via JTAG");
    const int32_t bits = CallDispatch(ADevice, device::ProgramFromFile, {onDisk}).ToInt32();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The bit count from ProgramFromFile feeds the rate. For example, 3,000,000 bits in 1.5 s
    // gives 2000.00 K Bits/Sec. A zero duration gives a rate of 0.
    const double rate = seconds > 0 ? bits / seconds / 1000.0 : 0.0;
    StatusMessage("Downloading via JTAG Completed in " + Fixed2(seconds) + " Seconds at " + Fixed2(rate) +
                  " K Bits/Sec");

    // Success is judged by the device state afterwards, not by the bit count returned.
    if (CallDispatch(ADevice, device::GetDeviceState).ToInt32() == Configured) return R::eFlowRun_Success;
    ErrorDialog("Failed To Program Device:" + description());
    return R::eFlowRun_Failure;
}

void TFlowStage_Download::StatusMessage(const std::string& AText) {
    const DispatchPtr workspace = HostWorkspace();
    // Without a workspace nothing at all is shown, not even the output line. Empty text is dropped
    // too.
    if (!workspace || AText.empty()) return;
    const DispatchPtr messages = CallDispatch(workspace, dispid::Workspace::GetMessagesManager).ToDispatch();
    if (messages) {
        namespace m = dispid::MessagesManager;
        CallDispatch(messages, m::BeginUpdate);
        // Ends the update from a destructor, so an AddMessage that throws still closes the
        // BeginUpdate. Its status is discarded.
        struct EndUpdate {
            const DispatchPtr& Messages;
            ~EndUpdate() { TryCallDispatch(Messages.Get(), m::EndUpdate, {}, nullptr); }
        } end{messages};
        // Positional message fields: class name, text, stage name, input description, two empty
        // strings and a fixed number, in the order the messages manager takes them.
        CallDispatch(messages, m::AddMessage,
                     {std::string("ProcessFlowInfo"), AText, StageName(), InputDescription(), std::string(),
                      std::string(), int32_t(71)});
    }
    // The output line is written even when the workspace has no messages manager.
    OutputLine(AText);
}

void TFlowStage_Download::ErrorDialog(const std::string& AText) {
    const host::Client client = host::Client::GetClient();
    if (client) TryHostCall(client.Get(), dispid::Client::ShowErrorDialog, {AText});
}

} // namespace tvo
