/*
 * Implements the generic device driver on top of a host device held as a dispatch pointer. It
 * answers capability queries by kind names or by menu-action names read from a parameter string.
 * It searches for constraint files through a fixed folder list and builds the device picture once.
 * It creates process flows and the rack viewer lazily. Processor debug works on the 8-bit control
 * register: each run-control method reads it into FControlRegister, changes flags locally, writes
 * it back and reads it again, all inside a ChannelBracket. Register transfers first select a
 * register by address, then exchange its data over the device's JTAG channel.
 */
#include "core/TarvoDriver.h"

#include "core/ParameterText.h"
#include "flow/VendorTools.h"
#include "platform/Files.h"
#include "platform/ui/Application.h"

#include <array>
#include <functional>
#include <optional>

namespace tvo {

namespace {

// Register address of each processor register; bit 7 marks a write.
constexpr std::array<uint8_t, 8> RegisterAddress = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x90};
// ORed into the selected address for write transfers: index 2 (address 0x04) is sent as 0x84 when
// writing and 0x04 when reading.
constexpr uint8_t WriteMark = 0x80;
// Address and bit width passed to ReadDebugRegister and WriteDebugRegister; ResetInstruction is
// the instruction scanned by ResetTarvoRegisters.
constexpr int32_t ControlRegisterAddress = 0x40;
constexpr int32_t ControlRegisterWidth = 8;
constexpr int32_t ResetInstruction = 2;

// Actions of the host's device menus, numbered by their position.
constexpr std::array<const char*, 32> ActionNames = {
    "None",
    "PauseProcessor",
    "ContinueProcessor",
    "ResetProcessor",
    "SingleStepProcessor",
    "CompileProgram",
    "DownloadProgram",
    "StartDebug",
    "StartAttach",
    "EndDebug",
    "ShowAboutDialog",
    "ResetDevice",
    "DownloadToDevice",
    "ShowViewer",
    "ChooseAndDownload",
    "ProcessorMenu",
    "ConfigureJTAGIdMapping",
    "Flash_ResetDevice",
    "Flash_ConfigureDevice",
    "Flash_DownloadDevice",
    "Flash_ChooseAndDownload",
    "WriteToFlash",
    "ConfigureFpgaProject",
    "ShowConfiguration",
    "ShowCurrentSense",
    "ShowBoardRegistration",
    "CustomAction",
    "OnDblClick",
    "HideViewer",
    "UpdateFirmware",
    "ToggleFirmwareAutoUpdate",
    "VerifyProgram",
};

// Refuses action numbers 1 to 9, 15, 17 to 20 and 31, and accepts every other number. This
// includes 0, which is also what Supports passes for a name that matches no action. Example:
// "ResetDevice" is number 11 and gives true; "PauseProcessor" is 1 and gives false.
bool ActionSupported(size_t action) {
    return !((action >= 1 && action <= 9) || action == 15 || (action >= 17 && action <= 20) || action == 31);
}

// Opens the channel for the length of a run-control sequence; a nested
// sequence opens it again (the host's channel counts nesting).
class ChannelBracket {
public:
    // Construction opens the channel and destruction closes it, so an exception thrown inside a
    // sequence still closes it. Errors from closing are swallowed because a destructor must not
    // throw.
    explicit ChannelBracket(TTarvoDriver& driver) : FDriver(driver) { FDriver.OpenChannel(); }
    ~ChannelBracket() {
        try {
            FDriver.CloseChannel();
        } catch (...) {
        }
    }
    // Copying is disabled so that each open is matched by exactly one close.
    ChannelBracket(const ChannelBracket&) = delete;
    ChannelBracket& operator=(const ChannelBracket&) = delete;

private:
    // Held by reference, so a bracket must not outlive its driver.
    TTarvoDriver& FDriver;
};

} // namespace

// The stored extension is what CoreGen_OutputExtension answers.
TTarvoDriver::TTarvoDriver(std::string coreExt) : FCoreExt(std::move(coreExt)) {
    // The plug-in's forms belong to the host's main window.
    if (const host::Client client = host::Client::GetClient()) {
        // Only DispatchError is caught here; any other exception from the host escapes the
        // constructor.
        try {
            ui::Application::Instance().SetMainWindowHandle(client.GetMainWindowHandle());
        } catch (const DispatchError&) {
            // A host that cannot name its window leaves the forms unowned.
        }
    }
}

