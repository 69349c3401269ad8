// The plain records a BSDL file (IEEE 1149.1) is reduced to: one entity with
// its ports, package pins, boundary-register cells, instructions and data
// registers. They carry the same fields as the plug-in's compiled-in
// boundary-scan tables, so that a generator can write those tables from them,
// plus what else the file says (identification code, instruction length,
// capture patterns, port declarations) so that the records can be written
// back as a BSDL file.
//
// This library stands alone: it uses the standard library only. The ordinals
// of the enumerations equal those of the plug-in's boundary-scan enumerations
// (TScanPinKind, TCellKind, TCellFunction, TBitValue, TDisableResult,
// TScanClockHaltMode, TPinElectrical).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tvo::tools::bsdl {

enum class ScanPinKind : uint8_t { Normal, TRST, TCK, TDO, TDI, TMS, Power, Ground };
enum class CellKind : uint8_t {
    Undefined,
    BC_0,
    BC_1,
    BC_2,
    BC_3,
    BC_4,
    BC_5,
    BC_6,
    BC_7,
    BC_8,
    BC_9,
    BC_10
};
enum class CellFunction : uint8_t {
    Undefined,
    Input,
    Clock,
    Output2,
    Output3,
    Control,
    ControlR,
    Internal,
    BiDir,
    ObserveOnly
};
enum class BitValue : uint8_t { Undefined, Bit0, Bit1, X };
enum class DisableResult : uint8_t { Undefined, HiZ, Weak0, Weak1, Pull0, Pull1, Keeper };
enum class ScanClockHaltMode : uint8_t { None, Low, Both };
enum class PinElectrical : uint8_t { Input, IO, Output, OpenCollector, Passive, HiZ, OpenEmitter, Power };
enum class PortMode : uint8_t { In, Out, InOut, Buffer, Linkage };

// One port of the entity's port clause: a scalar `bit` or a
// `bit_vector (First to Last)` / `bit_vector (First downto Last)`.
struct PortRecord {
    std::string Name;
    PortMode Mode = PortMode::In;
    bool IsVector = false;
    int32_t First = 0;
    int32_t Last = 0;
    // TAP role from the TAP_SCAN_* attributes, or power/ground for a linkage
    // port whose name says so; Normal otherwise.
    ScanPinKind Kind = ScanPinKind::Normal;

    int32_t Count() const { return IsVector ? (First <= Last ? Last - First + 1 : First - Last + 1) : 1; }
    // The index of the i-th element in declaration order.
    int32_t IndexAt(int32_t i) const { return First <= Last ? First + i : First - i; }
    // "NAME" for a scalar, "NAME(index)" for the i-th element of a vector.
    std::string ElementName(int32_t i) const;

    bool operator==(const PortRecord&) const = default;
};

struct PinMappingRecord {
    std::string PinName;
    std::string PinNumber;
    bool operator==(const PinMappingRecord&) const = default;
};

// One package pin: a port element mapped to a pin by the PIN_MAP_STRING.
struct ScanPinRecord {
    PinElectrical Direction = PinElectrical::Passive;
    std::string PinName; // port element: "PA0", "VDD(3)"
    std::string PinNumber;
    ScanPinKind Kind = ScanPinKind::Normal;
    PinMappingRecord PinMapping;
    // Cells whose port is this pin: output cells first, then the others, each
    // group in cell-number order.
    std::vector<int32_t> BoundaryCells;
    bool operator==(const ScanPinRecord&) const = default;
};

struct BoundaryCellRecord {
    int32_t CellNumber = -1;
    CellKind Kind = CellKind::Undefined;
    std::string CellName; // as the file names the cell: "BC_1", "AC_2"
    std::string PortId = "*";
    CellFunction Function = CellFunction::Undefined;
    BitValue SafeBit = BitValue::X;
    BitValue DisableValue = BitValue::Bit0;
    DisableResult Result = DisableResult::Undefined;
    std::string PinNumber;          // package pin of the port, empty for none
    int32_t ControlCellNumber = -1; // -1: no disable specification
    int32_t TargetCellNumber = -1;  // of a control cell: the first cell it governs
    bool operator==(const BoundaryCellRecord&) const = default;
};

struct OpCodeRecord {
    std::string InstructionName;
    std::string OpCodePattern; // '0'/'1'/'X', most significant bit first
    bool operator==(const OpCodeRecord&) const = default;
};

struct RegisterAssociationRecord {
    std::string RegisterName; // with the length in brackets when the file gives one: "DNA[57]"
    int32_t RegisterLength = 0;
    std::vector<std::string> OpCodes; // instruction names
    bool operator==(const RegisterAssociationRecord&) const = default;
};

struct EntityRecord {
    // The fields of the compiled-in tables.
    std::string Name;
    int32_t BoundaryLength = 0;
    double ScanClockMaxSpeed = 0; // Hz
    ScanClockHaltMode HaltMode = ScanClockHaltMode::None;
    std::string ConformanceStatement;
    std::string CompliancePattern;
    std::string Filename;
    uint32_t Instruction_SAMPLE = 0xFFFFFFFF;
    std::string PinNumber_TDI, PinNumber_TDO, PinNumber_TMS, PinNumber_TCK, PinNumber_TRST;
    std::vector<ScanPinRecord> Pins;               // ordered by pin number (see ComparePinNumbers)
    std::vector<BoundaryCellRecord> BoundaryCells; // position = cell number
    std::vector<OpCodeRecord> OpCodes;             // one per instruction and opcode, file order
    std::vector<RegisterAssociationRecord> RegisterAssociations;

    // The rest of the file.
    uint32_t IdCode = 0; // IDCODE_REGISTER with X read as 0
    int32_t InstructionLength = 0;
    std::string InstructionCapture;
    std::vector<std::string> InstructionPrivate;
    std::string IdCodeRegister;   // 32 characters '0'/'1'/'X', or empty
    std::string UserCodeRegister; // likewise
    std::string DesignWarning;
    std::string PinMapName;        // the PIN_MAP_STRING constant used
    std::vector<std::string> Uses; // packages of the use clauses: "STD_1149_1_2001"
    std::vector<PortRecord> Ports;

    bool operator==(const EntityRecord&) const = default;
};

// The value of an instruction's first opcode (low 32 bits, X read as 0), or
// FFFFFFFFh when the entity has no such instruction.
uint32_t OpCodeValue(const EntityRecord& entity, std::string_view instruction);
// A '0'/'1'/'X' pattern as a number: most significant bit first, low 32 bits
// kept, X read as 0.
uint32_t PatternValue(std::string_view pattern);

// Package pin order: the leading letters as text (A, AA, AB, ..., B), then
// the number that follows (A2 before A10), then the rest as text. Pure
// numbers (quad packages) therefore sort numerically.
bool ComparePinNumbers(std::string_view a, std::string_view b);

// Names of the enumeration values as BSDL writes them.
std::string_view PortModeName(PortMode mode);             // "in", "linkage", ...
std::string_view CellFunctionName(CellFunction function); // "INPUT", "OBSERVE_ONLY", ...
std::string_view DisableResultName(DisableResult result); // "Z", "WEAK0", ...
std::string_view BitValueName(BitValue value);            // "0", "1", "X"

} // namespace tvo::tools::bsdl
