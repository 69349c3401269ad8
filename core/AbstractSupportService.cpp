/*
 * Implements the counted IDispatch root. QueryInterface hands out this object as ISupportService
 * or IDispatch and asks QueryOtherInterface for anything else. The last Release deletes the
 * object, and the type-info calls report no type information. Invoke serves only DISPID 1023, the
 * support-service query that descendants' Invoke methods fall back to.
 */
#include "core/AbstractSupportService.h"

namespace tvo {

HRESULT TAbstractSupportService::QueryInterface(const GUID& iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // IUnknown and ISupportService share one pointer, so the object's IUnknown identity stays the
    // same whichever way it is queried.
    if (iid == IID_IUnknown || iid == IID_ISupportService)
        *object = static_cast<ISupportService*>(this);
    else if (iid == IID_IDispatch)
        *object = static_cast<IDispatch*>(this);
    else
        *object = QueryOtherInterface(iid);
    if (!*object) return E_NOINTERFACE;
    // A successful query adds a reference the caller must release; a failed one leaves *object
    // null and the count unchanged.
    AddRef();
    return S_OK;
}

void* TAbstractSupportService::QueryOtherInterface(const GUID&) { return nullptr; }

int32_t TAbstractSupportService::AddRef() { return ++FRefCount; }

int32_t TAbstractSupportService::Release() {
    const int32_t count = --FRefCount;
    if (count == 0) delete this;
    // Returns the local copy because the members are gone once the object is deleted.
    return count;
}

HRESULT TAbstractSupportService::GetTypeInfoCount(uint32_t* count) {
    if (count) *count = 0;
    return E_NOTIMPL;
}

HRESULT TAbstractSupportService::GetTypeInfo(uint32_t, LCID, void** typeInfo) {
    if (typeInfo) *typeInfo = nullptr;
    return E_NOTIMPL;
}

HRESULT TAbstractSupportService::GetIDsOfNames(const GUID&, char16_t**, uint32_t, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT TAbstractSupportService::Invoke(DISPID dispid, const GUID&, LCID, uint16_t, DISPPARAMS* params,
                                        VARIANT* result, EXCEPINFO* excepInfo, uint32_t*) {
    if (dispid == 1023)
        return InvokeOperation(params, 1, result, excepInfo,
                               [&](const DispatchArgs& args) { return SupportsService(args.Str(0)); });
    return E_NOTIMPL;
}

bool TAbstractSupportService::SupportsService(std::string_view) { return false; }

HRESULT TAbstractSupportService::SupportsService(BSTR name, VARIANT_BOOL* result) {
    if (!result) return E_POINTER;
    // Exceptions from the string conversion or from an override are caught so they do not cross
    // the COM boundary; the answer is then false.
    try {
        *result = SupportsService(std::string_view(Utf8FromBstr(name))) ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    } catch (...) {
        *result = VARIANT_FALSE;
        return E_UNEXPECTED;
    }
}

} // namespace tvo
