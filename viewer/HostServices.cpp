/*
 * Wraps the host client calls the viewer uses to fetch service objects and to run host actions.
 * OptionalObject is the shared path: it calls an accessor and turns "not served" answers into
 * null. ClientObject and the getters start from the client and also give null when there is no
 * client.
 */
#include "viewer/HostServices.h"

namespace tvo::viewer {

DispatchPtr OptionalObject(const DispatchPtr& object, DISPID accessor, std::initializer_list<Variant> args) {
    if (!object) return {};
    Variant result;
    const HRESULT status = TryCallDispatch(object.Get(), accessor, args, &result);
    // A host that does not offer the service at all has no such object.
    if (status == DISP_E_MEMBERNOTFOUND || status == E_NOTIMPL) return {};
    // Any other failed status raises an error whose message carries the accessor's dispid.
    if (Failed(status)) ThrowStatus(status, "host call " + std::to_string(accessor) + " failed");
    return result.ToDispatch();
}

DispatchPtr ClientObject(DISPID accessor, std::initializer_list<Variant> args) {
    const host::Client client = host::Client::GetClient();
    return client ? OptionalObject(client.Object(), accessor, args) : nullptr;
}

DispatchPtr GetGenericDeviceManager() {
    const DispatchPtr devices = ClientObject(dispid::Client::GetDeviceManager);
    // A null device manager falls through OptionalObject's null check, so a missing client and a
    // missing manager both end in null.
    return OptionalObject(devices, dispid::DeviceManager::GetGenericDeviceManager);
}

std::string ProjectKind(const std::string& projectPath) {
    const host::Client client = host::Client::GetClient();
    if (!client) return {};
    Variant kind;
    // Unlike the object getters, a failed kind query raises nothing and reads as "".
    if (Failed(TryCallDispatch(client.Get(), dispid::Client::GetProjectKind, {projectPath}, &kind)))
        return {};
    return kind.ToString();
}

void StartServer(const std::string& name) {
    if (const host::Client client = host::Client::GetClient())
        client.Call(dispid::Client::StartServer, {name});
}

void RunHostProcess(const std::string& process, const std::string& parameters) {
    if (const host::Client client = host::Client::GetClient()) client.RunCommonProcess(process, parameters);
}

} // namespace tvo::viewer
