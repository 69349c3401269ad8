// A boundary-scan entity as the host sees it: everything its dispatch
// interface answers, gathered into the BSDL tool's records so that the host
// can print it and write it as a BSDL file.
#pragma once

#include "platform/ComPtr.h"
#include "tools/bsdl/BsdlRecords.h"

#include <cstdint>
#include <string>

namespace tvo::refhost {

struct BsdlEntityReading {
    // Entity values, TAP pin numbers, pins (names as the entity gives them),
    // cells, instructions and registers. Ports are not filled.
    tools::bsdl::EntityRecord Record;
    uint32_t Instruction_BYPASS = 0xFFFFFFFF;
    // Where the entity's pins and cells came from; "" when it does not say.
    std::string PinsSource;
    std::string CellsSource;
};

// Reads an entity through Invoke (IBSDLEntity and the objects it hands out).
// Throws DispatchError when an operation fails.
BsdlEntityReading ReadBsdlEntity(IDispatch* entity);

// The record with what a BSDL file needs beside it: a port clause (pins
// sharing one name become one bit_vector port, named NAME(1), NAME(2), ... in
// pin order; the port mode follows the TAP role, supply pins are linkage, and
// other pins are in, out or inout after their cells, linkage without any) and
// the instruction length (the entity's, else the length its opcodes share).
// Throws std::invalid_argument for an entity that no BSDL file can describe.
tools::bsdl::EntityRecord ExportableRecord(tools::bsdl::EntityRecord record);

} // namespace tvo::refhost
