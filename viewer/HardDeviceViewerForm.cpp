/*
 * Implements the rack instrument form for one device of a JTAG chain. Its buttons run host
 * FPGA-flow processes, and its two lamps show the device driver's state, polled once a second.
 * AfterConstruction builds a timer handler that calls back into TimerEvent, creates the pin states
 * panel, and registers this form with the host timer manager. Host timer ticks reach Invoke, which
 * passes any call the base form does not implement to that handler. Refresh, notification,
 * project, live-update and hide calls are forwarded to the panel once it exists. The destructor
 * removes the timer, closes the panel and detaches the handler.
 */
#include "viewer/HardDeviceViewerForm.h"

#include "viewer/HostServices.h"

namespace tvo {

namespace {

// The lamp polling period: RefreshLamps runs once per tick, so about once a second.
constexpr int StatusUpdateInterval = 1000; // ms

// Device states as the driver reports them.
constexpr int32_t DeviceStateReset = 1;
// GetDeviceState is compared with these two values only; any other value leaves both lamps unlit.
constexpr int32_t DeviceStateProgrammed = 2;

} // namespace

THardDeviceViewerForm::THardDeviceViewerForm(IDispatch* ATarvoDevice, IDispatch* AJTagDevice)
    : TRackInstrumentForm("HardDeviceViewerForm", ATarvoDevice), FJTagDevice(AJTagDevice) {
    Caption = "Hard Device Viewer";
    Width = 724;
    Height = 129;

    // Every control below is added to Panel_Main, so it must exist before the helper lambdas run.
    // SetMouseHandler later hooks this panel only.
    Panel_Main = &Add<ui::InstrumentPanel>("Panel_Main");
    Panel_Main->Align = ui::Alignment::Top;
    Panel_Main->Width = 724;
    Panel_Main->Height = 97;
    Panel_Main->Color = ui::DarkGrey;
    Panel_Main->Title = "Discrete Device Controller";

    const auto header = [&](const char* name, const char* caption) {
        auto& control = Panel_Main->Add<ui::Header>(name);
        control.Caption = caption;
        control.Look = ui::Look::Instrument;
        return &control;
    };
    const auto button = [&](const char* name, const char* caption, void (THardDeviceViewerForm::*click)()) {
        auto& control = Panel_Main->Add<ui::Button>(name);
        control.Caption = caption;
        control.Look = ui::Look::Instrument;
        // The member pointer is captured by value, so each button calls its own handler on this
        // form.
        control.OnClick = [this, click] { (this->*click)(); };
        return &control;
    };
    // The label is created beside the lamp and stored through the reference into the matching form
    // field.
    const auto lamp = [&](const char* name, const char* labelName, const char* caption, ui::Colour colour,
                          ui::Label*& label) {
        auto& control = Panel_Main->Add<ui::CheckBox>(name);
        control.Look = ui::Look::Instrument;
        control.LampColour = colour;
        control.Enabled = false; // a lamp, not an input
        label = &Panel_Main->Add<ui::Label>(labelName);
        label->Caption = caption;
        label->Look = ui::Look::Instrument;
        return &control;
    };

    Header_DeviceActions = header("Header_DeviceActions", "DEVICE ACTIONS");
    Header_DeviceStatus = header("Header_DeviceStatus", "DEVICE STATUS");
    Button_ResetHardDevice = button("Button_ResetHardDevice", "Reset", &THardDeviceViewerForm::ResetClick);
    Button_Download = button("Button_Download", "Download", &THardDeviceViewerForm::DownloadClick);
    Button_CompileAndDownload = button("Button_CompileAndDownload", "Compile && Download",
                                       &THardDeviceViewerForm::CompileAndDownloadClick);
    Button_ChooseAndDownload = button("Button_ChooseAndDownload", "Choose && Download",
                                      &THardDeviceViewerForm::ChooseAndDownloadClick);
    Button_DeviceInformation = button("Button_DeviceInformation", "Device Information",
                                      &THardDeviceViewerForm::DeviceInformationClick);
    Panel_Status = &Panel_Main->Add<ui::Panel>("Panel_Status");
    Panel_Status->Look = ui::Look::Instrument;
    Label_Status = &Panel_Status->Add<ui::Label>("Label_Status");
    Label_Status->Look = ui::Look::Instrument;
    Button_ShowPinsState = &Panel_Main->Add<ui::Button>("Button_ShowPinsState");
    Button_ShowPinsState->Caption = "JTAG Viewer Panel";
    Button_ShowPinsState->Look = ui::Look::Instrument;
    // FPinStatesPanel is only set in AfterConstruction; before then a click does nothing.
    Button_ShowPinsState->OnClick = [this] {
        if (FPinStatesPanel) FPinStatesPanel->SetVisible();
    };
    CheckBox_LEDProgrammed =
        lamp("CheckBox_LEDProgrammed", "Label_Programmed", "Programmed", ui::Green, Label_Programmed);
    CheckBox_LEDReset = lamp("CheckBox_LEDReset", "Label_Reset", "Reset", ui::Red, Label_Reset);

    OnShow = [this] { SetState_Controls(); };
}

// Teardown runs in this order: first the timer is removed so no further ticks arrive, then the
// panel is closed, and last the handler whose callback captured this form is detached.
THardDeviceViewerForm::~THardDeviceViewerForm() {
    // A destructor does not throw: a host that fails to let go is left as is.
    try {
        // An ID of 0 means no timer was registered, for example when no timer manager was
        // available.
        if (FStatusUpdateTimerID != 0)
            if (const host::TimerManager timers{viewer::GetTimerManager()})
                timers.RemoveHandler(FStatusUpdateTimerID);
    } catch (...) {
    }
    if (FPinStatesPanel) {
        try {
            CloseHardDevicePinsPanel(FPinStatesPanel->PanelName());
        } catch (...) {
        }
        // Both pointers are cleared; the view is what keeps the panel alive, and the panel pointer
        // is only a borrowed one.
        FPinStatesPanel = nullptr;
        FPinStatesView = nullptr;
    }
    if (FTimerHandler) FTimerHandler->Detach();
}

// The handler must exist before the timer is added, because ticks arrive through Invoke and are
// routed to it.
void THardDeviceViewerForm::AfterConstruction() {
    TRackInstrumentForm::AfterConstruction();
    FTimerHandler = MakeCounted<TMyTimerHandler>([this](int32_t id) { TimerEvent(id); });
    FPinStatesView = CreateHardDevicePinsPanel(FTarvoDevice.Get(), FJTagDevice.Get());
    // A borrowed pointer to the panel owned by FPinStatesView; it stays valid while that view is
    // held.
    FPinStatesPanel = FPinStatesView->Panel();
    if (const host::TimerManager timers{viewer::GetTimerManager()})
        FStatusUpdateTimerID = timers.AddHandler(Dispatch(), StatusUpdateInterval);
    Label_Status->Caption.clear();
}

// The base form gets each call first. Only E_NOTIMPL falls through to the timer handler; every
// other result, errors included, is returned unchanged.
HRESULT THardDeviceViewerForm::Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags,
                                      DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                      uint32_t* argErr) {
    const HRESULT status =
        TRackInstrumentForm::Invoke(dispid, iid, lcid, flags, params, result, excepInfo, argErr);
    if (status != E_NOTIMPL || !FTimerHandler) return status;
    return FTimerHandler->Invoke(dispid, iid, lcid, flags, params, result, excepInfo, argErr);
}

