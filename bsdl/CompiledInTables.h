// The boundary-scan descriptions compiled into the plug-in: one constant
// record per die and package of the family, and the builder that turns a
// record into a TBSDLEntity.
//
// The records are written by tvo-bsdlgen (tools/bsdlgen) into
// bsdl/generated/: entity-level values, TAP pins, instructions and registers
// from the family's own table; scan pins from the vendor's package file;
// boundary cells only from the vendor's BSDL file, when the build is given
// one (TVO_VENDOR_DATA). A record whose vendor file is missing has no pins or
// no cells.
#pragma once

#include "bsdl/BSDLTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace tvo {

class TBSDLEntity;

// One package pin. Its pin mapping repeats its own name and number.
struct TScanPinParameters {
    TPinElectrical Direction;
    const char* PinName;
    const char* PinNumber;
    TScanPinKind Kind;
    int32_t BoundaryCellCount; // 0..2
    int32_t BoundaryCells[2];  // cell numbers: output cell first; -1 beyond the count
};

struct TBoundaryCellParameters {
    int32_t CellNumber;
    TCellKind CellKind;
    const char* PortId; // "*" for none
    TCellFunction CellFunction;
    TBitValue SafeBit;
    TBitValue DisableValue;
    TDisableResult DisableResult;
    const char* PinNumber;     // package pin of the port, "" for none
    int32_t ControlCellNumber; // -1: none
    int32_t TargetCellNumber;  // of a control cell: the cell it governs; -1: none
};

struct TOpCodeParameters {
    const char* InstructionName;
    const char* OpCodePattern; // '0'/'1', most significant bit first
};

struct TRegisterAssociationParameters {
    const char* RegisterName; // with the length in brackets when known: "DATAREG[57]"
    int32_t RegisterLength;
    int32_t OpCodeCount;    // up to 5
    const char* OpCodes[5]; // instruction names
};

// The instructions and data registers shared by the entities of one die
// structure (single die, or the four super logic regions of a stacked die).
struct TInstructionSetParameters {
    std::span<const TOpCodeParameters> OpCodes;
    std::span<const TRegisterAssociationParameters> RegisterAssociations;
};

struct TBSDLParameters {
    const char* Name; // "XC7V585T_FFG1157"
    int32_t BoundaryLength;
    double ScanClockMaxSpeed; // Hz
    TScanClockHaltMode ScanClockHaltMode;
    const char* ConformanceStatement;
    const char* CompliancePattern;
    const char* Filename; // "XC7V585T_FFG1157.bsd"
    uint32_t Instruction_SAMPLE;
    // Package pins of the TAP; "" for none.
    const char* PinNumber_TDI;
    const char* PinNumber_TDO;
    const char* PinNumber_TMS;
    const char* PinNumber_TCK;
    const char* PinNumber_TRST;
    std::span<const TScanPinParameters> Pins;               // in pin-number order
    std::span<const TBoundaryCellParameters> BoundaryCells; // position = cell number
    const TInstructionSetParameters* InstructionSet;
    // The vendor files the pins and the cells were taken from; "" for none.
    const char* PinsSource;
    const char* CellsSource;
};

constexpr size_t CompiledInBSDLCount = 27;

namespace generated {
extern const TInstructionSetParameters SingleDieInstructionSet;
extern const TInstructionSetParameters StackedDieInstructionSet;
// The records in table order (written by the generator).
extern const std::array<const TBSDLParameters*, CompiledInBSDLCount> CompiledInBSDL;
} // namespace generated

// The table index of a boundary-scan file name (compared ignoring case), or
// -1 when no compiled-in record has that name.
int32_t FindBSDLIndex(const std::string& AFileName);

// A new entity built from the record at the table index. Throws
// std::out_of_range for an index outside the table.
std::unique_ptr<TBSDLEntity> BuildBSDLEntity(int32_t AIndex);

// A new entity built from a record. Throws std::runtime_error for a record
// that contradicts itself (a cell out of its place, a cell number or pin
// number that names nothing, a pin number given twice).
std::unique_ptr<TBSDLEntity> BuildBSDLEntity(const TBSDLParameters& AParameters);

} // namespace tvo
