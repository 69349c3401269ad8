/*
 * Stands in for the host application: each host object is a FakeObject whose dispatch ids are
 * bound to lambdas that read or record this class's public fields. Tests arrange devices, tools,
 * projects and open documents in plain containers, then inspect the output lines, messages, status
 * texts and stored options that the code under test produced. The constructor creates and wires
 * the client, workspace, messages, GUI, device manager, FPGAFlow module and tool manager objects,
 * and sets gHost for the exported client entry point. Projects added with AddProject keep their
 * option storage in FStorage, keyed by project path and then by section and key joined with a
 * newline.
 */
#include "FakeHost.h"

#include "core/ParameterText.h"
#include "host/Dispids.h"

#include <algorithm>

namespace tvo::test {

// Set by the most recently built FakeHost and cleared by any FakeHost's destructor; the C entry
// point reads it.
FakeHost* gHost = nullptr;

namespace {

// Lowers byte by byte for tool path keys; the cast through unsigned char keeps std::tolower away
// from negative char values.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

FakePtr NewObject() {
    return DispatchObject::Make<FakeObject>();
}

} // namespace

FakeHost::FakeHost(std::string systemFolder) : SystemFolder(std::move(systemFolder)) {
    namespace c = dispid::Client;
    namespace w = dispid::Workspace;
    namespace v = dispid::VendorToolManager;
    FClient = NewObject();
    FWorkspace = NewObject();
    FMessages = NewObject();
    FGUI = NewObject();
    FDeviceManager = NewObject();
    FModule = NewObject();
    FToolManager = NewObject();

    FClient->On(c::GetWorkspace, [this](const DispatchArgs&) {
        // Clearing HasWorkspace makes the client report no workspace, for tests of that path.
        return HasWorkspace ? Variant(FWorkspace) : Variant(nullptr);
    });
    FClient->On(c::GetGUIManager, [this](const DispatchArgs&) { return Variant(FGUI); });
    FClient->On(c::GetDeviceManager, [this](const DispatchArgs&) { return Variant(FDeviceManager); });
    FClient->On(c::GetSystemFolder, [this](const DispatchArgs&) { return Variant(SystemFolder); });
    // Each pump is counted and runs the optional OnPump hook, so a test can act while the code
    // under test waits.
    FClient->On(c::ProcessMessages, [this](const DispatchArgs&) {
        ++Pumps;
        if (OnPump) OnPump();
        return Variant();
    });
    FClient->On(c::BusyCursor, [this](const DispatchArgs&) {
        ++BusyCursors;
        return Variant();
    });
    FClient->On(c::RestoreCursor, [this](const DispatchArgs&) {
        ++RestoredCursors;
        return Variant();
    });
    FClient->On(c::GetServerModuleByName, [this](const DispatchArgs& a) {
        // The module is found only under the exact name "FPGAFlow" and only while HasFPGAFlow is
        // set.
        return HasFPGAFlow && a.Str(0) == "FPGAFlow" ? Variant(FModule) : Variant(nullptr);
    });
    FClient->On(c::GetServerDocumentForPath, [this](const DispatchArgs& a) {
        const std::string path = a.Str(0);
        // Only paths listed in OpenDocuments get a document; each call builds a new object whose
        // SetText writes the text back into that entry.
        if (!OpenDocuments.count(path)) return Variant(nullptr);
        FakePtr document = NewObject();
        document->On(dispid::ServerDocument::SetText, [this, path](const DispatchArgs& t) {
            OpenDocuments[path] = t.Str(0);
            return Variant();
        });
        return Variant(document);
    });

    FWorkspace->On(w::AppendOutputLine, [this](const DispatchArgs& a) {
        Output.push_back(a.Str(0));
        return Variant();
    });
    FWorkspace->On(w::GetOutputLineCount,
                   [this](const DispatchArgs&) { return Variant(int32_t(Output.size())); });
    FWorkspace->On(w::GetMessagesManager, [this](const DispatchArgs&) { return Variant(FMessages); });
    FWorkspace->On(w::GetProjectByPath, [this](const DispatchArgs& a) {
        auto it = FProjects.find(a.Str(0));
        return it == FProjects.end() ? Variant(nullptr) : Variant(it->second);
    });
    FMessages->On(dispid::MessagesManager::AddMessageParametric, [this](const DispatchArgs& a) {
        // The second argument is optional; messages without it record empty parameters.
        Messages.push_back({a.Str(0), a.Count() > 1 ? a.Str(1) : ""});
        return Variant();
    });
    FGUI->On(dispid::GUIManager::SetStatusText, [this](const DispatchArgs& a) {
        // Status texts are recorded as the text and the integer argument joined by "@".
        StatusTexts.push_back(a.Str(0) + "@" + std::to_string(a.Int(1)));
        return Variant();
    });
    FDeviceManager->On(dispid::DeviceManager::GetDeviceInformationByName, [this](const DispatchArgs& a) {
        auto it = Devices.find(a.Str(0));
        if (it == Devices.end()) return Variant(nullptr);
        // The device is copied, so the information object's answers stay fixed even if Devices
        // changes later.
        const FakeDevice d = it->second;
        FakePtr info = NewObject();
        namespace di = dispid::DeviceInformation;
        info->On(di::GetFamilyName, [d](const DispatchArgs&) { return Variant(d.Family); });
        info->On(di::GetBaseName, [d](const DispatchArgs&) { return Variant(d.Base); });
        info->On(di::GetPackageName, [d](const DispatchArgs&) { return Variant(d.Package); });
        info->On(di::GetSpeedGradeName, [d](const DispatchArgs&) { return Variant(d.SpeedGrade); });
        return Variant(info);
    });

    FModule->On(dispid::FPGAFlowModule::GetVendorToolManager,
                [this](const DispatchArgs&) { return Variant(FToolManager); });
    FToolManager->On(v::GetDescriptor, [this](const DispatchArgs&) { return Variant(Tools.Descriptor); });
    FToolManager->On(v::GetInstalled, [this](const DispatchArgs&) { return Variant(Tools.Installed); });
    FToolManager->On(v::GetUpToDate, [this](const DispatchArgs&) { return Variant(Tools.UpToDate); });
    FToolManager->On(v::GetVersionText, [this](const DispatchArgs&) { return Variant(Tools.VersionText); });
    FToolManager->On(v::GetVersionNumber,
                     [this](const DispatchArgs&) { return Variant(Tools.VersionNumber); });
    FToolManager->On(v::GetToolFolder, [this](const DispatchArgs&) { return Variant(Tools.ToolFolder); });
    FToolManager->On(v::GetAdditionalFolder, [this](const DispatchArgs& a) {
        // The index is the second argument; an out-of-range index gives an empty string instead of
        // failing.
        const int32_t i = a.Int(1);
        return Variant(i >= 0 && size_t(i) < Tools.AdditionalFolders.size()
                           ? Tools.AdditionalFolders[size_t(i)]
                           : std::string());
    });
    FToolManager->On(v::GetToolPath, [this](const DispatchArgs& a) {
        // The key is the two arguments joined by "/" and lowered, so ToolPaths entries must be
        // written in lower case to be found.
        auto it = Tools.ToolPaths.find(Lower(a.Str(0) + "/" + a.Str(1)));
        return Variant(it == Tools.ToolPaths.end() ? std::string() : it->second);
    });
    gHost = this;
}

FakeHost::~FakeHost() {
    gHost = nullptr;
}

IDispatch* FakeHost::AddProject(const std::string& path, std::vector<std::string> documents) {
    FakePtr project = NewObject();
    FakePtr storage = NewObject();
    namespace s = dispid::OptionStorage;
    storage->On(s::Read, [this, path](const DispatchArgs& a) {
        auto& section = FStorage[path];
        // Read, Write and Remove share one map per project path; a missing key yields the third
        // argument if given, else an empty string.
        auto it = section.find(a.Str(0) + "\n" + a.Str(1));
        return Variant(it != section.end() ? it->second : a.Count() > 2 ? a.Str(2) : std::string());
    });
    storage->On(s::Write, [this, path](const DispatchArgs& a) {
        FStorage[path][a.Str(0) + "\n" + a.Str(1)] = a.Str(2);
        return Variant();
    });
    storage->On(s::Remove, [this, path](const DispatchArgs& a) {
        FStorage[path].erase(a.Str(0) + "\n" + a.Str(1));
        return Variant();
    });
    namespace p = dispid::Project;
    project->On(p::GetFullPath, [path](const DispatchArgs&) { return Variant(path); });
    project->On(p::GetOptionStorage, [storage](const DispatchArgs&) { return Variant(storage); });
    project->On(p::GetDocumentCount,
                [documents](const DispatchArgs&) { return Variant(int32_t(documents.size())); });
    project->On(p::GetDocument, [documents](const DispatchArgs& a) {
        FakePtr document = NewObject();
        // at() throws on an index outside the documents given to AddProject.
        const std::string file = documents.at(size_t(a.Int(0)));
        document->On(dispid::Document::GetFullPath, [file](const DispatchArgs&) { return Variant(file); });
        return Variant(document);
    });
    project->On(p::GetRelatedProject, [this, path](const DispatchArgs&) {
        // RelatedProjects maps a project path to another path, which is resolved among the added
        // projects at call time.
        auto it = RelatedProjects.find(path);
        if (it == RelatedProjects.end()) return Variant(nullptr);
        auto p2 = FProjects.find(it->second);
        return p2 == FProjects.end() ? Variant(nullptr) : Variant(p2->second);
    });
    // Adding the same path again replaces the project, but the options already stored under that
    // path stay in FStorage.
    FProjects[path] = project;
    return project.Get();
}

bool FakeHost::IsStored(const std::string& path, const std::string& section, const std::string& key) const {
    auto it = FStorage.find(path);
    // Tells a removed key apart from one stored with an empty value.
    return it != FStorage.end() && it->second.count(section + "\n" + key);
}

std::vector<std::string> FakeHost::MessageValues(const std::string& name) const {
    std::vector<std::string> values;
    // One value per recorded message, in order, read from that message's parameter text.
    for (const auto& m : Messages)
        values.push_back(TParameterList(m.Parameters).Value(name));
    return values;
}

} // namespace tvo::test

// The host's client entry point, as a host program defines it.
extern "C" tvo::IDispatch* TarvoHost_GetClient() {
    // Null when no FakeHost is alive, so callers see no client.
    return tvo::test::gHost ? tvo::test::gHost->Client() : nullptr;
}
