#include "refhost/flow/ProjectManifest.h"

#include "platform/Dispatch.h"
#include "platform/Files.h"

#include <ini.h>
#include <stdexcept>

namespace tvo::refhost {

namespace {

struct Reader {
    ProjectManifest Manifest;
    std::string Error; // the first fault
    bool HasName = false, HasOutput = false, HasRelated = false;

    std::string Resolve(const char* value) const {
        const std::string path = NativePath(value);
        return ExpandFileName(IsAbsolutePath(path) ? path : Manifest.Folder + path);
    }

    bool Take(const char* section, const char* key, const char* value) {
        if (!SameText(section, "Project")) return Fail(std::string("unknown section [") + section + "]");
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
        if (SameText(key, "Document")) {
            Manifest.Documents.push_back(Resolve(value));
            return true;
        }
        return Fail(std::string("unknown key ") + key);
    }

    bool Fail(std::string message) {
        if (Error.empty()) Error = std::move(message);
        return false;
    }
};

int Handler(void* user, const char* section, const char* key, const char* value) {
    return static_cast<Reader*>(user)->Take(section, key, value) ? 1 : 0;
}

} // namespace

ProjectManifest ReadProjectManifest(const std::string& folder) {
    Reader reader;
    reader.Manifest.Folder = IncludeTrailingPathDelimiter(ExpandFileName(folder));
    reader.Manifest.Path = reader.Manifest.Folder + ProjectManifestName;
    const std::string& path = reader.Manifest.Path;
    if (!FileExists(path)) throw std::runtime_error("No project manifest " + path);
    const int result = ini_parse(path.c_str(), Handler, &reader);
    if (result < 0) throw std::runtime_error("Cannot read the project manifest " + path);
    if (result > 0)
        throw std::runtime_error(
            path + ", line " + std::to_string(result) + ": " +
            (reader.Error.empty() ? std::string("not a name = value line") : reader.Error));
    ProjectManifest& m = reader.Manifest;
    if (m.Name.empty()) m.Name = ExtractFileName(ExcludeTrailingPathDelimiter(m.Folder));
    if (m.Output.empty()) m.Output = m.Folder + m.Name;
    return m;
}

} // namespace tvo::refhost
