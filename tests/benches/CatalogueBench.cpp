// Creating a driver and walking all its pins and I/O standards through
// Invoke, as a host does when it lists a device, per driver kind.
#include "host/Dispids.h"
#include "platform/Dispatch.h"
#include "plugin/QuorinDriver.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace tvo {
namespace {

namespace di = dispid::DeviceInformation;
namespace dp = dispid::DevicePin;
namespace ds = dispid::DeviceIOStandard;

// Every pin query without an argument, then the pin's first standard.
constexpr DISPID PinQueries[] = {
    dp::GetPinNumber,
    dp::GetIOBank,
    dp::GetIsIOPin,
    dp::GetIsCLKPin,
    dp::GetIsVREFPin,
    dp::GetIsSpecialPin,
    dp::GetIOStandardCount,
    dp::GetIsInputOnlyPin,
    dp::GetIsDCIP_Pin,
    dp::GetIsDCIN_Pin,
    dp::GetIsDiffP_Pin,
    dp::GetIsDiffN_Pin,
    dp::GetIsHDiffP_Pin,
    dp::GetIsHDiffN_Pin,
    dp::GetIsTransmitDiffPin,
    dp::GetIsReceiveDiffPin,
    dp::GetIsClkDiffP_Pin,
    dp::GetIsClkDiffN_Pin,
    dp::GetIsDLLPin,
    dp::GetDifferentialId,
    dp::GetClkDifferentialId,
    dp::GetUniqueDifferentialID,
    dp::GetIsPosPinOfDiffPair,
    dp::GetIsNegPinOfDiffPair,
};

// Each iteration creates a new driver for the kind in range(0) and makes every call a listing host
// makes. "invokes" counts the dispatch calls per iteration, and "pins" counts the pins that
// answered a view.
void CreateAndWalk(benchmark::State& state) {
    const auto kind = static_cast<TDeviceKind>(state.range(0));
    int64_t calls = 0;
    int64_t pins = 0;
    for (auto _ : state) {
        auto driver = std::make_unique<TQuorinDriver>(kind);
        IDispatch* host = driver.get();
        const int32_t pinCount = CallDispatch(host, di::GetDevicePinCount).ToInt32();
        ++calls;
        for (int32_t i = 0; i < pinCount; ++i) {
            const DispatchPtr pin = CallDispatch(host, di::GetDevicePin, {i}).ToDispatch();
            ++calls;
            // A pin that answers no view is skipped and costs only its GetDevicePin call.
            if (!pin) continue;
            ++pins;
            for (DISPID query : PinQueries)
                benchmark::DoNotOptimize(CallDispatch(pin, query));
            benchmark::DoNotOptimize(CallDispatch(pin, dp::GetIOStandard, {0}));
            // The 24 queries of PinQueries plus GetIOStandard make 25 calls per pin.
            calls += std::size(PinQueries) + 1;
        }
        const int32_t standardCount = CallDispatch(host, di::GetIOStandardCount).ToInt32();
        ++calls;
        for (int32_t i = 0; i < standardCount; ++i) {
            const DispatchPtr standard = CallDispatch(host, di::GetIOStandard, {i}).ToDispatch();
            for (DISPID query : {ds::GetDisplayName, ds::GetParamName, ds::GetSlewCount, ds::GetDriveCount})
                benchmark::DoNotOptimize(CallDispatch(standard, query));
            // Five calls per standard: GetIOStandard and the four queries.
            calls += 5;
        }
    }
    // Both totals add up over all iterations, so they are divided by the iteration count to give
    // per-iteration figures.
    state.counters["invokes"] = benchmark::Counter(static_cast<double>(calls) / state.iterations());
    state.counters["pins"] = benchmark::Counter(static_cast<double>(pins) / state.iterations());
    // The label comes from a separate driver made after the timed loop, so its cost is not
    // measured.
    state.SetLabel(CallDispatch(std::make_unique<TQuorinDriver>(kind).get(), di::GetDeviceName).ToString());
}
// DenseRange registers one benchmark for each kind from 0 to DeviceKindCount - 1, each run for at
// least 0.1 s.
BENCHMARK(CreateAndWalk)->DenseRange(0, DeviceKindCount - 1)->Unit(benchmark::kMillisecond)->MinTime(0.1);

// Measures construction alone, with no Invoke calls, for the kinds given as arguments.
void CreateDriver(benchmark::State& state) {
    const auto kind = static_cast<TDeviceKind>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(std::make_unique<TQuorinDriver>(kind));
}
BENCHMARK(CreateDriver)->Arg(0)->Arg(156)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tvo

BENCHMARK_MAIN();
