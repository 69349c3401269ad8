// The pins panel's records of one device: a link per scan pin of the
// device's boundary-scan entity, the design nets each pin drives a display
// on, the documents those nets lie on, and the boundary cells shown in the
// grid. The panel owns them all.
#pragma once

#include "platform/ComPtr.h"
#include "platform/ui/TreeGrid.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tvo {

struct TScanPinLink;
struct TDocumentLink;

enum class TNetLinkKind { eNetLink_Wire, eNetLink_Bus };

// A net whose displays follow one pin: a plain wire, or one bit of a bus.
struct TNetLink {
    TScanPinLink* ScanPinLink = nullptr;
    DispatchPtr TargetNet;
    int32_t BitIndex = -1;
    DispatchPtr FPGAProject_Port; // the port of a bus bit
    TNetLinkKind NetLinkKind = TNetLinkKind::eNetLink_Wire;
    // The documents the net has items on, found when the link is made, and
    // what shows the pin's value, found at the first update (the links are
    // rebuilt whenever a document of the design changes).
    std::vector<const TDocumentLink*> Documents;
    bool DisplaysFound = false;
    DispatchPtr PCBNet;                   // the net on the board, or null
    std::vector<DispatchPtr> Graphics;    // of the net's items and wires
    std::vector<DispatchPtr> BusGraphics; // of the wires of the net's bus
};

// One document holding a linked net; its kind ("SCH", "PCB") decides how a
// value is shown on it.
struct TDocumentLink {
    DispatchPtr Document;
    std::string Kind;
};

struct TScanPinLink {
    bool FUpdateEnabled = true;
    DispatchPtr FScanPin;
    DispatchPtr FDevicePin; // null when the device has no package pin of the number
    bool FUseFullPinNumberOnly = false;
    int32_t LastValue = -1;                // -1: no value seen yet
    ui::TreeGrid::Row* TreeNode = nullptr; // null while the pin has no row
    std::string NetName_FPGA;
    std::string NetName_PCB;
    std::string PortDirection;
    std::string IOStandard;
    std::string SlewRate;
    std::string DriveStrength;
    std::vector<std::unique_ptr<TNetLink>> NetLinks;

    // What the entity says of the pin, read once when the link is made.
    std::string PinNumber; // the full number
    int32_t Kind = 0;      // TScanPinKind
    // The value sampled in the current live-update cycle.
    int32_t CurrentValue = 0;

    // The numeric form of the pin number: the text after a leading "P" when
    // every pin number of the entity has one and the rest is an integer,
    // otherwise the full number.
    std::string NumericPinNumber() const;
    bool IsPowerOrGround() const;
};

// A boundary cell shown as a row of the grid.
struct TCellWrapper {
    DispatchPtr FCell;
};

// Whether a text is an integer (an optional sign and decimal digits).
bool IsIntegerText(std::string_view text);
// The number without a leading "P" when the rest is an integer.
std::string StripPinPrefix(const std::string& number);

// A sorted list of unique names (compared ignoring case) pointing at links.
class TPinLinkIndex {
public:
    void Clear() { FLinks.clear(); }
    // Files a link under a name; a name already filed keeps its first link.
    void Add(const std::string& name, TScanPinLink* link);
    TScanPinLink* Find(std::string_view name) const;
    size_t Count() const { return FLinks.size(); }

private:
    std::unordered_map<std::string, TScanPinLink*> FLinks; // by upper-case name
};

} // namespace tvo
