/*
 * Reads a BSDL entity exposed through IDispatch into plain records, and prepares such a record for
 * writing as a BSDL file. Every property is fetched by DISPID through Ask. Enum range-checks
 * enumerations, and ReadList walks indexed collections by fetching a count and then each item. Pin
 * and cell references become pin numbers and cell numbers, so the records hold no dispatch
 * pointers. ExportableRecord works on a copy: it infers a missing instruction length, fills the ID
 * code register, and derives the port list from the scan pins, renaming repeated pin names into
 * vector elements.
 */
#include "refhost/BsdlEntityReader.h"

#include "host/Dispids.h"
#include "platform/Dispatch.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

namespace tvo::refhost {

namespace bsdl = tools::bsdl;

namespace {

namespace e = dispid::BSDLEntity;

Variant Ask(IDispatch* object, DISPID dispid, std::initializer_list<Variant> args = {}) {
    return CallDispatch(object, dispid, args);
}

// Accepts only values from 0 to last, so each enumeration read this way must be numbered from 0
// with `last` as its highest member; any other value throws out_of_range naming the DISPID.
template <class E> E Enum(IDispatch* object, DISPID dispid, E last) {
    const int32_t value = Ask(object, dispid).ToInt32();
    if (value < 0 || value > static_cast<int32_t>(last))
        throw std::out_of_range("DISPID " + std::to_string(dispid) + " answered " + std::to_string(value) +
                                ", outside its enumeration");
    return static_cast<E>(value);
}

// A null reference gives an empty pin number rather than an error.
std::string PinNumberOf(const DispatchPtr& pin) {
    return pin ? Ask(pin.Get(), dispid::ScanPin::GetPinNumber).ToString() : std::string();
}

// A null reference gives -1 rather than an error.
int32_t CellNumberOf(const DispatchPtr& cell) {
    return cell ? Ask(cell.Get(), dispid::BoundaryCell::GetCellNumber).ToInt32() : -1;
}

bsdl::BoundaryCellRecord ReadCell(IDispatch* c) {
    namespace d = dispid::BoundaryCell;
    bsdl::BoundaryCellRecord cell;
    cell.CellNumber = Ask(c, d::GetCellNumber).ToInt32();
    cell.Kind = Enum(c, d::GetCellKind, bsdl::CellKind::BC_10);
    // The name comes from the enumeration value: value k gives "BC_" followed by k-1, so value 2
    // gives BC_1. An Undefined kind gets no name.
    if (cell.Kind != bsdl::CellKind::Undefined)
        cell.CellName = "BC_" + std::to_string(static_cast<int>(cell.Kind) - 1);
    cell.PortId = Ask(c, d::GetPortId).ToString();
    cell.Function = Enum(c, d::GetCellFunction, bsdl::CellFunction::ObserveOnly);
    cell.SafeBit = Enum(c, d::GetSafeBit, bsdl::BitValue::X);
    cell.ControlCellNumber = Ask(c, d::GetControlCellNumber).ToInt32();
    cell.DisableValue = Enum(c, d::GetDisableValue, bsdl::BitValue::X);
    cell.Result = Enum(c, d::GetDisableResult, bsdl::DisableResult::Keeper);
    cell.PinNumber = PinNumberOf(Ask(c, d::GetPin).ToDispatch());
    // The pin and the target cell are stored as a number; a missing pin comes out empty and a
    // missing cell as -1.
    cell.TargetCellNumber = CellNumberOf(Ask(c, d::GetTargetCell).ToDispatch());
    return cell;
}

bsdl::ScanPinRecord ReadPin(IDispatch* p) {
    namespace d = dispid::ScanPin;
    bsdl::ScanPinRecord pin;
    pin.Direction = Enum(p, d::GetDirection, bsdl::PinElectrical::Power);
    pin.PinName = Ask(p, d::GetPinName).ToString();
    pin.PinNumber = Ask(p, d::GetPinNumber).ToString();
    pin.Kind = Enum(p, d::GetKind, bsdl::ScanPinKind::Ground);
    // The pin mapping is read only when the entity answers an object for it.
    if (const DispatchPtr mapping = Ask(p, d::GetPinMapping).ToDispatch())
        pin.PinMapping = {Ask(mapping.Get(), dispid::PinMapping::GetPinName).ToString(),
                          Ask(mapping.Get(), dispid::PinMapping::GetPinNumber).ToString()};
    // Each of the pin's boundary cells is fetched by index and kept as its cell number; a null
    // answer is kept as -1.
    const int32_t cells = Ask(p, d::GetBoundaryCellCount).ToInt32();
    for (int32_t i = 0; i < cells; ++i)
        pin.BoundaryCells.push_back(CellNumberOf(Ask(p, d::GetBoundaryCell, {Variant(i)}).ToDispatch()));
    return pin;
}

// Every object of an indexed list.
template <class Read> void ReadList(IDispatch* entity, DISPID count, DISPID item, Read read) {
    const int32_t n = Ask(entity, count).ToInt32();
    for (int32_t i = 0; i < n; ++i) {
        const DispatchPtr object = Ask(entity, item, {Variant(i)}).ToDispatch();
        // Unlike a pin or cell reference, a missing list item is an error.
        if (!object) throw std::runtime_error("the entity answers no object at index " + std::to_string(i));
        read(object.Get());
    }
}

// Most significant bit first: 0x1 gives 31 zeros and then a 1.
std::string Bits32(uint32_t value) {
    std::string bits;
    for (int i = 31; i >= 0; --i)
        bits += (value >> i) & 1 ? '1' : '0';
    return bits;
}

bool IsOutput(bsdl::CellFunction f) {
    return f == bsdl::CellFunction::Output2 || f == bsdl::CellFunction::Output3 ||
           f == bsdl::CellFunction::BiDir;
}

// Test pins have fixed modes and power or ground pins are linkage; only normal pins take their
// mode from their cells.
bsdl::PortMode ModeOf(const bsdl::ScanPinRecord& pin,
                      const std::map<int32_t, const bsdl::BoundaryCellRecord*>& cells) {
    switch (pin.Kind) {
    case bsdl::ScanPinKind::TDO: return bsdl::PortMode::Out;
    case bsdl::ScanPinKind::TDI:
    case bsdl::ScanPinKind::TMS:
    case bsdl::ScanPinKind::TCK:
    case bsdl::ScanPinKind::TRST: return bsdl::PortMode::In;
    case bsdl::ScanPinKind::Power:
    case bsdl::ScanPinKind::Ground: return bsdl::PortMode::Linkage;
    case bsdl::ScanPinKind::Normal: break;
    }
    bool out = false, in = false;
    // Cells missing from the map are skipped. An output-type cell marks out and any other cell
    // marks in; a BiDir cell marks both. A pin none of whose cells is found ends as Linkage.
    for (int32_t number : pin.BoundaryCells) {
        const auto it = cells.find(number);
        if (it == cells.end()) continue;
        const bsdl::CellFunction f = it->second->Function;
        (IsOutput(f) ? out : in) = true;
        if (f == bsdl::CellFunction::BiDir) in = true;
    }
    if (out && in) return bsdl::PortMode::InOut;
    if (out) return bsdl::PortMode::Out;
    return in ? bsdl::PortMode::In : bsdl::PortMode::Linkage;
}

} // namespace

BsdlEntityReading ReadBsdlEntity(IDispatch* entity) {
    BsdlEntityReading reading;
    bsdl::EntityRecord& r = reading.Record;
    r.Name = Ask(entity, e::GetName).ToString();
    r.Filename = Ask(entity, e::GetFilename).ToString();
    r.InstructionLength = Ask(entity, e::GetInstructionLength).ToInt32();
    r.IdCode = Ask(entity, e::GetIdCode).ToUInt32();
    r.BoundaryLength = Ask(entity, e::GetBoundaryLength).ToInt32();
    r.ScanClockMaxSpeed = Ask(entity, e::GetScanClockMaxSpeed).ToDouble();
    r.HaltMode = Enum(entity, e::GetScanClockHaltMode, bsdl::ScanClockHaltMode::Both);
    r.ConformanceStatement = Ask(entity, e::GetConformanceStatement).ToString();
    r.CompliancePattern = Ask(entity, e::GetCompliancePattern).ToString();
    r.DesignWarning = Ask(entity, e::GetDesignWarning).ToString();
    r.Instruction_SAMPLE = Ask(entity, e::GetInstruction_SAMPLE).ToUInt32();
    // BYPASS is kept beside the record, not in it.
    reading.Instruction_BYPASS = Ask(entity, e::GetInstruction_BYPASS).ToUInt32();
    r.PinNumber_TDI = PinNumberOf(Ask(entity, e::GetPin_TDI).ToDispatch());
    r.PinNumber_TDO = PinNumberOf(Ask(entity, e::GetPin_TDO).ToDispatch());
    r.PinNumber_TMS = PinNumberOf(Ask(entity, e::GetPin_TMS).ToDispatch());
    r.PinNumber_TCK = PinNumberOf(Ask(entity, e::GetPin_TCK).ToDispatch());
    r.PinNumber_TRST = PinNumberOf(Ask(entity, e::GetPin_TRST).ToDispatch());

    // The pins are read first, then the cells, the instructions and the register associations,
    // each list in index order.
    ReadList(entity, e::GetPinCount, e::GetPin, [&](IDispatch* p) { r.Pins.push_back(ReadPin(p)); });
    ReadList(entity, e::GetBoundaryCellCount, e::GetBoundaryCell,
             [&](IDispatch* c) { r.BoundaryCells.push_back(ReadCell(c)); });
    ReadList(entity, e::GetInstructionOpcodeCount, e::GetInstructionOpcode, [&](IDispatch* o) {
        namespace d = dispid::InstructionOpCode;
        r.OpCodes.push_back(
            {Ask(o, d::GetInstructionName).ToString(), Ask(o, d::GetOpCodePattern).ToString()});
    });
    ReadList(entity, e::GetRegisterAssociationCount, e::GetRegisterAssociation, [&](IDispatch* a) {
        namespace d = dispid::RegisterAssociation;
        bsdl::RegisterAssociationRecord reg;
        reg.RegisterName = Ask(a, d::GetRegisterName).ToString();
        reg.RegisterLength = Ask(a, d::GetRegisterLength).ToInt32();
        // Each register association holds its own indexed list of instructions, which are read
        // only for their names.
        ReadList(a, d::GetInstructionOpcodeCount, d::GetInstructionOpcode, [&](IDispatch* o) {
            reg.OpCodes.push_back(Ask(o, dispid::InstructionOpCode::GetInstructionName).ToString());
        });
        r.RegisterAssociations.push_back(std::move(reg));
    });

    // Entities of other plug-ins need not know these operations.
    Variant source;
    // If a call fails, PinsSource or CellsSource keeps the value the reading started with; the one
    // `source` variant serves both calls.
    if (Succeeded(TryCallDispatch(entity, e::GetPinsSource, {}, &source)))
        reading.PinsSource = source.ToString();
    if (Succeeded(TryCallDispatch(entity, e::GetCellsSource, {}, &source)))
        reading.CellsSource = source.ToString();
    return reading;
}

// Takes the record by value and returns the changed copy; the caller's record is untouched.
bsdl::EntityRecord ExportableRecord(bsdl::EntityRecord r) {
    // A length is inferred only when it is zero or less, from the first opcode pattern: "000101"
    // gives 6. Every other pattern must have that length, or the call throws.
    if (r.InstructionLength <= 0 && !r.OpCodes.empty()) {
        r.InstructionLength = static_cast<int32_t>(r.OpCodes.front().OpCodePattern.size());
        for (const bsdl::OpCodeRecord& op : r.OpCodes)
            if (op.OpCodePattern.size() != r.OpCodes.front().OpCodePattern.size())
                throw std::invalid_argument("cannot write BSDL: the opcodes differ in length");
    }
    // Fills the ID code register only when none is set and the ID code is nonzero, as 32 '0'/'1'
    // characters.
    if (r.IdCode != 0 && r.IdCodeRegister.empty()) r.IdCodeRegister = Bits32(r.IdCode);

    // Maps cell numbers to cells of r itself; the pointers stay valid because BoundaryCells is not
    // changed afterwards. When cell numbers repeat, the last cell wins.
    std::map<int32_t, const bsdl::BoundaryCellRecord*> cells;
    for (const bsdl::BoundaryCellRecord& cell : r.BoundaryCells)
        cells[cell.CellNumber] = &cell;
    std::map<std::string, size_t> pinsNamed;
    // Counted before any renaming, so each count is the vector length of that port name.
    for (const bsdl::ScanPinRecord& pin : r.Pins)
        ++pinsNamed[pin.PinName];
    std::map<std::string, int32_t> taken; // port name -> elements named so far
    r.Ports.clear();
    // Pins that share a name become one vector port, built at its first pin, with elements
    // numbered 1 to count in pin order. Three pins named D give a port from 1 to 3 and pins
    // renamed D(1), D(2), D(3). The port's mode comes from its first pin alone.
    for (bsdl::ScanPinRecord& pin : r.Pins) {
        if (pin.PinName.empty())
            throw std::invalid_argument("cannot write BSDL: pin " + pin.PinNumber + " has no name");
        const size_t count = pinsNamed.at(pin.PinName);
        const int32_t element = taken[pin.PinName]++;
        if (element == 0) {
            bsdl::PortRecord port;
            port.Name = pin.PinName;
            port.Mode = ModeOf(pin, cells);
            port.Kind = pin.Kind;
            port.IsVector = count > 1;
            port.First = 1;
            port.Last = static_cast<int32_t>(count);
            r.Ports.push_back(port);
        }
        if (count > 1) pin.PinName += "(" + std::to_string(element + 1) + ")";
        // The mapping is rewritten to the new name, replacing whatever mapping was read.
        pin.PinMapping = {pin.PinName, pin.PinNumber};
    }
    std::set<std::string> elements;
    for (const bsdl::ScanPinRecord& pin : r.Pins)
        elements.insert(pin.PinName);
    // A cell's port must be "*" or a pin name as renamed above, so a cell of a vector port must
    // name its element, such as D(2).
    for (const bsdl::BoundaryCellRecord& cell : r.BoundaryCells)
        if (cell.PortId != "*" && !elements.count(cell.PortId))
            throw std::invalid_argument("cannot write BSDL: cell " + std::to_string(cell.CellNumber) +
                                        " names port " + cell.PortId + ", which no scan pin carries");
    return r;
}

} // namespace tvo::refhost
