// The "Hard Device Pin States" panel of the hard device viewer: a dockable
// host panel for one device of a JTAG chain. It lists every pin of the
// device's boundary-scan entity in a banded grid, links each pin to the FPGA
// design (the ports of the FPGA project's top-level schematic) and to the
// board (the nets on the pins of the device's component on the board's
// schematic and PCB), and while live update is on samples the device's
// boundary register every 100 ms and shows each pin's state: in the grid, on
// the linked schematic nets (live highlight texts), on the linked PCB nets
// (net highlighting) and on the schematic-symbol and footprint previews.
#pragma once

#include "platform/ui/Menu.h"
#include "platform/ui/TreeGrid.h"
#include "viewer/Callbacks.h"
#include "viewer/InstrumentForm.h"
#include "viewer/PCBComponentInfoManager.h"
#include "viewer/PCBFootprintPainter.h"
#include "viewer/PinLinks.h"
#include "viewer/SchComponentPainter.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tvo {

class THardDevicePinsPanel : public TServerPanelForm {
public:
    THardDevicePinsPanel(IDispatch* ATarvoDevice, IDispatch* AJTagDevice);
    ~THardDevicePinsPanel() override;
    // What needs the host: callbacks, previews, settings, the entity and its
    // pin links, the sampling timer and the PCB component list.
    void AfterConstruction();

    // Calls from the host offered in turn to the timer handler and the two
    // selection listeners.
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override;

    // Operations the viewer form uses.
    void SetProjectDetails(const std::string& AProjectPath, const std::string& ATarget);
    bool LiveUpdateNet(IDispatch* ANet, bool AUpdateEnabled);
    // Refills the grid and the information fields, and the previews.
    void SetState_Controls();
    void ReceiveNotification(IDispatch* ANotification);
    // Asks the host's panel manager to show or hide the panel.
    void SetVisible();
    void SetHidden();
    int GetPreferredWidth() const;
    int GetPreferredHeight() const;
    void SetMouseHandler(TRackInstrumentForm::TMouseDownEvent AEvent, ui::Form* AForm);

    // One live-update cycle: sample, grid values, preview highlighting,
    // document updates of the pins that changed (only while the panel is
    // shown and has an entity).
    void UpdatePinStates();
    // The host timer fired.
    void TimerEvent(int32_t ATimerID);

    // Design links.
    void Rebuild();
    void ClearLinks();
    void BuildPinLinks();
    // Looks the device's library up (installing it when wanted) and feeds
    // the previews.
    void RefreshPreviews();

    const std::string& PanelName() const { return FPanelName; }
    TSchComponentPainter* SchSymbol() const { return FSchSymbol.get(); }
    TPCBFootprintPainter* PCBFootprint() const { return FPCBFootprint.get(); }
    TPCBComponentInfoManager& PCBComponentInfoManager() { return FPCBComponentInfoManager; }
    const std::vector<std::unique_ptr<TScanPinLink>>& PinLinks() const { return ScanPinLinks_UnSorted; }
    // A pin by its full or numeric number (null when there is none).
    TScanPinLink* FindPin(std::string_view ADesignator) const;
    TScanPinLink* FindPinByPortName(std::string_view APortName) const {
        return ScanPinLinks_ByFPGAPortName.Find(APortName);
    }
    const std::map<std::string, std::unique_ptr<TDocumentLink>>& Documents() const { return DocumentLinks; }
    uint32_t TimerID() const { return ScanPinTimerID; }
    // The grid's column of a name ("PinColumn_Value", ...).
    int Column(std::string_view AName) const { return PinList->ColumnIndex(AName); }

    // Panel state.
    std::string FPGAProjectPath;
    std::string Target;
    bool RebuildRequired = true;
    bool IgnoreNotifications = false;
    std::string FDevicePinDefaultIOStandard = "LVTTL 3.3V";
    DispatchPtr BSDLEntity;
    DispatchPtr FPGALevel_Project, FPGALevel_SCHDocument;
    DispatchPtr BoardLevel_Project, BoardLevel_SCHComponent, BoardLevel_SCHDocument, BoardLevel_PCBComponent,
        BoardLevel_PCBDocument;

    // Layout.
    ui::Panel* Panel_Top;
    ui::Label* Label_TopLevelDocument;
    ui::Edit* Edit_TopLevelDocument;
    ui::SplitButton* Button_BSDLInformation;
    ui::Panel* Panel_BSDLInformation;
    ui::Label* Label_PCBComponent;
    ui::ComboBox* ComboBox_PCBComponent;
    ui::Button* Button_RebuildLinks;
    ui::Panel* Panel_Pins;
    ui::TreeGrid* PinList;
    ui::PopupMenu* PopupMenu_PinList;
    ui::MenuItem* MenuItem_HideShowColumns;
    ui::MenuItem* MenuItem_EnableSelected;
    ui::MenuItem* MenuItem_DisableSelected;
    ui::MenuItem* MenuItem_EnableAll;
    ui::MenuItem* MenuItem_DisableAll;
    ui::MenuItem* MenuItem_ClearSelections;
    ui::Splitter* Splitter_Vertical;
    ui::Panel* Panel_Symbols;
    ui::CollapsibleSection* Section_Symbol;
    ui::Panel* Panel_SymbolNotFound;
    ui::CollapsibleSection* Section_Footprint;
    ui::Panel* Panel_FootprintNotFound;
    ui::Splitter* Splitter_Horizontal;
    ui::Panel* Panel_Bottom;
    ui::CheckBox* CheckBox_LiveUpdate;
    ui::CheckBox* CheckBox_HideUnassignedPins;
    ui::CheckBox* CheckBox_AutoInstallLibrary;
    ui::Button* Button_Update;
    ui::ImageList ImageList_PinStates;

private:
    struct ColumnItem {
        const char* Column;
        const char* Caption;
        bool Checked; // at design time
        ui::MenuItem* Item = nullptr;
    };

