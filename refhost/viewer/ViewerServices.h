// The reference host's services for the hard device viewer, served on a
// ReferenceHost's client: the process launcher (625), the views added to the
// host (513, 514, 532) and its panel manager, window messages, display texts
// for paths, the device manager's generic device manager, the schematic
// server with its library symbols and symbol views, and the footprint model
// type with its editor and views. Everything the plug-in asks of them is
// kept in memory for tests and commands to inspect.
#pragma once

#include "platform/DispatchObject.h"
#include "refhost/ReferenceHost.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tvo::refhost {

struct ProcessRun {
    std::string Process;
    std::string Parameters;
};

struct WindowMessage {
    int64_t Window = 0;
    int32_t Message = 0;
    int32_t First = 0;
    int32_t Second = 0;
};

// A dockable panel of the host, by name.
struct PanelState {
    bool Shown = false;
    int32_t Width = 0;
    int32_t Height = 0;
};

// A view of the host's editors (a symbol view, a footprint view): an
// external form that keeps every call it gets, as "DISPID(arguments)".
struct HostView {
    std::string Kind; // "symbol" or "footprint"
    int64_t Handle = 0;
    int64_t ParentWindow = 0;
    bool Shown = false;
    DispatchPtr Listener; // the selection listener registered with it
    std::vector<std::string> Calls;
    DispatchPtr Object;
};

class ViewerServices {
public:
    explicit ViewerServices(ReferenceHost& host);
    ~ViewerServices();
    ViewerServices(const ViewerServices&) = delete;
    ViewerServices& operator=(const ViewerServices&) = delete;

    // A symbol of the host's libraries: its library reference, the library
    // file and its number of parts.
    void AddSymbol(const std::string& name, const std::string& library, int32_t parts);
    // Whether the footprint model type ("PCBLIB") is known (default: yes).
    void SetFootprintModelType(bool known) { FFootprintsKnown = known; }

    const std::vector<ProcessRun>& ProcessRuns() const { return FProcessRuns; }
    const std::vector<WindowMessage>& WindowMessages() const { return FWindowMessages; }
    const std::vector<DispatchPtr>& Views() const { return FViews; }
    DispatchPtr FindView(const std::string& name) const;
    const std::map<std::string, PanelState>& Panels() const { return FPanels; }
    // ShowDeviceInformation requests: "device name|parameters".
    const std::vector<std::string>& DeviceInformationRequests() const { return FInformationRequests; }
    const std::vector<std::unique_ptr<HostView>>& HostViews() const { return FHostViews; }
    // Calls the footprint editor got, other than the creation of views.
    const std::vector<std::string>& FootprintEditorCalls() const { return FEditorCalls; }
    // Library containers the schematic server was handed back.
    int ReleasedContainers() const { return FReleasedContainers; }

private:
    ComPtr<DispatchObject> NewObject(const char* service);
    void BuildClient(ReferenceHost& host);
    void BuildSchematicServer(ReferenceHost& host);
    void BuildFootprints();
    DispatchPtr NewHostView(const std::string& kind);

    struct Symbol {
        std::string Library;
        int32_t Parts = 0;
    };
    std::vector<ComPtr<DispatchObject>> FObjects;
    ComPtr<DispatchObject> FPanelManager, FDeviceManager, FGenericDevices, FSchServer, FModelTypes, FWorkbench,
        FFootprintModel, FFootprintEditor;
    std::vector<ProcessRun> FProcessRuns;
    std::vector<WindowMessage> FWindowMessages;
    std::vector<DispatchPtr> FViews;
    std::map<std::string, PanelState> FPanels;
    std::vector<std::string> FInformationRequests;
    std::vector<std::unique_ptr<HostView>> FHostViews;
    std::vector<std::string> FEditorCalls;
    std::map<std::string, Symbol> FSymbols; // by upper-case name
    int FReleasedContainers = 0;
    bool FFootprintsKnown = true;
    int64_t FNextHandle = 0x7000;
};

} // namespace tvo::refhost
