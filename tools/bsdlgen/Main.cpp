// tvo-bsdlgen: writes the compiled-in boundary-scan tables.
//
//   tvo-bsdlgen <package folder> <output folder> [--bsdl <folder>]
//
// One BSDL_<entity>.cpp per entity of the family and CompiledInBSDL.cpp, the
// index of them all. Scan pins come from the vendor's package files in the
// package folder; boundary cells from the vendor's BSDL files in the --bsdl
// folder, when given. A file whose text does not change is left alone.
// Exit status: 0 success, 1 bad or unreadable input, 2 usage error.
#include "platform/Files.h"
#include "tools/bsdlgen/BsdlTables.h"

#include <iostream>

int main(int argc, char** argv) {
    using namespace tvo;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string bsdlFolder;
    if (args.size() == 4 && args[2] == "--bsdl") {
        bsdlFolder = args[3];
        args.resize(2);
    }
    if (args.size() != 2) {
        std::cerr << "usage: tvo-bsdlgen <package folder> <output folder> [--bsdl <folder>]\n";
        return 2;
    }
    const std::string& output = args[1];
    if (!DirectoryExists(output)) {
        std::cerr << "tvo-bsdlgen: no such folder: " << output << "\n";
        return 2;
    }
    try {
        for (const auto& [name, text] : tools::bsdlgen::GenerateBsdlSources(args[0], bsdlFolder)) {
            const std::string path = JoinPath(output, name);
            const auto old = ReadFileBytes(path);
            if (old && *old == text) continue;
            if (!WriteFileBytes(path, text))
                throw tools::bsdlgen::GeneratorError(path + ": cannot write the file");
            std::cout << "wrote " << path << "\n";
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "tvo-bsdlgen: " << e.what() << "\n";
        return 1;
    }
}