// The handle is unregistered in the body, before the member unique_ptr frees the bitmap it refers
// to. Errors from ReleaseResources are swallowed because a destructor must not throw.
TTarvoDriver::~TTarvoDriver() {
    if (FDeviceImageHandle) UnregisterBitmapHandle(FDeviceImageHandle);
    try {
        ReleaseResources();
    } catch (...) {
    }
}

// Only IDriverMemoryAccess is served here; any other interface gives nullptr.
void* TTarvoDriver::QueryOtherInterface(const GUID& iid) {
    if (iid == IID_IDriverMemoryAccess) return static_cast<IDriverMemoryAccess*>(this);
    return nullptr;
}

// The arguments are ignored, a null result pointer is tolerated and S_OK is always returned;
// MemoryWrite does the same.
HRESULT TTarvoDriver::MemoryRead(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t* result) {
    if (result) *result = 0;
    return S_OK;
}

HRESULT TTarvoDriver::MemoryWrite(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t* result) {
    if (result) *result = 0;
    return S_OK;
}

// The new device reaches an open rack form before anything else happens. Binding null then tears
// the viewer down through ReleaseResources. Always answers true.
bool TTarvoDriver::SetTarvoDevice(IDispatch* device) {
    FTarvoDevice = DispatchPtr(device);
    if (FRackForm) FRackForm->SetTarvoDevice(device);
    if (!device) ReleaseResources();
    return true;
}

// Gives an empty channel view when no device is bound, so callers test the result before using it.
host::JTagChannel TTarvoDriver::GetJTagChannel() {
    if (!FTarvoDevice) return {};
    return Device().GetJTagChannel();
}

// Gives chain index 0 when no device is bound.
int32_t TTarvoDriver::GetChainIndex() { return FTarvoDevice ? Device().GetChainIndex() : 0; }

// ---------------------------------------------------------------------------
// Capability query.

bool TTarvoDriver::Supports(const std::string& name) {
    // Each kind name's position selects the case in the switch below, so the table and the switch
    // must stay in the same order.
    static constexpr std::array<const char*, 6> kinds = {"CPLD", "FPGA", "PROM", "PROC", "SPROC", "GPROC"};
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (!SameText(name, kinds[i])) continue;
        switch (i) {
        case 0: return IsCPLD();
        case 1: return IsFPGA();
        case 2: return IsPROM();
        case 3: return IsProcessor();
        case 4: return IsSoftProcessor();
        default: return IsGenericProcessor();
        }
    }
    // Any other name is read as a parameter list. A non-empty ToolchainName refuses the query.
    // Otherwise the Action parameter, or the whole name when Action is absent, is looked up among
    // the action names. Example: "Action=ShowViewer" gives 13 and true.
    const TParameterList parameters(name);
    if (!parameters.Value("ToolchainName").empty()) return false;
    const std::string action = parameters.Find("Action").value_or(name);
    // Stays 0 ("None") when no action name matches, which ActionSupported accepts.
    size_t number = 0;
    for (size_t i = 0; i < ActionNames.size(); ++i)
        if (SameText(action, ActionNames[i])) {
            number = i;
            break;
        }
    return ActionSupported(number);
}

// ---------------------------------------------------------------------------
// Files: constraint file, library folder, device picture.

std::string TTarvoDriver::GetFolder_Library() { return ModuleFolder() + "Library" + PathDelim; }

// Candidates are tried in order: the name as given, the plug-in's Library/Embedded folder, the
// host's base folder, then the toolchain's Library/Embedded folder. The first one that exists is
// returned expanded. The host folders are added only when a client exists, and a folder the host
// fails to supply is skipped.
std::string TTarvoDriver::LocateFile(const std::string& name) {
    if (name.empty()) return {};
    std::vector<std::string> candidates = {name, ModuleFolder() + "Library/Embedded/" + name};
    if (const host::Client client = host::Client::GetClient()) {
        try {
            candidates.push_back(JoinPath(client.GetBaseFolder(), name));
        } catch (const DispatchError&) {
        }
        try {
            const std::string toolchain = client.GetEmbeddedToolchainFolder();
            if (!toolchain.empty()) candidates.push_back(JoinPath(toolchain, "Library/Embedded/" + name));
        } catch (const DispatchError&) {
        }
    }
    for (const auto& candidate : candidates)
        if (FileExists(candidate)) return ExpandFileName(candidate);
    return {};
}

// The base driver has no processor information; it clears the out-parameter and reports false.
bool TTarvoDriver::GetProcessorInformation(DispatchPtr& information) {
    information = nullptr;
    return false;
}

