// The summaries of the map and timing reports, on reports in the tools' own
// formats.
#include "flow/XilinxReports.h"

#include "flow/TextUtil.h"

#include <gtest/gtest.h>

namespace tvo {
namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// Turns statistics into name/value pairs in the order the summary gives them, so the tests compare
// that order too; each statistic must also carry the given section.
Rows NamesAndValues(const std::vector<TReportStatistic>& statistics, const std::string& section) {
    Rows rows;
    for (const auto& s : statistics) {
        EXPECT_EQ(s.Section, section) << s.Name;
        rows.emplace_back(s.Name, s.Value);
    }
    return rows;
}

// TextLines splits the report into lines, MapReportSummary reads them, and every row must belong
// to the map report's usage section.
Rows MapRows(const char* report) {
    return NamesAndValues(MapReportSummary(TextLines(report)), "Device Resources - Usage Summary");
}

// The same as MapRows for the timing summary and its design statistics section.
Rows TimingRows(const char* report) {
    return NamesAndValues(TimingReportSummary(TextLines(report)), "Design Statistics - Timing Summary");
}

// The design summary of a map report of the four-input-LUT families.
const char* const OlderMapReport = R"(Release 10.1.03 Map K.39 (nt)
Xilinx Mapping Report File for Design 'top'

Design Summary
--------------
Number of errors:      0
Number of warnings:    2
Logic Utilization:
  Number of Slice Flip Flops:         123 out of   7,168    1%
  Number of 4 input LUTs:             234 out of   7,168    3%
Logic Distribution:
  Number of occupied Slices:          150 out of   3,584    4%
    Number of Slices containing only related logic:     150 out of     150  100%
    Number of Slices containing unrelated logic:          0 out of     150    0%
      *See NOTES below for an explanation of the effects of unrelated logic.
  Total Number 4 input LUTs:          240 out of   7,168    3%
    Number used as logic:             234
    Number used as a route-thru:        6

  Number of bonded IOBs:               20 out of     141   14%
    IOB Flip Flops:                     4
  Number of GCLKs:                      1 out of       8   12%
  Number of GCLKIOBs:                   1 out of       8   12%
  Number of Slice Flip Flops:         123 out of   7,168    1%
  number of slice flip flops:         123 out of   7,168    1%

Total equivalent gate count for design:  2,345
Additional JTAG gate count for IOBs:  960
Peak Memory Usage:  123 MB
)";

// Each utilisation line gives one row; the three Slice Flip Flops lines, one of them lower case,
// give a single row. "Number of" is dropped and some names are reworded ("bonded IOBs" becomes
// "I/O Pins"). Lines without "out of", such as "Number used as logic", give no row. The used count
// is right-aligned in 5 columns, the total in 7 and the percent in 5, so "20 out of 141 14%"
// becomes "   20 /    141   14%".
TEST(MapSummary, UtilisationLinesOnceEachSortedWithSlashesLinedUp) {
    EXPECT_EQ(MapRows(OlderMapReport), (Rows{
                                           {"4-Input LUTs - Logic", "  234 /  7,168    3%"},
                                           {"4-Input LUTs - Total", "  240 /  7,168    3%"},
                                           {"Global Clock I/O Buffers", "    1 /      8   12%"},
                                           {"Global Clocks", "    1 /      8   12%"},
                                           {"I/O Pins", "   20 /    141   14%"},
                                           {"Slice Flip Flops", "  123 /  7,168    1%"},
                                           {"Slices with only related logic", "  150 /    150  100%"},
                                           {"Slices with unrelated logic", "    0 /    150    0%"},
                                           {"Slices", "  150 /  3,584    4%"},
                                       }));
}

