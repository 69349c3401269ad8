// tvo-host clockcore: the commands as a user runs them, against the built
// plug-in beside the test program.
#include "refhost/Cli.h"
#include "NetlistCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tvo::refhost {
namespace {

struct HostRun {
    int Status;
    std::string Out, Err;
};

// Prepends the "clockcore" command and captures both streams, so each test sees status, output and
// errors separately.
HostRun Host(std::vector<std::string> args) {
    args.insert(args.begin(), "clockcore");
    std::ostringstream out, err;
    const int status = RunCli(args, out, err);
    return {status, out.str(), err.str()};
}

// Splits on '\n'. A final newline adds no empty line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// check exits 0 and prints an answer whatever that answer is, even with no options. For example,
// 1000/100 at scale 1 gives true, while 600/300 with no scale gives false.
TEST(ClockCoreCommand, Check) {
    const struct {
        std::vector<std::string> args;
        const char* out;
    } cases[] = {
        {{"check", "--numerator", "1000", "--denominator", "100", "--scale", "1"}, "answer: true\n"},
        {{"check", "--numerator", "2.5000005", "--denominator", "1", "--scale", "400"}, "answer: false\n"},
        {{"check", "--numerator", "600", "--denominator", "300"}, "answer: false\n"},
        {{"check"}, "answer: false\n"},
    };
    for (const auto& c : cases) {
        const HostRun r = Host(c.args);
        EXPECT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(r.Out, c.out);
    }
}

// Each output line is "NAME [flag b] = value". CLKIN_PERIOD is 1000/33.333 = 30.0003.
// "CLKFX:0:7:3:0" yields MULTIPLY 7 and DIVIDE 3.
TEST(ClockCoreCommand, Template) {
    const HostRun r = Host({"template", "--in", "33.333", "--target", "SYS:100", "--actual", "CLKFX:0:7:3:0",
                            "--actual", "CLK90:1:1:0.4:90"});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "answer: true\n"
                     "FACTORY_JF [flag true] = F0F0\n"
                     "CLKIN_PERIOD [flag true] = 30.0003\n"
                     "CLKA [flag true] = \n"
                     "CLKFX_MAP [flag true] = SYS_BUF\n"
                     "CLKFX_DIVIDE [flag true] = 3\n"
                     "CLKFX_MULTIPLY [flag true] = 7\n"
                     "CLK90_MAP [flag false] = open\n"
                     "CLK90_DIVIDE [flag true] = 0\n"
                     "CLK90_MULTIPLY [flag true] = 1\n"
                     "CLK90_PHASE [flag true] = 90\n");
    // With an input of 0 the run exits 1 after printing only its first line, and the HRESULT
    // appears on stderr.
    const HostRun failed = Host({"template", "--in", "0", "--target", "SYS:100"});
    EXPECT_EQ(failed.Status, 1);
    EXPECT_EQ(failed.Out, "FACTORY_JF [flag true] = F0F0\n");
    EXPECT_NE(failed.Err.find("0x8000FFFF"), std::string::npos) << failed.Err;
}

TEST(ClockCoreCommand, Netlist) {
    HostRun r = Host({"netlist", "--in", "100", "--out", "A:1:4", "--out", "C:0:90:off", "--name", "clkgen"});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    const auto lines = SplitLines(r.Out);
    // The streamed problems.front() is evaluated only when the expectation fails, so an empty list
    // is never indexed.
    const auto problems = test::NetlistProblems(lines);
    EXPECT_TRUE(problems.empty()) << problems.front();
    // Asserted so that lines[8] exists.
    ASSERT_GT(lines.size(), 8u);
    EXPECT_EQ(lines[0], "(edif clkgen");
    // The comment line repeats the command line, arguments joined by spaces with a trailing space.
    EXPECT_EQ(lines[8],
              "      (comment \"Commandline parameters = clockcore netlist --in 100 --out A:1:4 --out "
              "C:0:90:off --name clkgen \")");
    EXPECT_EQ(test::NamesAfter(lines, "instance"),
              (std::vector<std::string>{"n1_gnd", "n1_vcc", "clkf_buf", "clkout1_buf", "clkout2_buf",
                                        "clkout4_buf", "clkdll_adv", "clkin1_buf"}));
    EXPECT_NE(r.Out.find("(property CLKOUT2_PHASE (string \"90\"))"), std::string::npos);

    r = Host({"netlist", "--in", "9.99"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Out, "");
    // rfind with position 0 tests that the error text starts with the message.
    EXPECT_EQ(r.Err.rfind("Could not calculate MMCM M/D values for given frequencies. Family ", 0), 0u)
        << r.Err;
}

// Every malformed command exits 2 with nothing on stdout. The cases include no command, an unknown
// command, a comma decimal, a missing --in, an --actual with too few fields, an infinite input and
// a stray argument.
TEST(ClockCoreCommand, UsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"simulate"},
        {"check", "--numerator", "1,5"},
        {"template", "--target", "SYS:100"},
        {"template", "--in", "100", "--actual", "CLKFX:0:1:1"},
        {"netlist"},
        {"netlist", "--in", "100", "--out", "E:0:0"},
        {"netlist", "--in", "100", "--out", "A:0:0:on"},
        {"netlist", "--in", "inf"},
        {"netlist", "--in", "100", "extra"},
    };
    for (const auto& args : cases) {
        const HostRun r = Host(args);
        EXPECT_EQ(r.Status, 2) << testing::PrintToString(args) << r.Err;
        EXPECT_EQ(r.Out, "");
    }
}

} // namespace
} // namespace tvo::refhost
