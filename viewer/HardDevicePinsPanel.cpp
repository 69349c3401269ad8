#include "viewer/HardDevicePinsPanel.h"

#include "core/DispatchTable.h"
#include "viewer/HostServices.h"

#include <atomic>

namespace tvo {

namespace {

int NextFrameNumber() {
    static std::atomic<int> next{1};
    return next.fetch_add(1);
}

constexpr ui::Colour SharedBackground = 0xF7F7F7;

} // namespace

THardDevicePinsPanel::THardDevicePinsPanel(IDispatch* ATarvoDevice, IDispatch* AJTagDevice)
    : TServerPanelForm("TJTagDeviceFrame" + std::to_string(NextFrameNumber())), FTarvoDevice(ATarvoDevice),
      FJTagDevice(AJTagDevice) {
    Caption = "Hard Device Pin States";
    HelpKeyword = "HardDevicePinsPanel";

    Panel_Bottom = &Add<ui::Panel>("Panel_Bottom");
    Panel_Bottom->Align = ui::Alignment::Bottom;
    Panel_Bottom->Height = 33;
    Splitter_Horizontal = &Add<ui::Splitter>("Splitter_Horizontal");
    Splitter_Horizontal->Align = ui::Alignment::Bottom;
    Splitter_Horizontal->Height = 4;
    Panel_Symbols = &Add<ui::Panel>("Panel_Symbols");
    Panel_Symbols->Align = ui::Alignment::Right;
    Panel_Symbols->Width = 300;
    Splitter_Vertical = &Add<ui::Splitter>("Splitter_Vertical");
    Splitter_Vertical->Align = ui::Alignment::Right;
    Splitter_Vertical->Width = 4;
    Panel_Pins = &Add<ui::Panel>("Panel_Pins");
    Panel_Pins->Align = ui::Alignment::Client;
    Panel_Pins->Width = 700;
    Panel_Pins->Height = 420;

    Section_Symbol = &Panel_Symbols->Add<ui::CollapsibleSection>("Section_Symbol");
    Section_Symbol->Caption = "Schematic Symbol";
    Section_Symbol->Align = ui::Alignment::Top;
    Panel_SymbolNotFound = &Section_Symbol->Add<ui::Panel>("Panel_SymbolNotFound");
    Section_Footprint = &Panel_Symbols->Add<ui::CollapsibleSection>("Section_Footprint");
    Section_Footprint->Caption = "PCB Footprint";
    Section_Footprint->Align = ui::Alignment::Client;
    Panel_FootprintNotFound = &Section_Footprint->Add<ui::Panel>("Panel_FootprintNotFound");
    for (ui::Panel* panel : {Panel_SymbolNotFound, Panel_FootprintNotFound}) {
        panel->Align = ui::Alignment::Client;
        panel->Color = SharedBackground;
        panel->Visible = false;
    }
    for (ui::Splitter* splitter : {Splitter_Horizontal, Splitter_Vertical})
        splitter->Transparent = true;
}

THardDevicePinsPanel::~THardDevicePinsPanel() {
    // The host may still hold the callbacks: from now on they do nothing.
    if (Impl_TimerHandler) Impl_TimerHandler->Detach();
    if (Impl_ComponentPinSelectionListener) Impl_ComponentPinSelectionListener->Detach();
    if (Impl_ModelEditorSelectionListener) Impl_ModelEditorSelectionListener->Detach();
    FSchSymbol.reset();
    FPCBFootprint.reset();
}

void THardDevicePinsPanel::AfterConstruction() {
    Impl_TimerHandler = MakeCounted<TMyTimerHandler>([this](int32_t id) { TimerEvent(id); });
    Impl_ComponentPinSelectionListener = MakeCounted<TMyComponentPinSelectionListener>(
        [this](const std::string& pins) { PinsSelectedInSymbol(pins); });
    Impl_ModelEditorSelectionListener = MakeCounted<TMyModelEditorSelectionListener>(
        [this](const std::string& pins) { PinsSelectedInFootprint(pins); });
    CreatePainters();
    FPanelName = "HardDeviceViewer_PinPanels_" + std::to_string(Handle());
    Width = 1200;
}

void THardDevicePinsPanel::CreatePainters() {
    // Old painters go first: they take their places in the sections with them.
    FSchSymbol.reset();
    FPCBFootprint.reset();
    FSchSymbol =
        std::make_unique<TSchComponentPainter>(*Section_Symbol, Impl_ComponentPinSelectionListener.Get());
    FPCBFootprint = std::make_unique<TPCBFootprintPainter>(*Section_Footprint);
    FPCBFootprint->RegisterSelectionChangedListener(Impl_ModelEditorSelectionListener.Get());
}

HRESULT THardDevicePinsPanel::Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                     uint32_t* argErr) {
    TAbstractSupportService* const handlers[] = {Impl_TimerHandler.Get(),
                                                 Impl_ComponentPinSelectionListener.Get(),
                                                 Impl_ModelEditorSelectionListener.Get()};
    if (dispid == dispid::SupportsService)
        return InvokeOperation(params, 1, result, excepInfo, [&](const DispatchArgs& a) {
            const std::string name = a.Str(0);
            for (TAbstractSupportService* handler : handlers)
                if (handler && handler->SupportsService(std::string_view(name))) return true;
            return false;
        });
    for (TAbstractSupportService* handler : handlers) {
        if (!handler) continue;
        const HRESULT status = handler->Invoke(dispid, iid, lcid, flags, params, result, excepInfo, argErr);
        if (status != E_NOTIMPL) return status;
    }
    return E_NOTIMPL;
}