// Reading stops at "Peak Memory Usage", so the DSP48E1s line after it gives no row. Lines without
// "out of" such as "Number used as Flip Flops" give none either, while the "IO Utilization" and
// "Specific Feature Utilization" headers give rows with an empty value.
TEST(MapSummary, SevenSeriesReportEndsAtPeakMemoryUsage) {
    const Rows rows = MapRows(R"(Design Summary
--------------
Number of errors:      0
Slice Logic Utilization:
  Number of Slice Registers:                 1,234 out of 408,000    1%
    Number used as Flip Flops:               1,234
  Number of Slice LUTs:                      2,345 out of 204,000    1%
IO Utilization:
  Number of bonded IOBs:                        45 out of     600    7%
Specific Feature Utilization:
  Number of BUFG/BUFGCTRLs:                      1 out of      32    3%

Peak Memory Usage:  1234 MB
  Number of DSP48E1s:                            1 out of   1,120    1%
)");
    // "Slice LUTs" shows that a total filling all seven columns leaves no blank after the slash:
    // "2,345 /204,000    1%".
    EXPECT_EQ(rows, (Rows{{"BUFG/BUFGCTRLs", "    1 /     32    3%"},
                          {"I/O Pins", "   45 /    600    7%"},
                          {"IO Utilization", ""},
                          {"Slice LUTs", "2,345 /204,000    1%"},
                          {"Slice Registers", "1,234 /408,000    1%"},
                          {"Specific Feature Utilization", ""}}));
    // Without any utilisation lines before Peak Memory Usage the summary has no rows at all, not
    // even for the error count.
    EXPECT_TRUE(MapRows("Number of errors: 0\nPeak Memory Usage: 1 MB\n").empty()); // no utilisation block
}

// A timing report of ISE up to 10: the error count follows "analyzed".
const char* const OlderTimingReport = R"(Release 10.1.03 Trace  (nt)
Design file:              top.ncd
================================================================================
Timing constraint: TS_clk = PERIOD TIMEGRP "clk" 10 ns HIGH 50%;

 1234 items analyzed, 0 timing errors detected. (0 setup errors, 0 hold errors)
 Minimum period is   4.321ns.
--------------------------------------------------------------------------------
Slack (setup path):     5.679ns (requirement - (data path - clock path skew + uncertainty))
================================================================================
Timing constraint: TS_fast = PERIOD TIMEGRP "fast" 5 ns HIGH 50%;

 98 items analyzed, 3 timing errors detected. (3 setup errors, 0 hold errors)
 Minimum period is   5.500ns.
--------------------------------------------------------------------------------

Design statistics:
   Minimum period:   5.500ns{1}   (Maximum frequency: 181.818MHz)
   Minimum input required time before clock:   2.345ns
   Maximum output delay after clock:   8.013ns
   Maximum combinational path delay:   9.000ns
)";

TEST(TimingSummary, ConstraintBlocksAndDesignStatistics) {
    EXPECT_EQ(TimingRows(OlderTimingReport),
              (Rows{{"clk (Constraint = 100.00 MHz)", "Best Case Achievable 231.43 MHz"},
                    {"fast (Constraint = 200.00 MHz)", "181.82 MHz  [3 Timing Errors Detected]"},
                    {"Maximum Frequency", "181.82 MHz"},
                    {"Minimum input required time before clock", " 2.345 ns"},
                    {"Maximum output delay after clock", " 8.013 ns"}}));
}

// In the tabular form a constraint may wrap onto a second row ("HIGH" then "50%"), and the HOLD
// rows give nothing of their own. Best Case 11.234ns gives 89.015 MHz, shown with five significant
// digits like the other frequencies. The MAXDELAY constraint has no period and gives no row.
TEST(TimingSummary, TabularConstraintSummary) {
    EXPECT_EQ(TimingRows(R"(
------------------------------------------------------------------------------------------------------
  Constraint                                |    Check    | Worst Case |  Best Case | Timing |   Timing
                                            |             |    Slack   | Achievable | Errors |    Score
------------------------------------------------------------------------------------------------------
* TS_clk = PERIOD TIMEGRP "clk" 10 ns HIGH  | SETUP       |    -1.234ns|    11.234ns|       3|        3702
  50%                                       | HOLD        |     0.123ns|            |       0|           0
------------------------------------------------------------------------------------------------------
  TS_ref = PERIOD TIMEGRP "ref" 8 ns HIGH 5 | SETUP       |     4.000ns|     4.000ns|       0|           0
  0%                                        | HOLD        |     0.050ns|            |       0|           0
------------------------------------------------------------------------------------------------------
  NET "slow_IBUF" MAXDELAY = 3 ns           | MAXDELAY    |     1.000ns|     2.000ns|       0|           0
------------------------------------------------------------------------------------------------------
)"),
              (Rows{{"clk (Constraint = 100.00 MHz)", "89.015 MHz  [3 Timing Errors Detected]"},
                    {"ref (Constraint = 125.00 MHz)", "Best Case Achievable 250.00 MHz"}}));
}

