/*
 * Reads a project's manifest into a ProjectManifest. ReadProjectManifest first fixes the folder
 * and the manifest path, then the local Reader takes each name = value line through
 * IniReader::Read, and last it fills in the defaults that depend on other keys. Each single-valued
 * key has a Has flag, so a second occurrence fails; Document is the one key that may repeat. Path
 * values are made full against the project folder as they are read.
 */
#include "refhost/flow/ProjectManifest.h"

#include "platform/Dispatch.h"
#include "platform/Files.h"
#include "refhost/flow/IniReader.h"

#include <cctype>
#include <stdexcept>

namespace tvo::refhost {

namespace {

struct Reader : IniReader {
    ProjectManifest Manifest;
    // These flags belong to one reading and are never reset, so a Reader serves a single manifest.
    bool HasName = false, HasOutput = false, HasRelated = false, HasDevice = false, HasUserID = false,
         HasSynthesizer = false, HasTools = false, HasKind = false, HasTopLevel = false;

    // A relative path is appended to Folder, which already ends in a delimiter, so "src/top.edf"
    // in folder "/p/" becomes "/p/src/top.edf" before it is expanded.
    std::string Resolve(const char* value) const {
        const std::string path = NativePath(value);
        return ExpandFileName(IsAbsolutePath(path) ? path : Manifest.Folder + path);
    }

    bool Take(const char* section, const char* key, const char* value) override {
        if (!SameText(section, "Project")) return Fail(std::string("unknown section [") + section + "]");
        // The value is stored before this check, so a repeated key overwrites the first one, but
        // the false return still makes the read fail.
        const auto once = [&](bool& seen) {
            if (seen) return Fail(std::string(key) + " is given twice");
            seen = true;
            return true;
        };
        if (SameText(key, "Name")) {
            if (!*value) return Fail("the name is empty");
            Manifest.Name = value;
            return once(HasName);
        }
        if (SameText(key, "Output")) {
            Manifest.Output = Resolve(value);
            return once(HasOutput);
        }
        if (SameText(key, "Related")) {
            Manifest.Related = IncludeTrailingPathDelimiter(Resolve(value));
            return once(HasRelated);
        }
        if (SameText(key, "Device")) {
            if (!*value) return Fail("the device is empty");
            Manifest.Device = value;
            return once(HasDevice);
        }
        if (SameText(key, "UserID")) {
            std::string id = value;
            // The 0x prefix is dropped only when something follows it: "0x1a" goes on as "1a",
            // while a bare "0x" keeps its x and fails the hex test.
            if (id.size() > 2 && id[0] == '0' && (id[1] == 'x' || id[1] == 'X')) id.erase(0, 2);
            if (id.empty() || id.size() > 8 ||
                id.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                return Fail(std::string("the user id is not up to 8 hex digits: ") + value);
            // Left-pads to 8 digits and then upper-cases, so every accepted id has one spelling:
            // "ff" and "0xFF" both give "000000FF".
            id.insert(0, 8 - id.size(), '0');
            for (char& c : id)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            Manifest.UserID = id;
            return once(HasUserID);
        }
        if (SameText(key, "Synthesizer")) {
            Manifest.Synthesizer = value;
            return once(HasSynthesizer);
        }
        if (SameText(key, "Tools")) {
            Manifest.Tools = Resolve(value);
            return once(HasTools);
        }
        if (SameText(key, "Kind")) {
            std::string kind = value;
            for (char& c : kind)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            // The test runs on the upper-cased text, so "fpga" is accepted and stored as "FPGA".
            if (kind != "FPGA" && kind != "PCB" && kind != "EMBEDDED")
                return Fail(std::string("the kind is FPGA, PCB or EMBEDDED, not '") + value + "'");
            Manifest.Kind = kind;
            return once(HasKind);
        }
        if (SameText(key, "TopLevel")) {
            Manifest.TopLevel = Resolve(value);
            return once(HasTopLevel);
        }
        // Document has no Has flag, so each line appends and the documents keep the order of their
        // lines.
        if (SameText(key, "Document")) {
            Manifest.Documents.push_back(Resolve(value));
            return true;
        }
        return Fail(std::string("unknown key ") + key);
    }
};

} // namespace

ProjectManifest ReadProjectManifest(const std::string& folder) {
    Reader reader;
    // The folder gets a trailing delimiter so that Resolve and the defaults below can join names
    // to it directly.
    reader.Manifest.Folder = IncludeTrailingPathDelimiter(ExpandFileName(folder));
    reader.Manifest.Path = reader.Manifest.Folder + ProjectManifestName;
    const std::string& path = reader.Manifest.Path;
    // Read raises on the first fault, so the defaults below run only for a manifest that read
    // completely.
    reader.Read(path, "project manifest");
    ProjectManifest& m = reader.Manifest;
    // The trailing delimiter is taken off first, so ExtractFileName sees the folder's own name as
    // the last part of the path.
    if (m.Name.empty()) m.Name = ExtractFileName(ExcludeTrailingPathDelimiter(m.Folder));
    // This runs after the Name default, so a manifest with neither key gets folder plus folder
    // name; for "/p/top/" that is "/p/top/top".
    if (m.Output.empty()) m.Output = m.Folder + m.Name;
    // An explicit TopLevel wins. Otherwise the first document whose extension matches ".SchDoc" is
    // chosen, and with none TopLevel stays empty.
    if (m.TopLevel.empty())
        for (const std::string& document : m.Documents)
            if (SameText(ExtractFileExt(document), ".SchDoc")) {
                m.TopLevel = document;
                break;
            }
    return m;
}

} // namespace tvo::refhost
