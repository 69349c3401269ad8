/*
 * Shows a library schematic symbol as one bottom-tabbed page per part, each page embedding a view
 * created by the "Sch" server module. SetComponent starts that server, asks it for the symbol's
 * part count, builds the pages, and then has every view draw its part. The pin operations send the
 * same call to every part view. Two parallel lists track the pages and their embedded hosts, and
 * Unload and the destructor tear them down in reverse order.
 */
#include "viewer/SchComponentPainter.h"

#include "viewer/ExternalForm.h"
#include "viewer/HostServices.h"

#include <algorithm>

namespace tvo {

namespace {
const char* const SchServerName = "Sch";
}

std::string PartPageTitle(int APartIndex) {
    // Spreadsheet-style letters: A..Z, AA..AZ, BA.. (large devices split
    // their symbols into more than 26 parts).
    std::string letters;
    // Bijective base 26. Index 27 gives n=28, so (27)%26=1 prepends 'B'. Then n=27/26=1 prepends
    // 'A', and n becomes 0, giving "AB".
    for (int n = APartIndex + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return "Part " + letters;
}

TSchComponentPainter::TSchComponentPainter(ui::Control& AParent, IDispatch* AListener)
    : FParent(AParent), FListener(AListener) {
    FTabSheetsHolder = &FParent.Add<ui::PageControl>("SchComponentPages");
    FTabSheetsHolder->Tabs = ui::PageControl::TabPosition::Bottom;
    FTabSheetsHolder->Align = ui::Alignment::Client;
}

TSchComponentPainter::~TSchComponentPainter() {
    Unload();
    // Unload runs first so that the hosts and pages are removed before the page control holding
    // them is deleted.
    FParent.Delete(*FTabSheetsHolder);
}

void TSchComponentPainter::SetComponent(const std::string& AComponentName,
                                        const std::string& AComponentLibPath) {
    FComponentName = AComponentName;
    FComponentLibPath = AComponentLibPath;
    // Loading happens only while the part count is zero. A symbol that loaded no parts is retried
    // on the next call. A new name set while parts are loaded keeps the old pages but is drawn
    // with the new name.
    if (FComponentPartCount == 0) {
        viewer::StartServer(SchServerName);
        LoadComponent();
        BuildPartPages();
    }
    DrawComponentPart();
}

void TSchComponentPainter::LoadComponent() {
    // Resetting first means every early return leaves zero parts, so BuildPartPages adds no pages.
    FComponentPartCount = 0;
    const DispatchPtr server = viewer::GetServerModule(SchServerName);
    if (!server) return;
    const DispatchPtr component =
        CallDispatch(server, dispid::SchServer::GetLibraryComponent, {FComponentName, FComponentLibPath})
            .ToDispatch();
    if (!component) return;
    // A negative count from the server becomes zero.
    FComponentPartCount =
        std::max(0, CallDispatch(component, dispid::SchLibComponent::GetPartCount).ToInt32());
    // Only the part count is kept, so the symbol's container is handed back to the server at once.
    if (const DispatchPtr container =
            CallDispatch(component, dispid::SchLibComponent::GetContainer).ToDispatch())
        CallDispatch(server, dispid::SchServer::ReleaseContainer, {Variant(container)});
}

void TSchComponentPainter::BuildPartPages() {
    const DispatchPtr server = viewer::GetServerModule(SchServerName);
    for (int i = 0; i < FComponentPartCount; ++i) {
        ui::TabSheet& page = FTabSheetsHolder->AddPage("SchPart" + std::to_string(i + 1), PartPageTitle(i));
        auto& holder = page.Add<ui::ExternalFormHost>("SchPartView" + std::to_string(i + 1));
        holder.Align = ui::Alignment::Client;
        holder.DoubleBuffered = true;
        // Without a server the view is null, but the page and host are still added so page i
        // always matches part i.
        const DispatchPtr view =
            server ? CallDispatch(server, dispid::SchServer::CreateComponentPainterView).ToDispatch()
                   : nullptr;
        if (view && FListener)
            CallDispatch(view, dispid::ComponentPainterView::SetSelectionListener, {Variant(FListener)});
        EmbedExternalForm(holder, view);
        // Both lists grow together, and Unload pairs their last entries.
        FTabSheetList.push_back(&page);
        FExternalFormComponentList.push_back(&holder);
    }
}

void TSchComponentPainter::Unload() {
    while (!FTabSheetList.empty()) {
        ui::TabSheet* page = FTabSheetList.back();
        // The host is removed from its page before the page itself is deleted.
        page->Delete(*FExternalFormComponentList.back());
        FExternalFormComponentList.pop_back();
        FTabSheetsHolder->Delete(*page);
        FTabSheetList.pop_back();
    }
    FTabSheetsHolder->SetActivePage(nullptr);
}

void TSchComponentPainter::ForEachView(DISPID operation, std::initializer_list<Variant> args) {
    for (ui::ExternalFormHost* holder : FExternalFormComponentList)
        if (holder->Form) CallDispatch(holder->Form, operation, args);
}

void TSchComponentPainter::DrawComponentPart() {
    for (size_t i = 0; i < FExternalFormComponentList.size(); ++i)
        if (const DispatchPtr& view = FExternalFormComponentList[i]->Form)
            CallDispatch(view, dispid::ComponentPainterView::ShowComponent,
                         {FComponentName, FComponentLibPath, 1, static_cast<int32_t>(i + 1)});
}

void TSchComponentPainter::HighlightPins(const std::string& APinNameList) {
    ForEachView(dispid::ComponentPainterView::HighlightPins, {APinNameList, 255, 0});
}

void TSchComponentPainter::ShowAllPins() {
    ForEachView(dispid::ComponentPainterView::ShowAllPins, {});
}

void TSchComponentPainter::ShowSpecifiedPinsOnly(const std::string& APinNameList) {
    ForEachView(dispid::ComponentPainterView::ShowSpecifiedPinsOnly, {APinNameList});
}

void TSchComponentPainter::ShowPinsAsSelected(const std::string& APinNameList) {
    ForEachView(dispid::ComponentPainterView::ShowPinsAsSelected, {APinNameList});
}

void TSchComponentPainter::RenameSpecifiedPins(const std::string& APinNamesParam) {
    ForEachView(dispid::ComponentPainterView::RenameSpecifiedPins, {APinNamesParam});
}

} // namespace tvo
