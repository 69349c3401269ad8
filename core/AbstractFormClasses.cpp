/*
 * Routes the host's external-form DISPIDs to the pure virtual operations of TAbstractExternalForm
 * through TVO_OP cases, each naming its argument count, and answers the ExternalForm service
 * query.
 */
#include "core/AbstractFormClasses.h"

#include "core/DispatchTable.h"
#include "host/Dispids.h"

namespace tvo {

HRESULT TAbstractExternalForm::Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags,
                                      DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                      uint32_t* argErr) {
    namespace d = dispid::ExternalForm;
    // Any DISPID not listed here, 1023 among them, falls to the base, which answers the service
    // query through the virtual SupportsService below and rejects the rest.
    switch (dispid) {
        TVO_OP(d::GetName, 0, GetName());
        TVO_OP(d::GetHandle, 0, GetHandle());
        TVO_OP(d::GetCaption, 0, GetCaption());
        TVO_OP(d::SetParentWindow, 1, SetParentWindow(a.Int64(0)));
        TVO_OP(d::SetHolder, 1, SetHolder(a.Object(0).Get()));
        TVO_OP(d::Show, 0, Show());
        TVO_OP(d::Hide, 0, Hide());
        TVO_OP(d::GetHelpKeyword, 0, GetHelpKeyword());
        TVO_OP(d::Close, 0, Close());
        TVO_OP(d::GetControls, 1, GetControls(a.Str(0)));
        TVO_OP(d::PerformControlEvent, 3, PerformControlEvent(a.Str(0), a.Str(1), a.Str(2)));
    default:
        return TAbstractSupportService::Invoke(dispid, iid, lcid, flags, params, result, excepInfo, argErr);
    }
}

// The name matches ignoring case, so "externalform" also answers true; otherwise the base chain
// decides.
bool TAbstractExternalForm::SupportsService(std::string_view name) {
    return SameText(name, "ExternalForm") || TAbstractSupportService::SupportsService(name);
}

} // namespace tvo
