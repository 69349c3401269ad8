// Reads an IEEE 1149.1 BSDL file (the 2001 edition's syntax; 1990 and 1994
// files read the same) into an EntityRecord. What is read:
//   entity, generic (PHYSICAL_PIN_MAP), the port clause with bit and
//   bit_vector ports, use clauses, PIN_MAP_STRING constants, and the
//   attributes COMPONENT_CONFORMANCE, PIN_MAP, TAP_SCAN_IN/OUT/MODE/CLOCK/RESET,
//   COMPLIANCE_PATTERNS, INSTRUCTION_LENGTH, INSTRUCTION_OPCODE,
//   INSTRUCTION_CAPTURE, INSTRUCTION_PRIVATE, IDCODE_REGISTER,
//   USERCODE_REGISTER, REGISTER_ACCESS, BOUNDARY_LENGTH, BOUNDARY_REGISTER and
//   DESIGN_WARNING; strings concatenated with &, comments.
// Other attributes (those of IEEE 1532, 1149.4, 1149.6 and vendors' own) are
// read over and left out of the record.
//
// Every fault in the file is a BsdlError naming the line it was found on;
// nothing is guessed. Linkage ports are power or ground pins when their names
// say so (GND..., VSS... / VCC..., VDD..., VBAT...), since the 2001 edition
// has no attribute for it.
#pragma once

#include "tools/bsdl/BsdlRecords.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace tvo::tools::bsdl {

class BsdlError : public std::runtime_error {
public:
    // line 0: the fault is not tied to a line (the file cannot be read).
    BsdlError(int line, const std::string& message);
    int Line() const { return FLine; }
    const std::string& Message() const { return FMessage; }

private:
    int FLine;
    std::string FMessage;
};

// Parses BSDL text; `filename` becomes the record's Filename.
EntityRecord ParseBsdl(std::string_view text, const std::string& filename = {});

// Reads and parses a file; Filename is the file-name part of the path.
EntityRecord ImportBsdlFile(const std::string& path);

} // namespace tvo::tools::bsdl