// A custom file set by SetEmbeddedConstraintFile wins when it can be located. A custom name that
// cannot be found falls through to the name search below.
std::string TTarvoDriver::GetEmbeddedConstraintFile() {
    if (!FCustomConstraintFile.empty())
        if (std::string path = LocateFile(FCustomConstraintFile); !path.empty()) return path;
    // Each name is asked only when the ones before it found nothing; an
    // empty name still counts (the bare ".Constraint").
    const std::function<std::optional<std::string>()> names[] = {
        [this] { return GetDeviceName(); },
        [this] { return GetDeviceParameter("ProcessorDeviceName"); },
        [this] { return GetBaseName(); },
        [this] { return GetFamilyName(); },
        [this]() -> std::optional<std::string> {
            // Answering nullopt skips this candidate, instead of searching for a bare
            // ".Constraint" a second time.
            DispatchPtr information;
            if (!GetProcessorInformation(information) || !information) return std::nullopt;
            constexpr DISPID ProcessorInformation_GetName = 503890;
            return CallDispatch(information, ProcessorInformation_GetName).ToString();
        },
    };
    // Example: the base device name gives "Generic Tarvo Device.Constraint". When that is not
    // found, the empty processor device name gives ".Constraint".
    for (const auto& name : names)
        if (const auto text = name())
            if (std::string path = LocateFile(*text + ".Constraint"); !path.empty()) return path;
    return {};
}

// Builds the picture once and caches it. Until the generic bitmap loads, every call retries the
// load and answers 0.
uint32_t TTarvoDriver::GetBitmapHandle() {
    if (!FDeviceImage) {
        // The generic picture comes from the host program's System folder; a
        // missing file means no picture, and the next call tries again.
        auto generic = LoadBitmapFile(HostProgramFolder() + "System/Generic_Hard_Device.bmp");
        if (generic) {
            FDeviceImage = std::make_unique<Bitmap>(std::move(*generic));
            // The family's own picture is copied onto it, centred, without
            // its outermost row and column on every side.
            if (auto device = LoadBitmapFile(GetFolder_Library() + "DeviceImages/" + GetFamilyName() + ".bmp")) {
                Bitmap& target = *FDeviceImage;
                // Example: a 64-pixel target and a 48-pixel family image give dx = 8, so source
                // column 1 lands at column 9. When the family image is larger, dx is negative and
                // the bounds check drops the pixels that fall outside.
                const int32_t dx = (target.Width - device->Width) / 2;
                const int32_t dy = (target.Height - device->Height) / 2;
                for (int32_t y = 1; y < device->Height - 1; ++y)
                    for (int32_t x = 1; x < device->Width - 1; ++x) {
                        const int32_t tx = x + dx, ty = y + dy;
                        if (tx < 0 || ty < 0 || tx >= target.Width || ty >= target.Height) continue;
                        // Only the first three bytes of each pixel are copied; any further bytes
                        // keep the generic picture's values.
                        const uint8_t* src = device->Pixel(x, y);
                        uint8_t* dst = target.Pixel(tx, ty);
                        dst[0] = src[0];
                        dst[1] = src[1];
                        dst[2] = src[2];
                    }
            }
            // Registered once per built image; the destructor unregisters it.
            FDeviceImageHandle = RegisterBitmapHandle(FDeviceImage.get());
        }
    }
    return FDeviceImage ? FDeviceImageHandle : 0;
}

// ---------------------------------------------------------------------------
// Vendor tools and flows.

std::string TTarvoDriver::VendorToolsDescriptor() { return VendorToolsDescriptorFor(GetVendorName()); }
// These answers depend on GetVendorName, which is empty in the base driver.
bool TTarvoDriver::VendorToolsPresent() { return VendorToolsPresentFor(GetVendorName()); }
bool TTarvoDriver::VendorToolsUpToDate() { return VendorToolsUpToDateFor(GetVendorName()); }

// The base driver supplies no flows. Index 0 is requested for build and 1 for download.
DispatchPtr TTarvoDriver::CreateProcessFlow(int32_t) { return {}; }

// Created on first request and cached. An empty result is not cached, so it is requested again on
// the next call; download works the same way.
DispatchPtr TTarvoDriver::FlowStage_Build() {
    if (!FBuildFlow) FBuildFlow = CreateProcessFlow(0);
    return FBuildFlow;
}

DispatchPtr TTarvoDriver::FlowStage_Download() {
    if (!FDownloadFlow) FDownloadFlow = CreateProcessFlow(1);
    return FDownloadFlow;
}

