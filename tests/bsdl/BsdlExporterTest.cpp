// The BSDL exporter: import -> export -> import gives the same records, and
// a second, independent parser (UrJTAG's `bsdl test`) accepts the file.
#include "tools/bsdl/BsdlExporter.h"
#include "tests/bsdl/BsdlTestSupport.h"
#include "tools/bsdl/BsdlImporter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace tvo::tools::bsdl {
namespace {

namespace fs = std::filesystem;
using test::kMiniBsdl;

TEST(BsdlExport, RoundTripGivesTheSameRecords) {
    std::vector<std::pair<std::string, EntityRecord>> sources{{"mini", ParseBsdl(kMiniBsdl, "mini.bsd")}};
    for (const char* name : {"STM32F469_F479_LQFP176.bsd", "STM32F469_F479_UFBGA169.bsd"}) {
        const std::string path = test::FixturePath(name);
        if (!path.empty()) sources.emplace_back(name, ImportBsdlFile(path));
    }
    for (const auto& [name, original] : sources) {
        const std::string text = ExportBsdl(original);
        const EntityRecord again = ParseBsdl(text, original.Filename);
        EXPECT_EQ(again, original) << name;
        EXPECT_EQ(ExportBsdl(again), text) << name; // the written form is stable too
    }
}

TEST(BsdlExport, KeepsOddValuesExactly) {
    EntityRecord e = ParseBsdl(kMiniBsdl, "mini.bsd");
    e.ScanClockMaxSpeed = 66666666.666666664; // no short decimal form
    e.DesignWarning = std::string(200, 'w') + " \"quoted\" & more";
    e.CompliancePattern = "(A, D(0)) (10)";
    EXPECT_EQ(ParseBsdl(ExportBsdl(e), "mini.bsd"), e);
}

TEST(BsdlExport, RefusesWhatNoFileCanSay) {
    const EntityRecord good = ParseBsdl(kMiniBsdl, "mini.bsd");
    const std::vector<std::pair<const char*, void (*)(EntityRecord&)>> cases{
        {"no ports", [](EntityRecord& e) { e.Ports.clear(); }},
        {"no halt state", [](EntityRecord& e) { e.HaltMode = ScanClockHaltMode::None; }},
        {"no TDI", [](EntityRecord& e) { e.Ports[1].Kind = ScanPinKind::Normal; }},
        {"cell without function",
         [](EntityRecord& e) { e.BoundaryCells[2].Function = CellFunction::Undefined; }},
        {"cell out of order", [](EntityRecord& e) { std::swap(e.BoundaryCells[1], e.BoundaryCells[2]); }},
        {"length mismatch", [](EntityRecord& e) { e.BoundaryLength = 7; }},
        {"vector mapped in part",
         [](EntityRecord& e) { std::erase_if(e.Pins, [](auto& p) { return p.PinName == "D(0)"; }); }},
        {"pin of no port", [](EntityRecord& e) { e.Pins[0].PinName = "NOWHERE"; }},
        {"line break in a text", [](EntityRecord& e) { e.DesignWarning = "two\nlines"; }},
    };
    for (const auto& [what, spoil] : cases) {
        EntityRecord e = good;
        spoil(e);
        EXPECT_THROW(ExportBsdl(e), std::invalid_argument) << what;
    }
}

// Runs UrJTAG's `bsdl test` on a file; answers whether it accepted it, with
// its output. The program runs without standard input, in a folder of its own.
bool UrJtagAccepts(const fs::path& file, const fs::path& work, std::string& output) {
    const fs::path commands = work / "commands";
    std::ofstream(commands) << "bsdl test " << file.string() << "\n";
    const fs::path log = work / "log";
    const std::string command = "cd '" + work.string() + "' && HOME='" + work.string() +
                                "' timeout 60 jtag -n -q commands </dev/null >log 2>&1";
    const int status = std::system(command.c_str());
    std::ostringstream text;
    text << std::ifstream(log).rdbuf();
    output = text.str();
    return status == 0 && output.find("rror") == std::string::npos;
}

TEST(BsdlExport, UrJtagAcceptsTheExportedFixture) {
    if (std::system("command -v jtag >/dev/null 2>&1") != 0) GTEST_SKIP() << "UrJTAG (jtag) is not installed";
    const std::string fixture = test::FixturePath("STM32F469_F479_LQFP176.bsd");
    if (fixture.empty()) GTEST_SKIP() << "shared fixtures not found (TVO_SHARED_DIR)";

    const fs::path work = fs::temp_directory_path() / ("tvo-urjtag-" + std::to_string(::getpid()));
    fs::create_directories(work);
    std::string output;
    // Some builds of UrJTAG cannot read any BSDL file (the Debian 0.10 build
    // crashes in its reader); the vendor's own file tells whether this one can.
    if (!UrJtagAccepts(fixture, work, output)) {
        fs::remove_all(work);
        GTEST_SKIP() << "the installed UrJTAG rejects the vendor's own file too, so it cannot judge ours:\n"
                     << output;
    }
    const fs::path exported = work / "exported.bsd";
    std::ofstream(exported) << ExportBsdl(ImportBsdlFile(fixture));
    const bool accepted = UrJtagAccepts(exported, work, output);
    fs::remove_all(work);
    EXPECT_TRUE(accepted) << output;
}

} // namespace
} // namespace tvo::tools::bsdl
