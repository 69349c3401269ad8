// The host's external-form interface as an abstract class: a form that one
// party embeds in the windows of the other. Its eleven operations (DISPIDs
// 49..59, in order) name the view, hand out its window, caption and help
// keyword, embed it, show, hide and close it, and - for hosts that
// render forms themselves rather than embedding a window - describe its
// controls and raise events on them by name.
#pragma once

#include "core/AbstractSupportService.h"

#include <string>

namespace tvo {

class TAbstractExternalForm : public TAbstractSupportService {
public:
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override;
    bool SupportsService(std::string_view name) override;

    // The name under which the host knows the view.
    virtual std::string GetName() = 0;
    virtual int64_t GetHandle() = 0;
    virtual std::string GetCaption() = 0;
    // Embeds the form in a window of the host (0: a window of its own).
    virtual void SetParentWindow(int64_t AParentWindow) = 0;
    // The host object (IExternalFormHolder) that holds the form.
    virtual void SetHolder(IDispatch* AHolder) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual std::string GetHelpKeyword() = 0;
    // Closes the form as a person closing its window would: the form's own
    // close action decides (hide, or free it, after which the view does
    // nothing).
    virtual void Close() = 0;
    // The controls of the form (or of its control of that name) as XML:
    // one element per control, named by its kind, with its state as
    // attributes. Empty when there is no such control.
    virtual std::string GetControls(const std::string& AControlName) = 0;
    // Raises an event on the named control as a person would; false when
    // there is no such control or it refuses the event.
    virtual bool PerformControlEvent(const std::string& AControlName, const std::string& AEvent,
                                     const std::string& AArgument) = 0;
};

} // namespace tvo
