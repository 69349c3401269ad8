/*
 * Hosts the model editor's view of a footprint inside a parent control and passes footprint and
 * pin requests on to that editor. The constructor looks up the model type through the host's model
 * type manager, starts its server and asks its editor for a view. It then creates a client-aligned
 * host control in the parent and embeds that view. Each later request fetches the editor again
 * through ModelEditor and passes the stored view as its first argument, so it does nothing when
 * either is missing. SetFootprint only stores the name and path; DrawFootprintModel applies them.
 */
#include "viewer/PCBFootprintPainter.h"

#include "viewer/ExternalForm.h"
#include "viewer/HostServices.h"

namespace tvo {

namespace {

// Null when the host has no model type manager; otherwise whatever the manager's GetModelType
// returns for the name, which callers still test for null.
DispatchPtr FindModelType(const std::string& name) {
    const DispatchPtr manager = viewer::GetModelTypeManager();
    return manager ? CallDispatch(manager, dispid::ModelTypeManager::GetModelType, {name}).ToDispatch()
                   : nullptr;
}

} // namespace

TPCBFootprintPainter::TPCBFootprintPainter(ui::Control& AParent) : FParent(AParent) {
    // The host's view first, so that a failing host leaves the parent as it was.
    if (const DispatchPtr model = FindModelType(FModelType)) {
        // The model type's server is started before its editor is asked for a view, and whether or
        // not an editor is returned.
        viewer::StartServer(CallDispatch(model, dispid::ModelType::GetServerName).ToString());
        if (const DispatchPtr editor = CallDispatch(model, dispid::ModelType::GetEditor).ToDispatch())
            FExternalForm = CallDispatch(editor, dispid::ModelEditor::CreateView).ToDispatch();
    }
    // The host control is created even when no view was obtained, so Show, Hide and Place always
    // have a control to act on; EmbedExternalForm is then handed a null view.
    FExternalFormComponent = &FParent.Add<ui::ExternalFormHost>("FootprintView");
    FExternalFormComponent->Align = ui::Alignment::Client;
    FExternalFormComponent->DoubleBuffered = true;
    EmbedExternalForm(*FExternalFormComponent, FExternalForm);
}

TPCBFootprintPainter::~TPCBFootprintPainter() {
    // Hands the control added in the constructor back to the same parent for removal.
    FParent.Delete(*FExternalFormComponent);
}

DispatchPtr TPCBFootprintPainter::ModelEditor() const {
    // Looked up again on every call rather than cached, so each pin request goes to the editor the
    // host has at that moment, or to nothing.
    const DispatchPtr model = FindModelType(FModelType);
    return model ? CallDispatch(model, dispid::ModelType::GetEditor).ToDispatch() : nullptr;
}

void TPCBFootprintPainter::SetFootprint(const std::string& AFootprintName,
                                        const std::string& AFootprintDatafilePath) {
    // Only stores the values; nothing is drawn until DrawFootprintModel runs.
    FFootprintName = AFootprintName;
    FFootprintDatafilePath = AFootprintDatafilePath;
}

void TPCBFootprintPainter::DrawFootprintModel() {
    // Either string empty hides the host control, e.g. SetFootprint("X", "") followed by this call
    // leaves it hidden.
    if (FFootprintName.empty() || FFootprintDatafilePath.empty()) {
        Hide();
        return;
    }
    // The control is shown before the view is checked, so a footprint with no view still shows an
    // empty host control.
    Show();
    if (!FExternalForm) return;
    if (const DispatchPtr editor = ModelEditor())
        CallDispatch(editor, dispid::ModelEditor::ShowModel,
                     {Variant(FExternalForm), FFootprintName, FFootprintDatafilePath});
}

void TPCBFootprintPainter::HighlightPins(const std::string& APinNameList) {
    // The pin list goes to the editor as one string; how it is split is left to the editor, and
    // the two trailing integers are passed unchanged.
    if (!FExternalForm) return;
    if (const DispatchPtr editor = ModelEditor())
        CallDispatch(editor, dispid::ModelEditor::HighlightPins,
                     {Variant(FExternalForm), APinNameList, 0, 255});
}

void TPCBFootprintPainter::ShowSpecifiedPinsOnly(const std::string& APinNameList) {
    if (!FExternalForm) return;
    if (const DispatchPtr editor = ModelEditor())
        CallDispatch(editor, dispid::ModelEditor::ShowSpecifiedPinsOnly,
                     {Variant(FExternalForm), APinNameList});
}

void TPCBFootprintPainter::ShowPinsAsSelected(const std::string& APinNameList) {
    if (!FExternalForm) return;
    if (const DispatchPtr editor = ModelEditor())
        CallDispatch(editor, dispid::ModelEditor::ShowPinsAsSelected, {Variant(FExternalForm), APinNameList});
}

void TPCBFootprintPainter::RegisterSelectionChangedListener(IDispatch* AListener) {
    // A null listener is dropped here rather than passed to the editor.
    if (!FExternalForm || !AListener) return;
    if (const DispatchPtr editor = ModelEditor())
        CallDispatch(editor, dispid::ModelEditor::RegisterSelectionListener,
                     {Variant(FExternalForm), Variant(AListener)});
}

} // namespace tvo
