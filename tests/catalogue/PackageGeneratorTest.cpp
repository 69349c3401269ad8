// tvo-pkggen: the committed tables against the vendor's package files, the
// rules on a small package file, and the errors on broken ones.
#include "platform/Files.h"
#include "tools/pkggen/PackageFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace tvo {
namespace {

namespace fs = std::filesystem;

// Maps the name of each .cpp file directly inside folder to its bytes. The map is keyed by file
// name alone, so two folders compare name by name in sorted order. A file that cannot be read
// still appears, with empty text, so it still counts toward the size check and the comparison.
std::map<std::string, std::string> CppFilesIn(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".cpp")
            files[entry.path().filename().string()] = ReadFileBytes(entry.path().string()).value_or("");
    return files;
}

// Runs the built tvo-pkggen on the vendor folder, writing into a fresh temporary folder. It then
// compares that output with catalogue/generated in the source tree in both directions, so a
// missing, extra or changed table is each reported.
TEST(PackageGenerator, CommittedTablesMatchTheVendorFiles) {
    const std::string vendor = std::string(TVO_SHARED_DIR) + "/vendor/xilinx/virtex7-packages";
    // Without the vendor data the test is skipped rather than failed.
    if (!DirectoryExists(vendor)) GTEST_SKIP() << "no vendor package files at " << vendor;
    // The process id in the folder name keeps concurrent test processes apart. Clearing the folder
    // before creating it removes leftovers of an earlier run with the same id.
    const fs::path output = fs::path(TempFolder()) / ("tvo-pkggen-" + std::to_string(getpid()));
    fs::remove_all(output);
    fs::create_directories(output);
    // Each path is wrapped in single quotes so that spaces survive the shell. The tool's standard
    // output is discarded, and only its exit status is checked.
    const std::string command = "'" + std::string(TVO_BIN_DIR) + "/tvo-pkggen' '" + vendor + "' '" +
                                output.string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const auto generated = CppFilesIn(output.string());
    const auto committed = CppFilesIn(std::string(TVO_SOURCE_DIR) + "/catalogue/generated");
    // The folder is removed once both maps are in memory, before the assertions below can end the
    // test.
    fs::remove_all(output);
    // The vendor files must give exactly 17 tables.
    ASSERT_EQ(generated.size(), 17u);
    for (const auto& [name, text] : generated) {
        ASSERT_TRUE(committed.count(name)) << name << " is generated but not committed";
        // Comparing with == inside EXPECT_TRUE prints only the file name on a mismatch, not both
        // whole files.
        EXPECT_TRUE(committed.at(name) == text) << name << " differs from what the vendor files give";
    }
    // This reverse pass catches a committed table that the vendor files no longer produce.
    for (const auto& [name, text] : committed)
        EXPECT_TRUE(generated.count(name)) << name << " is committed but no vendor file gives it";
}

// A small package file: a configuration ball, a high-range bank, a
// high-performance pair pin, ground and a transceiver lane, out of order.
const char* const Fixture =
    "Device/Package xc7vx999tffg1157 1/2/2013 10:00:00\r\n"
    "\r\n"
    "Pin   Pin Name             Memory Byte Group  Bank  VCCAUX Group  Super Logic Region  "
    "I/O Type  No-Connect\r\n"
    "A1    M0_0                 NA                 0     NA            NA                  "
    "CONFIG    NA\r\n"
    "B1    IO_0_12              NA                 12    0             NA                  "
    "HR        NA\r\n"
    "B2    IO_L11P_T1_SRCC_12   1                  12    0             NA                  "
    "HR        NA\r\n"
    "B3    IO_L11N_T1_SRCC_12   1                  12    0             NA                  "
    "HR        7VX1T, 7VX2T\r\n"
    "C1    GND                  NA                 NA    NA            NA                  "
    "NA        NA\r\n"
    "D1    MGTHRXP0_116         NA                 116   NA            NA                  "
    "GTH       NA\r\n"
    "D2    IO_L6N_T0_VREF_16    0                  16    0             NA                  "
    "HP        NA\r\n"
    "\r\n"
    "Total Number of Pins, 7\r\n";

