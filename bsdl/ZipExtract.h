// Unpacking a zip archive flat into one folder, for boundary-scan files that
// are shipped archived.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tvo {

// The name an archive entry is written under: its last path component (after
// '/' or '\'). "" (the entry is refused) for a folder entry, ".", "..", a name
// with ':' (a drive or a stream), a control character, or a device name such
// as CON, NUL, COM1 or LPT1 (with or without an extension).
std::string FlatEntryName(std::string_view entryName);

// Extracts every file of the archive into `folder`, without the paths kept
// in the archive; an existing file of the same name is replaced (never written
// through: a symbolic link in its place is replaced, not followed). Refused
// entries and symbolic links stored in the archive are left out. Answers the
// names written. Throws std::runtime_error for an archive that cannot be read
// or whose data is damaged (files already written stay).
std::vector<std::string> ExtractZipFlat(const std::string& archive, const std::string& folder);

} // namespace tvo
