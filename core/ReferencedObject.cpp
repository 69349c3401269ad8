/*
 * Implements counted IUnknown and IDispatch bases. The count starts at 1 while constructors run
 * and is dropped by AfterConstruction in the factories. It then either reaches 0 on the last
 * Release or is checked by Free for objects whose owner frees them.
 */
#include "core/ReferencedObject.h"

namespace tvo {

HRESULT TReferencedObject::QueryInterface(const GUID& iid, void** object) {
    if (!object) return E_POINTER;
    *object = iid == IID_IUnknown ? static_cast<IUnknown*>(static_cast<TReferencedObject*>(this))
                                  : QueryOtherInterface(iid);
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

void* TReferencedObject::QueryOtherInterface(const GUID&) {
    return nullptr;
}

int32_t TReferencedObject::AddRef() {
    return ++FRefCount;
}

int32_t TReferencedObject::Release() {
    const int32_t count = --FRefCount;
    if (count == 0) delete this;
    return count;
}

void TReferencedObject::AfterConstruction() {
    // Leaves the count at 0 without deleting, so the factory's pointer or the owner supplies the
    // first reference.
    --FRefCount;
}

void TReferencedObject::Free() {
    // An object still referenced is kept, and the exception tells the caller so.
    if (FRefCount != 0) throw InvalidPointerError();
    delete this;
}

void TReferencedObject::Deleter::operator()(TReferencedObject* object) const noexcept {
    if (!object) return;
    // The exception is swallowed because the deleter is noexcept, and the object lives on until
    // its holders release it.
    try {
        object->Free();
    } catch (const InvalidPointerError&) {
    }
}

HRESULT TDispatchObject::GetTypeInfoCount(uint32_t* count) {
    if (count) *count = 0;
    return E_NOTIMPL;
}

HRESULT TDispatchObject::GetTypeInfo(uint32_t, LCID, void** typeInfo) {
    if (typeInfo) *typeInfo = nullptr;
    return E_NOTIMPL;
}

HRESULT TDispatchObject::GetIDsOfNames(const GUID&, char16_t**, uint32_t, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT TDispatchObject::Invoke(DISPID, const GUID&, LCID, uint16_t, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                uint32_t*) {
    return E_NOTIMPL;
}

void* TDispatchObject::QueryOtherInterface(const GUID& iid) {
    if (iid == IID_IDispatch) return static_cast<IDispatch*>(this);
    return TReferencedObject::QueryOtherInterface(iid);
}

} // namespace tvo
