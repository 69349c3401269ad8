// The "Hard Device Pin States" panel of the hard device viewer: a dockable
// host panel for one device of a JTAG chain, with the device's pins on the
// left, the schematic-symbol and footprint previews on the right and a strip
// of switches at the bottom.
#pragma once

#include "viewer/Callbacks.h"
#include "viewer/InstrumentForm.h"
#include "viewer/PCBComponentInfoManager.h"
#include "viewer/PCBFootprintPainter.h"
#include "viewer/SchComponentPainter.h"

#include <memory>
#include <string>

namespace tvo {

class THardDevicePinsPanel : public TServerPanelForm {
public:
    THardDevicePinsPanel(IDispatch* ATarvoDevice, IDispatch* AJTagDevice);
    ~THardDevicePinsPanel() override;
    // What needs the host: the callback objects, the previews and the
    // panel's name (from its window handle).
    void AfterConstruction();

    // Calls from the host offered in turn to the timer handler and the two
    // selection listeners.
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override;

    void SetProjectDetails(const std::string& AProjectPath, const std::string& ATarget);
    bool LiveUpdateNet(IDispatch* ANet, bool AUpdateEnabled);
    void SetState_Controls();
    void ReceiveNotification(IDispatch* ANotification);
    // Asks the host's panel manager to show or hide the panel.
    void SetVisible();
    void SetHidden();
    int GetPreferredWidth() const;
    int GetPreferredHeight() const;
    void SetMouseHandler(TRackInstrumentForm::TMouseDownEvent AEvent, ui::Form* AForm);

    const std::string& PanelName() const { return FPanelName; }
    const std::string& FPGAProjectPath() const { return FFPGAProjectPath; }
    const std::string& Target() const { return FTarget; }
    TSchComponentPainter* SchSymbol() const { return FSchSymbol.get(); }
    TPCBFootprintPainter* PCBFootprint() const { return FPCBFootprint.get(); }
    TPCBComponentInfoManager& PCBComponentInfoManager() { return FPCBComponentInfoManager; }

    // Layout.
    ui::Panel* Panel_Pins;
    ui::Splitter* Splitter_Vertical;
    ui::Panel* Panel_Symbols;
    ui::CollapsibleSection* Section_Symbol;
    ui::Panel* Panel_SymbolNotFound;
    ui::CollapsibleSection* Section_Footprint;
    ui::Panel* Panel_FootprintNotFound;
    ui::Splitter* Splitter_Horizontal;
    ui::Panel* Panel_Bottom;

private:
    void TimerEvent(int32_t ATimerID);
    void PinsSelectedInSymbol(const std::string& APins);
    void PinsSelectedInFootprint(const std::string& APins);
    void CreatePainters();

    DispatchPtr FTarvoDevice;
    DispatchPtr FJTagDevice;
    ComPtr<TMyTimerHandler> Impl_TimerHandler;
    ComPtr<TMyComponentPinSelectionListener> Impl_ComponentPinSelectionListener;
    ComPtr<TMyModelEditorSelectionListener> Impl_ModelEditorSelectionListener;
    std::unique_ptr<TSchComponentPainter> FSchSymbol;
    std::unique_ptr<TPCBFootprintPainter> FPCBFootprint;
    TPCBComponentInfoManager FPCBComponentInfoManager;
    std::string FPanelName;
    std::string FFPGAProjectPath;
    std::string FTarget;
};

// The host's view of the pins panel: a server panel listed under the
// category "&Instruments".
class THardDevicePinsPanelView : public TServerPanelView {
public:
    THardDevicePinsPanelView(std::unique_ptr<THardDevicePinsPanel> APanel, std::string APanelName);
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override;
    bool SupportsService(std::string_view name) override;
    THardDevicePinsPanel* Panel() const { return static_cast<THardDevicePinsPanel*>(Form()); }
};

// Creates the pins panel for a host device and its JTAG device, adds its view
// to the host (513) and asks the host's panel manager to size it (171). The
// returned view keeps the panel alive.
ComPtr<THardDevicePinsPanelView> CreateHardDevicePinsPanel(IDispatch* ATarvoDevice, IDispatch* AJTagDevice);
// Closes an open pins panel: looks its view up by the panel name (514) and
// removes it from the host (532).
void CloseHardDevicePinsPanel(const std::string& APanelName);

} // namespace tvo
