/*
 * Builds the dispatch objects that answer the viewer plug-in's calls and registers them on the
 * host's client or as server modules. Most of them only record what they are asked, in logs capped
 * by Record, or answer from maps filled by AddSymbol, AddFootprint, SetFamilyParameter and
 * SetGenericDevice. Each object made by NewObject is kept in FObjects, and the destructor strips
 * the handlers from it, because those handlers capture this. Symbol and footprint views are
 * HostView records, each owned by FHostViews, whose form objects log every call they get.
 */
#include "refhost/viewer/ViewerServices.h"

#include "host/Dispids.h"
#include "platform/Dispatch.h"
#include "platform/Files.h"

#include <algorithm>

namespace tvo::refhost {

namespace {

// "DISPID(argument,...)": texts and numbers as they are, objects as
// object/null.
std::string CallText(DISPID dispid, const DispatchArgs& a) {
    // Example: dispid 7 with the arguments "a", true and a null object gives "7(a,true,null)".
    std::string text = std::to_string(dispid) + "(";
    for (int i = 0; i < a.Count(); ++i) {
        const VARIANT& v = a.Arg(i);
        text += i ? "," : "";
        if (v.vt == VT_DISPATCH)
            text += v.pdispVal ? "object" : "null";
        else if (v.vt == VT_BOOL)
            text += v.boolVal ? "true" : "false";
        else
            text += Variant::ToString(v);
    }
    return text + ")";
}

// The logs of calls the host records keep the recent ones only: the viewer
// calls some of these on every live-update tick, and a host that runs for
// hours must not grow with them.
template <class T> void Record(std::vector<T>& log, std::type_identity_t<T> entry) {
    // At 512 entries, the 256 oldest are erased before the new one is appended, leaving 257. A log
    // therefore never holds more than 512 entries.
    constexpr size_t Kept = 256;
    if (log.size() >= 2 * Kept) log.erase(log.begin(), log.begin() + Kept);
    log.push_back(std::move(entry));
}

} // namespace

// BuildClient must come before BuildFootprints, because BuildFootprints registers GetModelType on
// FModelTypes, which BuildClient creates.
ViewerServices::ViewerServices(ReferenceHost& host) {
    BuildClient(host);
    BuildDeviceManager(host);
    BuildSchematicServer(host);
    BuildFootprints();
    BuildLibraries(host);
}

// Handlers added to a device manager that the host owns capture this, so they are taken off it
// here.
ViewerServices::~ViewerServices() {
    for (const auto& [object, dispid] : FExtensions)
        object->Off(dispid);
    // The plug-in may still hold some of these objects: from now on they
    // answer nothing.
    for (auto& object : FObjects)
        object->ClearHandlers();
    // Host view objects are not made through NewObject, so they are not in FObjects. Their
    // handlers hold references into HostView records that are destroyed along with this object.
    for (auto& view : FHostViews)
        if (auto* object = dynamic_cast<DispatchObject*>(view->Object.Get())) object->ClearHandlers();
}

// Tracking each object here is what lets the destructor clear all of their handlers.
ComPtr<DispatchObject> ViewerServices::NewObject(const char* service) {
    auto object = DispatchObject::Make<DispatchObject>();
    object->AddService(service);
    FObjects.push_back(object);
    return object;
}

DispatchPtr ViewerServices::FindView(const std::string& name) const {
    // Each view is asked its name through GetName. Views whose call fails are skipped, the first
    // match wins, and an empty pointer is returned when nothing matches.
    for (const DispatchPtr& view : FViews) {
        Variant viewName;
        if (Succeeded(TryCallDispatch(view.Get(), dispid::ExternalForm::GetName, {}, &viewName)) &&
            viewName.ToString() == name)
            return view;
    }
    return {};
}

void ViewerServices::BuildClient(ReferenceHost& host) {
    namespace c = dispid::Client;
    host.ServeClient(c::RunCommonProcess, [this](const DispatchArgs& a) {
        Record(FProcessRuns, ProcessRun{a.Str(0), a.Str(1)});
        return Variant();
    });
    host.ServeClient(c::AddView, [this](const DispatchArgs& a) {
        // A null object argument is ignored, so FViews holds only non-null views.
        if (DispatchPtr view = a.Object(0)) FViews.push_back(std::move(view));
        return Variant();
    });
    host.ServeClient(c::GetViewByName, [this](const DispatchArgs& a) { return Variant(FindView(a.Str(0))); });
    host.ServeClient(c::RemoveView, [this](const DispatchArgs& a) {
        const DispatchPtr view = a.Object(0);
        // Every copy of the pointer is removed, and a view that was never added is left as a
        // no-op.
        FViews.erase(std::remove(FViews.begin(), FViews.end(), view), FViews.end());
        return Variant();
    });
    host.ServeClient(c::RunModalForm, [this](const DispatchArgs& a) {
        ++FModalForms;
        // The count rises even when no modal handler is set.
        if (FModalHandler) FModalHandler(a.Object(0));
        return Variant();
    });
    host.ServeClient(c::GetDisplayTextForPath,
                     [](const DispatchArgs& a) { return Variant(ExtractFileName(NativePath(a.Str(0)))); });
    host.ServeClient(c::SendWindowMessage, [this](const DispatchArgs& a) {
        Record(FWindowMessages, WindowMessage{a.Int64(0), a.Int(1), a.Int(2), a.Int(3)});
        return Variant();
    });

    FPanelManager = NewObject("PanelManager");
    host.ServeClient(c::GetPanelManager,
                     [this](const DispatchArgs&) { return Variant(FPanelManager.Get()); });
    FPanelManager->On(dispid::PanelManager::ShowPanel, [this](const DispatchArgs& a) {
        const std::string name = a.Str(0);
        const bool shown = a.Bool(1);
        // The panel's state is recorded even when no view has that name, and only a view that is
        // found is shown or hidden.
        FPanels[name].Shown = shown;
        if (const DispatchPtr view = FindView(name))
            CallDispatch(view, shown ? dispid::ExternalForm::Show : dispid::ExternalForm::Hide);
        return Variant();
    });
    FPanelManager->On(dispid::PanelManager::SetPanelSize, [this](const DispatchArgs& a) {
        // Indexing creates a default PanelState for an unknown panel name before the size is set.
        PanelState& panel = FPanels[a.Str(0)];
        panel.Width = a.Int(1);
        panel.Height = a.Int(2);
        return Variant();
    });

    // The workbench of soft cores: the reference host places none in devices.
    FWorkbench = NewObject("Workbench");
    FWorkbench->On(dispid::Workbench::GetCoreForDevice, [](const DispatchArgs&) { return Variant(nullptr); });
    host.ServeClient(c::GetWorkbench, [this](const DispatchArgs&) { return Variant(FWorkbench.Get()); });

    FModelTypes = NewObject("ModelTypeManager");
    host.ServeClient(c::GetModelTypeManager,
                     [this](const DispatchArgs&) { return Variant(FModelTypes.Get()); });
}

void ViewerServices::BuildDeviceManager(ReferenceHost& host) {
    FGenericDevices = NewObject("GenericDeviceManager");
    namespace g = dispid::GenericDeviceManager;
    FGenericDevices->On(g::ShowDeviceInformation, [this](const DispatchArgs& a) {
        Record(FInformationRequests, a.Str(0) + "|" + a.Str(1));
        return Variant();
    });
    FGenericDevices->On(g::AreLibraryReferencesEquivalent,
                        [](const DispatchArgs& a) { return Variant(SameText(a.Str(0), a.Str(1))); });
    FGenericDevices->On(g::GetLibraryReference, [this](const DispatchArgs&) { return Variant(FGenericReference); });
    FGenericDevices->On(g::GetLibraryName, [this](const DispatchArgs&) { return Variant(FGenericLibrary); });
    FGenericDevices->On(g::GetBSDLFilePath, [this](const DispatchArgs&) { return Variant(FGenericBSDLPath); });

    FFamilies = NewObject("FamilyManager");
    FFamilies->On(dispid::FamilyManager::GetFamilyByName, [this](const DispatchArgs& a) {
        // Family objects are cached per upper-cased name, so "artix" and "ARTIX" get the same
        // object. The GetParameter handler reads FFamilyParameters at call time, so parameters set
        // after the family was first fetched are still seen.
        const std::string name = UpperCase(a.Str(0));
        auto& family = FFamilyObjects[name];
        if (!family) {
            family = NewObject("DeviceFamily");
            family->On(dispid::DeviceFamily::GetParameter, [this, name](const DispatchArgs& p) {
                const auto& parameters = FFamilyParameters[name];
                const auto it = parameters.find(UpperCase(p.Str(0)));
                // An unknown parameter answers an empty string, not an error.
                return Variant(it == parameters.end() ? std::string() : it->second);
            });
        }
        return Variant(family.Get());
    });

    // The flow's device manager, when the host has one, gets the two as well.
    Variant existing;
    DispatchObject* manager = nullptr;
    // When the client already serves a device manager that is a DispatchObject, the two getters
    // are added to it. Otherwise a new manager is made and served.
    if (Succeeded(TryCallDispatch(host.Client(), dispid::Client::GetDeviceManager, {}, &existing)))
        manager = dynamic_cast<DispatchObject*>(existing.ToDispatch().Get());
    if (!manager) {
        FDeviceManager = NewObject("DeviceManager");
        manager = FDeviceManager.Get();
        host.ServeClient(dispid::Client::GetDeviceManager,
                         [this](const DispatchArgs&) { return Variant(FDeviceManager.Get()); });
    }
    manager->On(dispid::DeviceManager::GetGenericDeviceManager,
                [this](const DispatchArgs&) { return Variant(FGenericDevices.Get()); });
    manager->On(dispid::DeviceManager::GetFamilyManager,
                [this](const DispatchArgs&) { return Variant(FFamilies.Get()); });
    // Only when extending the host's manager are the two dispids remembered, so the destructor can
    // take them off again.
    if (!FDeviceManager) {
        FExtensions.emplace_back(manager, dispid::DeviceManager::GetGenericDeviceManager);
        FExtensions.emplace_back(manager, dispid::DeviceManager::GetFamilyManager);
    }
}

void ViewerServices::SetGenericDevice(std::string reference, std::string library, std::string bsdlPath) {
    FGenericReference = std::move(reference);
    FGenericLibrary = std::move(library);
    FGenericBSDLPath = std::move(bsdlPath);
}

void ViewerServices::SetFamilyParameter(const std::string& family, const std::string& name,
                                        const std::string& value) {
    // Both keys are upper-cased to match how GetParameter looks them up.
    FFamilyParameters[UpperCase(family)][UpperCase(name)] = value;
}

void ViewerServices::AddFootprint(const std::string& reference, const std::string& footprint,
                                  const std::string& library) {
    // The reference is upper-cased to match the lookups in GetFootprintName and
    // GetFootprintLibraryPath.
    FFootprints[UpperCase(reference)] = {footprint, library};
}

void ViewerServices::BuildLibraries(ReferenceHost& host) {
    FLibraries = NewObject("IntegratedLibraryManager");
    namespace l = dispid::IntegratedLibraryManager;
    FLibraries->On(l::InstallLibrary, [this](const DispatchArgs& a) {
        // InstallLibrary installs nothing and is only logged.
        Record(FServerCalls, "library." + CallText(l::InstallLibrary, a));
        return Variant();
    });
    FLibraries->On(l::GetSymbolLibraryPath, [this](const DispatchArgs& a) {
        // An unknown symbol answers an empty library path.
        const auto it = FSymbols.find(UpperCase(a.Str(0)));
        return Variant(it == FSymbols.end() ? std::string() : it->second.Library);
    });
    FLibraries->On(l::GetFootprintName, [this](const DispatchArgs& a) {
        const auto it = FFootprints.find(UpperCase(a.Str(0)));
        return Variant(it == FFootprints.end() ? std::string() : it->second.Name);
    });
    FLibraries->On(l::GetFootprintLibraryPath, [this](const DispatchArgs& a) {
        const auto it = FFootprints.find(UpperCase(a.Str(0)));
        return Variant(it == FFootprints.end() ? std::string() : it->second.Library);
    });
    host.ServeClient(dispid::Client::GetIntegratedLibraryManager,
                     [this](const DispatchArgs&) { return Variant(FLibraries.Get()); });

    FPCBServer = NewObject("PCBServer");
    // OnOther receives every dispid without its own handler. Only the three live-highlighting
    // calls are accepted and logged, and any other dispid throws DISP_E_MEMBERNOTFOUND.
    FPCBServer->OnOther([this](DISPID dispid, const DispatchArgs& a) {
        namespace p = dispid::PCBServer;
        if (dispid != p::StartLiveHighlighting && dispid != p::EndLiveHighlighting &&
            dispid != p::RefreshLiveHighlighting)
            ThrowStatus(DISP_E_MEMBERNOTFOUND, "the PCB server has no operation " + std::to_string(dispid));
        Record(FServerCalls, "pcb." + CallText(dispid, a));
        return Variant();
    });
    host.RegisterServerModule("PCB", DispatchPtr(FPCBServer.Get()));
}

DispatchPtr ViewerServices::NewHostView(const std::string& kind) {
    auto owned = std::make_unique<HostView>();
    HostView& view = *owned;
    view.Kind = kind;
    // Handles start at 0x7000 and rise by one per view, so no two views share a handle.
    view.Handle = FNextHandle++;
    auto object = DispatchObject::Make<DispatchObject>();
    object->AddService("ExternalForm");
    namespace e = dispid::ExternalForm;
    // These lambdas capture the HostView by reference. The record lives on the heap under a
    // unique_ptr, so its address does not move when FHostViews grows.
    object->On(e::GetHandle, [&view](const DispatchArgs&) { return Variant(view.Handle); });
    object->On(e::SetParentWindow, [&view](const DispatchArgs& a) {
        view.ParentWindow = a.Int64(0);
        return Variant();
    });
    object->On(e::Show, [&view](const DispatchArgs&) {
        view.Shown = true;
        return Variant();
    });
    object->On(e::Hide, [&view](const DispatchArgs&) {
        view.Shown = false;
        return Variant();
    });
    object->On(dispid::ComponentPainterView::SetSelectionListener, [&view](const DispatchArgs& a) {
        view.Listener = a.Object(0);
        return Variant();
    });
    // Calls without their own handler, such as painting or selection requests, are logged into the
    // view's Calls.
    object->OnOther([&view](DISPID dispid, const DispatchArgs& a) {
        Record(view.Calls, CallText(dispid, a));
        return Variant();
    });
    view.Object = DispatchPtr(object.Get());
    FHostViews.push_back(std::move(owned));
    return view.Object;
}

void ViewerServices::AddSymbol(const std::string& name, const std::string& library, int32_t parts) {
    FSymbols[UpperCase(name)] = {library, parts};
}

void ViewerServices::BuildSchematicServer(ReferenceHost& host) {
    FSchServer = NewObject("SchServer");
    namespace s = dispid::SchServer;
    FSchServer->On(s::GetLibraryComponent, [this](const DispatchArgs& a) {
        auto it = FSymbols.find(UpperCase(a.Str(0)));
        // An unknown symbol answers null rather than an empty component.
        if (it == FSymbols.end()) return Variant(nullptr);
        // Each lookup makes a new component and container, and FObjects keeps them until the
        // services are destroyed.
        auto component = NewObject("SchLibComponent");
        const int32_t parts = it->second.Parts;
        component->On(dispid::SchLibComponent::GetPartCount,
                      [parts](const DispatchArgs&) { return Variant(parts); });
        auto container = NewObject("SchLibContainer");
        component->On(dispid::SchLibComponent::GetContainer,
                      [container](const DispatchArgs&) { return Variant(container.Get()); });
        return Variant(component.Get());
    });
    FSchServer->On(s::ReleaseContainer, [this](const DispatchArgs&) {
        // Releasing a container only raises the count that ReleasedContainers reports.
        ++FReleasedContainers;
        return Variant();
    });
    FSchServer->On(dispid::SchServer::SetLiveHighlighting, [this](const DispatchArgs& a) {
        Record(FServerCalls, "sch." + CallText(dispid::SchServer::SetLiveHighlighting, a));
        return Variant();
    });
    FSchServer->On(s::CreateComponentPainterView,
                   [this](const DispatchArgs&) { return Variant(NewHostView("symbol")); });
    host.RegisterServerModule("Sch", DispatchPtr(FSchServer.Get()));
}

void ViewerServices::BuildFootprints() {
    FFootprintEditor = NewObject("ModelEditor");
    FFootprintEditor->On(dispid::ModelEditor::CreateView,
                         [this](const DispatchArgs&) { return Variant(NewHostView("footprint")); });
    FFootprintEditor->On(dispid::ModelEditor::RegisterSelectionListener, [this](const DispatchArgs& a) {
        // The view is matched by the identity of its form object, and the listener from the second
        // argument is stored on it.
        for (auto& view : FHostViews)
            if (view->Object == a.Object(0)) view->Listener = a.Object(1);
        Record(FEditorCalls, CallText(dispid::ModelEditor::RegisterSelectionListener, a));
        return Variant();
    });
    FFootprintEditor->OnOther([this](DISPID dispid, const DispatchArgs& a) {
        Record(FEditorCalls, CallText(dispid, a));
        return Variant();
    });
    FFootprintModel = NewObject("ModelType");
    FFootprintModel->On(dispid::ModelType::GetServerName, [](const DispatchArgs&) { return Variant("PCB"); });
    FFootprintModel->On(dispid::ModelType::GetEditor,
                        [this](const DispatchArgs&) { return Variant(FFootprintEditor.Get()); });
    FModelTypes->On(dispid::ModelTypeManager::GetModelType, [this](const DispatchArgs& a) {
        // Only the "PCBLIB" type gets the footprint model, and only while SetFootprintModelType
        // has not turned it off. Any other name answers null.
        return FFootprintsKnown && SameText(a.Str(0), "PCBLIB") ? Variant(FFootprintModel.Get())
                                                                : Variant(nullptr);
    });
}

} // namespace tvo::refhost