// ---------------------------------------------------------------------------
// Rack viewer.

void TTarvoDriver::CreateRackViewer() {
    // Only one viewer exists at a time; further calls return at once until ReleaseResources clears
    // it.
    if (FRackForm) return;
    // When no form can be made, nothing is stored and a later call tries again.
    TInstrumentForm* form = CreateRackForm();
    if (!form) return;
    // The form shows the bound device before the view is built around it through the RackViewClass
    // factory.
    form->Display(FTarvoDevice.Get());
    FRackForm = form;
    FRackView = RackViewClass()(form);
}

// Needs a JTAG channel, a JTAG device at this driver's chain index, and that device's BSDL entity.
// When the entity is missing, the host is told (if a client exists) and no form is made.
TInstrumentForm* TTarvoDriver::CreateRackForm() {
    const host::JTagChannel channel = GetJTagChannel();
    if (!channel) return nullptr;
    const host::JTagDevice jtagDevice(channel.GetJTagDevice(GetChainIndex()));
    if (!jtagDevice) return nullptr;
    if (jtagDevice.GetBSDLEntity()) return CreateHardDeviceViewerForm(FTarvoDevice.Get(), jtagDevice.Get());
    if (const host::Client client = host::Client::GetClient())
        client.ShowMessage("Failed To find Boundary Scan data for Device\r\rDevice:  " + Device().GetDeviceName());
    return nullptr;
}

// When a view exists, both fields are cleared before the view is told it is hidden, so a call back
// into the driver finds nothing left to release. In that case the form is left to the view to
// dispose of.
void TTarvoDriver::ReleaseResources() {
    if (FRackView) {
        constexpr DISPID InstrumentView_Hidden = 503704;
        const DispatchPtr view = std::move(FRackView);
        FRackView = nullptr;
        FRackForm = nullptr; // the view disposes of the form
        CallDispatch(view, InstrumentView_Hidden);
    }
    // Only a form that never got a view is deleted here.
    if (FRackForm) {
        delete FRackForm;
        FRackForm = nullptr;
    }
}

// ---------------------------------------------------------------------------
// Other operations with state.

void TTarvoDriver::CustomAction_GetState(int32_t, bool& flagA, bool&, bool& flagC, int32_t, int32_t) {
    // Clears the first and third flags; the second keeps whatever the caller passed in.
    flagA = false;
    flagC = false;
}

// Fails as soon as ResetDevice fails, which the base version always does. Otherwise success means
// GetDeviceState reports 2 after programming.
bool TTarvoDriver::EPM_Download(const std::string&, const std::string& fileName, const std::string&) {
    if (!ResetDevice()) return false;
    ProgramDevice(fileName);
    return GetDeviceState() == 2;
}

// ---------------------------------------------------------------------------
// Processor debug control.

void TTarvoDriver::RequireDevice() const {
    // Throws E_UNEXPECTED as a status error; every debug entry point calls it first.
    if (!FTarvoDevice) ThrowStatus(E_UNEXPECTED, "no device is bound to the driver");
}

// Does nothing when there is no channel; CloseChannel behaves the same way.
void TTarvoDriver::OpenChannel() {
    if (const host::JTagChannel channel = GetJTagChannel()) channel.Open();
}

void TTarvoDriver::CloseChannel() {
    if (const host::JTagChannel channel = GetJTagChannel()) channel.Close();
}

// The channel is opened before device access begins. EndDeviceAccess undoes the two steps in
// reverse order.
void TTarvoDriver::BeginDeviceAccess() {
    OpenChannel();
    Device().BeginAccess();
}

void TTarvoDriver::EndDeviceAccess() {
    Device().EndAccess();
    CloseChannel();
}

// Writes the whole local byte, so every flag set or cleared since the last read reaches the device
// together.
void TTarvoDriver::WriteControlRegister() {
    Device().WriteDebugRegister(ControlRegisterAddress, ControlRegisterWidth, FControlRegister);
}

// Keeps only the low 8 bits of the value read.
void TTarvoDriver::ReadControlRegister() {
    FControlRegister =
        static_cast<uint8_t>(Device().ReadDebugRegister(ControlRegisterAddress, ControlRegisterWidth));
}

// Unlike the other debug methods, this one throws when the device has no channel.
void TTarvoDriver::ResetTarvoRegisters() {
    RequireDevice();
    const host::JTagChannel channel = GetJTagChannel();
    if (!channel) ThrowStatus(E_UNEXPECTED, "the device has no JTAG channel");
    ChannelBracket bracket(*this);
    channel.ScanInstruction(ResetInstruction, GetChainIndex());
}

