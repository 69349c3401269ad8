#include "plugin/Exports.h"

#include "plugin/QuorinDriver.h"

#include <new>

using namespace tvo;

extern "C" {

__attribute__((visibility("default"))) HRESULT GetTarvoDriverCount(int32_t* count) {
    if (!count) return E_POINTER;
    *count = DeviceKindCount;
    return S_OK;
}

__attribute__((visibility("default"))) HRESULT GetTarvoDriver_Plugin(int32_t kind, IDispatch** driver) {
    if (driver) *driver = nullptr; // never leave the host a stale value
    if (kind < 0 || kind >= DeviceKindCount) return S_OK;
    if (!driver) return E_POINTER;
    try {
        // Drivers are not counted; they live as long as the host process.
        auto* created = new TQuorinDriver(static_cast<TDeviceKind>(kind));
        void* dispatch = nullptr;
        if (Failed(created->QueryInterface(IID_IDispatch, &dispatch)) || !dispatch) {
            delete created;
            return E_UNEXPECTED;
        }
        *driver = static_cast<IDispatch*>(dispatch);
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}
}
