// Finding a boundary-scan file on disk: under the library folder, beside it
// in the temporary folder, or inside a zip archive of the same name.
#include "bsdl/BSDLEntity.h"
#include "bsdl/ZipExtract.h"
#include "platform/Files.h"

namespace tvo {

std::string TBSDLEntity::HostLibraryFolder() {
    return IncludeTrailingPathDelimiter(ModuleFolder()) + "Library/";
}

std::string TBSDLEntity::DetermineFullPath(const std::string& BSDLFileName,
                                           const std::string& DeviceVendorName,
                                           const std::string& DeviceFamilyName,
                                           const std::string& LibraryFolder) {
    // Three forms count as absolute: a ':' anywhere in the name, a leading pair of backslashes, or
    // a leading '/'. A name like "dev.bsd" is relative, while "C:dev.bsd" is absolute.
    const bool absolute = BSDLFileName.find(':') != std::string::npos || BSDLFileName.rfind("\\\\", 0) == 0 ||
                          BSDLFileName.rfind("/", 0) == 0;
    if (absolute) return BSDLFileName;
    const std::string root =
        IncludeTrailingPathDelimiter(LibraryFolder.empty() ? HostLibraryFolder() : LibraryFolder);
    // For vendor V and family F with an empty library folder, the result is HostLibraryFolder() +
    // "BSDL/V/F/" + NativePath(name).
    return root + "BSDL/" + DeviceVendorName + "/" + DeviceFamilyName + "/" + NativePath(BSDLFileName);
}

std::string TBSDLEntity::FindFullBSDLPath(const std::string& FileName) {
    const std::string name = ExtractFileName(FileName);
    // A path with no file-name part is given up at once, before any disk check.
    if (name.empty()) return {};
    if (FileExists(FileName)) return FileName;
    const std::string temporary = TempFolder() + name;
    if (FileExists(temporary)) return temporary;
    // Only the first archive that exists is used; once it is unpacked, the answer is decided even
    // if the expected file was not inside it.
    for (const char* extension : {".Zip", ".zip"}) {
        const std::string archive = ChangeFileExt(FileName, extension);
        if (!FileExists(archive)) continue;
        ExtractZipFlat(archive, TempFolder());
        // Extraction is flat, so only a file of the same name at the top level of the temporary
        // folder counts; if none appears, the result is "".
        return FileExists(temporary) ? temporary : std::string();
    }
    return {};
}

} // namespace tvo
