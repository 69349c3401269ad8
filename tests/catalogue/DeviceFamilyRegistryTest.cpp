// The device family registry: built-in families, declaration files in plug-in
// folders, and the host's plug-ins registry that names those folders.
#include "catalogue/DeviceFamilyRegistry.h"
#include "host/Dispids.h"
#include "platform/DispatchObject.h"
#include "platform/Files.h"
#include "refhost/ReferenceHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace tvo {
namespace {

// A folder of plug-in folders, removed afterwards.
class ScratchFolder {
public:
    // mkdtemp fills in the XXXXXX suffix in place, so pattern then names the created folder; if it
    // fails, FPath stays empty and the destructor removes nothing.
    ScratchFolder() {
        std::string pattern = TempFolder() + "tvo-families-XXXXXX";
        FPath = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~ScratchFolder() {
        if (!FPath.empty()) std::filesystem::remove_all(FPath);
    }
    const std::string& Path() const { return FPath; }
    // Creates the plug-in folder name inside the scratch folder, writes text there as
    // TarvoConfig.ini, and returns the folder path to hand to the registry.
    std::string Write(const std::string& name, const std::string& text) const {
        const std::string folder = JoinPath(FPath, name);
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(WriteFileBytes(JoinPath(folder, "TarvoConfig.ini"), text));
        return folder;
    }

private:
    std::string FPath;
};

TEST(DeviceFamilies, BuiltInFamilies) {
    // With no plug-in folders only the built-in families are known, 77 of them.
    const TDeviceFamilyRegistry registry({});
    EXPECT_EQ(registry.Count(), 77u);
    EXPECT_EQ(registry.VendorName("Virtex6"), "Xilinx");
    // Lookup keeps case, and Virtex7 is not built in, so both give an empty vendor.
    EXPECT_EQ(registry.VendorName("virtex6"), ""); // names keep their case
    EXPECT_EQ(registry.VendorName("Virtex7"), "");
    EXPECT_EQ(registry.VendorName("STM32"), "STMicroelectronics");
    EXPECT_EQ(registry.Find("ProASIC3")->EDIF, "PROASIC3");
    EXPECT_EQ(registry.Find("IGLOOnano")->EDIF, "IGLOOnano");
    EXPECT_EQ(registry.Find("ispMACH4000Z")->EDIF, "ispMACH4000Z");
    // The built-in XCF entry exists but has an empty EDIF name.
    EXPECT_EQ(registry.Find("XCF")->EDIF, "");
    EXPECT_EQ(registry.Find("Stellaris")->VendorName, "TexasInstruments");
}

TEST(DeviceFamilies, DeclarationFiles) {
    struct Case {
        const char* Text;
        const char* Family;
        const char* Vendor;
    };
    // Each text is one plug-in's declaration, with the vendor then expected for the family. CRLF
    // and LF both parse; section and key names ignore case, with spaces around = trimmed; an empty
    // EDIF, a missing vendor or a section other than General gives no vendor; a declaration
    // replaces a built-in family (Virtex6 becomes Someone); quotes are removed; the first of two
    // duplicate keys wins; bad lines before [General] are skipped; binary text leaves the
    // built-ins as they are.
    const Case cases[] = {
        {"[General]\nDeviceFamily=Virtex7\nDeviceVendor=Xilinx\nEDIF=VIRTEX7\n", "Virtex7", "Xilinx"},
        {"[General]\r\nDeviceFamily=Virtex7\r\nDeviceVendor=Xilinx\r\nEDIF=VIRTEX7\r\n", "Virtex7", "Xilinx"},
        {"[general]\ndevicefamily = Virtex7\nDEVICEVENDOR = Xilinx\nedif = V7\n", "Virtex7", "Xilinx"},
        {"[General]\nDeviceFamily=Virtex7\nDeviceVendor=Xilinx\nEDIF=\n", "Virtex7", ""},
        {"[General]\nDeviceFamily=Virtex7\nEDIF=VIRTEX7\n", "Virtex7", ""},
        {"[Other]\nDeviceFamily=Virtex7\nDeviceVendor=Xilinx\nEDIF=VIRTEX7\n", "Virtex7", ""},
        {"[General]\nDeviceFamily=Virtex6\nDeviceVendor=Someone\nEDIF=V6\n", "Virtex6", "Someone"},
        {"[General]\nDeviceFamily=Virtex7\nDeviceVendor=\"Xilinx Inc\"\nEDIF=VIRTEX7\n", "Virtex7",
         "Xilinx Inc"},
        {"[General]\nDeviceFamily=Virtex7\nDeviceVendor=First\nDeviceVendor=Second\nEDIF=V7\n", "Virtex7",
         "First"},
        {"no section here\n[General\n[General]\nDeviceFamily=Virtex7\nDeviceVendor=Xilinx\nEDIF=V7\n",
         "Virtex7", "Xilinx"},
        {"\x01\x02\xff binary\n", "Virtex6", "Xilinx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // A new scratch folder for each case, so one case's declaration cannot reach the next.
        ScratchFolder temp;
        const TDeviceFamilyRegistry registry({temp.Write("plugin", c.Text)});
        EXPECT_EQ(registry.VendorName(c.Family), c.Vendor);
    }
}

TEST(DeviceFamilies, FoldersInOrder) {
    ScratchFolder temp;
    const std::string first =
        temp.Write("a", "[General]\nDeviceFamily=Virtex7\nDeviceVendor=Early\nEDIF=V7\n");
    const std::string second =
        temp.Write("b", "[General]\nDeviceFamily=Virtex7\nDeviceVendor=Late\nEDIF=V7\n");
    // Folders are read in the given order and the later declaration of a family replaces the
    // earlier one; a trailing slash on a folder path is accepted.
    EXPECT_EQ(TDeviceFamilyRegistry({first, second + "/"}).VendorName("Virtex7"), "Late");
    // With the order reversed, Early wins; an empty path and a folder that does not exist are
    // passed over without error.
    EXPECT_EQ(
        TDeviceFamilyRegistry({second, first, "", JoinPath(temp.Path(), "absent")}).VendorName("Virtex7"),
        "Early");
    // One declaration of a family that is not built in adds one to the 77.
    EXPECT_EQ(TDeviceFamilyRegistry({first}).Count(), 78u);
}

// A plug-ins registry as the host serves it.
class FakeRegistry : public DispatchObject {
public:
    // State is what the item reports for its state query; Fails makes the folder query throw
    // E_UNEXPECTED instead of answering.
    struct Entry {
        std::string Folder;
        int32_t State;
        bool Fails;
    };
    // Answers Count and Item on the registry and builds one item object per entry that answers
    // State and Folder. The lambdas capture entry by value because they outlive the entries
    // vector.
    explicit FakeRegistry(std::vector<Entry> entries) {
        On(dispid::PluginsRegistry::Count,
           [this](const DispatchArgs&) { return Variant(static_cast<int32_t>(FItems.size())); });
        On(dispid::PluginsRegistry::Item,
           [this](const DispatchArgs& a) { return Variant(FItems.at(static_cast<size_t>(a.Int(0)))); });
        for (const Entry& entry : entries) {
            auto item = DispatchObject::Make<DispatchObject>();
            item->On(dispid::PluginItem::State,
                     [entry](const DispatchArgs&) { return Variant(entry.State); });
            item->On(dispid::PluginItem::Folder, [entry](const DispatchArgs&) {
                if (entry.Fails) ThrowStatus(E_UNEXPECTED, "no folder");
                return Variant(entry.Folder);
            });
            // FItems holds a reference to each item so it outlives the local item pointer.
            FItems.push_back(DispatchPtr(item.Get()));
        }
    }

private:
    std::vector<DispatchPtr> FItems;
};

TEST(DeviceFamilies, HostRegistryNamesTheFolders) {
    auto registry =
        DispatchObject::Make<FakeRegistry>(std::vector<FakeRegistry::Entry>{{"/plugins/one", 0, false},
                                                                            {"/plugins/disabled", 1, false},
                                                                            {"/plugins/broken", 0, true},
                                                                            {"/plugins/two", 0, false}});
    // Only entries with state 0 whose folder query succeeds are listed, in registry order: the
    // entry with state 1 and the failing entry are left out.
    EXPECT_EQ(PluginFoldersOfRegistry(registry.Get()),
              (std::vector<std::string>{"/plugins/one", "/plugins/two"}));
    // A null registry, and one that answers no query, both give an empty list instead of an error.
    EXPECT_TRUE(PluginFoldersOfRegistry(nullptr).empty());

    auto speechless = DispatchObject::Make<DispatchObject>(); // answers no query
    EXPECT_TRUE(PluginFoldersOfRegistry(speechless.Get()).empty());
}

TEST(DeviceFamilies, FoldersComeFromTheHostWhenItHasARegistry) {
    // No host client: the folder of the plug-in itself.
    EXPECT_EQ(InstalledPluginFolders(), std::vector<std::string>{ModuleFolder()});
    {
        // RegisterPluginFolder is off, so the host lists only the two plug-ins added here.
        refhost::HostConfig config;
        config.RegisterPluginFolder = false;
        refhost::ReferenceHost host(config);
        host.AddInstalledPlugin("/host/plugins");
        host.AddInstalledPlugin("/host/disabled", 1);
        // Folders come back with a trailing slash, and the plug-in added with state 1 is left out.
        EXPECT_EQ(InstalledPluginFolders(), std::vector<std::string>{"/host/plugins/"});
    }
    // Once the host is destroyed at the end of the block, the plug-in's own folder is used again.
    EXPECT_EQ(InstalledPluginFolders(), std::vector<std::string>{ModuleFolder()});
}

TEST(DeviceFamilies, TheLibraryRegistryReadsTheDeclarationBesideThePlugin) {
    // The build installs TarvoConfig.ini beside the programs and the plug-in.
    ASSERT_TRUE(FileExists(ModuleFolder() + "TarvoConfig.ini"));
    // Virtex7 is known only through the declaration file, Virtex6 is built in, and the lower-case
    // name matches neither.
    EXPECT_EQ(DeviceFamilyVendor("Virtex7"), "Xilinx");
    EXPECT_EQ(DeviceFamilyVendor("Virtex6"), "Xilinx");
    EXPECT_EQ(DeviceFamilyVendor("virtex7"), "");
}

} // namespace
} // namespace tvo
