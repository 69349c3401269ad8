// Short summaries of the reports that the Xilinx map and timing tools write,
// as rows of the host's design-statistics view: the device resources the
// design uses (from map's .mrp "Design Summary") and its timing (from trce's
// .twr: the constraint blocks or the tabular constraint summary, and the
// "Design statistics" section). Texts are compared ignoring case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tvo {

struct TReportStatistic {
    std::string Section;
    std::string Name;
    std::string Value;
};

// The resource usage of a map report: the lines of its "Logic Utilization"
// block (up to "Total equivalent" or "Peak Memory Usage"), named plainly,
// each once, in name order, the values' slashes lined up.
std::vector<TReportStatistic> MapReportSummary(const std::vector<std::string>& lines);

// The timing of a timing-analysis report: one row per constraint (required
// and best achieved frequency, with the error count when it failed), then the
// lines of the "Design statistics" section; "No timing constraints." when the
// report has none.
std::vector<TReportStatistic> TimingReportSummary(const std::vector<std::string>& lines);

// A period as a frequency: "10ns" gives "100.00 MHz", "4us" "250.00 kHz",
// "2ms" "500.00  Hz" (three decimals, five significant digits at most); a
// text in MHz, without a unit or without a number is returned as it is.
std::string PeriodAsFrequency(std::string_view text);

} // namespace tvo
