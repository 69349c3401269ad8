// A counted reference to an interface: AddRef on copy, Release on reset.
#pragma once

#include "platform/Automation.h"

#include <utility>

namespace tvo {

template <class T> class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes a new reference to p.
    explicit ComPtr(T* p) : FPtr(p) {
        if (FPtr) FPtr->AddRef();
    }
    ComPtr(const ComPtr& other) : ComPtr(other.FPtr) {}
    ComPtr(ComPtr&& other) noexcept : FPtr(std::exchange(other.FPtr, nullptr)) {}
    template <class U> ComPtr(const ComPtr<U>& other) : ComPtr(static_cast<T*>(other.Get())) {}
    ~ComPtr() { Reset(); }

    ComPtr& operator=(const ComPtr& other) {
        ComPtr(other).Swap(*this);
        return *this;
    }
    ComPtr& operator=(ComPtr&& other) noexcept {
        ComPtr(std::move(other)).Swap(*this);
        return *this;
    }
    ComPtr& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    // Adopts a reference that the caller already owns (no AddRef).
    static ComPtr Attach(T* p) {
        ComPtr r;
        r.FPtr = p;
        return r;
    }
    // Gives up ownership of the reference without releasing it.
    T* Detach() { return std::exchange(FPtr, nullptr); }

    void Reset() {
        if (T* p = std::exchange(FPtr, nullptr)) p->Release();
    }
    void Swap(ComPtr& other) noexcept { std::swap(FPtr, other.FPtr); }

    T* Get() const { return FPtr; }
    T* operator->() const { return FPtr; }
    T& operator*() const { return *FPtr; }
    explicit operator bool() const { return FPtr != nullptr; }
    friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.FPtr == b.FPtr; }
    friend bool operator==(const ComPtr& a, std::nullptr_t) { return a.FPtr == nullptr; }

private:
    T* FPtr = nullptr;
};

using DispatchPtr = ComPtr<IDispatch>;

// QueryInterface for IDispatch; a null object gives a null pointer.
inline DispatchPtr QueryDispatch(IUnknown* object) {
    if (!object) return {};
    void* p = nullptr;
    if (Failed(object->QueryInterface(IID_IDispatch, &p)) || !p) return {};
    return DispatchPtr::Attach(static_cast<IDispatch*>(p));
}

} // namespace tvo
