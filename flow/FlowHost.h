// The host's design services as the build flow uses them: workspace, output
// and messages panels, projects and their option storage, documents, the
// device manager and the host's System folder. Each lookup answers null (or
// empty) when the host does not offer the service; a call that the host
// answers with a failure throws DispatchError.
#pragma once

#include "platform/Dispatch.h"

#include <string>
#include <vector>

namespace tvo {

// Calls an operation that a host may not offer: false when it does not (no
// object, or the host does not know the operation); any other failure throws.
bool TryHostCall(IDispatch* object, DISPID dispid, const std::vector<Variant>& args,
                 Variant* result = nullptr);

DispatchPtr HostWorkspace();
DispatchPtr HostMessagesManager();
DispatchPtr HostGUIManager();
// The host's System folder (data files such as message filters and version
// lists), with a trailing delimiter: what the host answers, else the folder
// "System" beside the host program.
std::string HostSystemFolder();
// One turn of the host's event loop (nothing when the host has none).
void HostProcessMessages();
void HostBusyCursor();
void HostRestoreCursor();

// The device information the host's device manager keeps for a device name;
// null when there is no manager or it knows no such device.
DispatchPtr HostDeviceInformation(const std::string& deviceName);

DispatchPtr HostProjectByPath(const std::string& path);
// The project's option storage (read, write and remove by section and key).
class ProjectOptionStorage {
public:
    explicit ProjectOptionStorage(IDispatch* project);
    explicit operator bool() const { return bool(FStorage); }
    std::string Read(const std::string& section, const std::string& key,
                     const std::string& fallback = {}) const;
    void Write(const std::string& section, const std::string& key, const std::string& value) const;
    void Remove(const std::string& section, const std::string& key) const;

private:
    DispatchPtr FStorage;
};
// Full paths of the project's documents, in project order.
std::vector<std::string> ProjectDocumentPaths(IDispatch* project);

// Writes a text file the way the host's editor expects: when the host has
// the file open as a document, the document's text is replaced; otherwise the
// file is written to disk (an error names the file when that fails).
void WriteDocumentAware(const std::string& path, const std::string& text);

// A text file's lines, or nothing when it does not exist. A file that exists
// but cannot be read raises an error naming it.
std::vector<std::string> ReadTextLines(const std::string& path);

} // namespace tvo
