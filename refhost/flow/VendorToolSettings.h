// The vendor tools the reference host knows, read from a settings file with
// one section per vendor:
//
//     [Xilinx]
//     Descriptor = Xilinx ISE 14.7
//     Version = 14.7                       ; the version number is read from it
//     Folder = /opt/Xilinx/14.7/ISE_DS/ISE/bin/lin64
//     AdditionalFolder = /opt/Xilinx/14.7/ISE_DS/common/bin/lin64   ; repeatable
//     Tool.NGDBuild = /opt/Xilinx/14.7/ISE_DS/ISE/bin/lin64/ngdbuild
//     Installed = true                     ; default true
//     UpToDate = true                      ; default true
//     VersionNumber = 14.7                 ; instead of the number in Version
//
// Vendor names and tool keys compare ignoring case.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tvo::refhost {

struct VendorTools {
    std::string Descriptor;
    bool Installed = true;
    bool UpToDate = true;
    std::string Version;
    double VersionNumber = 0;
    std::string Folder;
    std::vector<std::string> AdditionalFolders;
    std::map<std::string, std::string> ToolPaths; // upper-case tool key -> path
};

class VendorToolSettings {
public:
    VendorToolSettings() = default;
    // Reads a settings file; a missing or unreadable file, an unknown key or
    // a value that does not read raises std::runtime_error naming the file
    // and the line.
    static VendorToolSettings Load(const std::string& path);

    // The vendor's tools, or null when the settings do not name the vendor.
    const VendorTools* Find(const std::string& vendor) const;
    std::string ToolPath(const std::string& vendor, const std::string& toolKey) const;
    std::string AdditionalFolder(const std::string& vendor, int32_t index) const;

    std::map<std::string, VendorTools> Vendors; // by upper-case vendor name
};

} // namespace tvo::refhost
