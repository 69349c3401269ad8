// Whether the FPGA vendor's implementation tools are installed and current,
// asked of the host's vendor-tool manager by vendor name.
#pragma once

#include <string>

namespace tvo {

bool VendorToolsPresentFor(const std::string& vendor);
bool VendorToolsUpToDateFor(const std::string& vendor);
std::string VendorToolsDescriptorFor(const std::string& vendor);

} // namespace tvo
