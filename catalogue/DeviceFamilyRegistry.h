// The device family registry: the vendor and EDIF name of each device
// family. A compiled-in list, extended by the families that installed
// plug-ins declare in a "TarvoConfig.ini" in their folders (section
// "General", keys "DeviceFamily", "DeviceVendor" and "EDIF").
#pragma once

#include "platform/Automation.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace tvo {

struct TDeviceFamilyInfo {
    std::string VendorName;
    std::string EDIF;
};

class TDeviceFamilyRegistry {
public:
    // The built-in families, then the declaration files in the given plug-in
    // folders, in order: a later declaration replaces an earlier entry of the
    // same family. A missing or incomplete file is skipped.
    explicit TDeviceFamilyRegistry(const std::vector<std::string>& pluginFolders);

    // Family names are compared exactly, letter case included.
    const TDeviceFamilyInfo* Find(const std::string& family) const;
    std::string VendorName(const std::string& family) const;
    size_t Count() const { return FFamilies.size(); }

private:
    void ReadDeclaration(const std::string& folder);
    std::unordered_map<std::string, TDeviceFamilyInfo> FFamilies;
};

// The folders of the plug-ins that the host's plug-ins registry lists, in
// index order, leaving out entries whose state is not 0. An entry whose
// queries fail is left out too.
std::vector<std::string> PluginFoldersOfRegistry(IDispatch* registry);

// The folders whose declaration files the registry of this library reads:
// those of the host's plug-ins registry when the host offers one, otherwise
// the folder of this plug-in (so that the file installed beside it declares
// its family even under a host without a registry).
std::vector<std::string> InstalledPluginFolders();

// Builds the library's registry on the first call; later calls do nothing.
// The registry lives until the library unloads and is never refreshed.
void InitDeviceFamilies();

// The vendor of the family in the library's registry, or "" when the family
// is not registered.
std::string DeviceFamilyVendor(const std::string& family);

} // namespace tvo
