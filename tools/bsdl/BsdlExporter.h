// Writes an EntityRecord as a BSDL file (IEEE 1149.1-2001 syntax) that the
// importer reads back into the same record.
#pragma once

#include "tools/bsdl/BsdlRecords.h"

#include <string>

namespace tvo::tools::bsdl {

// The BSDL text of the entity. Throws std::invalid_argument for a record that
// no BSDL file can express (no TAP port, no halt state, a cell whose function
// or safe value is undefined, a pin whose port is not declared).
std::string ExportBsdl(const EntityRecord& entity);

} // namespace tvo::tools::bsdl
