// The vendor's package files: any text either parses or is refused with a
// PackageFileError; a file that parses goes through the pin rules and the
// table writer (which may refuse a row with a PackageFileError as well).
#include "tools/pkggen/PackageFile.h"

using namespace tvo::tools;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const PackageFile file = ParsePackageFile(text, "xc7vx485tffg1157pkg.txt");
        const PinSet pinSet = DerivePinSet(file);
        EmitPinSet(pinSet);
        EmitIndex({pinSet});
    } catch (const PackageFileError&) {
    }
    return 0;
}
