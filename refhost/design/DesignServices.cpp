/*
 * Extends the reference host's flow objects with a schematic and PCB object model read from design
 * documents. OpenProject attaches each project once: its .SchDoc and .PcbDoc files are read into
 * Document records, whose nets, ports, component pins and wires become dispatch objects. The
 * project and document objects gain handlers for compiling, loading and walking that model.
 * Handlers added to objects this class does not own are recorded by Extend and removed in the
 * destructor, and the objects it makes itself are cleared there too. Calls from the plug-in are
 * logged as text in FEvents, and LiveTexts, SetLiveText and PCBHighlight read and set the state
 * behind them by document path and net name.
 */
#include "refhost/design/DesignServices.h"

#include "host/Dispids.h"
#include "platform/Dispatch.h"
#include "platform/Files.h"

#include <algorithm>

namespace tvo::refhost {

namespace {

// Both sides are expanded to full paths and lose any trailing delimiter, so "dir" and "dir/"
// match. The final comparison is exact string equality.
bool SamePath(const std::string& a, const std::string& b) {
    return ExcludeTrailingPathDelimiter(ExpandFileName(a)) == ExcludeTrailingPathDelimiter(ExpandFileName(b));
}

// The object at an index of a list, or null outside it.
Variant At(const std::vector<DispatchPtr>& list, int32_t index) {
    // An index outside the list answers a null object rather than failing the call.
    return index >= 0 && static_cast<size_t>(index) < list.size() ? Variant(list[static_cast<size_t>(index)])
                                                                  : Variant(nullptr);
}

Variant CountOf(const std::vector<DispatchPtr>& list) {
    return Variant(static_cast<int32_t>(list.size()));
}

} // namespace

// Items and ItemGraphics run in parallel, as do Wires and WireGraphics, and a graphic entry is
// null on a PCB document. Members holds a bus net's member nets in bit-entry order, Bus and
// BusIndex link a member back to its bus, and PCBNet is set only on a PCB.
struct DesignServices::Net {
    std::string Name;
    ComPtr<DispatchObject> Object;
    std::vector<DispatchPtr> Items; // the ports and component pins on the net
    std::vector<DispatchPtr> Pins;  // the component pins among them
    std::vector<DispatchPtr> Wires;
    std::vector<Graphic*> ItemGraphics, WireGraphics;
    std::vector<Net*> Members; // of a bus port's net, by bit entry
    Net* Bus = nullptr;
    int BusIndex = -1;
    int DeclaredWires = -1;
    ComPtr<DispatchObject> PCBNet;
    int Highlight = 0;
};

struct DesignServices::Document {
    DesignDocument Model;
    std::string FileName;
    DispatchPtr Object;
    bool Compiled = false;
    // Keyed by upper-case name so that "led" and "LED" are one net, which keeps the spelling seen
    // first. NetOrder keeps creation order for adding wires.
    std::map<std::string, std::unique_ptr<Net>> Nets; // by upper-case name
    std::vector<Net*> NetOrder;
    std::vector<DispatchPtr> Ports, Components;
};

DesignServices::DesignServices(ReferenceHost& host, FlowServices& flow) : FFlow(flow) {
    // Answers the Kind of the first project whose manifest path or folder matches, followed by
    // "PROJECT": Kind "FPGA" gives "FPGAPROJECT". If none matches, it answers an empty string.
    Extend(host.ClientObject(), dispid::Client::GetProjectKind, [this](const DispatchArgs& a) {
        const std::string path = a.Str(0);
        for (const auto& project : FFlow.Projects())
            if (SamePath(project->Manifest.Path, path) || SamePath(project->Manifest.Folder, path))
                return Variant(project->Manifest.Kind + "PROJECT");
        return Variant(std::string());
    });
}

DesignServices::~DesignServices() {
    // Handlers here capture this or pointers to Net, Graphic and Document records this object
    // owns. They are therefore taken off shared objects, and cleared from this class's own
    // objects, before those records are destroyed.
    for (const auto& [object, dispid] : FExtensions)
        object->Off(dispid);
    for (auto& object : FObjects)
        object->ClearHandlers();
}

// Every object made here goes into FObjects so the destructor can clear its handlers.
ComPtr<DispatchObject> DesignServices::NewObject(const char* service) {
    auto object = DispatchObject::Make<DispatchObject>();
    if (service) object->AddService(service);
    FObjects.push_back(object);
    return object;
}

void DesignServices::Extend(DispatchObject& object, DISPID dispid, DispatchObject::Handler handler) {
    object.On(dispid, std::move(handler));
    // Records the pair for the destructor, which removes exactly these handlers.
    FExtensions.emplace_back(&object, dispid);
}

HostProject& DesignServices::OpenProject(const std::string& folder) {
    HostProject& project = FFlow.OpenProject(folder);
    // A project is attached once per HostProject address, so opening the same project again does
    // not add its handlers twice.
    if (std::find(FAttached.begin(), FAttached.end(), &project) == FAttached.end()) {
        AttachProject(project);
        FAttached.push_back(&project);
    }
    return project;
}

void DesignServices::AttachProject(HostProject& project) {
    std::vector<Document*> documents;
    // Only schematic and PCB documents, by case-insensitive extension, are read; other manifest
    // entries are ignored.
    for (const std::string& path : project.Manifest.Documents)
        if (SameText(ExtractFileExt(path), ".SchDoc") || SameText(ExtractFileExt(path), ".PcbDoc"))
            documents.push_back(&AttachDocument(path));

    namespace p = dispid::Project;
    HostProject* owner = &project;
    DispatchObject& object = *project.Object;
    Extend(object, p::GetTopLevelDocument, [this, owner](const DispatchArgs&) {
        const std::string& top = owner->Manifest.TopLevel;
        // An empty TopLevel answers null; otherwise the answer is the flow's object for that
        // document.
        return top.empty() ? Variant(nullptr) : Variant(DispatchPtr(&FFlow.DocumentObject(top)));
    });
    // Compile captures the attached documents by value and marks each one compiled, which
    // GetIsCompiled then reports. It also logs "compile" with the project name.
    Extend(object, p::Compile, [this, owner, documents](const DispatchArgs&) {
        for (Document* document : documents)
            document->Compiled = true;
        FEvents.push_back("compile " + owner->Manifest.Name);
        return Variant();
    });
    Extend(object, p::LoadDocument, [this](const DispatchArgs& a) {
        FEvents.push_back("load " + ExtractFileName(a.Str(0)));
        return Variant();
    });
    // Only FPGA projects gain the FPGAProject service and SetTargetConfiguration, which logs its
    // first argument.
    if (project.Manifest.Kind == "FPGA") {
        object.AddService("FPGAProject");
        Extend(object, p::SetTargetConfiguration, [this, owner](const DispatchArgs& a) {
            FEvents.push_back("target " + owner->Manifest.Name + " " + a.Str(0));
            return Variant();
        });
    }
}

DesignServices::Net& DesignServices::NetOf(Document& document, const std::string& name) {
    // The map entry is made on first use. The Net sits behind a unique_ptr, so its address stays
    // fixed, which the handlers below rely on when they capture net.
    auto& slot = document.Nets[UpperCase(name)];
    if (slot) return *slot;
    slot = std::make_unique<Net>();
    Net* net = slot.get();
    net->Name = name;
    document.NetOrder.push_back(net);
    net->Object = NewObject("Net");
    namespace n = dispid::Net;
    DispatchObject& o = *net->Object;
    o.On(dispid::NetItem::GetName, [net](const DispatchArgs&) { return Variant(net->Name); });
    o.On(n::GetItemCount, [net](const DispatchArgs&) { return CountOf(net->Items); });
    o.On(n::GetItem, [net](const DispatchArgs& a) { return At(net->Items, a.Int(0)); });
    o.On(n::GetPinCount, [net](const DispatchArgs&) { return CountOf(net->Pins); });
    o.On(n::GetPin, [net](const DispatchArgs& a) { return At(net->Pins, a.Int(0)); });
    // The connection count is the pin count, so ports and wires on the net are not counted.
    o.On(n::GetConnectionCount, [net](const DispatchArgs&) { return CountOf(net->Pins); });
    o.On(n::GetWireCount, [net](const DispatchArgs&) { return CountOf(net->Wires); });
    o.On(n::GetWire, [net](const DispatchArgs& a) { return At(net->Wires, a.Int(0)); });
    o.On(n::GetMemberCount,
         [net](const DispatchArgs&) { return Variant(static_cast<int32_t>(net->Members.size())); });
    o.On(n::GetMember, [net](const DispatchArgs& a) {
        const int32_t i = a.Int(0);
        return i >= 0 && static_cast<size_t>(i) < net->Members.size()
                   ? Variant(net->Members[static_cast<size_t>(i)]->Object.Get())
                   : Variant(nullptr);
    });
    o.On(n::GetBus, [net](const DispatchArgs&) {
        return net->Bus ? Variant(net->Bus->Object.Get()) : Variant(nullptr);
    });
    o.On(n::GetBusBitIndex,
         [net](const DispatchArgs&) { return Variant(int32_t(net->Bus ? net->BusIndex : -1)); });
    o.On(n::GetPCBNet, [net](const DispatchArgs&) { return Variant(net->PCBNet.Get()); });
    // Only nets of a PCB document get a PCB net object. Its SetHighlight stores the value for
    // PCBHighlight and logs "highlight FILE:NET = value".
    if (document.Model.IsPCB) {
        net->PCBNet = NewObject("PCBNet");
        const std::string where = document.FileName + ":" + name;
        net->PCBNet->On(dispid::PCBNet::SetHighlight, [this, net, where](const DispatchArgs& a) {
            net->Highlight = a.Int(0);
            FEvents.push_back("highlight " + where + " = " + std::to_string(net->Highlight));
            return Variant();
        });
    }
    return *net;
}

DispatchPtr DesignServices::NewGraphic(Document& document, Net& net, std::string item) {
    // Each new graphic ends up last in FGraphics, and AttachDocument reads FGraphics.back() right
    // after NewItem to find it.
    FGraphics.push_back(std::make_unique<Graphic>());
    Graphic* graphic = FGraphics.back().get();
    graphic->Item = document.FileName + ":" + net.Name + " " + std::move(item);
    auto object = NewObject("GraphicalObject");
    namespace g = dispid::GraphicalObject;
    object->On(g::GetLiveHighlightText, [graphic](const DispatchArgs&) { return Variant(graphic->Text); });
    object->On(g::SetLiveHighlightText, [this, graphic](const DispatchArgs& a) {
        graphic->Text = a.Str(0);
        FEvents.push_back("text " + graphic->Item + " = " + graphic->Text);
        return Variant();
    });
    return DispatchPtr(object.Get());
}

// An object on a net of a document: its document, and on a schematic what
// the editor draws of it.
DispatchPtr DesignServices::NewItem(Document& document, Net& net, std::string description) {
    auto item = NewObject("NetItem");
    const DispatchPtr documentObject = document.Object;
    item->On(dispid::NetItem::GetDocument,
             [documentObject](const DispatchArgs&) { return Variant(documentObject); });
    // Every item first answers not hidden; pins register GetIsHidden again with their own Hidden
    // field.
    item->On(dispid::NetItem::GetIsHidden, [](const DispatchArgs&) { return Variant(false); });
    DispatchPtr graphic;
    // Only schematic items get a graphic; on a PCB the item answers an empty pointer.
    if (!document.Model.IsPCB) graphic = NewGraphic(document, net, std::move(description));
    item->On(dispid::NetItem::GetGraphicalObject,
             [graphic](const DispatchArgs&) { return Variant(graphic); });
    return DispatchPtr(item.Get());
}

DesignServices::Document& DesignServices::AttachDocument(const std::string& path) {
    // Documents are keyed by the path string as given, so attaching the same string again returns
    // the existing record. The slot is filled before nets and items are built.
    auto& slot = FDocuments[path];
    if (slot) return *slot;
    auto owned = std::make_unique<Document>();
    Document& document = *owned;
    document.Model = ReadDesignDocument(path);
    document.FileName = ExtractFileName(path);
    DispatchObject& documentObject = FFlow.DocumentObject(path);
    document.Object = DispatchPtr(&documentObject);
    slot = std::move(owned);

    // Declared nets come first, so their wire counts and bus links exist before ports and pins add
    // to them. A named bus net is created on demand.
    for (const DesignNetDeclaration& declared : document.Model.Nets) {
        Net& net = NetOf(document, declared.Name);
        net.DeclaredWires = declared.Wires;
        if (!declared.Bus.empty()) {
            net.Bus = &NetOf(document, declared.Bus);
            net.BusIndex = declared.BusIndex;
        }
    }

    namespace ni = dispid::NetItem;
    for (const DesignPort& model : document.Model.Ports) {
        Net& net = NetOf(document, model.NetName);
        // Members are made only for the first bus port on a net, so later ports share them.
        // Example: Width 4 with First 7 counting down gives members D(7), D(6), D(5), D(4) with
        // BusIndex 7 to 4, and Members[0] is D(7). This overrides any declared Bus and BusIndex of
        // those nets.
        if (model.IsBus() && net.Members.empty())
            for (int i = 0; i < model.Width; ++i) {
                Net& member = NetOf(document, model.MemberNetName(i));
                member.Bus = &net;
                member.BusIndex = model.Upward ? model.First + i : model.First - i;
                net.Members.push_back(&member);
            }
        const DispatchPtr port = NewItem(document, net, "port " + model.Name);
        auto& o = static_cast<DispatchObject&>(*port.Get());
        o.AddService("Port");
        // Handlers capture pointers into Model. Model stays in place because the Document is held
        // by a unique_ptr and its vectors are not changed after reading.
        const DesignPort* m = &model;
        std::vector<DispatchPtr> parameters;
        for (const DesignParameter& parameter : model.Parameters) {
            auto object = NewObject("Parameter");
            object->On(dispid::Parameter::GetName,
                       [parameter](const DispatchArgs&) { return Variant(parameter.Name); });
            object->On(dispid::Parameter::GetValue,
                       [parameter](const DispatchArgs&) { return Variant(parameter.Value); });
            parameters.push_back(DispatchPtr(object.Get()));
        }
        o.On(ni::GetParameterCount, [parameters](const DispatchArgs&) { return CountOf(parameters); });
        o.On(ni::GetParameter, [parameters](const DispatchArgs& a) { return At(parameters, a.Int(0)); });
        const DispatchPtr netObject(net.Object.Get());
        o.On(ni::GetNet, [netObject](const DispatchArgs&) { return Variant(netObject); });
        o.On(ni::GetName, [m](const DispatchArgs&) { return Variant(m->Name); });
        o.On(ni::GetBaseName, [m](const DispatchArgs&) { return Variant(m->Name); });
        o.On(ni::GetDirectionText, [m](const DispatchArgs&) { return Variant(m->Direction); });
        o.On(ni::GetBusWidth, [m](const DispatchArgs&) { return Variant(int32_t(m->Width)); });
        o.On(ni::GetBusFirstIndex, [m](const DispatchArgs&) { return Variant(int32_t(m->First)); });
        o.On(ni::GetBusCountsUp, [m](const DispatchArgs&) { return Variant(int32_t(m->Upward ? 1 : 0)); });
        // A bus port sits on its bus and on every member net.
        Graphic* graphic = document.Model.IsPCB ? nullptr : FGraphics.back().get();
        // graphic is the one NewItem just pushed. The same graphic is listed on the bus net and on
        // each member net, so LiveTexts for any of them shows its text.
        net.Items.push_back(port);
        net.ItemGraphics.push_back(graphic);
        for (Net* member : model.IsBus() ? net.Members : std::vector<Net*>{}) {
            member->Items.push_back(port);
            member->ItemGraphics.push_back(graphic);
        }
        document.Ports.push_back(port);
    }

    for (const DesignComponent& model : document.Model.Components) {
        auto component = NewObject("Component");
        const DesignComponent* m = &model;
        component->On(dispid::Component::GetDesignator,
                      [m](const DispatchArgs&) { return Variant(m->Designator); });
        component->On(dispid::Component::GetLibraryReference,
                      [m](const DispatchArgs&) { return Variant(m->LibraryReference); });
        component->On(dispid::Component::GetLinkedFPGAProjectPath,
                      [m](const DispatchArgs&) { return Variant(m->LinkedFPGAProject); });
        std::vector<DispatchPtr> pins;
        for (const DesignPin& pinModel : model.Pins) {
            // A pin on a net that has not been declared or seen before creates that net here.
            Net& net = NetOf(document, pinModel.NetName);
            const DispatchPtr pin =
                NewItem(document, net, "pin " + model.Designator + "." + pinModel.Designator);
            auto& o = static_cast<DispatchObject&>(*pin.Get());
            o.AddService("ComponentPin");
            const DesignPin* p = &pinModel;
            const DispatchPtr netObject(net.Object.Get());
            o.On(ni::GetDesignator, [p](const DispatchArgs&) { return Variant(p->Designator); });
            o.On(ni::GetName, [p](const DispatchArgs&) { return Variant(p->Name); });
            o.On(ni::GetNetName, [p](const DispatchArgs&) { return Variant(p->NetName); });
            o.On(ni::GetIsHidden, [p](const DispatchArgs&) { return Variant(p->Hidden); });
            o.On(ni::GetPinNet, [netObject](const DispatchArgs&) { return Variant(netObject); });
            o.On(ni::GetNet, [netObject](const DispatchArgs&) { return Variant(netObject); });
            net.Items.push_back(pin);
            net.ItemGraphics.push_back(document.Model.IsPCB ? nullptr : FGraphics.back().get());
            net.Pins.push_back(pin);
            pins.push_back(pin);
        }
        component->On(dispid::Component::GetPinCount, [pins](const DispatchArgs&) { return CountOf(pins); });
        component->On(dispid::Component::GetPin,
                      [pins](const DispatchArgs& a) { return At(pins, a.Int(0)); });
        document.Components.push_back(DispatchPtr(component.Get()));
    }

    for (Net* net : document.NetOrder) {
        // A declared count wins; otherwise a schematic net gets one wire and a PCB net none. Nets
        // made by ports and pins are in NetOrder too, so they also get the default.
        const int wires = net->DeclaredWires >= 0 ? net->DeclaredWires : document.Model.IsPCB ? 0 : 1;
        for (int i = 0; i < wires; ++i) {
            const DispatchPtr wire = NewItem(document, *net, "wire " + std::to_string(i + 1));
            static_cast<DispatchObject&>(*wire.Get()).AddService("Wire");
            net->Wires.push_back(wire);
            net->WireGraphics.push_back(document.Model.IsPCB ? nullptr : FGraphics.back().get());
        }
    }

    namespace d = dispid::Document;
    Document* doc = &document;
    // These handlers go through Extend because the document object comes from the flow services
    // rather than from NewObject.
    Extend(documentObject, d::GetPortCount, [doc](const DispatchArgs&) { return CountOf(doc->Ports); });
    Extend(documentObject, d::GetPort, [doc](const DispatchArgs& a) { return At(doc->Ports, a.Int(0)); });
    Extend(documentObject, d::GetComponentCount,
           [doc](const DispatchArgs&) { return CountOf(doc->Components); });
    Extend(documentObject, d::GetComponent,
           [doc](const DispatchArgs& a) { return At(doc->Components, a.Int(0)); });
    Extend(documentObject, d::GetIsCompiled, [doc](const DispatchArgs&) { return Variant(doc->Compiled); });
    Extend(documentObject, d::GetDisplayPath,
           [doc](const DispatchArgs&) { return Variant(doc->Model.Path); });
    return document;
}

const DesignServices::Net* DesignServices::FindNet(const std::string& documentPath,
                                                   const std::string& net) const {
    for (const auto& [path, document] : FDocuments)
        if (SamePath(path, documentPath)) {
            const auto it = document->Nets.find(UpperCase(net));
            return it == document->Nets.end() ? nullptr : it->second.get();
        }
    return nullptr;
}

std::vector<std::string> DesignServices::LiveTexts(const std::string& documentPath,
                                                   const std::string& net) const {
    std::vector<std::string> texts;
    // Item graphics come before wire graphics and null entries are skipped, so a PCB net yields an
    // empty list.
    if (const Net* found = FindNet(documentPath, net))
        for (const auto* graphics : {&found->ItemGraphics, &found->WireGraphics})
            for (const Graphic* graphic : *graphics)
                if (graphic) texts.push_back(graphic->Text);
    return texts;
}

void DesignServices::SetLiveText(const std::string& documentPath, const std::string& net, size_t wire,
                                 std::string text) {
    const Net* found = FindNet(documentPath, net);
    // A wire index past the end, or a wire with no graphic as on a PCB, leaves everything
    // unchanged.
    if (!found || wire >= found->WireGraphics.size() || !found->WireGraphics[wire]) return;
    found->WireGraphics[wire]->Text = std::move(text);
}

int DesignServices::PCBHighlight(const std::string& documentPath, const std::string& net) const {
    const Net* found = FindNet(documentPath, net);
    // -1 means no such net, or a net without a PCB net. Otherwise the answer is the last value
    // set, which is 0 before any call.
    return found && found->PCBNet ? found->Highlight : -1;
}

DispatchPtr DesignServices::MakeNotification(const std::string& kind, int32_t code,
                                             const std::string& documentKind, const std::string& path) {
    // This object is made without NewObject, so the destructor does not clear it; its handlers
    // capture only copies of the arguments.
    auto notification = DispatchObject::Make<DispatchObject>();
    notification->AddService("Notification");
    namespace n = dispid::Notification;
    notification->On(n::GetKind, [kind](const DispatchArgs&) { return Variant(kind); });
    notification->On(n::GetCode, [code](const DispatchArgs&) { return Variant(code); });
    notification->On(n::GetDocumentKind,
                     [documentKind](const DispatchArgs&) { return Variant(documentKind); });
    notification->On(n::GetDocumentPath, [path](const DispatchArgs&) { return Variant(path); });
    return DispatchPtr(notification.Get());
}

} // namespace tvo::refhost
