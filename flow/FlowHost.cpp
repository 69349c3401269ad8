/*
 * Reaches the host's design services through its client object, by dispatch IDs. Each free
 * function fetches the client afresh and walks from it to the workspace, device manager, project
 * or document it needs, so no host object is cached between calls. The one exception is
 * ProjectOptionStorage, which looks up its storage object once, when it is built. Operations a
 * host may lack go through TryHostCall, which answers false for them. Required lookups use
 * CallDispatch directly. The file helpers prefer an open host document and fall back to the disk.
 */
#include "flow/FlowHost.h"

#include "flow/TextUtil.h"
#include "host/HostObjects.h"
#include "platform/Files.h"

#include <stdexcept>

namespace tvo {

namespace {

// Asks the client for an object; null without a client.
DispatchPtr FromClient(DISPID dispid) {
    const host::Client client = host::Client::GetClient();
    if (!client) return {};
    return client.Call(dispid).ToDispatch();
}

} // namespace

// Only a host that exists but answers with a real failure makes this throw. A null object and an
// unknown operation both come back as false, so callers can treat optional host features as
// absent.
bool TryHostCall(IDispatch* object, DISPID dispid, const std::vector<Variant>& args, Variant* result) {
    if (!object) return false;
    Variant r;
    const HRESULT status = TryCallDispatch(object, dispid, args, &r);
    // These two statuses are the only ones read as "the host lacks this operation". Any other
    // failure throws with the dispid in its text, so dispid 12 gives "host call 12 failed".
    if (status == E_NOTIMPL || status == DISP_E_MEMBERNOTFOUND) return false;
    if (Failed(status)) ThrowStatus(status, "host call " + std::to_string(dispid) + " failed");
    // The caller's Variant is written only on success, so it keeps its old value when false is
    // returned.
    if (result) *result = std::move(r);
    return true;
}

DispatchPtr HostWorkspace() {
    return FromClient(dispid::Client::GetWorkspace);
}

DispatchPtr HostMessagesManager() {
    const DispatchPtr workspace = HostWorkspace();
    // A missing workspace gives null, but a workspace that fails the messages-manager call still
    // throws.
    return workspace ? CallDispatch(workspace, dispid::Workspace::GetMessagesManager).ToDispatch()
                     : DispatchPtr();
}

DispatchPtr HostGUIManager() {
    return FromClient(dispid::Client::GetGUIManager);
}

std::string HostSystemFolder() {
    const host::Client client = host::Client::GetClient();
    Variant folder;
    // An empty answer counts as no answer, the same as a missing client or operation, and takes
    // the fallback below.
    if (client && TryHostCall(client.Get(), dispid::Client::GetSystemFolder, {}, &folder) &&
        !folder.ToString().empty())
        return IncludeTrailingPathDelimiter(folder.ToString());
    return ProgramFolder() + "System/";
}

void HostProcessMessages() {
    const host::Client client = host::Client::GetClient();
    // Sent through TryHostCall with the result ignored, so a host without an event loop does
    // nothing here. The two cursor calls below work the same way.
    if (client) TryHostCall(client.Get(), dispid::Client::ProcessMessages, {});
}

void HostBusyCursor() {
    const host::Client client = host::Client::GetClient();
    if (client) TryHostCall(client.Get(), dispid::Client::BusyCursor, {});
}

void HostRestoreCursor() {
    const host::Client client = host::Client::GetClient();
    if (client) TryHostCall(client.Get(), dispid::Client::RestoreCursor, {});
}

DispatchPtr HostDeviceInformation(const std::string& deviceName) {
    const DispatchPtr manager = FromClient(dispid::Client::GetDeviceManager);
    if (!manager) return {};
    return CallDispatch(manager, dispid::DeviceManager::GetDeviceInformationByName, {deviceName})
        .ToDispatch();
}

DispatchPtr HostProjectByPath(const std::string& path) {
    const DispatchPtr workspace = HostWorkspace();
    // An empty path returns null without asking the host.
    if (!workspace || path.empty()) return {};
    return CallDispatch(workspace, dispid::Workspace::GetProjectByPath, {path}).ToDispatch();
}

ProjectOptionStorage::ProjectOptionStorage(IDispatch* project) {
    // A null project leaves FStorage empty, so operator bool is false. Callers test the object
    // before Read, Write or Remove.
    if (project) FStorage = CallDispatch(project, dispid::Project::GetOptionStorage).ToDispatch();
}

std::string ProjectOptionStorage::Read(const std::string& section, const std::string& key,
                                       const std::string& fallback) const {
    // The fallback goes to the host's storage together with the section and key, and the host's
    // answer is returned as text.
    return CallDispatch(FStorage, dispid::OptionStorage::Read, {section, key, fallback}).ToString();
}

void ProjectOptionStorage::Write(const std::string& section, const std::string& key,
                                 const std::string& value) const {
    CallDispatch(FStorage, dispid::OptionStorage::Write, {section, key, value});
}

void ProjectOptionStorage::Remove(const std::string& section, const std::string& key) const {
    CallDispatch(FStorage, dispid::OptionStorage::Remove, {section, key});
}

std::vector<std::string> ProjectDocumentPaths(IDispatch* project) {
    std::vector<std::string> paths;
    if (!project) return paths;
    // The count is read once and documents are fetched by index 0 to count-1. A count of zero or
    // less gives an empty list, and null documents are skipped, so the list can be shorter than
    // the count.
    const int32_t count = CallDispatch(project, dispid::Project::GetDocumentCount).ToInt32();
    for (int32_t i = 0; i < count; ++i) {
        const DispatchPtr document = CallDispatch(project, dispid::Project::GetDocument, {i}).ToDispatch();
        if (document) paths.push_back(CallDispatch(document, dispid::Document::GetFullPath).ToString());
    }
    return paths;
}

void WriteDocumentAware(const std::string& path, const std::string& text) {
    const host::Client client = host::Client::GetClient();
    if (client) {
        const DispatchPtr document =
            client.Call(dispid::Client::GetServerDocumentForPath, {path}).ToDispatch();
        if (document) {
            CallDispatch(document, dispid::ServerDocument::SetText, {text});
            // Returning here leaves the file on disk untouched; only the host document's text
            // changes.
            return;
        }
    }
    if (!WriteFileBytes(path, text)) throw std::runtime_error("Cannot write the file " + path);
}

std::vector<std::string> ReadTextLines(const std::string& path) {
    // A missing file is treated as empty rather than as an error, so optional files such as ignore
    // lists and build constraints need no existence check.
    if (!FileExists(path)) return {};
    const auto bytes = ReadFileBytes(path);
    if (!bytes) throw std::runtime_error("Cannot read the file " + path);
    return TextLines(*bytes);
}

} // namespace tvo
