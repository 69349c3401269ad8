// What the build-flow tests share: the reference host with its flow services
// over a scratch folder holding a project and a vendor-tool settings file,
// the plug-in's drivers, and a driver stand-in for devices of other families.
#pragma once

#include "../flow/TestSupport.h"
#include "flow/ProcessFlow.h"
#include "host/Dispids.h"
#include "plugin/Exports.h"
#include "refhost/flow/FlowServices.h"

#include <filesystem>
#include <memory>
#include <string>

namespace tvo::test {

// The stand-in ISE tools (one program; the tool is its first argument).
inline std::string StandinIse() {
    return TVO_STANDIN_ISE;
}

// A driver of the plug-in (drivers live as long as the program).
inline IDispatch* PluginDriver(int32_t kind) {
    IDispatch* driver = nullptr;
    GetTarvoDriver_Plugin(kind, &driver);
    return driver;
}

// Kind 38: XC7VX330T-2FFG1157C.
constexpr int32_t Kind330T = 38;

// The C++ object behind a node of a flow.
template <class T> T* Node(const DispatchPtr& node) {
    return dynamic_cast<T*>(node.Get());
}

// A driver that answers the device information of a device of any family.
inline ComPtr<DispatchObject> DriverStandIn(const std::string& family, const std::string& base = "XC2VP30",
                                            const std::string& package = "FF896",
                                            const std::string& speed = "6") {
    auto driver = DispatchObject::Make<DispatchObject>();
    namespace di = dispid::DeviceInformation;
    const std::pair<DISPID, std::string> answers[] = {{di::GetDeviceName, base + "-" + speed + package + "C"},
                                                      {di::GetFamilyName, family},
                                                      {di::GetBaseName, base},
                                                      {di::GetPackageId, package},
                                                      {di::GetPackageName, package},
                                                      {di::GetSpeedGradeId, speed},
                                                      {di::GetVendorName, "Xilinx"}};
    for (const auto& answer : answers)
        driver->On(answer.first, [text = answer.second](const DispatchArgs&) { return Variant(text); });
    return driver;
}

// The reference host with a project folder "proj" (design base proj/top) and
// the vendor-tool settings written by Tools(); the flow services start with
// Start() (again after the settings change).
class FlowHostFixture {
public:
    FlowHostFixture() : Host(HostConfigIn(Dir)) {
        std::filesystem::create_directories(Dir / "System");
        std::filesystem::create_directories(Dir / "proj");
        Manifest("UserID = 1234ABCD\n");
        Tools();
    }
    ~FlowHostFixture() { Services.reset(); }

    static refhost::HostConfig HostConfigIn(const TempDir& dir) {
        refhost::HostConfig config;
        config.OptionsFile = dir / "host.options";
        return config;
    }

    // The project's manifest: its name and design base, then `more`.
    void Manifest(const std::string& more) {
        WriteText(Dir / "proj/project.ini", "[Project]\nName = top\nOutput = top\n" + more);
    }

    // The Xilinx tools: the translate tool's path (the others "/opt/ise/<key>"),
    // the version and the folders.
    void Tools(const std::string& ngdbuild = "/opt/ise/bin/lin64/ngdbuild",
               const std::string& version = "14.7", const std::string& more = "") {
        std::string text = "[Xilinx]\nDescriptor = Xilinx ISE\nFolder = /opt/ise/ISE/bin/lin64\n"
                           "AdditionalFolder = /opt/ise/common/bin/lin64\nTool.NGDBuild = " +
                           ngdbuild + "\n";
        if (!version.empty()) text += "Version = " + version + "\n";
        for (const char* key : {"MAP", "PAR", "trce", "Bitgen", "PromGen"})
            if (more.find(std::string("Tool.") + key + " ") == std::string::npos)
                text += std::string("Tool.") + key + " = /opt/ise/bin/lin64/" + key + "\n";
        WriteText(Dir / "tools.ini", text + more);
    }

    void Start() {
        Services.reset();
        Services = std::make_unique<refhost::FlowServices>(
            Host, refhost::FlowConfig{Dir / "System", Dir / "tools.ini"});
        Project = &Services->OpenProject(Dir / "proj");
    }

    std::string Base() const { return Dir / "proj/top"; }
    std::string ProjectPath() const { return Dir / "proj/project.ini"; }

    TempDir Dir;
    refhost::ReferenceHost Host;
    std::unique_ptr<refhost::FlowServices> Services;
    refhost::HostProject* Project = nullptr;
};

} // namespace tvo::test
