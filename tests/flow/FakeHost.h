// A recording stand-in for the host's design services, as the build flow
// calls them: client, workspace with output and messages panels, projects
// with option storage and documents, device manager, open documents, the
// "FPGAFlow" module with its vendor-tool manager, and a System folder. While
// a FakeHost exists, the plug-in code in the test program finds it as the
// host's client.
#pragma once

#include "platform/DispatchObject.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tvo::test {

class FakeObject : public DispatchObject {
public:
    FakeObject() = default;
};
using FakePtr = ComPtr<FakeObject>;

struct FakeDevice {
    std::string Family, Base, Package, SpeedGrade;
};

struct FakeVendorTools {
    bool Installed = true;
    bool UpToDate = true;
    std::string Descriptor = "Xilinx ISE 14.7";
    std::string VersionText = "14.7";
    double VersionNumber = 14.7;
    std::string ToolFolder;
    std::vector<std::string> AdditionalFolders;
    std::map<std::string, std::string> ToolPaths; // "vendor/tool key" (lower case) -> path
};

struct FakeMessage {
    std::string Parameters; // the parameter text
    std::string CallBack;   // the callback parameters
};

class FakeHost {
public:
    explicit FakeHost(std::string systemFolder);
    ~FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    // A project at `path` with documents; answered by the workspace.
    IDispatch* AddProject(const std::string& path, std::vector<std::string> documents = {});
    std::string& Stored(const std::string& path, const std::string& section, const std::string& key) {
        return FStorage[path][section + "\n" + key];
    }
    bool IsStored(const std::string& path, const std::string& section, const std::string& key) const;

    // The messages' values of one name ("Class", "Text", ...), in order.
    std::vector<std::string> MessageValues(const std::string& name) const;
    IDispatch* Client() const { return FClient.Get(); }

    std::string SystemFolder;
    bool HasWorkspace = true;
    bool HasFPGAFlow = true;
    std::vector<std::string> Output;
    std::vector<FakeMessage> Messages;
    std::vector<std::string> StatusTexts;
    std::map<std::string, FakeDevice> Devices;
    std::map<std::string, std::string> OpenDocuments;   // path -> editor text
    std::map<std::string, std::string> RelatedProjects; // project path -> related project path
    FakeVendorTools Tools;
    int Pumps = 0;
    std::function<void()> OnPump; // called at every turn of the "event loop"
    int BusyCursors = 0;
    int RestoredCursors = 0;

private:
    FakePtr FClient, FWorkspace, FMessages, FGUI, FDeviceManager, FModule, FToolManager;
    std::map<std::string, FakePtr> FProjects;
    std::map<std::string, std::map<std::string, std::string>> FStorage;
};

// The host currently standing in (null when none).
extern FakeHost* gHost;

} // namespace tvo::test
