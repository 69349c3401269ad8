// Small counted bases for plug-in objects that are not dispatch bases of a
// host interface: a counted IUnknown (TReferencedObject), the same with
// IDispatch (TDispatchObject), and a dispatch object that its owner keeps
// alive and frees (TDispatchObjectNoRef).
#pragma once

#include "platform/Automation.h"
#include "platform/ComPtr.h"

#include <atomic>
#include <memory>
#include <stdexcept>

namespace tvo {

// Raised when an object is destroyed while references to it are still held.
class InvalidPointerError : public std::runtime_error {
public:
    InvalidPointerError() : std::runtime_error("Invalid Pointer") {}
};

class TReferencedObject : public IUnknown {
public:
    // IUnknown: the first three virtual operations.
    HRESULT QueryInterface(const GUID& iid, void** object) override;
    int32_t AddRef() override;
    int32_t Release() override; // destroys the object when the count reaches 0

    int32_t RefCount() const { return FRefCount; }

    // Ends construction: drops the count of 1 that protected the object
    // while its constructors ran. The factories below call it.
    void AfterConstruction();
    // Destroys the object; raises InvalidPointerError, and keeps the object,
    // while its count is not 0.
    void Free();

    // Frees through Free(); an object still referenced is left to the last
    // Release of its holders instead of being destroyed under them.
    struct Deleter {
        void operator()(TReferencedObject* object) const noexcept;
    };

protected:
    // A new object starts with the count 1, so that references taken and
    // dropped inside its constructors do not free it.
    TReferencedObject() = default;
    TReferencedObject(const TReferencedObject&) = delete;
    TReferencedObject& operator=(const TReferencedObject&) = delete;
    virtual ~TReferencedObject() = default;

    // Answers this object's pointer for a further interface, or null.
    virtual void* QueryOtherInterface(const GUID& iid);

private:
    std::atomic<int32_t> FRefCount{1};
};

// A counted object whose holders share it: the returned pointer holds the
// first reference.
template <class T, class... A> ComPtr<T> CreateReferenced(A&&... args) {
    T* object = new T(std::forward<A>(args)...);
    object->AfterConstruction();
    return ComPtr<T>(object);
}

// An object with one owner, freed by the owner (for TDispatchObjectNoRef and
// its descendants).
template <class T> using OwnedPtr = std::unique_ptr<T, TReferencedObject::Deleter>;
template <class T, class... A> OwnedPtr<T> CreateOwned(A&&... args) {
    T* object = new T(std::forward<A>(args)...);
    object->AfterConstruction();
    return OwnedPtr<T>(object);
}

// Adds IDispatch; its four operations answer 0x80004001 unless a descendant
// overrides them.
class TDispatchObject : public TReferencedObject, public IDispatch {
public:
    HRESULT QueryInterface(const GUID& iid, void** object) override {
        return TReferencedObject::QueryInterface(iid, object);
    }
    int32_t AddRef() override { return TReferencedObject::AddRef(); }
    int32_t Release() override { return TReferencedObject::Release(); }

    HRESULT GetTypeInfoCount(uint32_t* count) override;
    HRESULT GetTypeInfo(uint32_t index, LCID lcid, void** typeInfo) override;
    HRESULT GetIDsOfNames(const GUID& iid, char16_t** names, uint32_t count, LCID lcid,
                          DISPID* dispids) override;
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override;

protected:
    void* QueryOtherInterface(const GUID& iid) override;
};

// A dispatch object that counts nothing: AddRef and Release answer 0 and the
// object lives until its owner frees it.
class TDispatchObjectNoRef : public TDispatchObject {
public:
    int32_t AddRef() override { return 0; }
    int32_t Release() override { return 0; }
};

} // namespace tvo
