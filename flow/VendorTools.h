// The FPGA vendors' implementation tools as the host knows them: whether they
// are installed and current, how to describe them, their paths, folders and
// version. The host's vendor-tool manager (from its "FPGAFlow" module) answers
// for Xilinx and Lattice; for Altera and Actel the version is read from the
// tools' own files and checked against version lists in the host's System
// folder. Vendors are named "Altera", "Xilinx", "Actel", "Lattice" (ignoring
// case); any other vendor's tools count as present and current.
#pragma once

#include "platform/ComPtr.h"

#include <string>

namespace tvo {

// Without the manager (the "FPGAFlow" module is not loaded) the tool version
// number counts as this.
constexpr double NoVendorToolsVersion = 100000000.0;

// The host's vendor-tool manager; null when the "FPGAFlow" module is not loaded.
DispatchPtr VendorToolManager();

bool VendorToolsPresentFor(const std::string& vendor);
bool VendorToolsUpToDateFor(const std::string& vendor);
std::string VendorToolsDescriptorFor(const std::string& vendor);
// The version the option filters compare: the manager's version text, or the
// Altera/Actel version found in the tools' files when it is a supported one.
std::string VendorToolVersionFor(const std::string& vendor);

// What the manager says of one vendor's tools; empty (or
// NoVendorToolsVersion) without a manager.
std::string VendorToolPath(const std::string& vendor, const std::string& toolKey);
std::string VendorToolFolder(const std::string& vendor);
std::string VendorAdditionalToolFolder(const std::string& vendor, int32_t index);
double VendorToolsVersionNumber(const std::string& vendor);

// The Altera tools' version: the word after "Version" (or else "Release")
// on the first line of readme.txt in the folder above the tools' folder;
// empty when there is none. A readme that exists but cannot be read raises
// an error.
std::string AlteraToolsVersion();
// The Actel tools' version: the first line of ../adm/verinfo beside the
// "Designer" tool; empty when there is none.
std::string ActelToolsVersion();

} // namespace tvo
