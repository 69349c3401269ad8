// Per-family parameters in the "TarvoConfig.ini" files of installed extensions.
#include "jtag/TarvoUtils.h"

#include "platform/Files.h"

#include <cctype>
#include <charconv>
#include <ini.h>
#include <map>

namespace tvo {

namespace {

// Byte-wise lowering through unsigned char, so bytes above 127 are passed to tolower without going
// negative; every section and key name is folded by it before it is stored or looked up.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// One ini file: section and key names ignore case; the first of duplicate
// keys counts; a value in double quotes loses them.
class IniFile {
public:
    // ini_parse calls Handler once per key/value pair with this object as the user pointer; its
    // result is not looked at, so a file that cannot be read leaves the map empty and every Read
    // answers an empty string.
    explicit IniFile(const std::string& path) { ini_parse(path.c_str(), &IniFile::Handler, this); }
    std::string Read(const std::string& section, const std::string& key) const {
        // Section and key are joined with a newline, so section "ab" with key "c" stays apart from
        // section "a" with key "bc"; an absent key and an empty value both come back as "".
        const auto it = FValues.find(Lower(section) + '\n' + Lower(key));
        return it == FValues.end() ? std::string() : it->second;
    }

private:
    // Returning 1 lets the parser go on. emplace leaves an existing entry alone, so the first of
    // duplicate keys wins. Quotes are stripped only in pairs: "x" in quotes gives x, while a lone
    // quote stays as it is.
    static int Handler(void* user, const char* section, const char* name, const char* value) {
        auto* file = static_cast<IniFile*>(user);
        std::string text = value ? value : "";
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
            text = text.substr(1, text.size() - 2);
        file->FValues.emplace(Lower(section ? section : "") + '\n' + Lower(name ? name : ""), text);
        return 1;
    }
    std::map<std::string, std::string> FValues;
};

// The host's extension folders, in its order, without the entries it flags.
std::vector<std::string> ExtensionFolders() {
    std::vector<std::string> folders;
    const host::Client client = host::Client::GetClient();
    if (!client) return folders;
    const DispatchPtr registry = client.GetPluginsRegistry();
    if (!registry) return folders;
    const int32_t count = CallDispatch(registry, dispid::PluginsRegistry::Count).ToInt32();
    for (int32_t i = 0; i < count; ++i) {
        const DispatchPtr item = CallDispatch(registry, dispid::PluginsRegistry::Item, {i}).ToDispatch();
        // Entries that are null or whose State is not 0 are skipped, so they never reach the
        // lookup.
        if (!item || CallDispatch(item, dispid::PluginItem::State).ToInt32() != 0) continue;
        folders.push_back(CallDispatch(item, dispid::PluginItem::Folder).ToString());
    }
    return folders;
}

} // namespace

bool GetValueFromFolders(const std::vector<std::string>& folders, const std::string& AFamilyName,
                         const std::string& AParamName, const std::string& SectionName, std::string& value) {
    // Cleared first, so a false answer always leaves value empty.
    value.clear();
    for (const std::string& folder : folders) {
        const std::string file = IncludeTrailingPathDelimiter(NativePath(folder)) + "TarvoConfig.ini";
        if (!FileExists(file)) continue;
        const IniFile ini(file);
        // A file that names another family is passed over; a file that names this family but holds
        // an empty value does not end the search, and a later folder may still supply the value.
        if (!SameText(ini.Read("General", "DeviceFamily"), AFamilyName)) continue;
        value = ini.Read(SectionName, AParamName);
        if (!value.empty()) return true;
    }
    return false;
}

bool GetValueFromExtensions(const std::string& AFamilyName, const std::string& AParamName,
                            const std::string& SectionName, std::string& value) {
    return GetValueFromFolders(ExtensionFolders(), AFamilyName, AParamName, SectionName, value);
}

// Only spaces are skipped in front, and nothing may follow the digits. For example, "$FFFFFFFF"
// reads as base 16 to 4294967295 and returns -1. "-$10" gives -16. "3000000000" in decimal does
// not fit and gives the fallback, as do "", "+" and "0x".
int32_t StrToIntDef(std::string_view text, int32_t fallback) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    } else if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return fallback;
    if (negative) value = -value;
    // Hex text may give all 32 bits; decimal text must fit.
    if (base == 16 && value >= 0 && value <= 0xFFFFFFFFll)
        return static_cast<int32_t>(static_cast<uint32_t>(value));
    if (value < INT32_MIN || value > INT32_MAX) return fallback;
    return static_cast<int32_t>(value);
}

bool GetIntegerFromExtensions(const std::string& AFamilyName, const std::string& AParamName,
                              const std::string& SectionName, int32_t& value) {
    std::string text;
    const bool found = GetValueFromExtensions(AFamilyName, AParamName, SectionName, text);
    // Empty text, meaning nothing was found, also maps to -1. So value is -1 both when nothing is
    // found and when the found text is no number, while found tells these two cases apart.
    value = StrToIntDef(text, -1);
    return found;
}

bool GetBooleanFromExtensions(const std::string& AFamilyName, const std::string& AParamName,
                              const std::string& SectionName) {
    int32_t value = 0;
    // Text that is no number reads as -1, which is not zero, so such a value counts as true.
    return GetIntegerFromExtensions(AFamilyName, AParamName, SectionName, value) && value != 0;
}

} // namespace tvo