// The base class, lamps and buttons are refreshed first, then the panel rebuilds its own grid and
// previews.
void THardDeviceViewerForm::SetState_Controls() {
    TRackInstrumentForm::SetState_Controls();
    RefreshLamps();
    SetButtonStates();
    if (FPinStatesPanel) FPinStatesPanel->SetState_Controls();
}

void THardDeviceViewerForm::ReceiveNotification(IDispatch* ANotification) {
    TRackInstrumentForm::ReceiveNotification(ANotification);
    if (FPinStatesPanel) FPinStatesPanel->ReceiveNotification(ANotification);
}

void THardDeviceViewerForm::SetProjectDetails(const std::string& AProjectPath, const std::string& ATarget) {
    // If either value is non-empty the label shows "path / target"; the path is turned into
    // display text when a host client exists, else it is shown raw. When both are empty, a fixed
    // message is shown.
    if (!AProjectPath.empty() || !ATarget.empty()) {
        const host::Client client = host::Client::GetClient();
        const std::string shown =
            client ? client.Call(dispid::Client::GetDisplayTextForPath, {AProjectPath}).ToString()
                   : AProjectPath;
        Label_Status->Caption = shown + " / " + ATarget;
    } else {
        Label_Status->Caption = "No Compatible Project Configurations Found";
    }
    if (FPinStatesPanel) FPinStatesPanel->SetProjectDetails(AProjectPath, ATarget);
}

bool THardDeviceViewerForm::LiveUpdateNet(IDispatch* ANet, bool AEnabled) {
    // Returns false when there is no panel, without touching the net.
    return FPinStatesPanel && FPinStatesPanel->LiveUpdateNet(ANet, AEnabled);
}

