/*
 * Reads an ini file through inih's ini_parse, which hands each entry to the static Handler and on
 * to Take, so each entry is read as Take decides.
 */
#include "refhost/flow/IniReader.h"

#include "platform/Files.h"

#include <ini.h>
#include <stdexcept>

namespace tvo::refhost {

void IniReader::Read(const std::string& path, const std::string& what) {
    if (!FileExists(path)) throw std::runtime_error("No " + what + " " + path);
    const int result = ini_parse(path.c_str(), Handler, this);
    // A negative result means ini_parse could not read the file; a positive one is the line of the
    // first error.
    if (result < 0) throw std::runtime_error("Cannot read the " + what + " " + path);
    if (result > 0)
        throw std::runtime_error(path + ", line " + std::to_string(result) + ": " +
                                 (FError.empty() ? std::string("not a name = value line") : FError));
}

bool IniReader::Fail(std::string message) {
    // Only the first message is kept, matching the first error line that ini_parse reports.
    if (FError.empty()) FError = std::move(message);
    return false;
}

int IniReader::Handler(void* user, const char* section, const char* key, const char* value) {
    return static_cast<IniReader*>(user)->Take(section, key, value) ? 1 : 0;
}

} // namespace tvo::refhost
