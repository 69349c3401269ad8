// Build-flow benchmarks: cutting tool output into lines, generating the
// command lines of an option set, and one round trip of a short tool run.
#include "flow/ConsoleAppWrapper.h"
#include "flow/FPGAOptions.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace tvo;

// Tool output as the vendor tools write it: CR LF lines, a progress counter
// redrawn with bare carriage returns, a few non-ASCII characters.
std::string ToolOutput(size_t bytes) {
    std::string out;
    int n = 0;
    while (out.size() < bytes) {
        out += "INFO:Map:" + std::to_string(n++) + " - Mapping design into LUTs, caf\xC3\xA9 done.\r\n";
        if (n % 10 == 0)
            for (int p = 0; p <= 100; p += 25)
                out += "  " + std::to_string(p) + "%\r";
    }
    return out;
}

void BM_OutputSplitter(benchmark::State& state) {
    const std::string output = ToolOutput(1 << 20);
    size_t lines = 0;
    for (auto _ : state) {
        TConsoleOutputSplitter splitter;
        splitter.OnLine = [&](const std::string& line, bool) { lines += line.size() > 0; };
        splitter.Feed(output);
        splitter.FlushLine();
    }
    benchmark::DoNotOptimize(lines);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * output.size()));
}
BENCHMARK(BM_OutputSplitter);

void BM_GeneratedLines(benchmark::State& state) {
    TFPGAOptions set("", "");
    set.Comment_Identifier = "#";
    set.Script_Head = "-intstyle ise # style\n-p $part.Value";
    set.AddStringOption("S", "Part", "part", "xc7k325t-ffg900-2")->ValueOnly = true;
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
        const std::string n = std::to_string(i);
        auto* o = set.AddStringOption("S", "Option " + n, "opt" + n, "value" + n);
        o->WasLoaded = true;
        if (i % 3 == 0) set.AddBooleanOption("S", "Switch " + n, "sw" + n, "True", "");
    }
    std::vector<std::string> lines;
    for (auto _ : state)
        benchmark::DoNotOptimize(set.GetLines(false, lines, "", ""));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * set.GetOptionCount()));
}
BENCHMARK(BM_GeneratedLines)->Arg(20)->Arg(100);

void BM_ToolRoundTrip(benchmark::State& state) {
    size_t lines = 0;
    for (auto _ : state) {
        TConsoleAppWrapper runner(
            TVO_STANDIN_TOOL, "--say ready --exit 0", {}, {}, [&](const std::string&) { ++lines; }, nullptr,
            true, false);
        benchmark::DoNotOptimize(runner.Execute(60, false));
    }
    benchmark::DoNotOptimize(lines);
}
BENCHMARK(BM_ToolRoundTrip)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
