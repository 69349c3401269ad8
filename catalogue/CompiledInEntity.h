// The seam between the device catalogue and the compiled-in boundary-scan
// tables: a driver asks for the entity of one of its boundary-scan file
// names and keeps what it gets.
#pragma once

#include "platform/ComPtr.h"

#include <string>

namespace tvo {

class TDeviceData;

// Builds the boundary-scan entity from the compiled-in table whose file name
// equals bsdlName ignoring case; null when there is no such table or the
// build yields nothing. The driver keeps the result for its whole life.
DispatchPtr BuildCompiledInEntity(const std::string& bsdlName, TDeviceData& driver);

} // namespace tvo
