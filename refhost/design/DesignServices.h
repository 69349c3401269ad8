// The design as the reference host serves it: projects of the workspace with
// their kind ("FPGAPROJECT", "PCBPROJECT", "EMBEDDEDPROJECT"), top-level
// document, compiling and target configuration; the schematic and PCB
// documents of those projects (ini files, see DesignDocument.h) with their
// ports and their parameters, components and pins, nets, wires and buses;
// what the schematic editor draws of each item (its live highlight text) and
// the PCB's nets (their highlighting). Everything the plug-in changes is kept
// in order, in memory, for tests and commands to inspect.
#pragma once

#include "platform/DispatchObject.h"
#include "refhost/ReferenceHost.h"
#include "refhost/design/DesignDocument.h"
#include "refhost/flow/FlowServices.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tvo::refhost {

class DesignServices {
public:
    // The host and the flow services (which hold the workspace's projects and
    // documents) must outlive these services.
    DesignServices(ReferenceHost& host, FlowServices& flow);
    ~DesignServices();
    DesignServices(const DesignServices&) = delete;
    DesignServices& operator=(const DesignServices&) = delete;

    // Opens the project in a folder with its design documents (once). A
    // manifest or document that does not read raises std::runtime_error
    // naming the file.
    HostProject& OpenProject(const std::string& folder);

    // The changes the plug-in made, in order: "compile <project>", "target
    // <project> <target>", "load <document file>", "text <document file>:<net>
    // <item> = <text>" (a live highlight text; items are "port NAME",
    // "pin DESIGNATOR.PIN" and "wire N") and "highlight <document file>:<net>
    // = <0|1|2>" (a PCB net).
    const std::vector<std::string>& Events() const { return FEvents; }
    void ClearEvents() { FEvents.clear(); }

    // The live highlight texts of a net's items and then of its wires (empty
    // for an unknown document or net).
    std::vector<std::string> LiveTexts(const std::string& documentPath, const std::string& net) const;
    // Sets a text as the schematic editor would (a bus display, say).
    void SetLiveText(const std::string& documentPath, const std::string& net, size_t wire, std::string text);
    // A PCB net's highlighting: 0 none, 1 low, 2 high; -1 for an unknown net.
    int PCBHighlight(const std::string& documentPath, const std::string& net) const;

    // A notification as the host delivers it to an instrument view: its kind
    // ("varnok.orx.tarvo", "varnok.orx.document"), code, and for a document
    // notification the kind and path of the document or project it concerns.
    static DispatchPtr MakeNotification(const std::string& kind, int32_t code,
                                        const std::string& documentKind = {}, const std::string& path = {});

private:
    struct Net;
    struct Document;
    struct Graphic {
        std::string Text;
        std::string Item; // as the events name it
    };

    ComPtr<DispatchObject> NewObject(const char* service);
    void Extend(DispatchObject& object, DISPID dispid, DispatchObject::Handler handler);
    void AttachProject(HostProject& project);
    Document& AttachDocument(const std::string& path);
    Net& NetOf(Document& document, const std::string& name);
    DispatchPtr NewGraphic(Document& document, Net& net, std::string item);
    DispatchPtr NewItem(Document& document, Net& net, std::string description);
    const Net* FindNet(const std::string& documentPath, const std::string& net) const;

    FlowServices& FFlow;
    std::map<std::string, std::unique_ptr<Document>> FDocuments; // by full path
    std::vector<HostProject*> FAttached;
    std::vector<std::unique_ptr<Graphic>> FGraphics;
    std::vector<std::string> FEvents;
    std::vector<ComPtr<DispatchObject>> FObjects;
    std::vector<std::pair<DispatchObject*, DISPID>> FExtensions;
};

} // namespace tvo::refhost
