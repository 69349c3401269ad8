// Clock-core generation: the multiplier/divider search (a quick hit and a
// search that walks every candidate), the number texts, and a whole netlist
// written through dispatch.
#include "clockcore/MultiplierDividerSearch.h"
#include "clockcore/NumberFormat.h"
#include "host/Dispids.h"
#include "plugin/QuorinDriver.h"
#include "refhost/clockcore/ClockCoreObjects.h"

#include <benchmark/benchmark.h>

#include <array>

namespace tvo {
namespace {

void BM_SearchFound(benchmark::State& state) {
    const std::array<double, 7> outputs{108, 27, 27, 27, 27, 27, 27};
    for (auto _ : state)
        benchmark::DoNotOptimize(FindMultiplierDivider(27, outputs));
}
BENCHMARK(BM_SearchFound);

// 800 MHz with an output that no divider reaches: every D from 2 to 80 and
// every M of the VCO range is tried before the search gives up.
void BM_SearchExhausted(benchmark::State& state) {
    const std::array<double, 7> outputs{97.3, 800, 800, 800, 800, 800, 800};
    for (auto _ : state)
        benchmark::DoNotOptimize(FindMultiplierDivider(800, outputs));
}
BENCHMARK(BM_SearchExhausted);

void BM_FormatFloat(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatFloat(30.000300003, "0.0000"));
        benchmark::DoNotOptimize(FormatFloat(7, "####"));
    }
}
BENCHMARK(BM_FormatFloat);

void BM_FloatText(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(FloatText(1000.0 / 27));
}
BENCHMARK(BM_FloatText);

void BM_GenerateNetlist(benchmark::State& state) {
    TQuorinDriver driver(TDeviceKind(0));
    const DispatchPtr generator =
        CallDispatch(static_cast<IDispatch*>(&driver), dispid::TarvoDriver::ClockGeneratorTargetCore)
            .ToDispatch();
    refhost::TargetCoreSettings settings;
    settings.InputFrequency = 27;
    settings.Outputs[0] = {2, 4, true};
    settings.Outputs[1] = {1, 1, true};
    auto core = DispatchObject::Make<refhost::TargetCoreObject>(settings);
    for (auto _ : state) {
        auto file = DispatchObject::Make<refhost::TextFileObject>();
        CallDispatch(
            generator, dispid::TargetCoreGenerator::GenerateTargetCore,
            {Variant(static_cast<IDispatch*>(file.Get())), Variant(static_cast<IDispatch*>(core.Get()))});
        benchmark::DoNotOptimize(file->Lines().size());
    }
}
BENCHMARK(BM_GenerateNetlist);

} // namespace
} // namespace tvo

BENCHMARK_MAIN();