// Parses the fixture, derives its pin set, and checks each derived row against the table below. It
// then looks for two fragments in the emitted C++ source.
TEST(PackageGenerator, RulesOnASmallFile) {
    const tools::PackageFile file = tools::ParsePackageFile(Fixture, "fixture.txt");
    EXPECT_EQ(file.Device, "xc7vx999tffg1157");
    EXPECT_EQ(file.Date, "1/2/2013 10:00:00");
    // Rows.at(3) is the fourth ball line, B3. Its No-Connect value, with its inner comma and
    // space, comes through as one field.
    EXPECT_EQ(file.Rows.at(3).NoConnect, "7VX1T, 7VX2T");
    const tools::PinSet pinSet = tools::DerivePinSet(file);
    // The lower-case device "xc7vx999tffg1157" becomes "XC7VX999TFF1157": upper case, and the "g"
    // after the package letters is dropped.
    EXPECT_EQ(pinSet.Name, "XC7VX999TFF1157");
    struct Expected {
        const char* Ball;
        const char* Bank;
        const char* DiffId;
        const char* ClkDiffId;
        std::vector<std::string> Options;
        const char* Standards;
    };
    // The derived order differs from the file's order (A1, B1, B2, B3, C1, D1, D2). The user I/O
    // of bank 12 comes first, then bank 16, then the configuration ball, the transceiver, and the
    // bank-less ground last. B2 and B3 share DiffId 11 from "L11" in their names, and only the P
    // side gets DLL. The receive lane MGTHRXP0_116 gets DiffId "0_116R".
    const Expected expected[] = {
        {"B1", "12", "", "", {"IO"}, "HRSingle"},
        {"B2", "12", "11", "1", {"IO", "CLK", "DiffP", "ClkDiffP", "DLL"}, "HRPair"},
        {"B3", "12", "11", "1", {"IO", "CLK", "DiffN", "ClkDiffN"}, "HRPair"},
        {"D2", "16", "6", "", {"IO", "VREF", "DCIN", "DiffN"}, "S63"},
        {"A1", "0", "", "", {}, ""},
        {"D1", "116", "0_116R", "", {"DiffP", "ReceiveDiff"}, ""},
        {"C1", "", "", "", {}, ""},
    };
    // The count is asserted first so that expected[i] below stays in bounds.
    ASSERT_EQ(pinSet.Rows.size(), std::size(expected));
    for (size_t i = 0; i < pinSet.Rows.size(); ++i) {
        const tools::PinRow& row = pinSet.Rows[i];
        SCOPED_TRACE(row.Function);
        EXPECT_EQ(row.Ball, expected[i].Ball);
        EXPECT_EQ(row.Bank, expected[i].Bank);
        EXPECT_EQ(row.DiffId, expected[i].DiffId);
        EXPECT_EQ(row.ClkDiffId, expected[i].ClkDiffId);
        EXPECT_EQ(row.Options, expected[i].Options);
        EXPECT_EQ(row.Standards, expected[i].Standards);
    }
    // The emitted header names the input file, the device line and its date. Each row is an
    // initializer followed by a comment that ends with the pin name.
    const std::string source = tools::EmitPinSet(pinSet);
    EXPECT_NE(source.find("from fixture.txt (Device/Package xc7vx999tffg1157, 1/2/2013 10:00:00)"),
              std::string::npos);
    EXPECT_NE(source.find("{\"B2\", \"12\", \"11\", \"1\", PinOptions(IO, CLK, DiffP, ClkDiffP, DLL), "
                          "StdSet::HRPair}, // 1 IO_L11P_T1_SRCC_12"),
              std::string::npos);
}

// Replaces only the first occurrence of from. If from is absent, the call records a failure and
// returns the text unchanged, so a fixture edit cannot quietly leave a case testing the intact
// file.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(PackageGenerator, BrokenFilesAreRefusedWithTheirLine) {
    struct Case {
        std::string Text;
        const char* Message;
    };
    // Copied into a std::string so that Replaced and + can build the variants.
    const std::string f = Fixture;
    const Case cases[] = {
        {"", "incomplete package file"},
        {Replaced(f, "Device/Package", "Package"), "fixture.txt:1: not a package file"},
        {Replaced(f, "I/O Type", "IO Type"), "fixture.txt:3: column header lacks \"I/O Type\""},
        {Replaced(f, "Pins, 7", "Pins, 8"), "fixture.txt:12: the file says 8 pins but lists 7"},
        {Replaced(f, "Total Number of Pins, 7\r\n", ""), "incomplete package file"},
        {f + "X9 GND\r\n", "fixture.txt:13: text after the pin total"},
        {Replaced(f, "C1    GND                  NA ", "C1    GND "),
         "fixture.txt:8: a ball line needs 8 columns"},
        {Replaced(f, "HP        NA", "XP        NA"), "fixture.txt:10: unknown I/O type: XP"},
        {Replaced(f, "IO_L6N_T0_VREF_16", "IO_L6N_T0_FOO_16"), "fixture.txt:10: unknown pin function FOO"},
        {Replaced(f, "IO_0_12", "IO_0_13"),
         "fixture.txt:5: IO_0_13 names bank 13 but the Bank column says 12"},
        {Replaced(f, "IO_0_12", "GPIO_0_12"), "fixture.txt:5: not a user I/O name"},
        {Replaced(f, "MGTHRXP0_116", "MGTHRXP0_117"), "fixture.txt:9: MGTHRXP0_117 names bank 117"},
        {Replaced(f, "MGTHRXP0_116", "MGTHFOO_116"), "fixture.txt:9: unknown transceiver pin"},
        {Replaced(f, "C1    GND", "B1    GND"), "fixture.txt:8: ball listed twice: B1"},
        {Replaced(f, "C1    GND", "1C    GND"), "fixture.txt:8: not a ball name"},
        {Replaced(f, "xc7vx999tffg1157", "xc7a100tcsg324"), "fixture.txt:1: not a Virtex-7 device"},
    };
    // Parsing and deriving share one try block, so each case may fail in either step. The expected
    // message only has to occur somewhere in what().
    for (const Case& c : cases) {
        try {
            tools::DerivePinSet(tools::ParsePackageFile(c.Text, "fixture.txt"));
            // This is reached only when neither step threw.
            ADD_FAILURE() << "accepted; expected: " << c.Message;
        } catch (const tools::PackageFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace tvo