// Example: a read of 0x22 (Reset and DebugStep set) is cleared to 0x00, then DebugEnable and
// DebugRequest give 0x14, which is written. The read-back afterwards picks up flags such as
// DebugAcknowledge from the device.
void TTarvoDriver::PauseProcessor() {
    RequireDevice();
    ChannelBracket bracket(*this);
    ReadControlRegister();
    for (auto flag : {StepCounterBreakpointEnable, Reset, DebugAcknowledge, DebugStep, DebuggerProgramSelect})
        SetControlFlag(flag, false);
    SetControlFlag(DebugEnable, true);
    SetControlFlag(DebugRequest, true);
    WriteControlRegister();
    ReadControlRegister();
}

// Writes DebugEnable with DebugRequest, then DebugEnable alone, so the device sees the request
// raised and then dropped. Example: a read of 0x5F keeps only the unnamed 0x40 bit, then writes
// 0x54 and then 0x50.
void TTarvoDriver::ContinueProcessor() {
    RequireDevice();
    ChannelBracket bracket(*this);
    ReadControlRegister();
    for (auto flag : {StepCounterBreakpointEnable, Reset, DebugEnable, DebugAcknowledge, DebugRequest, DebugStep,
                      DebuggerProgramSelect})
        SetControlFlag(flag, false);
    SetControlFlag(DebugEnable, true);
    SetControlFlag(DebugRequest, true);
    WriteControlRegister();
    SetControlFlag(DebugRequest, false);
    WriteControlRegister();
    ReadControlRegister();
}

// The nested PauseProcessor opens the channel again and leaves the read-back value in
// FControlRegister. Reset is then set and cleared in two writes, giving a single pulse.
void TTarvoDriver::ResetProcessor() {
    RequireDevice();
    ChannelBracket bracket(*this);
    PauseProcessor();
    SetControlFlag(Reset, true);
    WriteControlRegister();
    SetControlFlag(Reset, false);
    WriteControlRegister();
    ReadControlRegister();
}

// After the pause, the first write sets enable and request with Reset clear. The second write adds
// DebugStep; the step flag is what the second write adds.
void TTarvoDriver::SingleStepProcessor() {
    RequireDevice();
    ChannelBracket bracket(*this);
    PauseProcessor();
    ReadControlRegister();
    SetControlFlag(Reset, false);
    SetControlFlag(DebugRequest, true);
    SetControlFlag(DebugEnable, true);
    WriteControlRegister();
    SetControlFlag(DebugStep, true);
    WriteControlRegister();
    ReadControlRegister();
}

// DebugStep stays set while the register is written count times. A count of zero or less writes no
// step. The final read replaces the local copy that still has DebugStep set.
void TTarvoDriver::RunSteps(int32_t count) {
    RequireDevice();
    ChannelBracket bracket(*this);
    ReadControlRegister();
    PauseProcessor();
    SetControlFlag(Reset, false);
    SetControlFlag(DebugRequest, true);
    SetControlFlag(DebugEnable, true);
    WriteControlRegister();
    SetControlFlag(DebugStep, true);
    for (int32_t i = 0; i < count; ++i) WriteControlRegister();
    ReadControlRegister();
}

// Example: starting from a read of 0x00, the writes are 0x14, 0x15 (program select), 0x17 (step)
// and 0x14 again.
void TTarvoDriver::RunSingleStepInSubstitutionRegister() {
    RequireDevice();
    ChannelBracket bracket(*this);
    ReadControlRegister();
    SetControlFlag(Reset, false);
    SetControlFlag(DebugRequest, true);
    SetControlFlag(DebugEnable, true);
    WriteControlRegister();
    SetControlFlag(DebuggerProgramSelect, true);
    WriteControlRegister();
    SetControlFlag(DebugStep, true);
    WriteControlRegister();
    SetControlFlag(DebuggerProgramSelect, false);
    SetControlFlag(DebugStep, false);
    WriteControlRegister();
    ReadControlRegister();
}

// Paused means the device reports both DebugEnable and DebugAcknowledge in a fresh read.
bool TTarvoDriver::ProcessorIsPaused() {
    RequireDevice();
    ChannelBracket bracket(*this);
    ReadControlRegister();
    return GetControlFlag(DebugEnable) && GetControlFlag(DebugAcknowledge);
}

