// The rack instrument of a Virtex-7 device: the "Discrete Device Controller"
// strip with the device actions (reset, download, compile and download,
// choose and download, device information), the "Programmed" and "Reset"
// lamps refreshed every second, a status line naming the FPGA project and
// configuration in use, and the button that opens the pins panel.
#pragma once

#include "viewer/HardDevicePinsPanel.h"
#include "viewer/InstrumentForm.h"

namespace tvo {

class THardDeviceViewerForm : public TRackInstrumentForm {
public:
    THardDeviceViewerForm(IDispatch* ATarvoDevice, IDispatch* AJTagDevice);
    ~THardDeviceViewerForm() override;
    // The timer handler, the pins panel and the status timer (1000 ms).
    void AfterConstruction() override;

    // Calls the rack form does not serve go to the timer handler.
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override;

    void SetState_Controls() override;
    void ReceiveNotification(IDispatch* ANotification) override;
    void SetProjectDetails(const std::string& AProjectPath, const std::string& ATarget) override;
    bool LiveUpdateNet(IDispatch* ANet, bool AEnabled) override;
    void Hidden() override;
    int32_t GetPreferredHeight() override { return Panel_Main->Height; }
    void SetMouseHandler(TMouseDownEvent AEvent, ui::Form* AForm) override;

    // A host timer fired: the status timer refreshes the lamps.
    void TimerEvent(int32_t ATimerID);
    void RefreshLamps();
    void SetButtonStates();

    uint32_t StatusUpdateTimerID() const { return FStatusUpdateTimerID; }
    THardDevicePinsPanel* PinStatesPanel() const { return FPinStatesPanel; }

    ui::InstrumentPanel* Panel_Main;
    ui::Header* Header_DeviceActions;
    ui::Header* Header_DeviceStatus;
    ui::Button* Button_ResetHardDevice;
    ui::Button* Button_Download;
    ui::Button* Button_CompileAndDownload;
    ui::Button* Button_ChooseAndDownload;
    ui::Button* Button_DeviceInformation;
    ui::Panel* Panel_Status;
    ui::Label* Label_Status;
    ui::Button* Button_ShowPinsState;
    ui::CheckBox* CheckBox_LEDProgrammed;
    ui::Label* Label_Programmed;
    ui::CheckBox* CheckBox_LEDReset;
    ui::Label* Label_Reset;

private:
    bool IsGenericDevice() const;
    // The device's chain index plus 1, as the host's actions count devices.
    std::string ActionIndex() const;
    void RunAndRefresh(const std::string& process, const std::string& parameters);
    void ResetClick();
    void DownloadClick();
    void CompileAndDownloadClick();
    void ChooseAndDownloadClick();
    void DeviceInformationClick();

    DispatchPtr FJTagDevice;
    uint32_t FStatusUpdateTimerID = 0;
    THardDevicePinsPanel* FPinStatesPanel = nullptr;
    ComPtr<THardDevicePinsPanelView> FPinStatesView;
    ComPtr<TMyTimerHandler> FTimerHandler;
};

} // namespace tvo
