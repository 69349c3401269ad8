// The seam between the device catalogue and the compiled-in boundary-scan
// tables: a driver asks for the entity of one of its boundary-scan file
// names and keeps what it gets.
#pragma once

#include <memory>
#include <string>

namespace tvo {

class TBSDLEntity;

// Builds the boundary-scan entity from the compiled-in table whose file name
// equals bsdlName ignoring case; null when there is no such table. The caller
// owns the entity: a driver keeps it for its whole life.
std::unique_ptr<TBSDLEntity> BuildCompiledInEntity(const std::string& bsdlName);

} // namespace tvo
