// The host services the build flow needs, added to a reference host: the
// workspace's projects and documents (project folders with a manifest), each
// project's option storage, documents open in the "editor", the host's
// System folder, the status bar of the user-interface manager, the device
// manager (device information by name, answered by the plug-in's drivers),
// and the "FPGAFlow" server module whose vendor-tool manager reads its
// answers from a settings file. Projects also answer their user id and their
// synthesizer ("XST Synthesizer" makes .ngc netlists, any other .edf). A
// FlowRunner records what a flow run tells the host.
#pragma once

#include "platform/DispatchObject.h"
#include "refhost/OptionsStore.h"
#include "refhost/ReferenceHost.h"
#include "refhost/flow/ProjectManifest.h"
#include "refhost/flow/VendorToolSettings.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tvo::refhost {

struct FlowConfig {
    std::string SystemFolder; // "" = the folder "System" beside the program
    std::string ToolsFile;    // vendor-tool settings; "" = no "FPGAFlow" module
};

struct HostProject {
    ProjectManifest Manifest;
    std::unique_ptr<OptionsStore> Options; // "project.options" beside the manifest
    ComPtr<DispatchObject> Object;
};

// The host's runner of a flow run: every call the run makes, in order, as
// "RunStarted", "StageStarting <stage name>", "AddStatistics a|b|c|d" and
// "RunFinished" (echoed when an echo stream is set).
class FlowRunner : public DispatchObject {
public:
    explicit FlowRunner(std::ostream* echo = nullptr);
    const std::vector<std::string>& Events() const { return FEvents; }
    // The design statistics the run sent: section, name, value, report.
    const std::vector<std::vector<std::string>>& Statistics() const { return FStatistics; }
    // The device the run's flow is linked to (its device information).
    void SetLinkedDevice(DispatchPtr device) { FLinkedDevice = std::move(device); }

private:
    void Note(std::string event);
    std::vector<std::string> FEvents;
    std::vector<std::vector<std::string>> FStatistics;
    DispatchPtr FLinkedDevice;
    std::ostream* FEcho;
};

class FlowServices {
public:
    // The host must outlive the services; they take their operations off the
    // host's objects when they go.
    FlowServices(ReferenceHost& host, FlowConfig config = {});
    ~FlowServices();
    FlowServices(const FlowServices&) = delete;
    FlowServices& operator=(const FlowServices&) = delete;

    // Opens the project in a folder (once; later calls answer the same one).
    // A bad manifest raises std::runtime_error naming the file.
    HostProject& OpenProject(const std::string& folder);
    const std::vector<std::unique_ptr<HostProject>>& Projects() const { return FProjects; }

    // Documents open in the host's editor, by full path, with their text.
    void OpenDocument(const std::string& path, std::string text) { FOpenDocuments[path] = std::move(text); }
    const std::map<std::string, std::string>& OpenDocuments() const { return FOpenDocuments; }

    // The object of a document (one per path), for further services to add
    // their operations to.
    DispatchObject& DocumentObject(const std::string& path) {
        Document(path);
        return *FDocuments[path];
    }

    const std::string& SystemFolder() const { return FSystemFolder; }
    const std::vector<std::string>& StatusTexts() const { return FStatusTexts; }
    const VendorToolSettings& Tools() const { return FTools; }

private:
    ComPtr<DispatchObject> NewObject(const char* service);
    void Extend(DispatchObject& object, DISPID dispid, DispatchObject::Handler handler);
    HostProject* FindProject(const std::string& path);
    DispatchPtr DeviceInformation(const std::string& name);
    // The document object of a path (one per path).
    DispatchPtr Document(const std::string& path);
    void BuildProjectObject(HostProject& project);
    void BuildVendorToolManager();

    ReferenceHost& FHost;
    std::string FSystemFolder;
    VendorToolSettings FTools;
    std::vector<std::unique_ptr<HostProject>> FProjects;
    std::map<std::string, std::string> FOpenDocuments;
    std::vector<std::string> FStatusTexts;
    std::vector<std::pair<std::string, DispatchPtr>> FDrivers; // device name -> driver, made on first need
    bool FDriversListed = false;
    std::map<std::string, ComPtr<DispatchObject>> FDocuments;
    bool FHasModule = false;

    std::vector<ComPtr<DispatchObject>> FObjects;                // made here
    std::vector<std::pair<DispatchObject*, DISPID>> FExtensions; // added to the host's objects
    ComPtr<DispatchObject> FGUIManager, FDeviceManager;
};

} // namespace tvo::refhost
