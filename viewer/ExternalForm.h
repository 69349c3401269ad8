// The host kit's form classes for plug-ins: a form the host may call through
// dispatch, the external form that hands a form to the host, and the
// embedding of a host view in a control of a plug-in form.
#pragma once

#include "core/AbstractFormClasses.h"
#include "platform/ui/Form.h"

#include <memory>

namespace tvo {

// A form of the plug-in that the host may call through its IDispatch (as a
// timer handler or a listener). It is not counted: it lives as long as its
// owner keeps it, and answers every call "not implemented" unless a
// descendant routes the call elsewhere.
class TPluginForm : public ui::Form, public IDispatch {
public:
    using ui::Form::Form;

    IDispatch* Dispatch() { return this; }

    HRESULT QueryInterface(const GUID& iid, void** object) override;
    int32_t AddRef() override { return -1; }
    int32_t Release() override { return -1; }
    HRESULT GetTypeInfoCount(uint32_t* count) override;
    HRESULT GetTypeInfo(uint32_t, LCID, void** typeInfo) override;
    HRESULT GetIDsOfNames(const GUID&, char16_t**, uint32_t, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, const GUID&, LCID, uint16_t, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                   uint32_t*) override {
        return E_NOTIMPL;
    }
};

// A form handed to the host as an external form. The view owns the form
// and frees it when it goes, or when a close asks for that; without a form
// every operation does nothing.
class TExternalForm : public TAbstractExternalForm {
public:
    // The view's name defaults to the form's component name.
    explicit TExternalForm(std::unique_ptr<ui::Form> AForm, std::string AName = {});
    // A view of a form it does not own, until ForgetForm.
    explicit TExternalForm(ui::Form& ABorrowedForm, std::string AName = {});
    ~TExternalForm() override;

    ui::Form* Form() const { return FForm; }
    // From now on the view has no form (and does nothing).
    void ForgetForm();
    IDispatch* Holder() const { return FHolder.Get(); }

    std::string GetName() override { return FName; }
    int64_t GetHandle() override;
    std::string GetCaption() override;
    void SetParentWindow(int64_t AParentWindow) override;
    void SetHolder(IDispatch* AHolder) override;
    void Show() override;
    void Hide() override;
    std::string GetHelpKeyword() override;
    void Close() override;
    std::string GetControls(const std::string& AControlName) override;
    bool PerformControlEvent(const std::string& AControlName, const std::string& AEvent,
                             const std::string& AArgument) override;

protected:
    // Frees the form (a descendant may let go of what refers to it first).
    virtual void FreeForm();

private:
    std::unique_ptr<ui::Form> FOwned;
    ui::Form* FForm;
    std::string FName;
    DispatchPtr FHolder;
};

// A dockable panel of the host filled by the plug-in (a server panel), and
// its view.
class TServerPanelForm : public TPluginForm {
public:
    using TPluginForm::TPluginForm;
};

class TServerPanelView : public TExternalForm {
public:
    using TExternalForm::TExternalForm;
};

// Embeds a view of the host (an external form) in a place of a plug-in form:
// the place keeps the view and its window handle, and the view is told the
// place's window and shown. A null view empties the place. Host views that
// do not answer an embedding call are still kept.
void EmbedExternalForm(ui::ExternalFormHost& place, DispatchPtr view);

// Runs the plug-in's modal forms in the host: each is handed to the host as
// an external form for the length of its modal run (client operation
// RunModalForm); the host shows it and raises events on it until it has a
// modal result. A host that offers no such operation leaves it cancelled.
void InstallHostModalRunner();

} // namespace tvo
