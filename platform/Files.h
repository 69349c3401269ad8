// Files and folders: the small set of path operations the system uses, with
// the native separator. A path is absolute when it starts with "/" (a drive
// letter or "\\" prefix, as in texts from Windows projects, counts too).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tvo {

constexpr char PathDelim = '/';

bool FileExists(const std::string& path);      // a regular file
bool DirectoryExists(const std::string& path);
bool IsAbsolutePath(std::string_view path);
std::string IncludeTrailingPathDelimiter(std::string_view path); // "" stays ""
std::string ExcludeTrailingPathDelimiter(std::string_view path);
std::string JoinPath(std::string_view folder, std::string_view name);
std::string ExtractFilePath(std::string_view path); // with trailing delimiter, "" when none
std::string ExtractFileName(std::string_view path);
std::string ExtractFileExt(std::string_view path);  // ".bit", "" when none
std::string ChangeFileExt(std::string_view path, std::string_view ext);
std::string ExpandFileName(std::string_view path); // absolute, "." and ".." resolved lexically
// Backslashes of a Windows-style relative path become the native separator.
std::string NativePath(std::string_view path);

// The file a name stands for, as a file system that ignores case (as the
// vendor tools' own does) would find it: the path itself when it names a
// regular file; else the regular file in the same folder whose name equals it
// ignoring ASCII case (the first in name order, should there be several);
// else the path unchanged.
std::string FileNameOnDisk(const std::string& path);
// The names (without folder) of the regular files in a folder that match a
// mask of '*' and '?' wildcards, ignoring ASCII case, in name order.
std::vector<std::string> ListFiles(const std::string& folder, std::string_view mask);

// The folder of the shared object (or program) that holds this code, with a
// trailing delimiter.
std::string ModuleFolder();
// The folder of the running program, with a trailing delimiter.
std::string ProgramFolder();
// The temporary folder ($TMPDIR or /tmp), with a trailing delimiter.
std::string TempFolder();

// Whole-file reads and writes; nullopt / false on failure.
std::optional<std::string> ReadFileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, std::string_view bytes);

} // namespace tvo
