// Zip archives of boundary-scan files: any archive is unpacked flat into one
// folder or refused with std::runtime_error; nothing is written outside that
// folder, and no entry keeps a path.
#include "FuzzSupport.h"
#include "bsdl/ZipExtract.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

using namespace tvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    const std::string archive = fuzz::WriteInput("input.zip", data, size);
    const std::string folder = fuzz::ScratchFolder() + "/out";
    fs::remove_all(folder);
    fs::create_directory(folder);
    try {
        for (const std::string& name : ExtractZipFlat(archive, folder))
            if (name.find_first_of("/\\") != std::string::npos || !fs::is_regular_file(folder + "/" + name)) {
                std::fprintf(stderr, "entry written as '%s'\n", name.c_str());
                std::abort();
            }
    } catch (const std::runtime_error&) {
    }
    // Only the archive and the target folder may be there.
    for (const auto& entry : fs::directory_iterator(fuzz::ScratchFolder()))
        if (entry.path().filename() != "input.zip" && entry.path().filename() != "out") {
            std::fprintf(stderr, "written outside the folder: %s\n", entry.path().c_str());
            std::abort();
        }
    return 0;
}
