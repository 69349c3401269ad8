/*
 * Path-string helpers, file and folder queries, whole-file reading and writing, and name matching
 * within a folder. ExtractFilePath, ExtractFileName and ChangeFileExt split at the last '/' or
 * '\\', while building and normalising use PathDelim. Folder scans go through FilesIn, which
 * returns only regular files sorted by name. FileNameOnDisk uses it to find a name that differs
 * only in ASCII case, and ListFiles filters it with a '*'/'?' mask.
 */
#include "platform/Files.h"

#include <algorithm>
#include <dirent.h>
#include <dlfcn.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tvo {

bool FileExists(const std::string& path) {
    struct stat st;
    // Only regular files count; a folder, a missing path or an empty path gives false.
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsAbsolutePath(std::string_view path) {
    if (path.empty()) return false;
    if (path[0] == '/') return true;
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') return true;
    // Also absolute: a path starting with two backslashes, or one starting with a drive form such
    // as C:.
    return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

std::string IncludeTrailingPathDelimiter(std::string_view path) {
    std::string r(path);
    if (!r.empty() && r.back() != PathDelim) r.push_back(PathDelim);
    return r;
}

std::string ExcludeTrailingPathDelimiter(std::string_view path) {
    std::string r(path);
    while (r.size() > 1 && r.back() == PathDelim) r.pop_back();
    return r;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    // An empty folder leaves the name unchanged, with no leading delimiter.
    if (folder.empty()) return std::string(name);
    return IncludeTrailingPathDelimiter(folder) + std::string(name);
}

static size_t LastDelimiter(std::string_view path) { return path.find_last_of("/\\"); }

std::string ExtractFilePath(std::string_view path) {
    const size_t p = LastDelimiter(path);
    return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p + 1));
}

std::string ExtractFileName(std::string_view path) {
    const size_t p = LastDelimiter(path);
    return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string ExtractFileExt(std::string_view path) {
    const std::string name = ExtractFileName(path);
    const size_t dot = name.rfind('.');
    // Includes the dot and looks only at the name part: a.tar.gz gives .gz, and a dot in a folder
    // name is ignored.
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
    const size_t delimiter = LastDelimiter(path);
    const size_t dot = path.rfind('.');
    // A dot before the last separator belongs to a folder name, so ext is appended to the whole
    // path instead.
    if (dot == std::string_view::npos || (delimiter != std::string_view::npos && dot < delimiter))
        return std::string(path) + std::string(ext);
    return std::string(path.substr(0, dot)) + std::string(ext);
}

std::string ExpandFileName(std::string_view path) {
    std::string full(path);
    if (!IsAbsolutePath(full)) {
        std::vector<char> cwd(4096);
        if (getcwd(cwd.data(), cwd.size())) full = JoinPath(cwd.data(), full);
    }
    std::vector<std::string> parts;
    size_t i = 0;
    // Splits at each PathDelim. Empty and . parts vanish, and .. drops the previous part but never
    // climbs above the root; parts a, ., b, .., c leave a and c.
    while (i <= full.size()) {
        const size_t j = full.find(PathDelim, i);
        const std::string part = full.substr(i, j == std::string::npos ? std::string::npos : j - i);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        if (j == std::string::npos) break;
        i = j + 1;
    }
    std::string r;
    for (const auto& part : parts) r += PathDelim + part;
    if (r.empty()) r = "/";
    // A trailing delimiter on the input is kept on the result, except for the root.
    if (!full.empty() && full.back() == PathDelim && r != "/") r.push_back(PathDelim);
    return r;
}

std::string NativePath(std::string_view path) {
    std::string r(path);
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') return r; // a network path stays as it is
    for (char& c : r)
        if (c == '\\') c = PathDelim;
    return r;
}

std::string ModuleFolder() {
    Dl_info info{};
    // Asks the dynamic loader which loaded file holds this function; if that name has no
    // delimiter, the program folder is used instead.
    if (dladdr(reinterpret_cast<void*>(&ModuleFolder), &info) && info.dli_fname && info.dli_fname[0]) {
        std::string name = info.dli_fname;
        if (name.find(PathDelim) != std::string::npos) return ExtractFilePath(ExpandFileName(name));
    }
    return ProgramFolder();
}

std::string ProgramFolder() {
    std::vector<char> buffer(4096);
    // readlink does not terminate the text, so only its first n bytes are used.
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return "./";
    return ExtractFilePath(std::string(buffer.data(), static_cast<size_t>(n)));
}

std::string TempFolder() {
    const char* dir = std::getenv("TMPDIR");
    return IncludeTrailingPathDelimiter(dir && *dir ? dir : "/tmp");
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
    if (!FileExists(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool WriteFileBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Success means the flush went through; the file closes when out leaves scope.
    return bool(out.flush());
}

namespace {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// '*' any run of characters, '?' any one character; ASCII case ignored.
bool MatchesMask(std::string_view name, std::string_view mask) {
    // Greedy match with one backtrack point: on a mismatch after a '*', the star absorbs one more
    // name character and matching resumes after it. For name abbc and mask a*c, the star grows
    // over both b's before c matches.
    size_t n = 0, m = 0, starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || LowerAscii(mask[m]) == LowerAscii(name[n]))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty tail, so abc matches abc*.
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

// The regular files of a folder, in name order.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && FileExists(JoinPath(folder.empty() ? "." : folder, name)))
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

std::string FileNameOnDisk(const std::string& path) {
    if (path.empty() || FileExists(path)) return path;
    const std::string folder = ExtractFilePath(path);
    const std::string name = ExtractFileName(path);
    for (const auto& candidate : FilesIn(folder))
        if (SameNameIgnoringCase(candidate, name)) return folder + candidate;
    return path;
}

std::vector<std::string> ListFiles(const std::string& folder, std::string_view mask) {
    std::vector<std::string> names = FilesIn(folder);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const std::string& name) { return !MatchesMask(name, mask); }),
                names.end());
    return names;
}

} // namespace tvo