void THardDevicePinsPanel::SetProjectDetails(const std::string& AProjectPath, const std::string& ATarget) {
    FFPGAProjectPath = AProjectPath;
    FTarget = ATarget;
}

bool THardDevicePinsPanel::LiveUpdateNet(IDispatch*, bool) {
    return false;
}

void THardDevicePinsPanel::SetState_Controls() {}

void THardDevicePinsPanel::ReceiveNotification(IDispatch*) {}

void THardDevicePinsPanel::TimerEvent(int32_t) {}

void THardDevicePinsPanel::PinsSelectedInSymbol(const std::string&) {}

void THardDevicePinsPanel::PinsSelectedInFootprint(const std::string&) {}

void THardDevicePinsPanel::SetVisible() {
    if (const DispatchPtr panels = viewer::GetPanelManager())
        CallDispatch(panels, dispid::PanelManager::ShowPanel, {FPanelName, true});
}

void THardDevicePinsPanel::SetHidden() {
    if (const DispatchPtr panels = viewer::GetPanelManager())
        CallDispatch(panels, dispid::PanelManager::ShowPanel, {FPanelName, false});
}

int THardDevicePinsPanel::GetPreferredWidth() const {
    return Panel_Pins->Width + Splitter_Vertical->Width + Panel_Symbols->Width + 12;
}

int THardDevicePinsPanel::GetPreferredHeight() const {
    return Panel_Pins->Height + Splitter_Horizontal->Height + Panel_Bottom->Height + 12;
}

void THardDevicePinsPanel::SetMouseHandler(TRackInstrumentForm::TMouseDownEvent AEvent, ui::Form*) {
    Panel_Pins->OnMouseDown = std::move(AEvent);
}

// ---------------------------------------------------------------------------

THardDevicePinsPanelView::THardDevicePinsPanelView(std::unique_ptr<THardDevicePinsPanel> APanel,
                                                   std::string APanelName)
    : TServerPanelView(std::move(APanel), std::move(APanelName)) {}

HRESULT THardDevicePinsPanelView::Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags,
                                         DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                         uint32_t* argErr) {
    switch (dispid) {
        TVO_OP(dispid::CategorizedServerView::GetCategory, 0, std::string("&Instruments"));
        TVO_OP(dispid::CategorizedServerView::GetSubCategory, 0, std::string());
    default: return TServerPanelView::Invoke(dispid, iid, lcid, flags, params, result, excepInfo, argErr);
    }
}

bool THardDevicePinsPanelView::SupportsService(std::string_view name) {
    return SameText(name, "CategorizedServerView") || TServerPanelView::SupportsService(name);
}

ComPtr<THardDevicePinsPanelView> CreateHardDevicePinsPanel(IDispatch* ATarvoDevice, IDispatch* AJTagDevice) {
    auto panel = std::make_unique<THardDevicePinsPanel>(ATarvoDevice, AJTagDevice);
    panel->AfterConstruction();
    THardDevicePinsPanel& created = *panel;
    const std::string name = created.PanelName();
    auto view = MakeCounted<THardDevicePinsPanelView>(std::move(panel), name);
    if (const host::Client client = host::Client::GetClient())
        client.Call(dispid::Client::AddView, {Variant(AsDispatch(view))});
    if (const DispatchPtr panels = viewer::GetPanelManager())
        CallDispatch(panels, dispid::PanelManager::SetPanelSize,
                     {name, created.GetPreferredWidth(), created.GetPreferredHeight()});
    return view;
}

void CloseHardDevicePinsPanel(const std::string& APanelName) {
    const host::Client client = host::Client::GetClient();
    if (!client) return;
    if (const DispatchPtr view = client.Call(dispid::Client::GetViewByName, {APanelName}).ToDispatch())
        client.Call(dispid::Client::RemoveView, {Variant(view)});
}

} // namespace tvo
