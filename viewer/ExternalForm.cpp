/*
 * Implements the plug-in form's minimal IUnknown/IDispatch answers, the external-form view that
 * forwards the host's calls to a ui::Form it either owns or borrows, and two helpers that link
 * host views and plug-in forms. A view reaches its form only through FForm. Once ForgetForm or
 * FreeForm clears it, every operation returns an empty value or does nothing, so the host may keep
 * a view after its form is gone. EmbedExternalForm drives a host view through GetHandle,
 * SetParentWindow and Show in that order. InstallHostModalRunner lends each modal form to the host
 * for one run, then cuts the view loose.
 */
#include "viewer/ExternalForm.h"

#include "host/Dispids.h"
#include "host/HostObjects.h"

namespace tvo {

// Only IUnknown and IDispatch are answered, both with the same IDispatch pointer; on refusal the
// out pointer is nulled, as COM requires.
HRESULT TPluginForm::QueryInterface(const GUID& iid, void** object) {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
        *object = static_cast<IDispatch*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// There is no type information: the count is reported as zero and the call still fails with
// E_NOTIMPL.
HRESULT TPluginForm::GetTypeInfoCount(uint32_t* count) {
    if (count) *count = 0;
    return E_NOTIMPL;
}

HRESULT TPluginForm::GetTypeInfo(uint32_t, LCID, void** typeInfo) {
    if (typeInfo) *typeInfo = nullptr;
    return E_NOTIMPL;
}

// ---------------------------------------------------------------------------

TExternalForm::TExternalForm(std::unique_ptr<ui::Form> AForm, std::string AName)
    : FOwned(std::move(AForm)), FForm(FOwned.get()), FName(std::move(AName)) {
    // An owned form may be an empty unique_ptr, so the default name is read only when a form is
    // present; the borrowing constructor needs no such check because a reference cannot be null.
    if (FName.empty() && FForm) FName = FForm->Name();
}

TExternalForm::TExternalForm(ui::Form& ABorrowedForm, std::string AName)
    : FForm(&ABorrowedForm), FName(std::move(AName)) {
    if (FName.empty()) FName = FForm->Name();
}

// Resetting FOwned destroys an owned form; for a borrowed form FOwned is already empty, so only
// the pointer is dropped and the form stays with its owner.
void TExternalForm::ForgetForm() {
    FOwned.reset();
    FForm = nullptr;
}

TExternalForm::~TExternalForm() = default;

int64_t TExternalForm::GetHandle() {
    return FForm ? FForm->Handle() : 0;
}

std::string TExternalForm::GetCaption() {
    return FForm ? FForm->Caption : std::string();
}

void TExternalForm::SetParentWindow(int64_t AParentWindow) {
    if (FForm) FForm->ParentWindow = AParentWindow;
}

void TExternalForm::SetHolder(IDispatch* AHolder) {
    FHolder = DispatchPtr(AHolder);
}

void TExternalForm::Show() {
    if (FForm) FForm->Show();
}

void TExternalForm::Hide() {
    if (FForm) FForm->Hide();
}

std::string TExternalForm::GetHelpKeyword() {
    return FForm ? FForm->HelpKeyword : std::string();
}

// The form's Close may ask to be freed (FreeRequested); the view then releases it at once, and
// every later call sees no form.
void TExternalForm::Close() {
    if (!FForm) return;
    FForm->Close();
    if (FForm->FreeRequested()) FreeForm();
}

// The base version only forgets the form; an override can release what refers to the form before
// it goes.
void TExternalForm::FreeForm() {
    ForgetForm();
}

std::string TExternalForm::GetControls(const std::string& AControlName) {
    if (!FForm) return {};
    // An empty control name means the whole form; an unknown name yields an empty string rather
    // than an error.
    const ui::Control* control = AControlName.empty() ? FForm : FForm->Find(AControlName);
    return control ? ui::ToXml(ui::Snapshot(*control)) : std::string();
}

bool TExternalForm::PerformControlEvent(const std::string& AControlName, const std::string& AEvent,
                                        const std::string& AArgument) {
    // The event may lead the host to let go of this view: stay alive until
    // it has run.
    const ComPtr<TExternalForm> self(this);
    if (!FForm) return false;
    ui::Control* control = AControlName.empty() ? FForm : FForm->Find(AControlName);
    // A missing control counts as an event not taken.
    const bool taken = control && control->Perform(AEvent, AArgument);
    // FForm is tested again because the event may have led to ForgetForm or FreeForm on this view
    // while it ran.
    if (FForm && FForm->FreeRequested()) FreeForm();
    return taken;
}

// ---------------------------------------------------------------------------

void EmbedExternalForm(ui::ExternalFormHost& place, DispatchPtr view) {
    // The place keeps the view before any call is made, so a view that fails every call below is
    // still held. The handle is reset to 0 first so a view that gives no handle does not inherit
    // the previous view's.
    place.Form = std::move(view);
    place.EmbeddedHandle = 0;
    if (!place.Form) return;
    Variant handle;
    // A result that does not convert to a 64-bit integer throws DispatchError; it is swallowed and
    // the embedding continues with handle 0.
    if (Succeeded(TryCallDispatch(place.Form.Get(), dispid::ExternalForm::GetHandle, {}, &handle))) {
        try {
            place.EmbeddedHandle = handle.ToInt64();
        } catch (const DispatchError&) {
        }
    }
    // The view gets the place's window before Show; the results of both calls are ignored.
    TryCallDispatch(place.Form.Get(), dispid::ExternalForm::SetParentWindow, {Variant(place.Handle())},
                    nullptr);
    TryCallDispatch(place.Form.Get(), dispid::ExternalForm::Show, {}, nullptr);
}

void InstallHostModalRunner() {
    ui::Form::SetModalRunner([](ui::Form& form) {
        const host::Client client = host::Client::GetClient();
        // Without a client the form is not run, and its modal result stays as it was.
        if (!client) return;
        // The view borrows the form, so the view never destroys the form, whoever releases the
        // view last.
        const auto view = MakeCounted<TExternalForm>(form);
        Variant ignored;
        TryCallDispatch(client.Get(), dispid::Client::RunModalForm, {Variant(AsDispatch(view))}, &ignored);
        // The host may keep the view: it does nothing from now on.
        view->ForgetForm();
    });
}

} // namespace tvo
