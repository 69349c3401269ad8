// The root of every object the plug-in hands to the host: IDispatch plus the
// support-service query, reference counted. Each dispatch interface of the
// host has an abstract class below this one that maps the interface's DISPIDs
// onto virtual operations (see AbstractDriver.h and its siblings).
//
// Operations are virtual member functions that return their result and throw
// on failure; the dispatch layer (InvokeOperation) turns an exception into the
// failing status, so a failed call never stores a result.
#pragma once

#include "platform/Automation.h"
#include "platform/ComPtr.h"
#include "platform/Dispatch.h"

#include <atomic>
#include <string>
#include <string_view>

namespace tvo {

class TAbstractSupportService : public IDispatch, public ISupportService {
public:
    // IUnknown. IUnknown queries resolve to the ISupportService entry.
    HRESULT QueryInterface(const GUID& iid, void** object) override;
    int32_t AddRef() override;
    int32_t Release() override;

    // The five virtual operations of the base, in order.
    HRESULT GetTypeInfoCount(uint32_t* count) override;
    HRESULT GetTypeInfo(uint32_t index, LCID lcid, void** typeInfo) override;
    HRESULT GetIDsOfNames(const GUID& iid, char16_t** names, uint32_t count, LCID lcid, DISPID* dispids) override;
    // DISPID 1023 asks SupportsService with the first argument; any other
    // DISPID answers 0x80004001.
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excepInfo, uint32_t* argErr) override;
    // True when the name equals, ignoring case, the service name of the class
    // or of an abstract ancestor; the base itself answers false.
    virtual bool SupportsService(std::string_view name);

    // ISupportService (binary form of the query above).
    HRESULT SupportsService(BSTR name, VARIANT_BOOL* result) override;

    int32_t RefCount() const { return FRefCount; }

protected:
    TAbstractSupportService() = default;
    TAbstractSupportService(const TAbstractSupportService&) = delete;
    TAbstractSupportService& operator=(const TAbstractSupportService&) = delete;
    virtual ~TAbstractSupportService() = default;

    // Extra interfaces of a descendant: answer the pointer for iid, or null.
    virtual void* QueryOtherInterface(const GUID& iid);

private:
    std::atomic<int32_t> FRefCount{0};
};

// Creates a counted object and hands out the first reference.
template <class T, class... A> ComPtr<T> MakeCounted(A&&... args) {
    return ComPtr<T>(new T(std::forward<A>(args)...));
}

// The IDispatch of an object as a new reference (null for null).
template <class T> DispatchPtr AsDispatch(T* object) {
    return object ? DispatchPtr(static_cast<IDispatch*>(object)) : DispatchPtr();
}
template <class T> DispatchPtr AsDispatch(const ComPtr<T>& object) { return AsDispatch(object.Get()); }

} // namespace tvo
