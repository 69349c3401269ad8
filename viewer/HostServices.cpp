#include "viewer/HostServices.h"

namespace tvo::viewer {

DispatchPtr ClientObject(DISPID accessor, std::initializer_list<Variant> args) {
    const host::Client client = host::Client::GetClient();
    if (!client) return {};
    Variant result;
    const HRESULT status = TryCallDispatch(client.Get(), accessor, args, &result);
    // A host that does not offer the service at all has no such object.
    if (status == DISP_E_MEMBERNOTFOUND || status == E_NOTIMPL) return {};
    if (Failed(status)) ThrowStatus(status, "host client call " + std::to_string(accessor) + " failed");
    return result.ToDispatch();
}

DispatchPtr GetGenericDeviceManager() {
    const DispatchPtr devices = ClientObject(dispid::Client::GetDeviceManager);
    return devices ? CallDispatch(devices, dispid::DeviceManager::GetGenericDeviceManager).ToDispatch()
                   : nullptr;
}

void StartServer(const std::string& name) {
    if (const host::Client client = host::Client::GetClient())
        client.Call(dispid::Client::StartServer, {name});
}

void RunHostProcess(const std::string& process, const std::string& parameters) {
    if (const host::Client client = host::Client::GetClient()) client.RunCommonProcess(process, parameters);
}

} // namespace tvo::viewer
