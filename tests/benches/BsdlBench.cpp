// Importing the largest BSDL fixture: reading, tokenising, checking and
// reducing it to records, from text already in memory.
#include "tools/bsdl/BsdlImporter.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

namespace {

std::string FixtureText(const char* name) {
    std::ifstream in(std::string(TVO_SHARED_DIR) + "/fixtures/bsdl/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void ImportLargestFixture(benchmark::State& state) {
    const std::string text = FixtureText("STM32F469_F479_LQFP176.bsd");
    if (text.empty()) {
        state.SkipWithError("shared fixtures not found (TVO_SHARED_DIR)");
        return;
    }
    for (auto _ : state) {
        auto record = tvo::tools::bsdl::ParseBsdl(text, "STM32F469_F479_LQFP176.bsd");
        benchmark::DoNotOptimize(record);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ImportLargestFixture)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
