#include "viewer/PCBComponentInfoManager.h"

#include "platform/Files.h"
#include "viewer/HostServices.h"

#include <algorithm>

namespace tvo {

namespace {

int32_t ItemCount(const DispatchPtr& object, DISPID dispid) {
    return CallDispatch(object, dispid).ToInt32();
}

DispatchPtr Item(const DispatchPtr& object, DISPID dispid, int32_t index) {
    return CallDispatch(object, dispid, {index}).ToDispatch();
}

std::string Text(const DispatchPtr& object, DISPID dispid) {
    return CallDispatch(object, dispid).ToString();
}

// The first component of a document with the designator (ignoring case).
DispatchPtr ComponentByDesignator(const DispatchPtr& document, const std::string& designator) {
    if (!document) return {};
    // A count of zero or less finds nothing; with duplicate designators the lowest index wins.
    const int32_t count = ItemCount(document, dispid::Document::GetComponentCount);
    for (int32_t i = 0; i < count; ++i) {
        DispatchPtr component = Item(document, dispid::Document::GetComponent, i);
        if (component && SameText(Text(component, dispid::Component::GetDesignator), designator))
            return component;
    }
    return {};
}

} // namespace

std::string TPCBComponentInfo::Description() const {
    return ExtractFileName(NativePath(FProjectPath)) + " / " + FComponentDesignator;
}

void TPCBComponentInfoManager::UpdateComponentsList() {
    // The list is cleared first, so an empty reference or a missing workspace leaves it empty.
    FComponentInfos.clear();
    if (FLibraryReference.empty()) return;
    const DispatchPtr workspace = viewer::GetWorkspace();
    if (!workspace) return;
    // This may be null; the equivalence test is then skipped and only the name comparison decides.
    const DispatchPtr devices = viewer::GetGenericDeviceManager();
    // A workspace that keeps no projects has none to offer.
    Variant projects;
    // The count is tried rather than called, so a failure ends the scan with an empty list instead
    // of raising an error.
    if (Failed(TryCallDispatch(workspace.Get(), dispid::Workspace::GetProjectCount, {}, &projects))) return;
    const int32_t projectCount = projects.ToInt32();
    for (int32_t p = 0; p < projectCount; ++p) {
        const DispatchPtr project = Item(workspace, dispid::Workspace::GetProject, p);
        if (!project) continue;
        const std::string projectPath = Text(project, dispid::Project::GetFullPath);
        // Only projects the host names "PCBPROJECT" (in any case) count; an unknown kind ("") is
        // skipped.
        if (!SameText(viewer::ProjectKind(projectPath), "PCBPROJECT"))
            continue;
        DispatchPtr document = CallDispatch(project, dispid::Project::GetTopLevelDocument).ToDispatch();
        // A project with no top-level document is compiled once and asked again; if there is still
        // none, the project is skipped.
        if (!document) {
            CallDispatch(project, dispid::Project::Compile);
            document = CallDispatch(project, dispid::Project::GetTopLevelDocument).ToDispatch();
        }
        if (!document) continue;
        const int32_t componentCount = ItemCount(document, dispid::Document::GetComponentCount);
        for (int32_t c = 0; c < componentCount; ++c) {
            const DispatchPtr component = Item(document, dispid::Document::GetComponent, c);
            if (!component) continue;
            const std::string reference = Text(component, dispid::Component::GetLibraryReference);
            bool matches =
                devices && CallDispatch(devices, dispid::GenericDeviceManager::AreLibraryReferencesEquivalent,
                                        {reference, FLibraryReference})
                               .ToBool();
            // Falls back to a case-insensitive name match when there is no manager or it calls the
            // two references not equivalent.
            if (!matches) matches = SameText(reference, FLibraryReference);
            if (!matches) continue;
            std::string linked = Text(component, dispid::Component::GetLinkedFPGAProjectPath);
            // A relative link is resolved against the PCB project file's folder. Example: project
            // "C:\B\board.prj" with link "..\F\chip.prj" gives "C:\F\chip.prj".
            if (!IsAbsolutePath(linked))
                linked =
                    ExpandFileName(JoinPath(ExtractFilePath(NativePath(projectPath)), NativePath(linked)));
            // The target is compared as given, ignoring case, so a target written in another path
            // form never matches.
            const bool preferred = SameText(linked, FTargetProjectPath);
            auto info = std::make_unique<TPCBComponentInfo>();
            info->FProjectPath = Text(project, dispid::Project::GetFullPath);
            info->FComponentDesignator = Text(component, dispid::Component::GetDesignator);
            std::string description = info->Description();
            // The description is the key. A later component with the same text, such as the same
            // designator in a same-named project file in another folder, is dropped and the first
            // one found is kept.
            const bool listed = std::any_of(FComponentInfos.begin(), FComponentInfos.end(),
                                            [&](const auto& entry) { return entry.first == description; });
            if (listed) continue;
            auto entry = std::make_pair(std::move(description), std::move(info));
            // Each preferred entry goes to the front, so the last preferred entry found ends up
            // first. Example: preferred A then B gives B, A, then the rest in workspace order.
            if (preferred)
                FComponentInfos.insert(FComponentInfos.begin(), std::move(entry));
            else
                FComponentInfos.push_back(std::move(entry));
        }
    }
}

void TPCBComponentInfoManager::FillComponentDescriptions(std::vector<std::string>* AStringList) const {
    if (!AStringList) return;
    for (const auto& entry : FComponentInfos)
        AStringList->push_back(entry.first);
}

const TPCBComponentInfo*
TPCBComponentInfoManager::GetPCBComponentInfoFromDescription(const std::string& ADescription) const {
    for (const auto& entry : FComponentInfos)
        if (entry.first == ADescription) return entry.second.get();
    return nullptr;
}

TBoardLinks TPCBComponentInfoManager::ResolveComponent(const std::string& ADescription) const {
    TBoardLinks links;
    const TPCBComponentInfo* info = GetPCBComponentInfoFromDescription(ADescription);
    const DispatchPtr workspace = viewer::GetWorkspace();
    if (!info || !workspace) return links;
    links.Project =
        CallDispatch(workspace, dispid::Workspace::GetProjectByPath, {info->FProjectPath}).ToDispatch();
    if (!links.Project) return links;
    // Walks the documents from the last one down and stops at the first of kind "PCB", so the
    // highest-index PCB document wins.
    for (int32_t i = ItemCount(links.Project, dispid::Project::GetDocumentCount) - 1;
         i >= 0 && !links.PCBDocument; --i) {
        DispatchPtr document = Item(links.Project, dispid::Project::GetDocument, i);
        if (document && SameText(Text(document, dispid::Document::GetKind), "PCB"))
            links.PCBDocument = document;
    }
    links.SCHDocument = CallDispatch(links.Project, dispid::Project::GetTopLevelDocument).ToDispatch();
    // A null schematic gives a null component, because ComponentByDesignator checks for it.
    links.SCHComponent = ComponentByDesignator(links.SCHDocument, info->FComponentDesignator);
    if (links.PCBDocument) {
        // A PCB document that is not open yet has no components.
        if (ItemCount(links.PCBDocument, dispid::Document::GetComponentCount) == 0)
            CallDispatch(links.Project, dispid::Project::LoadDocument,
                         {Text(links.PCBDocument, dispid::Document::GetFullPath)});
        // If loading still leaves no components, PCBComponent stays null.
        links.PCBComponent = ComponentByDesignator(links.PCBDocument, info->FComponentDesignator);
    }
    return links;
}

void TPCBComponentInfoManager::RefillDropDown(ui::ComboBox& ADropDown, const std::string& ALibraryReference,
                                              const std::string& ATargetProjectPath) {
    // The handler is moved out and cleared so that SetItems and SetText below raise no OnChange.
    // The Restore guard puts it back on every exit, including a throw from the host calls.
    auto onChange = std::move(ADropDown.OnChange);
    ADropDown.OnChange = nullptr;
    struct Restore {
        ui::ComboBox& DropDown;
        std::function<void()>& Handler;
        ~Restore() { DropDown.OnChange = std::move(Handler); }
    } restore{ADropDown, onChange};
    // The earlier text is written back after the items change, so a choice that is still listed
    // stays chosen.
    const std::string remembered = ADropDown.Text();
    FLibraryReference = ALibraryReference;
    FTargetProjectPath = ATargetProjectPath;
    UpdateComponentsList();
    std::vector<std::string> descriptions;
    FillComponentDescriptions(&descriptions);
    ADropDown.SetItems(std::move(descriptions));
    ADropDown.SetText(remembered);
    // The drop-down is disabled when no component matched.
    ADropDown.Enabled = !ADropDown.Items().empty();
}

} // namespace tvo