void THardDeviceViewerForm::Hidden() {
    if (FPinStatesPanel) FPinStatesPanel->SetHidden();
}

// The form argument is ignored; only presses on Panel_Main reach the handler.
void THardDeviceViewerForm::SetMouseHandler(TMouseDownEvent AEvent, ui::Form*) {
    Panel_Main->OnMouseDown = std::move(AEvent);
}

void THardDeviceViewerForm::TimerEvent(int32_t ATimerID) {
    // The event ID is signed but the stored ID is unsigned, hence the cast; ticks from other
    // timers are ignored.
    if (FStatusUpdateTimerID != 0 && static_cast<uint32_t>(ATimerID) == FStatusUpdateTimerID) RefreshLamps();
}

// With no device or no driver, the lamps keep their last state. A state of 1 lights only Reset, 2
// lights only Programmed, and any other value lights neither.
void THardDeviceViewerForm::RefreshLamps() {
    if (!FTarvoDevice) return;
    const DispatchPtr driver = Device().GetDriver();
    if (!driver) return;
    // Each lamp asks for itself.
    CheckBox_LEDReset->SetChecked(CallDispatch(driver, dispid::TarvoDriver::GetDeviceState).ToInt32() ==
                                  DeviceStateReset);
    CheckBox_LEDProgrammed->SetChecked(CallDispatch(driver, dispid::TarvoDriver::GetDeviceState).ToInt32() ==
                                       DeviceStateProgrammed);
}

bool THardDeviceViewerForm::IsGenericDevice() const {
    // The generic device is recognised only by its reported device name.
    return FTarvoDevice && SameText(Device().GetDeviceName(), "GenericDevice");
}

void THardDeviceViewerForm::SetButtonStates() {
    // Generic devices cannot be reset or downloaded to, so only those four buttons are disabled;
    // the other two buttons stay enabled.
    const bool enabled = !IsGenericDevice();
    for (ui::Button* button :
         {Button_Download, Button_ResetHardDevice, Button_CompileAndDownload, Button_ChooseAndDownload})
        button->Enabled = enabled;
    Button_DeviceInformation->Enabled = true;
    Button_ShowPinsState->Enabled = true;
}

std::string THardDeviceViewerForm::ActionIndex() const {
    // Converts to the 1-based index the flow actions expect: chain index 0 gives "1", and with no
    // device the result is also "1".
    return std::to_string((FTarvoDevice ? Device().GetChainIndex() : 0) + 1);
}

void THardDeviceViewerForm::RunAndRefresh(const std::string& process, const std::string& parameters) {
    viewer::RunHostProcess(process, parameters);
    // The lamps are refreshed as soon as the process call returns, rather than waiting up to a
    // second for the next tick.
    RefreshLamps();
}

void THardDeviceViewerForm::ResetClick() {
    // Parameters are "|"-separated key=value pairs; for a device at chain index 2 this ends with
    // "Index=3".
    RunAndRefresh("FPGAFlow:DeviceAction", "Target=HardDevice|Action=ResetDevice|Index=" + ActionIndex());
}

void THardDeviceViewerForm::DownloadClick() {
    RunAndRefresh("FPGAFlow:FlowAction", "Action=DownloadExistingHardDeviceFile|Index=" + ActionIndex());
}

void THardDeviceViewerForm::CompileAndDownloadClick() {
    RunAndRefresh("FPGAFlow:FlowAction", "Action=CompileHardDeviceFileAndDownload|Index=" + ActionIndex());
}

void THardDeviceViewerForm::ChooseAndDownloadClick() {
    RunAndRefresh("FPGAFlow:DeviceAction",
                  "Target=HardDevice|Action=ChooseAndDownload|Index=" + ActionIndex());
}

void THardDeviceViewerForm::DeviceInformationClick() {
    // For a generic device, the JTAG ID mapping dialog opens instead of the information browser,
    // because there is no named device to browse.
    if (IsGenericDevice()) {
        viewer::RunHostProcess("FPGAFlow:DeviceAction",
                               "Target=HardDevice|Action=ConfigureJTAGIdMapping|Index=" + ActionIndex());
        return;
    }
    // If the generic device manager is unavailable, nothing is shown.
    if (const DispatchPtr devices = viewer::GetGenericDeviceManager())
        CallDispatch(devices, dispid::GenericDeviceManager::ShowDeviceInformation,
                     {Device().GetDeviceName(), "Mode=Browse"});
}

} // namespace tvo
