/*
 * Loads vendor-tool settings. A Reader fills a map of VendorTools, keyed by the upper-cased
 * section name, as IniReader feeds it lines, and the lookups upper-case their arguments to reach
 * the same keys. Sections repeated under any spelling merge into one entry. A repeated
 * single-valued key just overwrites the earlier one, while AdditionalFolder appends.
 */
#include "refhost/flow/VendorToolSettings.h"

#include "platform/Dispatch.h"
#include "platform/Files.h"
#include "refhost/flow/IniReader.h"

#include <charconv>
#include <cstdint>
#include <set>
#include <stdexcept>

namespace tvo::refhost {

namespace {

// The number a version text begins with ("14.7", "2014.4"), 0 when none.
double LeadingNumber(const std::string& text) {
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars needs the number at the very start: "14.7 SP1" gives 14.7, but " 14.7" or "v14"
    // give 0.
    return ec == std::errc() && ptr != text.data() ? value : 0;
}

struct Reader : IniReader {
    VendorToolSettings Settings;
    std::set<std::string> HasNumber; // vendors whose number was given

    // Accepts true, yes or 1 and false, no or 0. Any other text, an empty value included, fails
    // and leaves target unchanged.
    bool Boolean(const char* key, const std::string& value, bool& target) {
        if (SameText(value, "true") || SameText(value, "yes") || value == "1") {
            target = true;
        } else if (SameText(value, "false") || SameText(value, "no") || value == "0") {
            target = false;
        } else {
            return Fail(std::string(key) + " must be true or false, not '" + value + "'");
        }
        return true;
    }

    bool Take(const char* section, const char* key, const char* raw) override {
        // An empty section name means the line came before any section header.
        if (!*section) return Fail(std::string("the key ") + key + " stands before any [vendor] section");
        const std::string vendor = UpperCase(section);
        // operator[] creates the vendor's entry on its first key, so in the loaded settings a
        // vendor has an entry once one of its keys has been taken.
        VendorTools& tools = Settings.Vendors[vendor];
        const std::string value = raw;
        const std::string k = key;
        if (SameText(k, "Descriptor")) {
            tools.Descriptor = value;
        } else if (SameText(k, "Installed")) {
            return Boolean(key, value, tools.Installed);
        } else if (SameText(k, "UpToDate")) {
            return Boolean(key, value, tools.UpToDate);
        } else if (SameText(k, "Version")) {
            tools.Version = value;
            // Version derives the number only while no VersionNumber line has been seen for this
            // vendor, and VersionNumber always overwrites it, so an explicit number wins whichever
            // line comes first.
            if (!HasNumber.count(vendor)) tools.VersionNumber = LeadingNumber(value);
        } else if (SameText(k, "VersionNumber")) {
            double number = 0;
            const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
            // The whole value must be the number: "14.7" reads, while "14.7x" and an empty value
            // fail.
            if (value.empty() || ec != std::errc() || ptr != value.data() + value.size())
                return Fail("VersionNumber is not a number: '" + value + "'");
            tools.VersionNumber = number;
            HasNumber.insert(vendor);
        } else if (SameText(k, "Folder")) {
            tools.Folder = NativePath(value);
        } else if (SameText(k, "AdditionalFolder")) {
            tools.AdditionalFolders.push_back(NativePath(value));
        } else if (k.size() > 5 && SameText(k.substr(0, 5), "Tool.")) {
            tools.ToolPaths[UpperCase(k.substr(5))] = NativePath(value);
        } else {
            return Fail("unknown key " + k);
        }
        return true;
    }
};

} // namespace

VendorToolSettings VendorToolSettings::Load(const std::string& path) {
    Reader reader;
    reader.Read(path, "vendor-tool settings file");
    return std::move(reader.Settings);
}

const VendorTools* VendorToolSettings::Find(const std::string& vendor) const {
    // The map keys are upper case, so the vendor name is upper-cased before the lookup.
    auto it = Vendors.find(UpperCase(vendor));
    return it == Vendors.end() ? nullptr : &it->second;
}

std::string VendorToolSettings::ToolPath(const std::string& vendor, const std::string& toolKey) const {
    const VendorTools* tools = Find(vendor);
    if (!tools) return {};
    auto it = tools->ToolPaths.find(UpperCase(toolKey));
    // An unknown vendor and an unknown tool key both give an empty string, and so does a tool
    // whose path was written empty.
    return it == tools->ToolPaths.end() ? std::string() : it->second;
}

std::string VendorToolSettings::AdditionalFolder(const std::string& vendor, int32_t index) const {
    const VendorTools* tools = Find(vendor);
    // A negative or past-the-end index gives an empty string rather than failing.
    if (!tools || index < 0 || static_cast<size_t>(index) >= tools->AdditionalFolders.size()) return {};
    return tools->AdditionalFolders[static_cast<size_t>(index)];
}

} // namespace tvo::refhost
