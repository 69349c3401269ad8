/*
 * Serves the build flow's side of a reference host. The constructor adds handlers to the host's
 * client and workspace objects, makes its own GUI and device managers and, given a tools file, an
 * "FPGAFlow" module. Projects are read from their folder once and get a project object whose
 * handlers reach the project through a pointer. Documents get one object per path, made when first
 * asked for. Every object made here is kept in FObjects and every handler put on a host object in
 * FExtensions, so the destructor can take both off again.
 */
#include "refhost/flow/FlowServices.h"

#include "host/Dispids.h"
#include "platform/Files.h"

#include <cctype>
#include <ostream>
#include <stdexcept>

namespace tvo::refhost {

namespace {

// Ends the handler with E_INVALIDARG through ThrowStatus; it never returns, so callers need no
// value after it.
[[noreturn]] void BadArgument(const std::string& message) {
    ThrowStatus(E_INVALIDARG, message);
}

// The kind of a document as the host names it: "SCH" and "PCB" for
// schematic and board documents, else the extension in upper case.
std::string DocumentKind(const std::string& path) {
    // SameText makes ".schdoc" and ".SCHDOC" both "SCH"; "top.vhd" gives ".vhd", so the kind is
    // "VHD". A path without an extension gives an empty kind.
    std::string ext = ExtractFileExt(path);
    if (SameText(ext, ".SchDoc")) return "SCH";
    if (SameText(ext, ".PcbDoc")) return "PCB";
    std::string kind = ext.empty() ? ext : ext.substr(1);
    for (char& c : kind)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return kind;
}

// Both sides are expanded and stripped of a trailing delimiter, so "proj\" matches "proj" and a
// relative path matches its full form; the final comparison is case-sensitive.
bool SamePath(const std::string& a, const std::string& b) {
    return ExcludeTrailingPathDelimiter(ExpandFileName(a)) == ExcludeTrailingPathDelimiter(ExpandFileName(b));
}

} // namespace

// ---------------------------------------------------------------------------
// The runner of a flow run.

FlowRunner::FlowRunner(std::ostream* echo) : FEcho(echo) {
    AddService("ProcessFlowRunner");
    namespace r = dispid::FlowRunner;
    On(r::RunStarted, [this](const DispatchArgs&) {
        Note("RunStarted");
        return Variant();
    });
    On(r::RunFinished, [this](const DispatchArgs&) {
        Note("RunFinished");
        return Variant();
    });
    On(r::StageStarting, [this](const DispatchArgs& a) {
        // The first argument is the stage's process flow object; a null one is noted as
        // "StageStarting ?".
        const DispatchPtr node = a.Object(0);
        Note("StageStarting " + (node ? CallDispatch(node, dispid::ProcessFlow::StageName).ToString() : "?"));
        return Variant();
    });
    On(r::AddStatistics, [this](const DispatchArgs& a) {
        // The arguments are joined with "|", so four arguments "Place", "Time", "3s", "r" give
        // "AddStatistics Place|Time|3s|r"; no arguments give "AddStatistics ".
        std::string text = "AddStatistics ";
        for (int i = 0; i < a.Count(); ++i)
            text += (i ? "|" : "") + a.Str(i);
        Note(std::move(text));
        return Variant();
    });
}

// Each event is echoed as it is kept, only when an echo stream was given.
void FlowRunner::Note(std::string event) {
    if (FEcho) *FEcho << "flow: " << event << "\n";
    FEvents.push_back(std::move(event));
}

// ---------------------------------------------------------------------------
// The services.

FlowServices::FlowServices(ReferenceHost& host, FlowConfig config) : FHost(host) {
    // An empty SystemFolder falls back to "System" beside the program, and a given one is
    // expanded; either way it ends in a delimiter so file names can be appended directly.
    FSystemFolder = IncludeTrailingPathDelimiter(
        config.SystemFolder.empty() ? ProgramFolder() + "System" : ExpandFileName(config.SystemFolder));
    // Without a tools file no vendor-tool manager or "FPGAFlow" module is made, and FHasModule
    // stays false so the destructor does not unregister one.
    if (!config.ToolsFile.empty()) {
        FTools = VendorToolSettings::Load(config.ToolsFile);
        BuildVendorToolManager();
    }

    namespace c = dispid::Client;
    DispatchObject& client = host.ClientObject();
    Extend(client, c::GetSystemFolder, [this](const DispatchArgs&) { return Variant(FSystemFolder); });
    // Only paths whose text is held in FOpenDocuments answer a document; the lookup is by the
    // exact string, not by SamePath, so a differently spelled path answers null.
    Extend(client, c::GetServerDocumentForPath, [this](const DispatchArgs& a) {
        const std::string path = a.Str(0);
        return FOpenDocuments.count(path) ? Variant(Document(path)) : Variant(nullptr);
    });

    FGUIManager = NewObject("GUIManager");
    FGUIManager->On(dispid::GUIManager::SetStatusText, [this](const DispatchArgs& a) {
        FStatusTexts.push_back(a.Str(0));
        if (FHost.Echo()) *FHost.Echo() << "status: " << FStatusTexts.back() << "\n";
        return Variant();
    });
    Extend(client, c::GetGUIManager, [this](const DispatchArgs&) { return Variant(FGUIManager.Get()); });

    FDeviceManager = NewObject("DeviceManager");
    FDeviceManager->On(dispid::DeviceManager::GetDeviceInformationByName,
                       [this](const DispatchArgs& a) { return Variant(DeviceInformation(a.Str(0))); });
    Extend(client, c::GetDeviceManager,
           [this](const DispatchArgs&) { return Variant(FDeviceManager.Get()); });

    namespace w = dispid::Workspace;
    DispatchObject& workspace = host.WorkspaceObject();
    Extend(workspace, w::GetProjectCount,
           [this](const DispatchArgs&) { return Variant(static_cast<int32_t>(FProjects.size())); });
    Extend(workspace, w::GetProject, [this](const DispatchArgs& a) {
        const int32_t index = a.Int(0);
        // An index outside 0 to count - 1 raises E_INVALIDARG rather than answering null.
        if (index < 0 || static_cast<size_t>(index) >= FProjects.size())
            BadArgument("no project " + std::to_string(index));
        return Variant(FProjects[static_cast<size_t>(index)]->Object.Get());
    });
    Extend(workspace, w::GetProjectByPath, [this](const DispatchArgs& a) {
        HostProject* project = FindProject(a.Str(0));
        return project ? Variant(project->Object.Get()) : Variant(nullptr);
    });
    Extend(workspace, w::GetDocumentByPath, [this](const DispatchArgs& a) {
        const std::string path = a.Str(0);
        // Each project's documents are matched with SamePath, and the answer comes through that
        // project's own GetDocument, so the per-path document object is the same one the project
        // hands out.
        for (const auto& project : FProjects)
            for (int32_t i = 0; i < static_cast<int32_t>(project->Manifest.Documents.size()); ++i)
                if (SamePath(project->Manifest.Documents[static_cast<size_t>(i)], path))
                    return CallDispatch(project->Object.Get(), dispid::Project::GetDocument, {i});
        return Variant(nullptr);
    });
}

FlowServices::~FlowServices() {
    // The host's objects outlive these services and their handlers capture this, so each recorded
    // handler is taken off before the services go.
    for (const auto& [object, dispid] : FExtensions)
        object->Off(dispid);
    // Clearing the handlers of objects made here drops captures of this and of project pointers,
    // in case others still hold those objects.
    for (auto& object : FObjects)
        object->ClearHandlers();
    // Registering a null module removes the "FPGAFlow" module this constructor registered.
    if (FHasModule) FHost.RegisterServerModule("FPGAFlow", nullptr);
}

ComPtr<DispatchObject> FlowServices::NewObject(const char* service) {
    auto object = DispatchObject::Make<DispatchObject>();
    if (service) object->AddService(service);
    FObjects.push_back(object);
    return object;
}

// Each extension is recorded so the destructor can take it off.
void FlowServices::Extend(DispatchObject& object, DISPID dispid, DispatchObject::Handler handler) {
    object.On(dispid, std::move(handler));
    FExtensions.emplace_back(&object, dispid);
}

HostProject* FlowServices::FindProject(const std::string& path) {
    // An empty path never matches. Otherwise a project is found by its manifest file or by its
    // folder, so either one opens the same project.
    if (path.empty()) return nullptr;
    for (const auto& project : FProjects)
        if (SamePath(project->Manifest.Path, path) || SamePath(project->Manifest.Folder, path))
            return project.get();
    return nullptr;
}

HostProject& FlowServices::OpenProject(const std::string& folder) {
    // Reopening a folder answers the project already held. A manifest that fails to read throws
    // before anything is added to FProjects.
    if (HostProject* open = FindProject(folder)) return *open;
    auto project = std::make_unique<HostProject>();
    project->Manifest = ReadProjectManifest(folder);
    project->Options = std::make_unique<OptionsStore>(project->Manifest.Folder + ProjectOptionsName);
    BuildProjectObject(*project);
    FProjects.push_back(std::move(project));
    return *FProjects.back();
}

void FlowServices::BuildProjectObject(HostProject& project) {
    // The handlers capture this raw pointer; it stays valid because each HostProject lives on the
    // heap behind a unique_ptr that FProjects never moves or drops before the handlers are
    // cleared.
    HostProject* p = &project;
    auto storage = NewObject("OptionStorage");
    namespace s = dispid::OptionStorage;
    storage->On(s::Read, [p](const DispatchArgs& a) {
        const auto value = p->Options->Read(a.Str(0), "", a.Str(1));
        // A missing value answers the third argument as a default when it is given, else an empty
        // string.
        return Variant(value ? *value : a.Count() > 2 ? a.Str(2) : std::string());
    });
    storage->On(s::Write, [p](const DispatchArgs& a) {
        p->Options->Write(a.Str(0), "", a.Str(1), a.Str(2));
        return Variant();
    });
    storage->On(s::Remove, [p](const DispatchArgs& a) {
        p->Options->Remove(a.Str(0), "", a.Str(1));
        return Variant();
    });

    project.Object = NewObject("Project");
    namespace pr = dispid::Project;
    DispatchObject& object = *project.Object;
    object.On(pr::GetFullPath, [p](const DispatchArgs&) { return Variant(p->Manifest.Path); });
    object.On(pr::GetName, [p](const DispatchArgs&) { return Variant(p->Manifest.Name); });
    object.On(pr::GetDocumentCount, [p](const DispatchArgs&) {
        return Variant(static_cast<int32_t>(p->Manifest.Documents.size()));
    });
    object.On(pr::GetDocument, [this, p](const DispatchArgs& a) {
        const int32_t index = a.Int(0);
        if (index < 0 || static_cast<size_t>(index) >= p->Manifest.Documents.size())
            BadArgument("no document " + std::to_string(index));
        return Variant(Document(p->Manifest.Documents[static_cast<size_t>(index)]));
    });
    object.On(pr::GetOptionStorage, [storage](const DispatchArgs&) { return Variant(storage.Get()); });
    // The related project is opened on demand through OpenProject, so it is read once, and a bad
    // related manifest throws from this call.
    object.On(pr::GetRelatedProject, [this, p](const DispatchArgs&) {
        if (p->Manifest.Related.empty()) return Variant(nullptr);
        return Variant(OpenProject(p->Manifest.Related).Object.Get());
    });
}

DispatchPtr FlowServices::Document(const std::string& path) {
    // operator[] inserts an empty pointer for a new path, which the check then fills; later calls
    // with the same string answer the same object.
    auto& document = FDocuments[path];
    if (!document) {
        document = NewObject("Document");
        document->On(dispid::Document::GetFullPath, [path](const DispatchArgs&) { return Variant(path); });
        document->On(dispid::Document::GetKind,
                     [path](const DispatchArgs&) { return Variant(DocumentKind(path)); });
        // Replacing the text opens the document in the editor.
        document->On(dispid::ServerDocument::SetText, [this, path](const DispatchArgs& a) {
            // The stored text is what GetServerDocumentForPath later looks for, so this marks the
            // path as open.
            FOpenDocuments[path] = a.Str(0);
            return Variant();
        });
    }
    return DispatchPtr(document.Get());
}

DispatchPtr FlowServices::DeviceInformation(const std::string& name) {
    // The flag is set before listing, so the drivers are listed at most once even if creating one
    // throws partway.
    if (!FDriversListed) {
        FDriversListed = true;
        PluginLoader& plugin = FHost.Plugin();
        for (int32_t kind = 0; kind < plugin.DriverCount(); ++kind) {
            DispatchPtr driver = plugin.CreateDriver(kind);
            // Kinds whose driver comes back null are skipped; each kept driver is named by its own
            // GetDeviceName.
            if (driver)
                FDrivers.emplace_back(
                    CallDispatch(driver, dispid::DeviceInformation::GetDeviceName).ToString(), driver);
        }
    }
    // Names match case-insensitively and the first match wins; an unknown name answers an empty
    // pointer.
    for (const auto& [deviceName, driver] : FDrivers)
        if (SameText(deviceName, name)) return driver;
    return {};
}

void FlowServices::BuildVendorToolManager() {
    auto manager = NewObject("VendorToolManager");
    namespace v = dispid::VendorToolManager;
    // Each query looks the tool up by its first argument; an unknown tool answers an empty string,
    // false or 0.0 instead of an error.
    const auto tools = [this](const DispatchArgs& a) { return FTools.Find(a.Str(0)); };
    manager->On(v::GetDescriptor, [=](const DispatchArgs& a) {
        const VendorTools* t = tools(a);
        return Variant(t ? t->Descriptor : std::string());
    });
    manager->On(v::GetInstalled, [=](const DispatchArgs& a) {
        const VendorTools* t = tools(a);
        return Variant(t && t->Installed);
    });
    manager->On(v::GetUpToDate, [=](const DispatchArgs& a) {
        const VendorTools* t = tools(a);
        return Variant(t && t->UpToDate);
    });
    manager->On(v::GetToolPath,
                [this](const DispatchArgs& a) { return Variant(FTools.ToolPath(a.Str(0), a.Str(1))); });
    manager->On(v::GetVersionText, [=](const DispatchArgs& a) {
        const VendorTools* t = tools(a);
        return Variant(t ? t->Version : std::string());
    });
    manager->On(v::GetVersionNumber, [=](const DispatchArgs& a) {
        const VendorTools* t = tools(a);
        return Variant(t ? t->VersionNumber : 0.0);
    });
    manager->On(v::GetToolFolder, [=](const DispatchArgs& a) {
        const VendorTools* t = tools(a);
        return Variant(t ? t->Folder : std::string());
    });
    manager->On(v::GetAdditionalFolder, [this](const DispatchArgs& a) {
        return Variant(FTools.AdditionalFolder(a.Str(0), a.Int(1)));
    });

    auto module = NewObject("FPGAFlow");
    module->On(dispid::FPGAFlowModule::GetVendorToolManager,
               [manager](const DispatchArgs&) { return Variant(manager.Get()); });
    // The module answers the manager; FHasModule records the registration for the destructor.
    FHost.RegisterServerModule("FPGAFlow", DispatchPtr(module.Get()));
    FHasModule = true;
}

} // namespace tvo::refhost