// Without constraints a "No timing constraints." row with an empty value follows the statistics;
// an empty report gives that row alone.
TEST(TimingSummary, ReportWithoutConstraints) {
    EXPECT_EQ(TimingRows(R"(INFO:Timing:2698 - No timing constraints found, doing default enumeration.

Design statistics:
   Minimum period:   3.000ns{1}   (Maximum frequency: 333.333MHz)
   Maximum output delay after clock:   5.000ns
)"),
              (Rows{{"Maximum Frequency", "333.33 MHz"},
                    {"Maximum output delay after clock", " 5.000 ns"},
                    {"No timing constraints.", ""}}));
    EXPECT_EQ(TimingRows(""), (Rows{{"No timing constraints.", ""}}));
}

// ISE 11 on writes the error count on a line of its own, in the singular for
// one error; such a constraint is not lost from the summary.
TEST(TimingSummary, ErrorCountOnALineOfItsOwn) {
    // "1 timing error detected." in the singular still counts as a failure, while the summary
    // always writes "Timing Errors" in the plural; the io constraint of 4 ns is 250.00 MHz and its
    // 5.000ns minimum period gives 200.00 MHz.
    EXPECT_EQ(TimingRows(R"(Timing constraint: TS_clk = PERIOD TIMEGRP "clk" 10 ns HIGH 50%;
For more information, see Period Analysis in the Timing Closure User Guide (UG612).

 1234 paths analyzed, 456 endpoints analyzed, 0 failing endpoints
 0 timing errors detected. (0 setup errors, 0 hold errors, 0 component switching limit errors)
 Minimum period is   4.000ns.
--------------------------------------------------------------------------------
Timing constraint: TS_io = PERIOD TIMEGRP "io" 4 ns HIGH 50%;

 12 paths analyzed, 3 endpoints analyzed, 1 failing endpoint
 1 timing error detected. (1 setup error, 0 hold errors, 0 component switching limit errors)
 Minimum period is   5.000ns.
)"),
              (Rows{{"clk (Constraint = 100.00 MHz)", "Best Case Achievable 250.00 MHz"},
                    {"io (Constraint = 250.00 MHz)", "200.00 MHz  [1 Timing Errors Detected]"}}));
}

// A block that no period ends (an OFFSET constraint) ends where the design
// statistics begin, and they are read all the same.
TEST(TimingSummary, StatisticsAfterAnOffsetConstraint) {
    // The OFFSET constraint gives no row of its own, and the statistics after it are still read.
    EXPECT_EQ(TimingRows(R"(Timing constraint: TS_clk = PERIOD TIMEGRP "clk" 10 ns HIGH 50%;
 0 timing errors detected.
 Minimum period is   4.000ns.
Timing constraint: TS_in = OFFSET = IN 2 ns VALID 4 ns BEFORE COMP "clk";
 0 timing errors detected.
 Minimum allowable offset is   1.234ns.

Design statistics:
   Minimum period:   4.000ns{1}   (Maximum frequency: 250.000MHz)
   Maximum output delay after clock:   5.000ns
)"),
              (Rows{{"clk (Constraint = 100.00 MHz)", "Best Case Achievable 250.00 MHz"},
                    {"Maximum Frequency", "250.00 MHz"},
                    {"Maximum output delay after clock", " 5.000 ns"}}));
}

TEST(TimingSummary, PeriodsAsFrequencies) {
    // Periods in ns become MHz, in us kHz and in ms Hz, the unit padded to three columns ("500.00
    // Hz"). Very small periods switch to exponent form (0.01ns gives 1.0000e+05 MHz). Text already
    // in a frequency unit, zero, text that is not a number, a number without a unit and the empty
    // string all come back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"10ns", "100.00 MHz"},
        {"10 ns", "100.00 MHz"},
        {"4.321ns", "231.43 MHz"},
        {"11.234ns", "89.015 MHz"},
        {"0.5ns", "2000.0 MHz"},
        {"0.01ns", "1.0000e+05 MHz"},
        {"4us", "250.00 kHz"},
        {"2ms", "500.00  Hz"},
        {"100MHz", "100MHz"},
        {"133.3 mhz", "133.3 mhz"},
        {"0ns", "0ns"},
        {"x ns", "x ns"},
        {"10", "10"},
        {"", ""},
    };
    for (const auto& [period, frequency] : cases)
        EXPECT_EQ(PeriodAsFrequency(period), frequency) << period;
}

} // namespace
} // namespace tvo
