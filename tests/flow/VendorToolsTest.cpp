/*
 * Tests the driver's vendor tool answers and the free lookup functions against a fake host whose
 * Tools record holds a tool folder, extra folders and tool paths keyed as "vendor/tool".
 * VendorDriver is a driver for a chosen vendor name that counts the process flows it creates per
 * index, and Ask reads its three tool properties through dispatch. The tests cover Xilinx with and
 * without the FPGAFlow module, the Altera version read from a readme, the Actel version read from
 * verinfo, and flows made once and kept.
 */
#include "flow/VendorTools.h"

#include "FakeHost.h"
#include "TestSupport.h"
#include "core/TarvoDriver.h"
#include "host/Dispids.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tvo {
namespace {

using test::FakeHost;
using test::TempDir;
using test::WriteText;

// A generic driver of a given vendor that counts the flows it creates.
class VendorDriver : public TTarvoDriver {
public:
    explicit VendorDriver(std::string vendor) : TTarvoDriver(".EDN"), FVendor(std::move(vendor)) {}
    std::string GetVendorName() override { return FVendor; }
    // Each call is counted, so FlowsAreMadeOnceAndKept can tell that repeated requests reuse the
    // first flow.
    DispatchPtr CreateProcessFlow(int32_t index) override {
        ++Created[index];
        auto flow = DispatchObject::Make<test::FakeObject>();
        return DispatchPtr(flow.Get());
    }
    int Created[2] = {0, 0};

private:
    std::string FVendor;
};

struct Answers {
    bool Present, UpToDate;
    std::string Descriptor;
};

// Reads presence, currency and descriptor in that order, each by its own dispatch call.
Answers Ask(VendorDriver& driver) {
    namespace d = dispid::TarvoDriver;
    return {CallDispatch(AsDispatch(&driver), d::VendorToolsPresent).ToBool(),
            CallDispatch(AsDispatch(&driver), d::VendorToolsUpToDate).ToBool(),
            CallDispatch(AsDispatch(&driver), d::VendorToolsDescriptor).ToString()};
}

class VendorTools : public ::testing::Test {
protected:
    VendorTools() : Host(Dir.Path()) {}
    TempDir Dir;
    FakeHost Host;
};

TEST_F(VendorTools, ManagedVendorsAskTheHost) {
    VendorDriver xilinx("Xilinx"), lattice("lattice"), other("Microchip");
    Host.Tools.UpToDate = false;
    Host.Tools.ToolFolder = "/opt/Xilinx/14.7/ISE_DS/ISE/bin/lin64";
    Host.Tools.AdditionalFolders = {"/opt/Xilinx/14.7/ISE_DS/common/bin/lin64"};
    // The key is lower case while the lookup below asks for "NGDBuild", so the lookup matches
    // regardless of case.
    Host.Tools.ToolPaths["xilinx/ngdbuild"] = "/opt/Xilinx/bin/ngdbuild";
    auto x = Ask(xilinx);
    EXPECT_TRUE(x.Present);
    EXPECT_FALSE(x.UpToDate);
    EXPECT_EQ(x.Descriptor, "Xilinx ISE 14.7");
    EXPECT_TRUE(Ask(lattice).Present);
    EXPECT_EQ(VendorToolVersionFor("Xilinx"), "14.7");
    EXPECT_EQ(VendorToolPath("Xilinx", "NGDBuild"), "/opt/Xilinx/bin/ngdbuild");
    EXPECT_EQ(VendorToolFolder("Xilinx"), Host.Tools.ToolFolder);
    EXPECT_EQ(VendorAdditionalToolFolder("Xilinx", 0), Host.Tools.AdditionalFolders[0]);
    EXPECT_DOUBLE_EQ(VendorToolsVersionNumber("Xilinx"), 14.7);

    // Any other vendor: present and current, no descriptor.
    auto o = Ask(other);
    EXPECT_TRUE(o.Present);
    EXPECT_TRUE(o.UpToDate);
    EXPECT_EQ(o.Descriptor, "");

    // Without the "FPGAFlow" module the Xilinx tools are not there.
    Host.HasFPGAFlow = false;
    x = Ask(xilinx);
    EXPECT_FALSE(x.Present);
    EXPECT_FALSE(x.UpToDate);
    EXPECT_EQ(x.Descriptor, "");
    EXPECT_EQ(VendorToolPath("Xilinx", "NGDBuild"), "");
    // Without the module the version number is the NoVendorToolsVersion marker rather than 14.7.
    EXPECT_EQ(VendorToolsVersionNumber("Xilinx"), NoVendorToolsVersion);
    EXPECT_TRUE(Ask(other).Present);
}

TEST_F(VendorTools, AlteraVersionFromTheReadme) {
    VendorDriver altera("Altera");
    auto a = Ask(altera);
    EXPECT_FALSE(a.Present); // no tool path
    EXPECT_FALSE(a.UpToDate);
    EXPECT_EQ(a.Descriptor, "Altera Quartus II");

    std::filesystem::create_directories(Dir / "quartus/bin");
    // The readme is looked for in the quartus folder, one above the bin folder of quartus_sh.
    Host.Tools.ToolPaths["altera/quartus_cmd"] = Dir / "quartus/bin/quartus_sh";
    // The list of current versions; "9.1SP2" here matches "9.1sp2" from the readme, so versions
    // compare regardless of case.
    WriteText(Dir / "AlteraVersions.Txt", "9.0\r\n9.1SP2\r\n13.1\r\n");
    struct Case {
        const char* Readme; // first line; null: no readme
        std::string Version;
        bool UpToDate;
    } cases[] = {
        {nullptr, "", false},
        {"Quartus II Version 9.1sp2 Build 350 03/24/2010 SJ Web Edition", "9.1sp2", true},
        {"Quartus II Release 13.1 Build 162", "13.1", true},
        {"Quartus II Version 10.0 Build 218", "10.0", false},
        {"Quartus II Version 9.0", "9.0", true}, // the version ends the line
        {"Quartus II", "", false},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(Dir / "quartus/readme.txt");
        if (c.Readme) WriteText(Dir / "quartus/readme.txt", std::string(c.Readme) + "\r\nmore text\r\n");
        EXPECT_EQ(AlteraToolsVersion(), c.Version) << (c.Readme ? c.Readme : "no readme");
        a = Ask(altera);
        EXPECT_TRUE(a.Present);
        EXPECT_EQ(a.UpToDate, c.UpToDate) << (c.Readme ? c.Readme : "no readme");
        EXPECT_EQ(VendorToolVersionFor("Altera"), c.UpToDate ? c.Version : "");
    }
    std::filesystem::remove(Dir / "AlteraVersions.Txt");
    // Without the version list no Altera version counts as current.
    EXPECT_FALSE(Ask(altera).UpToDate);
}

TEST_F(VendorTools, ActelVersionFromVerinfo) {
    VendorDriver actel("ACTEL");
    EXPECT_FALSE(Ask(actel).Present);
    EXPECT_EQ(Ask(actel).Descriptor, "ACTEL LiberoIDE");
    std::filesystem::create_directories(Dir / "libero/bin");
    Host.Tools.ToolPaths["actel/designer"] = Dir / "libero/bin/designer";
    EXPECT_TRUE(Ask(actel).Present);
    // The tool is present, but its version is read from the adm folder beside bin, which is
    // missing here.
    EXPECT_FALSE(Ask(actel).UpToDate); // no adm folder
    std::filesystem::create_directories(Dir / "libero/adm");
    WriteText(Dir / "libero/adm/verinfo", "8.6\nbuild 2\n");
    WriteText(Dir / "ACTELVersions.Txt", "8.5\n8.6\n");
    EXPECT_TRUE(Ask(actel).UpToDate);
    // The driver's vendor is "ACTEL" and the lookup uses "Actel", and both find the same tools.
    EXPECT_EQ(VendorToolVersionFor("Actel"), "8.6");
    WriteText(Dir / "libero/adm/verinfo", "\n8.6\n");
    // Only the first line of verinfo is the version, so "8.6" on the second line does not count.
    EXPECT_FALSE(Ask(actel).UpToDate); // an empty first line
}

TEST_F(VendorTools, FlowsAreMadeOnceAndKept) {
    VendorDriver driver("Xilinx");
    namespace d = dispid::TarvoDriver;
    const DispatchPtr build = CallDispatch(AsDispatch(&driver), d::FlowStage_Build).ToDispatch();
    EXPECT_EQ(CallDispatch(AsDispatch(&driver), d::FlowStage_Build).ToDispatch().Get(), build.Get());
    EXPECT_NE(CallDispatch(AsDispatch(&driver), d::FlowStage_Download).ToDispatch().Get(), build.Get());
    CallDispatch(AsDispatch(&driver), d::FlowStage_Download);
    // After two Build and two Download requests each index has made exactly one flow.
    EXPECT_EQ(driver.Created[0], 1);
    EXPECT_EQ(driver.Created[1], 1);
}

} // namespace
} // namespace tvo
