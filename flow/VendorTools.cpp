/*
 * Answers questions about vendor tools by first sorting the vendor name with VendorOf and then
 * switching on the result in each query. Questions for the manager go through AskManager, which
 * looks the manager up again on every call. Altera and Actel answers combine the tool paths the
 * manager reports with version files read from disk, checked against list files in the host's
 * System folder. A vendor not known here gets true for present and current, and empty text for
 * descriptor and version.
 */
#include "flow/VendorTools.h"

#include "flow/FlowHost.h"
#include "flow/TextUtil.h"
#include "host/HostObjects.h"
#include "platform/Files.h"

namespace tvo {

namespace {

enum class Vendor { Managed, Altera, Actel, Other };

// Xilinx and Lattice are the manager's; Altera and Actel are looked at here.
Vendor VendorOf(const std::string& name) {
    if (SameText(name, "Xilinx") || SameText(name, "Lattice")) return Vendor::Managed;
    if (SameText(name, "Altera")) return Vendor::Altera;
    if (SameText(name, "Actel")) return Vendor::Actel;
    return Vendor::Other;
}

// The manager is fetched anew on each call, so a module loaded or unloaded later is noticed.
// Without it the callers get an empty Variant to convert.
Variant AskManager(DISPID dispid, std::initializer_list<Variant> args) {
    const DispatchPtr manager = VendorToolManager();
    return manager ? CallDispatch(manager, dispid, args) : Variant();
}

// Whether a version is one of the lines of a version list in the host's
// System folder (ignoring case).
bool VersionListed(const std::string& version, const std::string& listName) {
    // An empty version never matches and the list is then not read, so a tool whose version could
    // not be found is not up to date.
    if (version.empty()) return false;
    // Each list line is trimmed and compared ignoring case, so padding and case in the list do not
    // matter.
    for (const auto& line : ReadTextLines(HostSystemFolder() + listName))
        if (SameText(Trim(line), version)) return true;
    return false;
}

// The version named after `word` on a readme line: the text that follows the
// word, trimmed, up to its first blank (the whole rest when no blank follows).
std::string VersionAfter(const std::string& line, const std::string& word) {
    // Unlike the text helpers, this search is case-sensitive. On "... Version abc def" it gives
    // "abc".
    const size_t at = line.find(word);
    if (at == std::string::npos) return {};
    const std::string rest = Trim(std::string_view(line).substr(at + word.size()));
    // With no blank, find_first_of gives npos and substr keeps the whole rest.
    return rest.substr(0, rest.find_first_of(" \t"));
}

std::string FirstLine(const std::string& path) {
    const auto lines = ReadTextLines(path);
    return lines.empty() ? std::string() : lines.front();
}

} // namespace

DispatchPtr VendorToolManager() {
    const host::Client client = host::Client::GetClient();
    if (!client) return {};
    const DispatchPtr module = client.GetServerModuleByName("FPGAFlow");
    if (!module) return {};
    return CallDispatch(module, dispid::FPGAFlowModule::GetVendorToolManager).ToDispatch();
}

std::string VendorToolPath(const std::string& vendor, const std::string& toolKey) {
    return AskManager(dispid::VendorToolManager::GetToolPath, {vendor, toolKey}).ToString();
}

std::string VendorToolFolder(const std::string& vendor) {
    return AskManager(dispid::VendorToolManager::GetToolFolder, {vendor}).ToString();
}

std::string VendorAdditionalToolFolder(const std::string& vendor, int32_t index) {
    return AskManager(dispid::VendorToolManager::GetAdditionalFolder, {vendor, index}).ToString();
}

double VendorToolsVersionNumber(const std::string& vendor) {
    const Variant v = AskManager(dispid::VendorToolManager::GetVersionNumber, {vendor});
    // Only an empty answer maps to NoVendorToolsVersion; any other answer is converted as it is.
    return v.IsEmpty() ? NoVendorToolsVersion : v.ToDouble();
}

std::string AlteraToolsVersion() {
    const std::string tool = VendorToolPath("Altera", "Quartus_Cmd");
    if (tool.empty()) return {};
    // The readme is looked for one folder above the tool's own folder. The trailing delimiter is
    // dropped before the folder is taken again, so a tool at A/B/quartus leads to A/readme.txt.
    const std::string readme =
        ExtractFilePath(ExcludeTrailingPathDelimiter(ExtractFilePath(tool))) + "readme.txt";
    const std::string line = FirstLine(readme);
    // "Version" wins when the line holds it, "Release" is used only otherwise, and a line with
    // neither word gives an empty version.
    return VersionAfter(line, line.find("Version") != std::string::npos ? "Version" : "Release");
}

std::string ActelToolsVersion() {
    const std::string tool = VendorToolPath("Actel", "Designer");
    if (tool.empty()) return {};
    // The adm folder is reached relatively from the Designer tool's folder. Without that folder
    // the version is empty, so it is never found in the list.
    const std::string adm = ExtractFilePath(tool) + "../adm/";
    if (!DirectoryExists(adm)) return {};
    return Trim(FirstLine(adm + "verinfo"));
}

bool VendorToolsPresentFor(const std::string& vendor) {
    switch (VendorOf(vendor)) {
    // For Altera and Actel, being present means only that the manager reports a path for the named
    // tool.
    case Vendor::Managed: return AskManager(dispid::VendorToolManager::GetInstalled, {vendor}).ToBool();
    case Vendor::Altera: return !VendorToolPath("Altera", "Quartus_Cmd").empty();
    case Vendor::Actel: return !VendorToolPath("Actel", "designer").empty();
    case Vendor::Other: break;
    }
    // Other vendors fall through to true, so their tools count as present.
    return true;
}

bool VendorToolsUpToDateFor(const std::string& vendor) {
    switch (VendorOf(vendor)) {
    case Vendor::Managed: return AskManager(dispid::VendorToolManager::GetUpToDate, {vendor}).ToBool();
    // The tools are current only when the version read from their files is a line of that vendor's
    // list.
    case Vendor::Altera: return VersionListed(AlteraToolsVersion(), "AlteraVersions.Txt");
    case Vendor::Actel: return VersionListed(ActelToolsVersion(), "ACTELVersions.Txt");
    case Vendor::Other: break;
    }
    return true;
}

std::string VendorToolsDescriptorFor(const std::string& vendor) {
    switch (VendorOf(vendor)) {
    case Vendor::Managed: return AskManager(dispid::VendorToolManager::GetDescriptor, {vendor}).ToString();
    case Vendor::Altera: return "Altera Quartus II";
    case Vendor::Actel: return "ACTEL LiberoIDE";
    case Vendor::Other: break;
    }
    return {};
}

std::string VendorToolVersionFor(const std::string& vendor) {
    switch (VendorOf(vendor)) {
    case Vendor::Managed: return AskManager(dispid::VendorToolManager::GetVersionText, {vendor}).ToString();
    case Vendor::Altera: {
        const std::string version = AlteraToolsVersion();
        // A version missing from the list is returned as empty, so the option filters see only
        // listed versions.
        return VersionListed(version, "AlteraVersions.Txt") ? version : std::string();
    }
    case Vendor::Actel: {
        const std::string version = ActelToolsVersion();
        return VersionListed(version, "ACTELVersions.Txt") ? version : std::string();
    }
    case Vendor::Other: break;
    }
    return {};
}

} // namespace tvo
