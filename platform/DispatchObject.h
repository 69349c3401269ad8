// A counted dispatch object whose operations are registered at run time, one
// handler per DISPID. The reference host builds its host objects on it, and
// tests build recording stand-ins on it. (The plug-in's own objects use the
// abstract dispatch bases instead, which fix their operations at compile time.)
#pragma once

#include "platform/Automation.h"
#include "platform/ComPtr.h"
#include "platform/Dispatch.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tvo {

class DispatchObject : public IDispatch, public ISupportService {
public:
    using Handler = std::function<Variant(const DispatchArgs&)>;

    // Creates a counted object; the returned pointer holds the only reference.
    template <class T, class... A> static ComPtr<T> Make(A&&... args) {
        return ComPtr<T>(new T(std::forward<A>(args)...));
    }

    // Registers the handler of one operation (replacing an earlier one).
    void On(DISPID dispid, Handler handler) {
        FHandlers[dispid] = std::make_shared<const Handler>(std::move(handler));
    }
    // Drops the handler of one operation (calls then go to OnOther's handler,
    // or answer DISP_E_MEMBERNOTFOUND).
    void Off(DISPID dispid) { FHandlers.erase(dispid); }
    // Called for a DISPID without a handler; without it such calls answer
    // DISP_E_MEMBERNOTFOUND.
    void OnOther(std::function<Variant(DISPID, const DispatchArgs&)> handler) { FOther = std::move(handler); }
    // Service names this object answers true for (ignoring case).
    void AddService(std::string name) { FServices.push_back(std::move(name)); }
    // Drops every handler: from then on each call answers
    // DISP_E_MEMBERNOTFOUND. An owner calls it when the state its handlers
    // refer to goes away while others may still hold the object.
    void ClearHandlers() {
        FHandlers.clear();
        FOther = nullptr;
    }

    // IUnknown
    HRESULT QueryInterface(const GUID& iid, void** object) override;
    int32_t AddRef() override { return ++FRefCount; }
    int32_t Release() override;
    // IDispatch
    HRESULT GetTypeInfoCount(uint32_t* count) override;
    HRESULT GetTypeInfo(uint32_t, LCID, void**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const GUID&, char16_t**, uint32_t, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excepInfo, uint32_t* argErr) override;
    // ISupportService
    HRESULT SupportsService(BSTR name, VARIANT_BOOL* result) override;
    bool Supports(std::string_view name) const;

    int32_t RefCount() const { return FRefCount; }

protected:
    DispatchObject() = default;
    virtual ~DispatchObject() = default;

private:
    std::atomic<int32_t> FRefCount{0};
    // Shared, so that a call holds on to its handler cheaply while the
    // handler may register or clear handlers of this object.
    std::unordered_map<DISPID, std::shared_ptr<const Handler>> FHandlers;
    std::function<Variant(DISPID, const DispatchArgs&)> FOther;
    std::vector<std::string> FServices;
};

} // namespace tvo
