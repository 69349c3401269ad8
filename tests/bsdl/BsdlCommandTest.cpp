// `tvo-host bsdl <kind> | --import FILE [--export OUT]`, run as a person would.
#include "tests/bsdl/BsdlTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace tvo::test {
namespace {

namespace fs = std::filesystem;

// One run of the host program. Status is the exit code, or -1 when the process did not end through
// a normal exit. Out and Err hold everything it wrote to standard output and standard error.
struct HostRun {
    int Status = -1;
    std::string Out, Err;
};

// Gives each test a work folder named after the process id, so concurrent test processes do not
// share files. TearDown deletes the folder with everything the test and the host wrote into it.
class BsdlCommand : public ::testing::Test {
protected:
    void SetUp() override {
        FWork = fs::temp_directory_path() / ("tvo-bsdl-cmd-" + std::to_string(::getpid()));
        fs::create_directories(FWork);
    }
    void TearDown() override { fs::remove_all(FWork); }

    // Runs TVO_HOST through the shell with args appended as they are, so callers single-quote any
    // path themselves. Both output streams go to files that each run overwrites, and are read back
    // afterwards. Standard input is /dev/null, so a prompt meets end of file instead of waiting.
    HostRun Host(const std::string& args) {
        const fs::path out = FWork / "out", err = FWork / "err";
        const std::string command = std::string("'") + TVO_HOST + "' " + args + " >'" + out.string() +
                                    "' 2>'" + err.string() + "' </dev/null";
        const int raw = std::system(command.c_str());
        HostRun run;
        run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.Out = Read(out);
        run.Err = Read(err);
        return run;
    }
    // Reads a whole file into a string. A file that cannot be opened yields an empty string.
    static std::string Read(const fs::path& path) {
        std::ostringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    }
    fs::path FWork;
};

// Importing with --export prints the summary, then a last "exported:" line. Importing the exported
// copy prints the same summary, except for the file name and the source paths.
TEST_F(BsdlCommand, ImportPrintsTheEntityAndExportReadsBack) {
    const std::string fixture = FixturePath("STM32F469_F479_LQFP176.bsd");
    if (fixture.empty()) GTEST_SKIP() << "shared fixtures not found (TVO_SHARED_DIR)";
    const fs::path exported = FWork / "copy.bsd";
    const HostRun first = Host("bsdl --import '" + fixture + "' --export '" + exported.string() + "'");
    ASSERT_EQ(first.Status, 0) << first.Err;
    const std::string expected = "name: STM32F469_F479_LQFP176\n"
                                 "filename: STM32F469_F479_LQFP176.bsd\n"
                                 "idcode: 06434041\n"
                                 "instruction_length: 5\n"
                                 "boundary_length: 490\n"
                                 "pins: 176\n"
                                 "cells: 490\n"
                                 "opcodes: 5\n"
                                 "registers: 3\n"
                                 "tdi: 138\n"
                                 "tdo: 161\n"
                                 "tms: 128\n"
                                 "tck: 137\n"
                                 "trst: 162\n"
                                 "sample: 2\n"
                                 "bypass: 0000001F\n"
                                 "max_tck_hz: 10000000\n"
                                 "pins_from: " +
                                 fixture + "\ncells_from: " + fixture + "\n";
    EXPECT_EQ(first.Out, expected + "exported: " + exported.string() + "\n");

    const HostRun second = Host("bsdl --import '" + exported.string() + "'");
    ASSERT_EQ(second.Status, 0) << second.Err;
    // The first match of the 26-character fixture name is on the filename line, because the name
    // line has no ".bsd" and the fixture paths come later. The entity name itself stays unchanged.
    // The loop then swaps both fixture paths, in pins_from and cells_from, for the exported path.
    std::string again = expected;
    again.replace(again.find("STM32F469_F479_LQFP176.bsd"), 26, "copy.bsd");
    while (again.find(fixture) != std::string::npos)
        again.replace(again.find(fixture), fixture.size(), exported.string());
    EXPECT_EQ(second.Out, again);
}

// The key: value lines of a text by key.
std::map<std::string, std::string> Keyed(const std::string& text) {
    // Each line is split at its first ": ". Lines without one are skipped, and a repeated key
    // keeps its last value.
    std::map<std::string, std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (const size_t colon = line.find(": "); colon != std::string::npos)
            lines[line.substr(0, colon)] = line.substr(colon + 2);
    return lines;
}

// Kind 10 is a compiled-in entity. Its cell count, and whether it has cells at all, depends on the
// build. The summary has no idcode or instruction_length lines.
TEST_F(BsdlCommand, CompiledInEntityOfAKind) {
    const HostRun run = Host("bsdl 10");
    ASSERT_EQ(run.Status, 0) << run.Err;
    // Cells come only with the vendor's BSDL files (a build with TVO_VENDOR_DATA).
    const bool withCells = run.Out.find("\ncells: 0\n") == std::string::npos;
    const std::string cells = withCells ? "cells: 2919\n" : "cells: 0\n";
    const std::string cellsFrom =
        withCells ? "cells_from: " + Keyed(run.Out)["cells_from"] + "\n" : "cells_from: none\n";
    EXPECT_EQ(run.Out, "name: XC7V585T_FFG1157\n"
                       "filename: XC7V585T_FFG1157.bsd\n"
                       "boundary_length: 2919\n"
                       "pins: 1156\n" +
                           cells +
                           "opcodes: 32\n"
                           "registers: 4\n"
                           "tdi: L8\n"
                           "tdo: N8\n"
                           "tms: N9\n"
                           "tck: M8\n"
                           "trst: none\n"
                           "sample: 1\n"
                           "bypass: FFFFFFFF\n"
                           "max_tck_hz: 66000000\n"
                           "pins_from: xc7v585tffg1157pkg.txt\n" +
                           cellsFrom);

    // Kind 22 has a file name but no entity: listing it succeeds, exporting it fails with 1.
    // Misuse exits with 2: a kind together with --import, two kinds, or a kind that is not a
    // number.
    const HostRun none = Host("bsdl 22");
    EXPECT_EQ(none.Status, 0) << none.Err;
    EXPECT_EQ(none.Out, "filename: XC7VX1140T_FLG1926.bsd\nentity: none\n");
    EXPECT_EQ(Host("bsdl 22 --export '" + (FWork / "none.bsd").string() + "'").Status, 1);
    EXPECT_EQ(Host("bsdl 10 --import x.bsd").Status, 2);
    EXPECT_EQ(Host("bsdl 10 11").Status, 2);
    EXPECT_EQ(Host("bsdl ten").Status, 2);

    // The exported entity reads back with the same pins, cells, instructions
    // and TAP; without cells no BSDL file can describe it.
    const fs::path exported = FWork / "XC7V585T_FFG1157.bsd";
    const HostRun exporting = Host("bsdl 10 --export '" + exported.string() + "'");
    if (!withCells) {
        EXPECT_EQ(exporting.Status, 1);
        EXPECT_NE(exporting.Err.find("XC7V585T_FFG1157 has no boundary cells"), std::string::npos)
            << exporting.Err;
        EXPECT_FALSE(fs::exists(exported));
        return;
    }
    ASSERT_EQ(exporting.Status, 0) << exporting.Err;
    const HostRun back = Host("bsdl --import '" + exported.string() + "'");
    ASSERT_EQ(back.Status, 0) << back.Err;
    // The instruction_length appears only on the re-import. pins_from and cells_from are left out
    // because the re-import names the exported file there.
    auto original = Keyed(run.Out), again = Keyed(back.Out);
    EXPECT_EQ(again["instruction_length"], "6");
    for (const char* key : {"name", "filename", "boundary_length", "pins", "cells", "opcodes", "registers",
                            "tdi", "tdo", "tms", "tck", "trst", "sample", "max_tck_hz"})
        EXPECT_EQ(again[key], original[key]) << key;
}

TEST_F(BsdlCommand, FaultsAndMisuse) {
    std::string text = kMiniBsdl;
    text.replace(text.find("PULL1"), 5, "PULL9");
    const fs::path broken = FWork / "broken.bsd";
    std::ofstream(broken) << text;

    const HostRun bad = Host("bsdl --import '" + broken.string() + "'");
    EXPECT_EQ(bad.Status, 1);
    EXPECT_EQ(bad.Out, "");
    EXPECT_NE(bad.Err.find("broken.bsd: line 28: "), std::string::npos) << bad.Err;
    EXPECT_NE(bad.Err.find("PULL9"), std::string::npos) << bad.Err;

    EXPECT_EQ(Host("bsdl --import '" + (FWork / "missing.bsd").string() + "'").Status, 1);
    EXPECT_EQ(Host("bsdl").Status, 2);
    EXPECT_EQ(Host("bsdl --import").Status, 2);

    // An export that cannot be written fails; the entity is still printed.
    std::ofstream(FWork / "good.bsd") << kMiniBsdl;
    // The export path lies in folders that do not exist, so writing fails after the summary has
    // already been printed.
    const HostRun unwritable = Host("bsdl --import '" + (FWork / "good.bsd").string() + "' --export '" +
                                    (FWork / "no/such/dir.bsd").string() + "'");
    EXPECT_EQ(unwritable.Status, 1);
    EXPECT_NE(unwritable.Out.find("name: MINI\n"), std::string::npos);
    EXPECT_NE(unwritable.Err.find("cannot write"), std::string::npos);
}

} // namespace
} // namespace tvo::test
