/*
 * Implements DispatchObject's IUnknown, IDispatch and ISupportService entry points. Invoke routes
 * each call in a fixed order: DISPID 1023 goes to the service query, then comes a registered
 * handler, then the catch-all handler, and otherwise DISP_E_MEMBERNOTFOUND. GetTypeInfoCount
 * reports no type information.
 */
#include "platform/DispatchObject.h"

namespace tvo {

HRESULT DispatchObject::QueryInterface(const GUID& iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // IUnknown is answered through the ISupportService base every time, so comparing IUnknown
    // pointers for identity gives a stable result.
    if (iid == IID_IUnknown || iid == IID_ISupportService)
        *object = static_cast<ISupportService*>(this);
    else if (iid == IID_IDispatch)
        *object = static_cast<IDispatch*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

int32_t DispatchObject::Release() {
    const int32_t count = --FRefCount;
    // The object deletes itself when the last reference is released.
    if (count == 0) delete this;
    return count;
}

HRESULT DispatchObject::GetTypeInfoCount(uint32_t* count) {
    if (count) *count = 0;
    return E_NOTIMPL;
}

HRESULT DispatchObject::Invoke(DISPID dispid, const GUID&, LCID, uint16_t, DISPPARAMS* params, VARIANT* result,
                               EXCEPINFO* excepInfo, uint32_t*) {
    // Keep the object alive while its handler runs, even if the handler drops
    // the last outside reference.
    ComPtr<IDispatch> self(static_cast<IDispatch*>(this));
    // This is checked before the handler table, so a handler registered for 1023 is never reached.
    if (dispid == 1023)
        return InvokeOperation(params, 1, result, excepInfo,
                               [&](const DispatchArgs& args) { return Supports(args.Str(0)); });
    // The handler is held while it runs: it may register or clear handlers
    // of this object.
    auto it = FHandlers.find(dispid);
    if (it != FHandlers.end()) {
        const std::shared_ptr<const Handler> handler = it->second;
        return InvokeOperation(params, -1, result, excepInfo,
                               [&](const DispatchArgs& args) { return (*handler)(args); });
    }
    if (FOther) {
        // Copied so the running call is unaffected if the handler replaces or clears FOther.
        const auto other = FOther;
        return InvokeOperation(params, -1, result, excepInfo,
                               [&](const DispatchArgs& args) { return other(dispid, args); });
    }
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT DispatchObject::SupportsService(BSTR name, VARIANT_BOOL* result) {
    if (!result) return E_POINTER;
    *result = Supports(Utf8FromBstr(name)) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

bool DispatchObject::Supports(std::string_view name) const {
    for (const auto& service : FServices)
        if (SameText(service, name)) return true;
    return false;
}

} // namespace tvo
