// tvo-pkggen: writes the compiled-in pin-set tables from the vendor's
// package files.
//
//   tvo-pkggen <vendor folder> <output folder>
//
// Every "*pkg.txt" of the vendor folder becomes PinSet_<die><package>.cpp in
// the output folder, beside VendorPinSets.cpp, the index of them all; older
// PinSet_*.cpp files there that no vendor file produces any more are removed.
// Exit status: 0 success, 1 bad or unreadable input, 2 usage error.
#include "platform/Files.h"
#include "tools/pkggen/PackageFile.h"

#include <cstdio>
#include <dirent.h>
#include <iostream>

int main(int argc, char** argv) {
    using namespace tvo;
    if (argc != 3) {
        std::cerr << "usage: tvo-pkggen <vendor folder> <output folder>\n";
        return 2;
    }
    const std::string output = argv[2];
    if (!DirectoryExists(output)) {
        std::cerr << "tvo-pkggen: no such folder: " << output << "\n";
        return 2;
    }
    try {
        const auto sources = tools::GeneratePinSetSources(argv[1]);
        if (DIR* dir = opendir(output.c_str())) {
            while (const dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name.rfind("PinSet_", 0) == 0 && ExtractFileExt(name) == ".cpp" && !sources.count(name))
                    std::remove(JoinPath(output, name).c_str());
            }
            closedir(dir);
        }
        for (const auto& [name, text] : sources) {
            const std::string path = JoinPath(output, name);
            const auto old = ReadFileBytes(path);
            if (old && *old == text) continue;
            if (!WriteFileBytes(path, text)) throw tools::PackageFileError(path + ": cannot write the file");
            std::cout << "wrote " << path << "\n";
        }
        return 0;
    } catch (const tools::PackageFileError& e) {
        std::cerr << "tvo-pkggen: " << e.what() << "\n";
        return 1;
    }
}
