// Helpers of the fuzz targets: a scratch folder of the process for readers
// that take a file, and writing one input into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace tvo::fuzz {

// A folder of its own for this process, removed when the process ends.
inline const std::string& ScratchFolder() {
    struct Folder {
        std::string Path;
        Folder() {
            std::string pattern = (std::filesystem::temp_directory_path() / "tvo-fuzz-XXXXXX").string();
            if (!mkdtemp(pattern.data())) std::abort();
            Path = pattern;
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(Path, ignored);
        }
    };
    static const Folder folder;
    return folder.Path;
}

// Writes the bytes to `name` in the scratch folder and answers the path.
inline std::string WriteInput(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = ScratchFolder() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) std::abort();
    return path;
}

} // namespace tvo::fuzz