    void CreateLayout();
    void CreateGrid();
    void CreateInformationFields();
    void CreatePopupMenu();
    void CreatePainters();
    void ReadSettings();
    void WriteSettings();
    void ApplyColumnVisibility();
    void SetIOStandardItemsVisible(bool AVisible);
    ui::Label& InformationField(const std::string& AName);
    void FillInformationFields();
    void AddPinRow(TScanPinLink& ALink);
    void AddCellRows(ui::TreeGrid::Row& AParent, const DispatchPtr& ACell);
    void SetCaption();
    std::string LibraryReference(std::string* ALibraryName = nullptr);
    bool IsGenericFamily();
    void UpdateBSDLInformationButton();

    // Live update.
    void SetPinUpdateEnabled(TScanPinLink& ALink, bool AEnabled);
    void ResetLiveHighlight(TScanPinLink& ALink);
    void PerformNetLinkUpdate(TNetLink& ALink, const TDocumentLink& ADocument, int32_t AValue);
    void LiveUpdateClick();
    void SetRowLiveUpdate(ui::TreeGrid::Row& ARow, bool AEnabled);
    void RestrictPreviewsToLivePins();
    void SetRowsLiveUpdate(const std::vector<ui::TreeGrid::Row*>& ARows, bool AEnabled, bool AForgetValues);
    std::vector<ui::TreeGrid::Row*> PinRows(bool ASelectedOnly) const;

    // Selection.
    void HandleSelectionChanges();
    void SelectPins(const std::string& APins, bool AFromSymbol);
    void PinsSelectedInSymbol(const std::string& APins) { SelectPins(APins, true); }
    void PinsSelectedInFootprint(const std::string& APins) { SelectPins(APins, false); }

    // Design links.
    bool FPGAProjectNeedsCompiling(const DispatchPtr& AProject, DispatchPtr& ATopLevel);
    void LinkToFPGAProject();
    void LinkToBoardComponent(const DispatchPtr& AComponent, bool AOnPCB);
    bool IsValidToLink(const TScanPinLink& APin, const DispatchPtr& ANet, bool AOnPCB);
    void AddNetLink(TScanPinLink& APin, const DispatchPtr& ANet, TNetLinkKind AKind, int32_t ABitIndex,
                    const DispatchPtr& APort);
    // The document links of the documents a net has items on (made as needed).
    std::vector<const TDocumentLink*> DocumentsOfNet(const DispatchPtr& ANet);
    void RebuildIgnoringNotifications();
    void ChangeBoardLinks(bool ARefillComponents);
    void HandleDeviceNotification(IDispatch* ANotification);
    void HandleDocumentNotification(IDispatch* ANotification);
    bool IsDocumentOfProject(const DispatchPtr& ADocument, const DispatchPtr& AProject);

    DispatchPtr FTarvoDevice;
    DispatchPtr JTagDevice;
    ComPtr<TMyTimerHandler> Impl_TimerHandler;
    ComPtr<TMyComponentPinSelectionListener> Impl_ComponentPinSelectionListener;
    ComPtr<TMyModelEditorSelectionListener> Impl_ModelEditorSelectionListener;
    std::unique_ptr<TSchComponentPainter> FSchSymbol;
    std::unique_ptr<TPCBFootprintPainter> FPCBFootprint;
    TPCBComponentInfoManager FPCBComponentInfoManager;
    bool RebuildPCBComponentLinksRequired = false;
    std::string FPanelName;
    uint32_t ScanPinTimerID = 0;
    std::string FSchLibraryPath;
    std::string FFootprintName;
    std::string FDatafilePath;
    DispatchPtr FPrevNotification;
    bool FHasSelectionChangesToHandle = false;
    bool FSelectionFromPainter = false;
    bool FSettingsRead = false;

    std::vector<std::unique_ptr<TScanPinLink>> ScanPinLinks_UnSorted;
    TPinLinkIndex ScanPinLinks_ByDesignator_Full;
    TPinLinkIndex ScanPinLinks_ByDesignator_Numeric;
    TPinLinkIndex ScanPinLinks_ByFPGAPortName;
    std::map<std::string, std::unique_ptr<TDocumentLink>> DocumentLinks; // by full path
    std::vector<std::unique_ptr<TCellWrapper>> CellWrappers;
    std::vector<ColumnItem> FColumnItems;
    std::map<std::string, ui::Label*> FInformationFields;
    // The grid's columns.
    int PinColumn_PinName, PinColumn_IO, PinColumn_Kind, PinColumn_BankNumber, PinColumn_IOPin,
        PinColumn_VREFPin, PinColumn_CLKPin, PinColumn_ConfigPin, PinColumn_LiveUpdate, PinColumn_Value,
        PinColumn_Number, PinColumn_PortName, PinColumn_PortDirection, PinColumn_IOStandard,
        PinColumn_SlewRate, PinColumn_DriveStrength;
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

// An instruction as the information fields show it: "Undefined" for the
// opcode -1, else the opcode in hexadecimal (as many digits as the
// instruction length needs), "H  " and the opcode as 32 binary digits in
// groups of four joined by "-", the digits beyond the length as blanks.
std::string InstructionText(int32_t AOpcode, int32_t ALength);

} // namespace tvo
