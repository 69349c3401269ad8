// Report summaries of the Xilinx flow: a verbose timing report of a large
// design (thousands of constraint blocks, each with its paths), cut into lines
// and summed up, as the timing stage does after every run.
#include "flow/TextUtil.h"
#include "flow/XilinxReports.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace tvo;

// Builds a header, then for each constraint a separator, the constraint and summary lines and 20
// path entries, then one statistics footer; 100 constraints give 2000 path entries.
std::string TimingReport(size_t constraints) {
    std::string report = "Release 14.7 Trace  (lin64)\nDesign file:              top.ncd\n";
    for (size_t c = 0; c < constraints; ++c) {
        const std::string name = "TS_clk" + std::to_string(c);
        report +=
            "================================================================================\n"
            "Timing constraint: " +
            name + " = PERIOD TIMEGRP \"clk" + std::to_string(c) +
            "\" 10 ns HIGH 50%;\nFor more information, see Period Analysis in the Timing Closure User "
            "Guide (UG612).\n\n 1234 paths analyzed, 456 endpoints analyzed, 0 failing endpoints\n"
            " 0 timing errors detected. (0 setup errors, 0 hold errors, 0 component switching limit errors)\n"
            " Minimum period is   4.321ns.\n"
            "--------------------------------------------------------------------------------\n";
        // Each path's destination is the next path's source, count_0 to count_1 and so on.
        for (int path = 0; path < 20; ++path)
            report += "Slack (setup path):     5.679ns (requirement - (data path - clock path skew + "
                      "uncertainty))\n"
                      "  Source:               count_" +
                      std::to_string(path) +
                      " (FF)\n"
                      "  Destination:          count_" +
                      std::to_string(path + 1) + " (FF)\n";
    }
    report += "Design statistics:\n   Minimum period:   4.321ns{1}   (Maximum frequency: 231.428MHz)\n"
              "   Maximum output delay after clock:   5.678ns\n";
    return report;
}

void BM_TimingReportSummary(benchmark::State& state) {
    // Built outside the timed loop, so only the splitting and summing are measured.
    const std::string report = TimingReport(static_cast<size_t>(state.range(0)));
    size_t rows = 0;
    for (auto _ : state)
        rows += TimingReportSummary(TextLines(report)).size();
    benchmark::DoNotOptimize(rows);
    // Reports throughput as the whole report's size for each iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * report.size()));
}
// A small and a large report: 100 and 2000 constraints.
BENCHMARK(BM_TimingReportSummary)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
