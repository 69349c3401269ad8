// The pins panel's links into the designs: the FPGA project's top-level
// schematic ports (their FPGA_PINNUM or PINNUM parameters name the pins), the
// board component's pins and nets on the board schematic and PCB, the host
// notifications that clear and rebuild the links, and the device's library
// for the previews.
#include "bsdl/BSDLEntity.h"
#include "flow/TextUtil.h"
#include "platform/Files.h"
#include "viewer/HardDevicePinsPanel.h"
#include "viewer/HostServices.h"

#include <algorithm>

namespace tvo {

namespace {

using viewer::CallInt;
using viewer::CallObject;
using viewer::CallText;

// Sets a flag for a while and puts back what it was, also on error.
class FlagScope {
public:
    // Saves the flag's value before forcing it true, so a nested scope, as Rebuild run inside a
    // notification handler, restores true rather than false.
    explicit FlagScope(bool& flag) : FFlag(flag), FSaved(flag) { flag = true; }
    ~FlagScope() { FFlag = FSaved; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& FFlag;
    bool FSaved;
};

} // namespace

// ---------------------------------------------------------------------------
// The rebuild.

bool THardDevicePinsPanel::FPGAProjectNeedsCompiling(const DispatchPtr& AProject, DispatchPtr& ATopLevel) {
    // The top-level document is returned for every project, embedded ones included, even though
    // those never report needing a compile.
    ATopLevel = AProject ? CallObject(AProject, dispid::Project::GetTopLevelDocument) : nullptr;
    if (!AProject ||
        SameText(viewer::ProjectKind(CallText(AProject, dispid::Project::GetFullPath)), "EMBEDDEDPROJECT"))
        return false;
    // A project with documents but no top-level document needs compiling; a project with no
    // documents does not.
    if (!ATopLevel) return CallInt(AProject, dispid::Project::GetDocumentCount) > 0;
    // With a top level, compiling is only asked for while live update is on and the document is
    // not yet compiled.
    return CheckBox_LiveUpdate->Checked() &&
           !CallDispatch(ATopLevel, dispid::Document::GetIsCompiled).ToBool();
}

void THardDevicePinsPanel::Rebuild() {
    // Puts every pin back to "no value seen yet", so the first update after the rebuild does not
    // compare against values read through the old links.
    for (const auto& link : ScanPinLinks_UnSorted)
        link->LastValue = -1;

    const DispatchPtr workspace = viewer::GetWorkspace();
    FPGALevel_Project =
        FPGAProjectPath.empty()
            ? nullptr
            : viewer::OptionalObject(workspace, dispid::Workspace::GetProjectByPath, {FPGAProjectPath});
    if (FPGALevel_Project)
        PinList->Bands()[2].Caption = "To Project: " + CallText(FPGALevel_Project, dispid::Project::GetName);
    else
        PinList->Bands()[2].Caption = "No Project Assigned";
    DispatchPtr topLevel;
    // Compiling can produce the top-level document, so it is fetched again afterwards.
    if (FPGAProjectNeedsCompiling(FPGALevel_Project, topLevel)) {
        CallDispatch(FPGALevel_Project, dispid::Project::Compile);
        topLevel = CallObject(FPGALevel_Project, dispid::Project::GetTopLevelDocument);
    }
    FPGALevel_SCHDocument = topLevel;
    Edit_TopLevelDocument->SetText(topLevel ? CallText(topLevel, dispid::Document::GetDisplayPath)
                                            : std::string());

    // The component drop-down is refilled only on request, as from ChangeBoardLinks(true); the
    // flag is then cleared so later rebuilds reuse the list.
    if (RebuildPCBComponentLinksRequired) {
        FPCBComponentInfoManager.RefillDropDown(*ComboBox_PCBComponent, LibraryReference(), FPGAProjectPath);
        RebuildPCBComponentLinksRequired = false;
    }
    // The board objects all follow the component named by the drop-down's current text.
    const TBoardLinks board = FPCBComponentInfoManager.ResolveComponent(ComboBox_PCBComponent->Text());
    BoardLevel_Project = board.Project;
    BoardLevel_PCBDocument = board.PCBDocument;
    BoardLevel_SCHDocument = board.SCHDocument;
    BoardLevel_SCHComponent = board.SCHComponent;
    BoardLevel_PCBComponent = board.PCBComponent;

    // Pin links are built first; the FPGA ports, the board schematic component and then the PCB
    // component each append net links to those pins.
    BuildPinLinks();
    LinkToFPGAProject();
    LinkToBoardComponent(BoardLevel_SCHComponent, false);
    LinkToBoardComponent(BoardLevel_PCBComponent, true);
    SetState_Controls();
    // Set false only after every step above has run.
    RebuildRequired = false;
}

void THardDevicePinsPanel::RebuildIgnoringNotifications() {
    // Notifications the host raises while the rebuild compiles or queries documents are dropped,
    // and the flag then returns to its previous value.
    const FlagScope ignoring(IgnoreNotifications);
    Rebuild();
}

void THardDevicePinsPanel::ClearLinks() {
    for (const auto& link : ScanPinLinks_UnSorted) {
        // Live highlights are reset while the net links that feed them still exist.
        ResetLiveHighlight(*link);
        link->NetLinks.clear();
    }
    // TNetLink::Documents point into DocumentLinks, so it is cleared only after every NetLinks
    // list is gone.
    DocumentLinks.clear();
    // Only with live update on and a board PCB linked: the PCB server ends and then refreshes live
    // highlighting for that document's path.
    if (CheckBox_LiveUpdate->Checked() && BoardLevel_PCBDocument)
        if (const DispatchPtr pcb = viewer::GetServerModule("PCB")) {
            const std::string path = CallText(BoardLevel_PCBDocument, dispid::Document::GetFullPath);
            CallDispatch(pcb, dispid::PCBServer::EndLiveHighlighting, {path});
            CallDispatch(pcb, dispid::PCBServer::RefreshLiveHighlighting, {path});
        }
    FPGALevel_Project = nullptr;
    FPGALevel_SCHDocument = nullptr;
    BoardLevel_Project = nullptr;
    BoardLevel_SCHComponent = nullptr;
    BoardLevel_SCHDocument = nullptr;
    BoardLevel_PCBComponent = nullptr;
    BoardLevel_PCBDocument = nullptr;
    // Marks the links stale; case 3 of a device notification and case 6 of a document notification
    // rebuild when this is set.
    RebuildRequired = true;
}

void THardDevicePinsPanel::ChangeBoardLinks(bool ARefillComponents) {
    const bool live = CheckBox_LiveUpdate->Checked();
    // With live update off, ClearLinks skips the PCB server calls and FPGAProjectNeedsCompiling
    // never compiles an existing top level; the saved state is put back afterwards.
    CheckBox_LiveUpdate->SetChecked(false);
    ClearLinks();
    if (ARefillComponents) RebuildPCBComponentLinksRequired = true;
    RebuildIgnoringNotifications();
    CheckBox_LiveUpdate->SetChecked(live);
}

// ---------------------------------------------------------------------------
// Links.

std::vector<const TDocumentLink*> THardDevicePinsPanel::DocumentsOfNet(const DispatchPtr& ANet) {
    // Lists each document holding an item of the net once, in the order first met; the
    // TDocumentLink for a full path is made on first sight and shared by every later net.
    std::vector<const TDocumentLink*> documents;
    for (int32_t i = 0, count = CallInt(ANet, dispid::Net::GetItemCount); i < count; ++i) {
        const DispatchPtr item = CallObject(ANet, dispid::Net::GetItem, {i});
        const DispatchPtr document = item ? CallObject(item, dispid::NetItem::GetDocument) : nullptr;
        if (!document) continue;
        // Keyed by full path, so two nets on the same document share one link.
        auto& link = DocumentLinks[CallText(document, dispid::Document::GetFullPath)];
        if (!link)
            link = std::make_unique<TDocumentLink>(
                TDocumentLink{document, CallText(document, dispid::Document::GetKind)});
        // A net with several items on one document lists it only once.
        if (std::find(documents.begin(), documents.end(), link.get()) == documents.end())
            documents.push_back(link.get());
    }
    return documents;
}

// Appends a link for the net and, for a wire that belongs to a bus with a bit index of zero or
// more, a second link to that bus at the wire's bit.
void THardDevicePinsPanel::AddNetLink(TScanPinLink& APin, const DispatchPtr& ANet, TNetLinkKind AKind,
                                      int32_t ABitIndex, const DispatchPtr& APort) {
    auto link = std::make_unique<TNetLink>();
    link->ScanPinLink = &APin;
    link->TargetNet = ANet;
    link->BitIndex = ABitIndex;
    link->FPGAProject_Port = APort;
    link->NetLinkKind = AKind;
    link->Documents = DocumentsOfNet(ANet);
    APin.NetLinks.push_back(std::move(link));
    // Bus links passed in, as from bus ports, get no further link.
    if (AKind != TNetLinkKind::eNetLink_Wire) return;
    // A wire of a bus also shows on the bus.
    if (const DispatchPtr bus = CallObject(ANet, dispid::Net::GetBus)) {
        const int32_t bit = CallInt(ANet, dispid::Net::GetBusBitIndex);
        if (bit >= 0) {
            auto busLink = std::make_unique<TNetLink>();
            busLink->ScanPinLink = &APin;
            busLink->TargetNet = bus;
            busLink->BitIndex = bit;
            // The added bus link carries no FPGA port, unlike bus links made from ports.
            busLink->NetLinkKind = TNetLinkKind::eNetLink_Bus;
            busLink->Documents = DocumentsOfNet(bus);
            APin.NetLinks.push_back(std::move(busLink));
        }
    }
}

void THardDevicePinsPanel::LinkToFPGAProject() {
    // Links pins to the nets of the top-level schematic's ports: a port's FPGA_PINNUM or PINNUM
    // parameter names one pin, or one pin per bus bit, and its other parameters then set I/O
    // standard, slew and drive.
    if (!FPGALevel_Project) return;
    // Only a project that offers the FPGAProject service is given the target configuration.
    if (SupportsServiceByDispatch(FPGALevel_Project.Get(), "FPGAProject"))
        CallDispatch(FPGALevel_Project, dispid::Project::SetTargetConfiguration, {Target});
    const DispatchPtr& document = FPGALevel_SCHDocument;
    if (!document) return;
    namespace ni = dispid::NetItem;
    const int32_t portCount = CallInt(document, dispid::Document::GetPortCount);
    for (int32_t p = 0; p < portCount; ++p) {
        const DispatchPtr port = CallObject(document, dispid::Document::GetPort, {p});
        if (!port) continue;
        TScanPinLink* lookedUpLast = nullptr;
        TScanPinLink* linkedLast = nullptr;
        // Bit names outlive the parameter loop so the pass over other parameters can match list
        // entries to bits; every pin-number parameter clears them, so the last one read decides.
        std::vector<std::string> bitNames; // of a bus port, by list entry
        std::vector<std::pair<TScanPinLink*, std::string>> linked;
        std::vector<std::pair<std::string, std::string>> others; // further parameters
        const int32_t parameterCount = CallInt(port, ni::GetParameterCount);
        for (int32_t q = 0; q < parameterCount; ++q) {
            const DispatchPtr parameter = CallObject(port, ni::GetParameter, {q});
            if (!parameter) continue;
            const std::string name = CallText(parameter, dispid::Parameter::GetName);
            const std::string value = CallText(parameter, dispid::Parameter::GetValue);
            if (!SameText(name, "FPGA_PINNUM") && !SameText(name, "PINNUM")) {
                others.emplace_back(name, value);
                continue;
            }
            const std::vector<std::string> entries = ParseCommaText(value);
            const int32_t width = CallInt(port, ni::GetBusWidth);
            // A comma list with exactly one entry per bit is read as a bus; any other count, or a
            // width of 1, treats the whole value as one pin name, e.g. width 4 with "A1,A2" looks
            // up "A1,A2".
            if (width > 1 && entries.size() == static_cast<size_t>(width)) {
                const int32_t first = CallInt(port, ni::GetBusFirstIndex);
                const bool upward = CallInt(port, ni::GetBusCountsUp) == 1;
                const std::string base = CallText(port, ni::GetBaseName);
                const DispatchPtr busNet = CallObject(port, ni::GetNet);
                const int32_t members = busNet ? CallInt(busNet, dispid::Net::GetMemberCount) : 0;
                bitNames.clear();
                for (int32_t i = 0; i < width; ++i) {
                    // Example: first index 7 counting down with width 4 gives bits 7, 6, 5, 4
                    // named base(7) to base(4); counting up from 0 gives base(0) to base(3).
                    const int32_t bit = upward ? first + i : first - i;
                    bitNames.push_back(base + "(" + std::to_string(bit) + ")");
                    const DispatchPtr member =
                        i < members ? CallObject(busNet, dispid::Net::GetMember, {i}) : nullptr;
                    TScanPinLink* pin = FindPin(entries[static_cast<size_t>(i)]);
                    lookedUpLast = pin;
                    // lookedUpLast is set before the checks, so a skipped pin still decides
                    // whether the other parameters are applied below.
                    if (!pin || pin->IsPowerOrGround() || !member) continue;
                    AddNetLink(*pin, member, TNetLinkKind::eNetLink_Bus, bit, port);
                    pin->NetName_FPGA = bitNames.back();
                    linked.emplace_back(pin, bitNames.back());
                    linkedLast = pin;
                }
            } else {
                bitNames.clear();
                TScanPinLink* pin = FindPin(value);
                lookedUpLast = pin;
                // A power or ground pin is skipped entirely; a signal pin without a net still gets
                // its FPGA name and index entry, only no net link.
                if (!pin || pin->IsPowerOrGround()) continue;
                if (const DispatchPtr net = CallObject(port, ni::GetNet))
                    AddNetLink(*pin, net, TNetLinkKind::eNetLink_Wire, -1, nullptr);
                pin->NetName_FPGA = CallText(port, ni::GetName);
                linked.emplace_back(pin, pin->NetName_FPGA);
                linkedLast = pin;
            }
        }
        // A port that linked no pin sets neither direction nor parameters.
        if (linked.empty()) continue;
        const std::string direction = CallText(port, ni::GetDirectionText);
        for (auto& [pin, name] : linked) {
            pin->PortDirection = direction;
            // Every linked pin starts from the device's default I/O standard, which an
            // FPGA_IOSTANDARD parameter below may replace.
            pin->IOStandard = FDevicePinDefaultIOStandard;
            // Each bus bit is filed under its own name, as base(3), so the parameter pass can find
            // its pin.
            ScanPinLinks_ByFPGAPortName.Add(name, pin);
        }
        // The other parameters are skipped when the last pin looked up was not found or has no
        // FPGA name, even if earlier pins of the port were linked.
        if (!lookedUpLast || lookedUpLast->NetName_FPGA.empty()) continue;
        for (const auto& [name, value] : others) {
            // A pointer to member picks the field the parameter sets; any other parameter name
            // sets nothing.
            std::string TScanPinLink::*field = SameText(name, "FPGA_IOSTANDARD") ? &TScanPinLink::IOStandard
                                               : SameText(name, "FPGA_SLEW")     ? &TScanPinLink::SlewRate
                                               : SameText(name, "FPGA_DRIVE") ? &TScanPinLink::DriveStrength
                                                                              : nullptr;
            if (!field) continue;
            const std::vector<std::string> entries = ParseCommaText(value);
            // A list with one entry per bit sets each bit's pin in order; otherwise the whole
            // value goes to the last pin linked, e.g. FPGA_SLEW "FAST" on a 4-bit port sets only
            // the last bit's pin.
            if (!bitNames.empty() && entries.size() == bitNames.size()) {
                for (size_t i = 0; i < entries.size(); ++i)
                    if (TScanPinLink* pin = ScanPinLinks_ByFPGAPortName.Find(bitNames[i]))
                        pin->*field = entries[i];
            } else if (linkedLast) {
                linkedLast->*field = value;
            }
        }
    }
}

bool THardDevicePinsPanel::IsValidToLink(const TScanPinLink& APin, const DispatchPtr& ANet, bool AOnPCB) {
    // Supply pins never link. On the PCB a net needs more than one connection; on a schematic it
    // needs a visible pin whose name is neither GND nor VCC, ignoring case.
    if (APin.IsPowerOrGround()) return false;
    namespace n = dispid::Net;
    if (AOnPCB) return CallInt(ANet, n::GetConnectionCount) > 1;
    for (int32_t i = 0, count = CallInt(ANet, n::GetPinCount); i < count; ++i) {
        const DispatchPtr pin = CallObject(ANet, n::GetPin, {i});
        if (!pin) continue;
        const std::string name = CallText(pin, dispid::NetItem::GetName);
        if (!SameText(name, "GND") && !SameText(name, "VCC") &&
            !CallDispatch(pin, dispid::NetItem::GetIsHidden).ToBool())
            return true;
    }
    return false;
}

void THardDevicePinsPanel::LinkToBoardComponent(const DispatchPtr& AComponent, bool AOnPCB) {
    if (!AComponent) return;
    namespace ni = dispid::NetItem;
    for (int32_t i = 0, count = CallInt(AComponent, dispid::Component::GetPinCount); i < count; ++i) {
        const DispatchPtr componentPin = CallObject(AComponent, dispid::Component::GetPin, {i});
        if (!componentPin) continue;
        // Component pins are matched to scan pins by designator; designators that match no pin are
        // skipped.
        TScanPinLink* pin = FindPin(CallText(componentPin, ni::GetDesignator));
        if (!pin) continue;
        // The board net name is stored even when no net link is made below.
        pin->NetName_PCB = CallText(componentPin, ni::GetNetName);
        DispatchPtr net = CallObject(componentPin, ni::GetPinNet);
        // The item's net replaces its pin net whenever the host returns one.
        if (DispatchPtr other = CallObject(componentPin, ni::GetNet)) net = std::move(other);
        if (net && IsValidToLink(*pin, net, AOnPCB))
            AddNetLink(*pin, net, TNetLinkKind::eNetLink_Wire, -1, nullptr);
    }
}

// ---------------------------------------------------------------------------
// Notifications.

void THardDevicePinsPanel::ReceiveNotification(IDispatch* ANotification) {
    if (!ANotification) return;
    const DispatchPtr notification(ANotification);
    const std::string kind = CallText(notification, dispid::Notification::GetKind);
    // Only these two kinds are handled; any other kind is ignored.
    if (SameText(kind, "varnok.orx.tarvo"))
        HandleDeviceNotification(ANotification);
    else if (SameText(kind, "varnok.orx.document"))
        HandleDocumentNotification(ANotification);
}

void THardDevicePinsPanel::HandleDeviceNotification(IDispatch* ANotification) {
    // The same notification object delivered twice in a row is handled once, and none is handled
    // while a rebuild or another handler holds IgnoreNotifications.
    if (IgnoreNotifications || FPrevNotification.Get() == ANotification) return;
    FPrevNotification = DispatchPtr(ANotification);
    // Held through the whole switch, so notifications raised by Rebuild return at once.
    const FlagScope ignoring(IgnoreNotifications);
    switch (CallInt(FPrevNotification, dispid::Notification::GetCode)) {
    case 3:
        if (RebuildRequired) Rebuild();
        break;
    case 6:
        // The host knows the device better now: a generic device takes its
        // boundary-scan data afresh.
        if (!IsGenericFamily()) break;
        {
            const host::JTagDevice jtag(JTagDevice);
            // The entity is refreshed first and then read back, so BSDLEntity holds the new data
            // before the painters are recreated.
            jtag.RefreshEntity();
            BSDLEntity = jtag.GetBSDLEntity();
        }
        FSchLibraryPath.clear();
        CreatePainters();
        // Net links and live highlights made for the old entity are dropped before rebuilding.
        ClearLinks();
        Rebuild();
        break;
    default: break;
    }
}

bool THardDevicePinsPanel::IsDocumentOfProject(const DispatchPtr& ADocument, const DispatchPtr& AProject) {
    if (!ADocument || !AProject) return false;
    for (int32_t i = 0, count = CallInt(AProject, dispid::Project::GetDocumentCount); i < count; ++i)
        if (CallObject(AProject, dispid::Project::GetDocument, {i}).Get() == ADocument.Get()) return true;
    return false;
}

void THardDevicePinsPanel::HandleDocumentNotification(IDispatch* ANotification) {
    // Unlike device notifications, a repeated document notification is not filtered out.
    if (IgnoreNotifications) return;
    const FlagScope ignoring(IgnoreNotifications);
    const DispatchPtr notification(ANotification);
    namespace nt = dispid::Notification;
    const std::string kind = CallText(notification, nt::GetDocumentKind);
    const std::string path = CallText(notification, nt::GetDocumentPath);
    const bool isProject =
        SameText(kind, "FPGAPROJECT") || SameText(kind, "PCBPROJECT") || SameText(kind, "EMBEDDEDPROJECT");
    const bool isDocument = SameText(kind, "SCH") || SameText(kind, "PCB");
    const DispatchPtr workspace = viewer::GetWorkspace();
    DispatchPtr subject;
    // The subject is looked up as a project or as a SCH or PCB document by its path; other kinds
    // leave it null, which makes isOurProject false.
    if (isProject) subject = viewer::OptionalObject(workspace, dispid::Workspace::GetProjectByPath, {path});
    if (isDocument) subject = viewer::OptionalObject(workspace, dispid::Workspace::GetDocumentByPath, {path});
    const auto isOurProject = [&] {
        return subject &&
               (subject.Get() == FPGALevel_Project.Get() || subject.Get() == BoardLevel_Project.Get());
    };
    switch (CallInt(notification, nt::GetCode)) {
    case 1:
        // Case 1 clears only for a PCB document belonging to the board project.
        if (subject && SameText(kind, "PCB") && IsDocumentOfProject(subject, BoardLevel_Project))
            ClearLinks();
        break;
    case 4:
    case 8: {
        // Cases 4 and 8 clear when the subject is one of the two linked projects or a document
        // that some net link points into.
        const bool linkedDocument =
            subject && isDocument &&
            std::any_of(DocumentLinks.begin(), DocumentLinks.end(),
                        [&](const auto& entry) { return entry.second->Document.Get() == subject.Get(); });
        if (isOurProject() || linkedDocument) ClearLinks();
        break;
    }
    case 6:
        // The FPGA project is fetched again by path, so isOurProject compares against the
        // workspace's current object; the rebuild then runs whenever links are stale, also from an
        // earlier notification.
        if (!FPGAProjectPath.empty())
            FPGALevel_Project =
                viewer::OptionalObject(workspace, dispid::Workspace::GetProjectByPath, {FPGAProjectPath});
        if (isOurProject()) ClearLinks();
        if (RebuildRequired) Rebuild();
        break;
    case 7:
        if (isOurProject()) ClearLinks();
        break;
    default: break; // 15 and others change nothing
    }
}

// ---------------------------------------------------------------------------
// Library and previews.

bool THardDevicePinsPanel::IsGenericFamily() {
    const host::JTagDevice jtag(JTagDevice);
    // False when there is no JTAG device, no device information, or a family name other than
    // "Generic".
    const DispatchPtr information = jtag ? jtag.GetDeviceInformation() : nullptr;
    return information &&
           SameText(CallText(information, dispid::DeviceInformation::GetFamilyName), "Generic");
}

std::string THardDevicePinsPanel::LibraryReference(std::string* ALibraryName) {
    // The reference starts as the device name and the library as the information's library name; a
    // generic device may replace both through the generic device manager.
    std::string reference = FTarvoDevice ? host::TarvoDevice(FTarvoDevice).GetDeviceName() : std::string();
    const host::JTagDevice jtag(JTagDevice);
    const DispatchPtr information = jtag ? jtag.GetDeviceInformation() : nullptr;
    std::string library = information ? CallText(information, dispid::DeviceInformation::GetLibraryName) : "";
    if (IsGenericFamily())
        if (const DispatchPtr devices = viewer::GetGenericDeviceManager()) {
            const Variant first = CallDispatch(JTagDevice, dispid::JTagDevice::GetManagerValue1);
            const Variant second = CallDispatch(JTagDevice, dispid::JTagDevice::GetManagerValue2);
            namespace g = dispid::GenericDeviceManager;
            const std::string mapped = CallText(devices, g::GetLibraryReference, {first, second});
            // A mapped reference replaces the device name only when not empty; the manager's
            // library name is used only when the information gave none.
            if (!mapped.empty()) reference = mapped;
            if (library.empty()) library = CallText(devices, g::GetLibraryName, {first, second});
        }
    // ALibraryName may be null when only the reference is wanted, as in Rebuild.
    if (ALibraryName) *ALibraryName = library;
    return reference;
}

void THardDevicePinsPanel::RefreshPreviews() {
    std::string libraryName;
    const std::string reference = LibraryReference(&libraryName);
    const DispatchPtr libraries = viewer::GetIntegratedLibraryManager();
    // A library named without a folder lies in the host's library folder,
    // under the device's vendor.
    std::string library = NativePath(libraryName);
    if (!library.empty() && !IsAbsolutePath(library)) {
        const host::JTagDevice jtag(JTagDevice);
        const DispatchPtr information = jtag ? jtag.GetDeviceInformation() : nullptr;
        const std::string vendor =
            information ? CallText(information, dispid::DeviceInformation::GetVendorName) : std::string();
        // Example: library "X.SchLib" with vendor "V" becomes the host library folder plus
        // "V/X.SchLib"; with no vendor the vendor folder is left out.
        library = TBSDLEntity::HostLibraryFolder() + (vendor.empty() ? "" : vendor + "/") + library;
    }
    namespace l = dispid::IntegratedLibraryManager;
    // Installs only with the auto-install box checked and a library named; a schematic library
    // also installs the .PcbLib of the same name beside it.
    if (libraries && CheckBox_AutoInstallLibrary->Checked() && !library.empty()) {
        CallDispatch(libraries, l::InstallLibrary, {library});
        if (SameText(ExtractFileExt(library), ".SchLib"))
            CallDispatch(libraries, l::InstallLibrary, {ChangeFileExt(library, ".PcbLib")});
    }
    FSchLibraryPath = libraries ? CallText(libraries, l::GetSymbolLibraryPath, {reference}) : std::string();
    FFootprintName = libraries ? CallText(libraries, l::GetFootprintName, {reference}) : std::string();
    // An integrated library gives the footprint's data file through the manager; otherwise the
    // footprint is taken from the .PcbLib beside the named library, or from nothing when no
    // library is named.
    if (SameText(ExtractFileExt(FSchLibraryPath), ".IntLib"))
        FDatafilePath = CallText(libraries, l::GetFootprintLibraryPath, {reference, FFootprintName});
    else
        FDatafilePath = library.empty() ? std::string() : ChangeFileExt(library, ".PcbLib");

    // One piece of advice shared by both not-found captions.
    const std::string advice = " cannot be found in installed libraries. Please install library " +
                               libraryName + " and click here to try again.";
    if (FSchSymbol) {
        // The symbol preview is hidden when no symbol library path was found.
        if (FSchLibraryPath.empty()) {
            FSchSymbol->Hide();
        } else {
            FSchSymbol->SetComponent(reference, FSchLibraryPath);
            FSchSymbol->Show();
        }
    }
    Panel_SymbolNotFound->Visible = FSchLibraryPath.empty();
    Panel_SymbolNotFound->Caption = "Schematic symbol with library reference " + reference + advice;
    // The footprint painter decides its own visibility from the same name and path in
    // DrawFootprintModel; this value only drives the not-found panel.
    const bool footprintFound = !FFootprintName.empty() && !FDatafilePath.empty();
    if (FPCBFootprint) {
        FPCBFootprint->SetFootprint(FFootprintName, FDatafilePath);
        FPCBFootprint->DrawFootprintModel();
    }
    Panel_FootprintNotFound->Visible = !footprintFound;
    Panel_FootprintNotFound->Caption = "Footprint model with library reference " + reference + advice;
}

void THardDevicePinsPanel::UpdateBSDLInformationButton() {
    bool exists = false;
    // Any exception from the host or the file checks is caught, so the button ends disabled.
    try {
        const host::JTagDevice jtag(JTagDevice);
        const DispatchPtr information = jtag ? jtag.GetDeviceInformation() : nullptr;
        if (IsGenericFamily()) {
            if (const DispatchPtr devices = viewer::GetGenericDeviceManager()) {
                const std::string path =
                    CallText(devices, dispid::GenericDeviceManager::GetBSDLFilePath,
                             {CallDispatch(JTagDevice, dispid::JTagDevice::GetManagerValue1),
                              CallDispatch(JTagDevice, dispid::JTagDevice::GetManagerValue2)});
                // A generic device's BSDL path comes from the generic device manager and must name
                // an existing file.
                exists = !path.empty() && FileExists(NativePath(path));
            }
        } else if (information) {
            namespace d = dispid::DeviceInformation;
            // Other devices build the path from file name, vendor and family, and FindFullBSDLPath
            // must resolve it to a non-empty path.
            const std::string path = TBSDLEntity::DetermineFullPath(
                CallText(information, d::GetBSDLFilename), CallText(information, d::GetVendorName),
                CallText(information, d::GetFamilyName), "");
            exists = !TBSDLEntity::FindFullBSDLPath(path).empty();
        }
    } catch (...) {
        // A host or a file that cannot tell leaves the information closed.
        exists = false;
    }
    // Enabled only when a BSDL file was found by one of the two routes above.
    Button_BSDLInformation->Enabled = exists;
}

} // namespace tvo
