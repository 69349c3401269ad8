/*
 * Implements the instrument form and its rack variant. The rack form hides instead of closing.
 * Through SetMouseHandler, called in AfterConstruction, its inner panels send mouse presses to the
 * holder's window by way of the client, just as the form's own presses do. It fills the background
 * panel with the device's chain index, port and core. Processor registers are read and written
 * under the DeviceBusy flag, so a nested read during a JTAG access returns 0.
 */
#include "viewer/InstrumentForm.h"

namespace tvo {

namespace {

// Sets a flag for the length of a register access and puts the old state
// back afterwards, also on error: a write that runs inside a read (from a
// message handler during the read's JTAG access) leaves the read busy.
class BusyScope {
public:
    // Saves the flag's earlier value before setting it, so a nested scope restores true rather
    // than false. Example: a read sets busy (old false); a write inside it sets busy again (old
    // true) and puts true back on exit; only the read's exit clears the flag.
    explicit BusyScope(bool& flag) : FFlag(flag), FOld(flag) { FFlag = true; }
    ~BusyScope() { FFlag = FOld; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& FFlag;
    bool FOld;
};

} // namespace

TInstrumentForm::TInstrumentForm(std::string AName, IDispatch* ATarvoDevice)
    : TPluginForm(std::move(AName)), FTarvoDevice(ATarvoDevice) {}

void TInstrumentForm::ReceiveNotification(IDispatch*) {}

void TInstrumentForm::SetProjectDetails(const std::string&, const std::string&) {}

void TInstrumentForm::Display(IDispatch* ATarvoDevice) {
    SetTarvoDevice(ATarvoDevice);
    // The caption changes only when a device is set; a null device keeps the old caption.
    if (FTarvoDevice) Caption = "  JTAG Index: " + std::to_string(Device().GetChainIndex());
}

// ---------------------------------------------------------------------------

TRackInstrumentForm::TRackInstrumentForm(std::string AName, IDispatch* ATarvoDevice)
    : TInstrumentForm(std::move(AName), ATarvoDevice) {
    Border = BorderStyle::None;
    OnMouseDown = MouseDownHandler();
    // When the user closes the strip, the form only hides, so the object survives and can be shown
    // again.
    OnClose = [](CloseAction& action) { action = CloseAction::Hide; };
}

void TRackInstrumentForm::AfterConstruction() {
    TInstrumentForm::AfterConstruction();
    // Runs after construction, so the pure virtual SetMouseHandler reaches the descendant's
    // override and its panels.
    SetMouseHandler(MouseDownHandler(), this);
}

TRackInstrumentForm::TMouseDownEvent TRackInstrumentForm::MouseDownHandler() {
    // The handler captures this, so no panel that holds it may outlive the form.
    return [this](ui::MouseButton button, int x, int y) { MouseButtonDown(button, x, y); };
}

bool TRackInstrumentForm::LiveUpdateNet(IDispatch*, bool) {
    return false;
}

ui::InstrumentPanel* TRackInstrumentForm::GetMainPanel() {
    for (const auto& child : Children())
        if (auto* panel = dynamic_cast<ui::InstrumentPanel*>(child.get())) return panel;
    return nullptr;
}

void TRackInstrumentForm::UpdateCoreInformation() {
    ui::InstrumentPanel* panel = GetMainPanel();
    if (!DeviceOnline() || !panel) return;
    const host::TarvoDevice device = Device();
    panel->JTAGIndex = device.GetChainIndex();
    // -1 stays when the device has no JTAG channel or the channel has no port.
    panel->PortNumber = -1;
    if (const host::JTagChannel channel = device.GetJTagChannel())
        if (const DispatchPtr port = channel.GetPort())
            panel->PortNumber = CallDispatch(port, dispid::JTagPort::GetPortNumber).ToInt32();
    DispatchPtr core;
    if (const host::Client client = host::Client::GetClient())
        if (const DispatchPtr workbench = client.Call(dispid::Client::GetWorkbench).ToDispatch())
            core = CallDispatch(workbench, dispid::Workbench::GetCoreForDevice, {Variant(FTarvoDevice)})
                       .ToDispatch();
    // When the workbench maps the device to a core, the name reads "<name> (<second name>)".
    // Otherwise it reads "(<device name> )", with a space before the closing parenthesis.
    if (core)
        panel->CoreName = CallDispatch(core, dispid::WorkbenchCore::GetName).ToString() + " (" +
                          CallDispatch(core, dispid::WorkbenchCore::GetSecondName).ToString() + ")";
    else
        panel->CoreName = "(" + device.GetDeviceName() + " )";
}

uint32_t TRackInstrumentForm::ReadProcessorRegister(int32_t AIndex) {
    // A busy device reads as 0, so a nested read from a message handler starts no second JTAG
    // access; callers cannot tell this 0 from a register that holds 0.
    if (!DeviceOnline() || DeviceBusy) return 0;
    const DispatchPtr reg = Device().Call(dispid::TarvoDevice::GetProcessorRegister, {AIndex}).ToDispatch();
    if (!reg) return 0;
    const BusyScope busy(DeviceBusy);
    return CallDispatch(reg, dispid::ProcessorRegister::GetValue).ToUInt32();
}

void TRackInstrumentForm::WriteProcessorRegister(int32_t AIndex, uint32_t AValue) {
    // Writes ignore DeviceBusy, so a write can run inside a read; BusyScope then keeps the read
    // marked busy.
    if (!DeviceOnline()) return;
    const DispatchPtr reg = Device().Call(dispid::TarvoDevice::GetProcessorRegister, {AIndex}).ToDispatch();
    if (!reg) return;
    const BusyScope busy(DeviceBusy);
    CallDispatch(reg, dispid::ProcessorRegister::SetValue, {AValue});
}

void TRackInstrumentForm::MouseButtonDown(ui::MouseButton AButton, int X, int Y) {
    int32_t message;
    switch (AButton) {
    case ui::MouseButton::Left: message = dispid::WindowMessage::LeftButtonDown; break;
    case ui::MouseButton::Right: message = dispid::WindowMessage::RightButtonDown; break;
    // Middle and other buttons send no message.
    default: return;
    }
    // Until SetParentWindow has given a holder, presses are dropped.
    if (!FParentWindowHolder) return;
    const host::Client client = host::Client::GetClient();
    if (!client) return;
    const Variant window = CallDispatch(FParentWindowHolder, dispid::ExternalFormHolder::GetWindowHandle);
    client.Call(dispid::Client::SendWindowMessage, {window, message, X, Y});
}

} // namespace tvo
