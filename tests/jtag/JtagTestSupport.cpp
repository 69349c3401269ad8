/*
 * Creates a randomly named folder under the system temporary directory, deletes it with all its
 * contents on destruction, and writes byte strings into it as binary files whose paths it returns.
 */
#include "JtagTestSupport.h"

#include <fstream>
#include <random>
#include <stdexcept>

namespace tvo::refhost::test {

ScratchFolder::ScratchFolder() {
    std::random_device random;
    FPath = std::filesystem::temp_directory_path() / ("tvo-jtag-" + std::to_string(random()));
    std::filesystem::create_directories(FPath);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error code absorbs removal failures, so the destructor never throws.
    std::filesystem::remove_all(FPath, ignored);
}

std::string ScratchFolder::Write(const std::string& name, const std::string& bytes) const {
    const std::string path = Path(name);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
    return path;
}

} // namespace tvo::refhost::test
