// What the family's boundary-scan tables take from no vendor file: the 27
// die/package combinations with their entity-level values and TAP balls, and
// the two instruction sets (single die; stacked die of four super logic
// regions) with their data registers.
#pragma once

#include "tools/bsdl/BsdlRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tvo::tools::bsdlgen {

enum class DieStructure { Single, Stacked };

struct FamilyEntry {
    std::string Name; // "XC7V585T_FFG1157"; the BSDL file is Name + ".bsd"
    int32_t BoundaryLength = 0;
    double MaxTckHz = 0;
    std::string Tdi, Tdo, Tms, Tck; // balls
    int32_t PinCount = 0;           // balls of the package
    DieStructure Die = DieStructure::Single;

    std::string FileName() const { return Name + ".bsd"; }
    // The vendor's package file of this die and package: "xc7v585tffg1157pkg.txt".
    std::string PackageFileName() const;
};

// The 27 entities in table order.
const std::vector<FamilyEntry>& FamilyEntities();

struct InstructionSet {
    std::vector<bsdl::OpCodeRecord> OpCodes;
    std::vector<bsdl::RegisterAssociationRecord> Registers;
};

// 32 instructions of 6 bits, 4 registers.
const InstructionSet& SingleDieInstructions();
// 58 instructions of 24 bits (one 6-bit field per super logic region, SLR0
// first), 5 registers.
const InstructionSet& StackedDieInstructions();
const InstructionSet& InstructionsOf(DieStructure die);

} // namespace tvo::tools::bsdlgen
