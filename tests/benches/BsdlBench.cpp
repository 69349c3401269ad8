// Importing the largest BSDL fixture: reading, tokenising, checking and
// reducing it to records, from text already in memory. And building the
// largest compiled-in entity through a new driver's GetBSDLEntity.
#include "host/Dispids.h"
#include "platform/Dispatch.h"
#include "plugin/QuorinDriver.h"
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

// XC7V2000T in FLG1925: 1924 pins and the 58 instructions of the stacked die
// (cells too, in a build with the vendor's BSDL files).
void BuildLargestEntity(benchmark::State& state) {
    using namespace tvo;
    const auto kind = TDeviceKind::eXC7V2000T_1FLG1925C;
    int32_t pins = 0, cells = 0;
    for (auto _ : state) {
        auto driver = std::make_unique<TQuorinDriver>(kind);
        const DispatchPtr entity =
            CallDispatch(static_cast<IDispatch*>(driver.get()), dispid::DeviceInformation::GetBSDLEntity)
                .ToDispatch();
        pins = CallDispatch(entity, dispid::BSDLEntity::GetPinCount).ToInt32();
        cells = CallDispatch(entity, dispid::BSDLEntity::GetBoundaryCellCount).ToInt32();
        benchmark::DoNotOptimize(entity.Get());
    }
    state.counters["pins"] = pins;
    state.counters["cells"] = cells;
}
BENCHMARK(BuildLargestEntity)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
