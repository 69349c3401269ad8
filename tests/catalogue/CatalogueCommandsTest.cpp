// tvo-host info and pins against the real plug-in, loaded as the reference
// host loads it.
#include "refhost/Cli.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tvo {
namespace {

// Result of one CLI run: the exit status and everything written to standard output and standard
// error, kept apart so a test can check each stream on its own.
struct CliRun {
    int Status;
    std::string Out, Err;
};

// Puts the --plugin option naming Quorin.TVO in the build's binary folder ahead of the caller's
// arguments, so every run loads the built plug-in; args is taken by value because it is changed
// here.
CliRun RunHost(std::vector<std::string> args) {
    args.insert(args.begin(), {"--plugin", std::string(TVO_BIN_DIR) + "/Quorin.TVO"});
    std::ostringstream out, err;
    // RunCli writes to the two string streams instead of the console; their text is copied out
    // after it returns.
    const int status = refhost::RunCli(args, out, err);
    return {status, out.str(), err.str()};
}

// Splits on newlines; a final newline yields no empty last element, so the count equals the number
// of printed lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(CatalogueCommands, InfoAnswersEveryOperationInSlotOrder) {
    const CliRun run = RunHost({"info", "10"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const auto lines = Lines(run.Out);
    // 46 lines, one per operation in slot order; the fixed indices below depend on that order.
    ASSERT_EQ(lines.size(), 46u);
    EXPECT_EQ(lines[0], "GetIdCode: 0x03671093");
    EXPECT_EQ(lines[1], "GetDeviceName: XC7V585T-1FFG1157I");
    EXPECT_EQ(lines[27], "GetBSDLEntity: BSDLEntity");
    EXPECT_EQ(lines[29], "GetInstructionLength: 6");
    EXPECT_EQ(lines[32], "GetDevicePin: DevicePin 0");
    EXPECT_EQ(lines[37], "GetTerminationSupport: true");
    EXPECT_EQ(lines[43], "GetIOStandard: DeviceIOStandard 0");
    EXPECT_EQ(lines[45], "GetDeviceParameter: ");
    // Kind 156 gives no pin object for index 0, which the command prints as null.
    EXPECT_EQ(Lines(RunHost({"info", "156"}).Out)[32], "GetDevicePin: null");
}

TEST(CatalogueCommands, PinsAsCsv) {
    const CliRun run = RunHost({"pins", "10", "--csv"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const auto lines = Lines(run.Out);
    // 1157 lines: the header plus 1156 pin rows, so the row of pin index i is lines[1 + i].
    ASSERT_EQ(lines.size(), 1157u);
    EXPECT_EQ(lines[0], "index,pin,bank,diff_id,clk_diff_id,flags,standards");
    EXPECT_EQ(lines[1 + 1], "1,AN33,14,1,,IO|Special|DCIP|DiffP,63");
    EXPECT_EQ(lines[1 + 21], "21,AL31,14,11,1,IO|CLK|DCIP|DiffP|ClkDiffP|DLL,63");
    EXPECT_EQ(lines[1 + 621], "621,AK2,114,3_114T,,DiffP|TransmitDiff,0");
    // Pin 723 has no bank, pair IDs or flags and 0 standards; empty fields still keep all the
    // commas.
    EXPECT_EQ(lines[1 + 723], "723,AA18,,,,,0");
    EXPECT_EQ(run.Err,
              "tvo-host: the vendor's package data supplies 1156 of the 1156 pin rows of this device\n");
}

TEST(CatalogueCommands, PinsWithoutVendorDataAndAsATable) {
    // Kind 156 has no vendor package data: the command still exits 0, prints only the header, and
    // reports the shortfall on standard error.
    const CliRun none = RunHost({"pins", "156", "--csv"});
    EXPECT_EQ(none.Status, 0);
    EXPECT_EQ(none.Out, "index,pin,bank,diff_id,clk_diff_id,flags,standards\n");
    EXPECT_NE(none.Err.find("supplies 0 of the 1924 pin rows"), std::string::npos) << none.Err;
    EXPECT_NE(none.Err.find("no package file"), std::string::npos) << none.Err;

    const auto table = Lines(RunHost({"pins", "10"}).Out);
    ASSERT_EQ(table.size(), 1157u);
    // The table puts standards before flags, the reverse of the CSV column order.
    EXPECT_EQ(table[0], "index  pin   bank  diff_id  clk_diff_id  standards  flags");
    EXPECT_EQ(table[2], "1      AN33  14    1                     63         IO|Special|DCIP|DiffP");
}

TEST(CatalogueCommands, UsageAndFailures) {
    // Malformed commands (missing kind, non-numeric kind, unknown option) exit 2; a well-formed
    // kind with no driver exits 1.
    EXPECT_EQ(RunHost({"pins"}).Status, 2);
    EXPECT_EQ(RunHost({"pins", "ten"}).Status, 2);
    EXPECT_EQ(RunHost({"pins", "10", "--xml"}).Status, 2);
    EXPECT_EQ(RunHost({"info"}).Status, 2);
    const CliRun missing = RunHost({"info", "157"});
    EXPECT_EQ(missing.Status, 1);
    EXPECT_NE(missing.Err.find("no driver for kind 157"), std::string::npos) << missing.Err;
}

} // namespace
} // namespace tvo
