// Ini files, as every reader of them takes them: the extensions'
// "TarvoConfig.ini" (family parameters and the family registry's
// declarations) and the reference host's project manifest and vendor-tool
// settings. Any file reads, or is refused with an error naming the file.
#include "FuzzSupport.h"
#include "catalogue/DeviceFamilyRegistry.h"
#include "jtag/TarvoUtils.h"
#include "refhost/flow/ProjectManifest.h"
#include "refhost/flow/VendorToolSettings.h"

#include <stdexcept>

using namespace tvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string folder = fuzz::ScratchFolder();
    fuzz::WriteInput("TarvoConfig.ini", data, size);
    std::string value;
    GetValueFromFolders({folder}, "Virtex7", "UseUpdateIROnStart", "General", value);
    StrToIntDef(value, -1);
    TDeviceFamilyRegistry registry({folder});
    registry.VendorName("Virtex7");

    const std::string settings = fuzz::WriteInput("project.ini", data, size);
    try {
        refhost::ReadProjectManifest(folder);
    } catch (const std::runtime_error&) {
    }
    try {
        const auto tools = refhost::VendorToolSettings::Load(settings);
        tools.ToolPath("Xilinx", "NGDBuild");
        tools.AdditionalFolder("Xilinx", 0);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
