// The host services the viewer reaches through the host's client. Each
// answers null when the host offers no client, does not serve the accessor
// or has no such object; other failures of the host are errors.
#pragma once

#include "host/HostObjects.h"

namespace tvo::viewer {

DispatchPtr ClientObject(DISPID accessor, std::initializer_list<Variant> args = {});
// An object a host object hands out, or null when the host object does not
// serve the accessor at all; other failures are errors.
DispatchPtr OptionalObject(const DispatchPtr& object, DISPID accessor,
                           std::initializer_list<Variant> args = {});
inline DispatchPtr GetWorkspace() {
    return ClientObject(dispid::Client::GetWorkspace);
}
inline DispatchPtr GetTimerManager() {
    return ClientObject(dispid::Client::GetTimerManager);
}
inline DispatchPtr GetPanelManager() {
    return ClientObject(dispid::Client::GetPanelManager);
}
inline DispatchPtr GetModelTypeManager() {
    return ClientObject(dispid::Client::GetModelTypeManager);
}
inline DispatchPtr GetServerModule(const std::string& name) {
    return ClientObject(dispid::Client::GetServerModuleByName, {name});
}
DispatchPtr GetGenericDeviceManager();
inline DispatchPtr GetIntegratedLibraryManager() {
    return ClientObject(dispid::Client::GetIntegratedLibraryManager);
}

// Calls on host objects whose answers the viewer reads as integers, texts or
// objects.
inline int32_t CallInt(const DispatchPtr& object, DISPID dispid, std::initializer_list<Variant> args = {}) {
    return CallDispatch(object, dispid, args).ToInt32();
}
inline std::string CallText(const DispatchPtr& object, DISPID dispid,
                            std::initializer_list<Variant> args = {}) {
    return CallDispatch(object, dispid, args).ToString();
}
inline DispatchPtr CallObject(const DispatchPtr& object, DISPID dispid,
                              std::initializer_list<Variant> args = {}) {
    return CallDispatch(object, dispid, args).ToDispatch();
}

// The kind of the project at a path as the host names it ("FPGAPROJECT",
// "PCBPROJECT", ...; "" when the host cannot tell).
std::string ProjectKind(const std::string& projectPath);

// Asks the host to start one of its servers ("Sch", "PCB", ...).
void StartServer(const std::string& name);
// Runs a named host process with a "|"-separated parameter text.
void RunHostProcess(const std::string& process, const std::string& parameters);

} // namespace tvo::viewer
