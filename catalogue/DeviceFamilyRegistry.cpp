/*
 * Maps device family names to their vendor and EDIF names for the whole library. The registry
 * starts from a built-in table, then reads a TarvoConfig.ini from each enabled plug-in folder that
 * the host lists; a declared family adds an entry or replaces a built-in one. With no host, only
 * the module's own folder is read. The registry is built once, on the first InitDeviceFamilies or
 * DeviceFamilyVendor call, and kept in LibraryRegistry.
 */
#include "catalogue/DeviceFamilyRegistry.h"

#include "host/HostObjects.h"
#include "platform/Dispatch.h"
#include "platform/Files.h"

#include <ini.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

namespace tvo {

namespace {

// One row of the built-in table. An empty EDIF marks a family that has no EDIF name.
struct TBuiltInFamily {
    const char* Family;
    const char* Vendor;
    const char* EDIF;
};

// EDIF names are the family names in upper case, except for the families
// whose EDIF names keep their case or that have none.
constexpr std::array<TBuiltInFamily, 77> BuiltInFamilies = {{
    {"ProASICPlus", "Actel", "PROASICPLUS"},
    {"ProASIC3", "Actel", "PROASIC3"},
    {"ProASIC3E", "Actel", "PROASIC3E"},
    {"IGLOO", "Actel", "IGLOO"},
    {"IGLOOE", "Actel", "IGLOOE"},
    {"IGLOOnano", "Actel", "IGLOOnano"},
    {"IGLOOPLUS", "Actel", "IGLOOPLUS"},
    {"Fusion", "Actel", "FUSION"},
    {"SmartFusion", "Actel", "SMARTFUSION"},
    {"MAX3000A", "Altera", "MAX3000A"},
    {"MAX7000AE", "Altera", "MAX7000AE"},
    {"MAX7000B", "Altera", "MAX7000B"},
    {"MAX7000S", "Altera", "MAX7000S"},
    {"MAX2", "Altera", "MAX2"},
    {"MAX5", "Altera", "MAX5"},
    {"Cyclone", "Altera", "CYCLONE"},
    {"Cyclone2", "Altera", "CYCLONE2"},
    {"Cyclone3", "Altera", "CYCLONE3"},
    {"Cyclone4E", "Altera", "CYCLONE4E"},
    {"Cyclone4GX", "Altera", "CYCLONE4GX"},
    {"Stratix", "Altera", "STRATIX"},
    {"StratixGX", "Altera", "STRATIXGX"},
    {"Stratix2", "Altera", "STRATIX2"},
    {"Stratix2GX", "Altera", "STRATIX2GX"},
    {"Stratix3", "Altera", "STRATIX3"},
    {"Stratix4", "Altera", "STRATIX4"},
    {"ArriaGX", "Altera", "ARRIAGX"},
    {"Arria2GX", "Altera", "ARRIA2GX"},
    {"Arria2GZ", "Altera", "ARRIA2GZ"},
    {"EC", "Lattice", "EC"},
    {"ECP", "Lattice", "ECP"},
    {"ECP2", "Lattice", "ECP2"},
    {"ECP2M", "Lattice", "ECP2M"},
    {"XP", "Lattice", "XP"},
    {"XP2", "Lattice", "XP2"},
    {"MachXO", "Lattice", "MACHXO"},
    {"MachXO2", "Lattice", "MACHXO2"},
    {"SC", "Lattice", "SC"},
    {"SCM", "Lattice", "SCM"},
    {"ispXPLD5000MX", "Lattice", "ISPXPLD5000MX"},
    {"ispMACH4000B", "Lattice", "ispMACH4000B"},
    {"ispMACH4000C", "Lattice", "ispMACH4000C"},
    {"ispMACH4000V", "Lattice", "ispMACH4000V"},
    {"ispMACH4000Z", "Lattice", "ispMACH4000Z"},
    {"XC9500", "Xilinx", "XC9500"},
    {"XC9500XL", "Xilinx", "XC9500XL"},
    {"XA9500XL", "Xilinx", "XA9500XL"},
    {"XC9500XV", "Xilinx", "XC9500XV"},
    {"CoolRunner2", "Xilinx", "COOLRUNNER2"},
    {"XACoolRunner2", "Xilinx", "XACOOLRUNNER2"},
    {"CoolRunnerXPLA3", "Xilinx", "COOLRUNNERXPLA3"},
    {"Spartan2", "Xilinx", "SPARTAN2"},
    {"Spartan2E", "Xilinx", "SPARTAN2E"},
    {"Spartan3", "Xilinx", "SPARTAN3"},
    {"Spartan3E", "Xilinx", "SPARTAN3E"},
    {"XASpartan3E", "Xilinx", "XASPARTAN3E"},
    {"Spartan3L", "Xilinx", "SPARTAN3L"},
    {"Spartan3A", "Xilinx", "SPARTAN3A"},
    {"XASpartan3A", "Xilinx", "XASPARTAN3A"},
    {"Spartan3ADSP", "Xilinx", "SPARTAN3ADSP"},
    {"XASpartan3ADSP", "Xilinx", "XASPARTAN3ADSP"},
    {"Spartan3AN", "Xilinx", "SPARTAN3AN"},
    {"Spartan6", "Xilinx", "SPARTAN6"},
    {"Virtex", "Xilinx", "VIRTEX"},
    {"VirtexE", "Xilinx", "VIRTEXE"},
    {"Virtex2", "Xilinx", "VIRTEX2"},
    {"Virtex2P", "Xilinx", "VIRTEX2P"},
    {"Virtex4", "Xilinx", "VIRTEX4"},
    {"Virtex5", "Xilinx", "VIRTEX5"},
    {"Virtex6", "Xilinx", "VIRTEX6"},
    {"XC17V00", "Xilinx", ""},
    {"XC18V00", "Xilinx", ""},
    {"XCF", "Xilinx", ""},
    {"BLUESTREAK", "Sharp", ""},
    {"PPC405", "AMCC", ""},
    {"Stellaris", "TexasInstruments", ""},
    {"STM32", "STMicroelectronics", ""},
}};

constexpr const char* DeclarationFileName = "TarvoConfig.ini";

// A host that reports an absurd number of plug-ins is not walked to the end.
constexpr int32_t MaxRegistryEntries = 65536;

// The three keys of section "General". As with the Windows profile functions,
// section and key names are compared ignoring case, the first occurrence of a
// key counts, and a value enclosed in quotes loses them.
struct TDeclaration {
    // A Has flag records that its key was seen, even with an empty value, so a later duplicate of
    // that key cannot fill it in.
    std::string Family, Vendor, EDIF;
    bool HasFamily = false, HasVendor = false, HasEDIF = false;
};

// Strips one pair of matching quotes only: "\"Virtex7\"" gives Virtex7, while "'Virtex7\"" and a
// lone "\"" are kept as they are. A null value becomes empty.
std::string Unquoted(const char* value) {
    std::string text = value ? value : "";
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        text = text.substr(1, text.size() - 2);
    return text;
}

// The inih callback, called once for each name=value line together with its section. Keys outside
// section General, and unknown keys, are ignored.
int OnIniValue(void* user, const char* section, const char* name, const char* value) {
    auto& declaration = *static_cast<TDeclaration*>(user);
    if (!SameText(section ? section : "", "General")) return 1;
    const std::string key = name ? name : "";
    auto take = [&](std::string& field, bool& seen) {
        if (!seen) field = Unquoted(value);
        seen = true;
    };
    if (SameText(key, "DeviceFamily"))
        take(declaration.Family, declaration.HasFamily);
    else if (SameText(key, "DeviceVendor"))
        take(declaration.Vendor, declaration.HasVendor);
    else if (SameText(key, "EDIF"))
        take(declaration.EDIF, declaration.HasEDIF);
    return 1; // keep reading: a bad line elsewhere does not spoil the keys
}

std::unique_ptr<TDeviceFamilyRegistry> LibraryRegistry; // freed when the library unloads

} // namespace

// Built-ins go in first so that declarations read afterwards can replace them. Folders are read in
// list order, so a family declared in two folders keeps the last folder's values.
TDeviceFamilyRegistry::TDeviceFamilyRegistry(const std::vector<std::string>& pluginFolders) {
    for (const auto& entry : BuiltInFamilies)
        FFamilies[entry.Family] = {entry.Vendor, entry.EDIF};
    for (const auto& folder : pluginFolders)
        ReadDeclaration(folder);
}

void TDeviceFamilyRegistry::ReadDeclaration(const std::string& folder) {
    if (folder.empty()) return;
    std::string path = folder;
    // A trailing separator of either kind is accepted as is; otherwise the platform's PathDelim is
    // appended.
    if (path.back() != '/' && path.back() != '\\') path += PathDelim;
    path += DeclarationFileName;
    if (!FileExists(path)) return;
    TDeclaration declaration;
    ini_parse(path.c_str(), OnIniValue, &declaration); // a file that cannot be read declares nothing
    // A declaration counts only when all three keys are non-empty. A file with a partial
    // declaration adds nothing at all.
    if (declaration.Family.empty() || declaration.Vendor.empty() || declaration.EDIF.empty()) return;
    FFamilies[declaration.Family] = {declaration.Vendor, declaration.EDIF};
}

// Null when the family is in neither the built-in table nor any declaration that was read.
const TDeviceFamilyInfo* TDeviceFamilyRegistry::Find(const std::string& family) const {
    const auto it = FFamilies.find(family);
    return it == FFamilies.end() ? nullptr : &it->second;
}

// An unknown family gives an empty string, not an error.
std::string TDeviceFamilyRegistry::VendorName(const std::string& family) const {
    const TDeviceFamilyInfo* info = Find(family);
    return info ? info->VendorName : std::string();
}

// Only items whose State is 0 contribute their Folder. The count is clamped to 0..65536, so a
// negative count lists nothing and a count of 100000 walks only the first 65536 items.
std::vector<std::string> PluginFoldersOfRegistry(IDispatch* registry) {
    std::vector<std::string> folders;
    if (!registry) return folders;
    int32_t entries = 0;
    try {
        entries = std::clamp(CallDispatch(registry, dispid::PluginsRegistry::Count).ToInt32(), 0,
                             MaxRegistryEntries);
    } catch (const DispatchError&) {
        return folders; // a registry that cannot count lists nothing
    }
    for (int32_t i = 0; i < entries; ++i) {
        try {
            const DispatchPtr item = CallDispatch(registry, dispid::PluginsRegistry::Item, {i}).ToDispatch();
            if (!item || CallDispatch(item, dispid::PluginItem::State).ToInt32() != 0) continue;
            folders.push_back(CallDispatch(item, dispid::PluginItem::Folder).ToString());
        } catch (const DispatchError&) {
            // An entry the host cannot describe is skipped like one without a file.
        }
    }
    return folders;
}

// When there is a registry, only its listed folders are used, even if none are listed. The
// module's own folder is used only when there is no client or no registry.
std::vector<std::string> InstalledPluginFolders() {
    DispatchPtr registry;
    try {
        if (const host::Client client = host::Client::GetClient()) registry = client.GetPluginsRegistry();
    } catch (const DispatchError&) {
        // A client without a plug-ins registry: as if there were no host.
    }
    if (registry) return PluginFoldersOfRegistry(registry.Get());
    return {ModuleFolder()};
}

void InitDeviceFamilies() {
    // Only the first call builds the registry. Later calls reuse it, so the plug-in folders are
    // read only once.
    if (!LibraryRegistry) LibraryRegistry = std::make_unique<TDeviceFamilyRegistry>(InstalledPluginFolders());
}

std::string DeviceFamilyVendor(const std::string& family) {
    // Makes sure the registry exists, so callers need not call InitDeviceFamilies first.
    InitDeviceFamilies();
    return LibraryRegistry->VendorName(family);
}

} // namespace tvo
