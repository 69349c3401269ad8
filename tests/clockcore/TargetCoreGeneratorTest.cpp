// The MMCM multiplier/divider search and the clock-manager netlist.
#include "NetlistCheck.h"
#include "clockcore/MultiplierDividerSearch.h"
#include "clockcore/TargetCoreGenerator_Virtex7.h"
#include "host/Dispids.h"
#include "plugin/QuorinDriver.h"
#include "refhost/clockcore/ClockCoreObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace tvo {
namespace {

using refhost::TargetCoreObject;
using refhost::TargetCoreSettings;
using refhost::TextFileObject;

// The cases expect the first suitable (M, D) pair. At 100 MHz with A = 25, M = 12 and D = 1 give a
// 1200 MHz VCO that 25 divides 48 times. At 800 MHz, D = 2 gives VCO = 800 × 3 / 2 = 1200. Inputs
// outside 10–800 MHz, outputs that are zero, negative, infinite or NaN, and ratios past 2^63 all
// give no pair.
TEST(MultiplierDividerSearch, FindsTheFirstSuitablePair) {
    const double inf = INFINITY;
    const struct {
        const char* what;
        double input;
        std::vector<double> outputs; // A-D; E-G are the input itself
        // M may be fractional and D is an integer; nullopt means no pair exists.
        std::optional<std::pair<double, int32_t>> found;
    } cases[] = {
        {"100 MHz, A divided by 4", 100, {25, 100, 100, 100}, {{12, 1}}},
        {"27 MHz: M walks 44.375, 44.25, 44.125 down to 44", 27, {108, 27, 27, 27}, {{44, 1}}},
        {"800 MHz needs D = 2", 800, {800, 800, 800, 800}, {{3, 2}}},
        {"10 MHz: M capped at 64", 10, {10, 10, 10, 10}, {{64, 1}}},
        {"E-G hold the VCO to multiples of F/8", 500, {1250, 1250, 1250, 1250}, {{3.75, 2}}},
        {"below 10 MHz", 9.99, {9.99, 9.99, 9.99, 9.99}, std::nullopt},
        {"above 800 MHz", 800.01, {800.01, 800.01, 800.01, 800.01}, std::nullopt},
        {"input not a number", std::nan(""), {100, 100, 100, 100}, std::nullopt},
        {"no divider reaches 97.3 MHz", 100, {97.3, 100, 100, 100}, std::nullopt},
        {"output of zero", 100, {0, 100, 100, 100}, std::nullopt},
        {"negative output", 100, {-25, 100, 100, 100}, std::nullopt},
        {"infinite output", 100, {inf, 100, 100, 100}, std::nullopt},
        {"output not a number", 100, {std::nan(""), 100, 100, 100}, std::nullopt},
        {"VCO / f x 8 beyond 2^63", 100, {1e-18, 100, 100, 100}, std::nullopt},
        {"output far above the VCO", 100, {1e302, 100, 100, 100}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> outputs = c.outputs;
        // The search takes seven outputs, and the last three are set to the input. In the E-G
        // case, 500 MHz with M = 3.75 and D = 2 gives a VCO of 937.5 = 15 × 500 / 8.
        outputs.insert(outputs.end(), 3, c.input);
        const auto found = FindMultiplierDivider(c.input, outputs);
        ASSERT_EQ(found.has_value(), c.found.has_value());
        if (found) {
            // Compares doubles exactly; every expected M is a multiple of 1/8 and so exactly
            // representable.
            EXPECT_EQ(found->M, c.found->first);
            EXPECT_EQ(found->D, c.found->second);
        }
    }
}

TEST(TargetCoreTimeStamp, NoLeadingZeros) {
    std::tm time{};
    time.tm_year = 2014 - 1900;
    // tm_year counts from 1900 and tm_mon from 0, so 2 is March and prints as 3.
    time.tm_mon = 2;
    time.tm_mday = 10;
    time.tm_hour = 2;
    time.tm_min = 34;
    time.tm_sec = 4;
    // No field is padded: hour 2 prints as "2" and second 4 as "4".
    EXPECT_EQ(TTargetCoreGenerator_Virtex7::TimeStampText(time), "2014 3 10 2 34 4");
}

class TargetCoreTest : public ::testing::Test {
protected:
    struct Result {
        HRESULT Status;
        std::vector<std::string> Lines;
        std::vector<std::string> Errors;
    };

    // Uses a literal placeholder command line so the written comment line matches the stored
    // fixture netlist.
    TargetCoreTest() { FSettings.CommandLine = "{CommandLine}"; }

    // Runs the generator through dispatch; every netlist it writes must be
    // sound EDIF, and the text file is released again after the call.
    Result Generate(IDispatch* textFile = nullptr) {
        const DispatchPtr generator =
            CallDispatch(static_cast<IDispatch*>(&FDriver), dispid::TarvoDriver::ClockGeneratorTargetCore)
                .ToDispatch();
        auto file = DispatchObject::Make<TextFileObject>();
        // With no file given, the lines land in file. With a file given, that file receives them
        // and r.Lines, still read from file, stays empty, which also skips the EDIF check.
        if (!textFile) textFile = file.Get();
        auto core = DispatchObject::Make<TargetCoreObject>(FSettings);
        Result r;
        // AddRef returns the new count, so minus one is the count before the call. The immediate
        // Release restores it.
        const int32_t references = textFile->AddRef() - 1;
        textFile->Release();
        r.Status =
            TryCallDispatch(generator.Get(), dispid::TargetCoreGenerator::GenerateTargetCore,
                            {Variant(textFile), Variant(static_cast<IDispatch*>(core.Get()))}, nullptr);
        // Repeats the same measurement afterwards: the generator must not hold a reference to the
        // file beyond the call.
        EXPECT_EQ(textFile->AddRef() - 1, references) << "the text file is still held";
        textFile->Release();
        r.Lines = file->Lines();
        r.Errors = core->Errors();
        // Only a successful call that wrote lines is checked as EDIF.
        if (!r.Lines.empty() && Succeeded(r.Status)) {
            const auto problems = test::NetlistProblems(r.Lines);
            // The streamed front() runs only when the expectation fails, that is when problems is
            // non-empty.
            EXPECT_TRUE(problems.empty()) << problems.front();
        }
        return r;
    }

    // "      (timeStamp yyyy m d h n s)" with numbers in range.
    static bool IsTimeStampLine(const std::string& line) {
        const std::string head = "      (timeStamp ";
        // Checking the prefix first keeps back() from running on an empty line.
        if (line.rfind(head, 0) != 0 || line.back() != ')') return false;
        std::istringstream fields(line.substr(head.size(), line.size() - head.size() - 1));
        // Upper bounds for year, month, day, hour, minute and second, in field order.
        const int limits[] = {9999, 12, 31, 23, 59, 60};
        std::string field;
        for (int i = 0; i < 6; ++i) {
            if (!(fields >> field) || field.find_first_not_of("0123456789") != std::string::npos)
                return false;
            // The year must have exactly four digits; other fields may be "0" but not zero-padded,
            // so "07" fails.
            if ((i == 0 && field.size() != 4) || (i > 0 && field.size() > 1 && field[0] == '0')) return false;
            if (std::stoi(field) > limits[i]) return false;
        }
        // A seventh field makes the line invalid.
        return !(fields >> field);
    }

    // The netlist with its time stamp checked and replaced by a marker.
    static std::vector<std::string> WithoutTimeStamp(std::vector<std::string> lines) {
        // The time stamp is the seventh line. It changes from run to run, so it is validated and
        // then replaced with the marker the fixture files hold at that line.
        EXPECT_GT(lines.size(), 6u);
        if (lines.size() > 6) {
            EXPECT_TRUE(IsTimeStampLine(lines[6])) << lines[6];
            lines[6] = "      (timeStamp {TimeStamp})";
        }
        return lines;
    }

    static std::vector<std::string> Fixture(const char* name) {
        // Reads from the folder named by TVO_CLOCKCORE_TEST_DATA. A missing file fails here and
        // yields no lines.
        std::ifstream in(std::string(TVO_CLOCKCORE_TEST_DATA) + "/" + name);
        EXPECT_TRUE(in) << name;
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    static std::vector<std::string> Matching(const std::vector<std::string>& lines, const std::string& part) {
        std::vector<std::string> found;
        for (const auto& line : lines)
            if (line.find(part) != std::string::npos) found.push_back(line);
        return found;
    }

    // A failed search is expected to produce this text, which embeds whatever GetFamilyName
    // returns.
    std::string SearchError() {
        return "Could not calculate MMCM M/D values for given frequencies. Family " +
               FDriver.GetFamilyName() + ".";
    }

    TQuorinDriver FDriver{TDeviceKind(0)};
    TargetCoreSettings FSettings;
};

// Output A divides by 4 at the default input frequency. The whole netlist must then equal
// Netlist100MHz.edn except for the time stamp.
TEST_F(TargetCoreTest, NetlistLineForLine) {
    FSettings.Outputs[0] = {1, 4, true};
    const Result r = Generate();
    ASSERT_EQ(r.Status, S_OK);
    EXPECT_TRUE(r.Errors.empty());
    const auto expected = Fixture("Netlist100MHz.edn");
    const auto actual = WithoutTimeStamp(r.Lines);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;
}

TEST_F(TargetCoreTest, MultiplierDividerAndOutputProperties) {
    // Takes 27 MHz as a worked example: M = 44 gives a 1188 MHz VCO, A × 4 = 108 MHz gives divider
    // 11, B ÷ 1 gives 44, and the period is 1000/27 = 37.037037037037 ns. The cases show mode 0
    // writes its value as the phase, while modes 1 and 2 write "0.0". In the fractional case the
    // VCO is 500 × 3.75 / 2 = 937.5 and 937.5 / 1250 = 0.75.
    const struct {
        const char* what;
        double input;
        std::array<refhost::TargetOutput, 4> outputs;
        std::vector<std::string>
            properties; // CLKFBOUT_MULT_F, CLKIN1_PERIOD, then DIVIDE_F and PHASE of CLKOUT0-3, DIVCLK_DIVIDE
    } cases[] = {
        {"27 MHz, A multiplied by 4, B divided by 1",
         27,
         {{{2, 4, true}, {1, 1, true}, {0, 0, true}, {0, 0, true}}},
         {"44", "37.037037037037", "11", "0.0", "44", "0.0", "44", "0", "44", "0", "1"}},
        {"800 MHz", 800, {}, {"3", "1.25", "1.5", "0", "1.5", "0", "1.5", "0", "1.5", "0", "2"}},
        {"10 MHz, phases 90 and 45.5; modes 1 and 2 write 0.0 whatever their value",
         10,
         {{{0, 90, true}, {0, 45.5, true}, {1, 1, true}, {2, 1, true}}},
         {"64", "100", "64", "90", "64", "45.5", "64", "0.0", "64", "0.0", "1"}},
        {"fractional multiplier",
         500,
         {{{2, 2.5, true}, {2, 2.5, true}, {2, 2.5, true}, {2, 2.5, true}}},
         {"3.75", "2", "0.75", "0.0", "0.75", "0.0", "0.75", "0.0", "0.75", "0.0", "2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FSettings.InputFrequency = c.input;
        FSettings.Outputs = c.outputs;
        const Result r = Generate();
        ASSERT_EQ(r.Status, S_OK);
        EXPECT_TRUE(r.Errors.empty());
        // A property that was not written reads back as an empty string through operator[], so a
        // missing one shows up in the comparison.
        auto values = test::InstanceProperties(r.Lines, "clkdll_adv");
        std::vector<std::string> actual = {values["CLKFBOUT_MULT_F"], values["CLKIN1_PERIOD"]};
        for (int n = 0; n < 4; ++n) {
            actual.push_back(values["CLKOUT" + std::to_string(n) + "_DIVIDE_F"]);
            actual.push_back(values["CLKOUT" + std::to_string(n) + "_PHASE"]);
        }
        actual.push_back(values["DIVCLK_DIVIDE"]);
        EXPECT_EQ(actual, c.properties);
    }
}

TEST_F(TargetCoreTest, DisabledOutputsLeaveOutTheirPortsBuffersAndNets) {
    FSettings.Outputs[1].Enabled = false;
    FSettings.Outputs[3].Enabled = false;
    const Result r = Generate();
    ASSERT_EQ(r.Status, S_OK);
    // Port names are read only from the "(library work" line onward.
    const auto work = std::find(r.Lines.begin(), r.Lines.end(), "  (library work");
    ASSERT_NE(work, r.Lines.end());
    // Only the enabled outputs A and C get ports; B and D are absent.
    EXPECT_EQ(test::NamesAfter({work, r.Lines.end()}, "port"),
              (std::vector<std::string>{"CLK", "RST", "CLKO", "CLKA", "CLKC", "LOCKED"}));
    EXPECT_EQ(test::NamesAfter(r.Lines, "instance"),
              (std::vector<std::string>{"n1_gnd", "n1_vcc", "clkf_buf", "clkout1_buf", "clkout3_buf",
                                        "clkdll_adv", "clkin1_buf"}));
    EXPECT_EQ(
        test::NamesAfter(r.Lines, "net"),
        (std::vector<std::string>{"CLK", "RST", "clkfb_out", "clkfb_out_buf", "clk_in1", "n1_gnd", "n1_vcc",
                                  "CLK_OUT1", "CLK_OUT3", "LOCKED", "clk_signal_out2", "clk_signal_out0"}));
    // All four outputs still get a _DIVIDE_F property on the clock primitive, even the disabled
    // ones.
    EXPECT_EQ(Matching(r.Lines, "_DIVIDE_F").size(), 4u);
}

TEST_F(TargetCoreTest, NoSuitableMultiplierReportsAndWritesNothing) {
    const struct {
        const char* what;
        double input;
        refhost::TargetOutput a;
    } cases[] = {
        {"input below 10 MHz", 9.99, {}},
        {"input above 800 MHz", 800.01, {}},
        {"no divider reaches the output", 100, {2, 0.973, true}},
        {"divide by zero", 100, {1, 0, true}},
        {"multiply by zero", 100, {2, 0, true}},
        {"negative divider", 100, {1, -4, true}},
        {"phase not a number", 100, {0, std::nan(""), true}},
        {"output far too slow for a 64-bit divider", 100, {1, 1e20, true}},
        {"a disabled output still counts", 100, {1, 0, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FSettings.InputFrequency = c.input;
        // Only the input and output A vary per case; the other outputs keep their earlier values.
        FSettings.Outputs[0] = c.a;
        const Result r = Generate();
        // A failed search does not fail the call: status stays S_OK, no line is written and
        // exactly one error is reported. A disabled output with a zero divider still blocks the
        // search.
        EXPECT_EQ(r.Status, S_OK);
        EXPECT_TRUE(r.Lines.empty());
        EXPECT_EQ(r.Errors, std::vector<std::string>{SearchError()});
    }
}

TEST_F(TargetCoreTest, TextsThatWouldBreakTheNetlist) {
    // The command line is quoted into a comment: quotes and percent signs
    // become EDIF character codes.
    FSettings.CommandLine = "-o \"my core\" 100%\tfast";
    Result r = Generate();
    ASSERT_EQ(r.Status, S_OK);
    // The tab also becomes a character code (%9%), and a blank follows the command line before the
    // closing quote.
    EXPECT_EQ(r.Lines[8], "      (comment \"Commandline parameters = -o %34%my core%34% 100%37%%9%fast \")");

    // Names that would end an EDIF token fail the call.
    const struct {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers.
        void (*spoil)(TargetCoreSettings&);
    } names[] = {
        {"core name with a blank", [](TargetCoreSettings& s) { s.CoreName = "my core"; }},
        {"empty core name", [](TargetCoreSettings& s) { s.CoreName.clear(); }},
        {"library name with a parenthesis",
         [](TargetCoreSettings& s) { s.Parameters["LibraryName"] = "lib)"; }},
        {"no primitive name", [](TargetCoreSettings& s) { s.Parameters.erase("PrimitiveName"); }},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.what);
        // Settings are reset before each spoil, so each case breaks exactly one name.
        FSettings = TargetCoreSettings();
        n.spoil(FSettings);
        r = Generate();
        EXPECT_EQ(r.Status, E_UNEXPECTED);
        // Whatever lines were written before the failure must not contain the spaced core name.
        for (const auto& line : r.Lines)
            EXPECT_EQ(line.find("my core"), std::string::npos);
    }
}

TEST_F(TargetCoreTest, FailingTextFileEndsTheCallAndKeepsItsLines) {
    auto file = DispatchObject::Make<DispatchObject>();
    std::vector<std::string> lines;
    file->On(dispid::TextFile::AddLine, [&lines](const DispatchArgs& args) {
        // Fails on the sixth AddLine call, after five lines have been accepted.
        if (lines.size() == 5) ThrowStatus(E_OUTOFMEMORY, "disk full");
        lines.push_back(args.Str(0));
        return Variant();
    });
    // r.Lines comes from the fixture's unused text file and stays empty here, so the written lines
    // are checked through lines instead.
    const Result r = Generate(file.Get());
    EXPECT_EQ(r.Status, E_OUTOFMEMORY);
    // The generator stops at the first failing line and does not retry it or continue past it.
    EXPECT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines.front(), "(edif clock_core");
}

} // namespace
} // namespace tvo