// Reads the register again, so the answer reflects the device and not an earlier local change.
bool TTarvoDriver::ProcessorIsReset() {
    RequireDevice();
    ChannelBracket bracket(*this);
    ReadControlRegister();
    return GetControlFlag(Reset);
}

// One transfer with processor register `index`: select it by its address
// (bit 7 set for a write), then shift the data register through
// `exchange`, which answers the captured value. Without a channel nothing is
// sent and `none` is answered.
template <class Result, class Exchange>
Result TTarvoDriver::TransferRegister(int32_t index, bool write, Result none, Exchange&& exchange) {
    // Without a channel, `none` is answered before the index is checked, so a bad index does not
    // throw in that case.
    const host::JTagChannel channel = GetJTagChannel();
    if (!channel) return none;
    // Indexes are limited to the eight addresses in RegisterAddress. The public wrappers also
    // limit them to GetProcessorRegisterCount.
    if (index < 0 || static_cast<size_t>(index) >= RegisterAddress.size())
        ThrowStatus(E_UNEXPECTED, "processor register " + std::to_string(index) + " has no address");
    using namespace dispid::TapState;
    const int32_t chainIndex = GetChainIndex();
    // The address goes through the select instruction and the data through the data instruction.
    // Each shift leaves the TAP at Run-Test/Idle.
    channel.ScanInstruction(RegisterSelectInstruction(), chainIndex);
    channel.MoveState(RunTestIdle, ShiftDR);
    channel.WriteData(RegisterAddress[index] | (write ? WriteMark : 0), 8, chainIndex);
    channel.MoveState(Exit1DR, RunTestIdle);
    channel.ScanInstruction(RegisterDataInstruction(), chainIndex);
    channel.MoveState(RunTestIdle, ShiftDR);
    // The exchange runs while the TAP is in Shift-DR, between the two state moves.
    Result captured = exchange(channel, chainIndex);
    channel.MoveState(Exit1DR, RunTestIdle);
    return captured;
}

uint32_t TTarvoDriver::TransferRegisterValue(int32_t index, bool write, uint32_t value) {
    // A read shifts out zeros. The width comes from GetProcessorRegisterWidth, which is 0 in the
    // base driver.
    return TransferRegister(index, write, 0u, [&](const host::JTagChannel& channel, int32_t chainIndex) {
        return static_cast<uint32_t>(channel.ExchangeData(static_cast<int32_t>(write ? value : 0),
                                                          static_cast<int32_t>(GetProcessorRegisterWidth(index)),
                                                          chainIndex));
    });
}

std::string TTarvoDriver::TransferRegisterString(int32_t index, bool write, const std::string& value) {
    return TransferRegister(index, write, std::string("0"), [&](const host::JTagChannel& channel, int32_t chainIndex) {
        // The value string is cut to its last `width` characters and padded
        // on the left with "0" to that width.
        const size_t width = GetProcessorRegisterWidth(index);
        std::string bits = write ? value : std::string();
        // Example with width 4: "110101" becomes "0101", "1" becomes "0001", and a read sends
        // "0000".
        if (bits.size() > width) bits = bits.substr(bits.size() - width);
        bits.insert(0, width - bits.size(), '0');
        return channel.ExchangeDataString(bits, chainIndex);
    });
}

// Out-of-range indexes answer 0 without a transfer; with the base count of 0, every index is
// refused.
uint32_t TTarvoDriver::GetProcessorRegisterValue(int32_t index) {
    if (index < 0 || index >= GetProcessorRegisterCount()) return 0;
    return TransferRegisterValue(index, false, 0);
}

// True means a transfer was issued, or was skipped for lack of a channel. False only means the
// index was out of range.
bool TTarvoDriver::SetProcessorRegisterValue(int32_t index, uint32_t value) {
    if (index < 0 || index >= GetProcessorRegisterCount()) return false;
    TransferRegisterValue(index, true, value);
    return true;
}

// Out-of-range indexes answer "0", the same value a transfer without a channel answers.
std::string TTarvoDriver::GetProcessorRegisterWideValue(int32_t index) {
    if (index < 0 || index >= GetProcessorRegisterCount()) return "0";
    return TransferRegisterString(index, false, {});
}

bool TTarvoDriver::SetProcessorRegisterWideValue(int32_t index, const std::string& value) {
    if (index < 0 || index >= GetProcessorRegisterCount()) return false;
    TransferRegisterString(index, true, value);
    return true;
}

} // namespace tvo
