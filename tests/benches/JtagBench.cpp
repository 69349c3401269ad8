// Speed of programming over JTAG: the plug-in's own work per configuration
// bit, the host channel and simulator per bit, and full-size programming of
// the largest single-die and stacked devices, each beside the wire time at
// the devices' fastest TCK (66 MHz).
//
//   build/bin/tvo_jtag_bench                      all of them
//   build/bin/tvo_jtag_bench --benchmark_filter=PerBit
#include "host/Dispids.h"
#include "jtag/BitBatch.h"
#include "jtag/TarvoUtils.h"
#include "plugin/Exports.h"
#include "refhost/BitstreamWriter.h"
#include "refhost/SimulatedBoard.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>

namespace tvo {
namespace {

using namespace refhost;

constexpr double WireHz = 66e6;

struct Device {
    const char* Name;
    DeviceDescription Description;
    int64_t ConfigBits; // configuration memory size
};

// The largest device of the family on one die, the one of about 230 Mbit,
// and the largest stacked device.
const Device Devices[] = {
    {"XC7VX980T", {"XC7VX980T-2FFG1930C", 0x03696093, 6, 3085}, 282521312},
    {"XC7VX690T", {"XC7VX690T-2FFG1930C", 0x03691093, 6, 3389}, 229878496},
    {"XC7V2000T", {"XC7V2000T-2FHG1761C", 0x036B3093, 24, 4308}, 447337216},
};

BitstreamContent FullSize(const Device& device) {
    BitstreamContent content;
    content.DeviceName = device.Description.Name;
    content.IdCode = device.Description.IdCode;
    content.Dies = device.Description.IrLength / 6;
    content.FramesPerDie = FramesForConfigBits(device.ConfigBits, content.Dies);
    return content;
}

// Full-size .bit files in the temporary folder, removed when the program ends.
struct TemporaryFiles {
    std::map<std::string, std::string> Paths;
    ~TemporaryFiles() {
        std::error_code ignored;
        for (const auto& [name, path] : Paths)
            std::filesystem::remove(path, ignored);
    }
};

const std::string& BitFile(const Device& device) {
    static TemporaryFiles files;
    std::string& path = files.Paths[device.Name];
    if (path.empty()) {
        path = (std::filesystem::temp_directory_path() / (std::string("tvo-bench-") + device.Name + ".bit"))
                   .string();
        std::ofstream out(path, std::ios::binary);
        WriteBitstream(FullSize(device), BitstreamFormat::Bit, out);
    }
    return path;
}

// CPU time of this thread (host, plug-in and simulator all run on it), so
// that other work on the machine does not blur the figures per bit.
class CpuTime {
public:
    static double Now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1e9 + t.tv_nsec;
    }
    void Start() { FStart = Now(); }
    void Stop() { FTotal += Now() - FStart; }
    double Total() const { return FTotal; }

private:
    double FStart = 0, FTotal = 0;
};

// ns_per_bit: CPU time per configuration bit; wire_share: that time as a
// part of the time the bit takes on the wire at 66 MHz.
void Report(benchmark::State& state, double bits, const CpuTime& cpu) {
    const double perBit = cpu.Total() / (bits * static_cast<double>(state.iterations()));
    state.counters["bits"] = bits;
    state.counters["ns_per_bit"] = perBit;
    state.counters["wire_ns_per_bit"] = 1e9 / WireHz;
    state.counters["wire_share"] = perBit / (1e9 / WireHz);
}

// A channel that takes every call and does nothing: what remains is the
// plug-in's work and the dispatch call itself.
ComPtr<DispatchObject> NullChannel() {
    struct Channel : DispatchObject {
        Channel() {
            On(dispid::JTagChannel::ShiftBitString, [](const DispatchArgs& a) {
                benchmark::DoNotOptimize(SysStringLen(a.Arg(0).bstrVal));
                return Variant();
            });
            OnOther([](DISPID, const DispatchArgs&) { return Variant(); });
        }
    };
    return ComPtr<DispatchObject>(DispatchObject::Make<Channel>().Get());
}

// The plug-in's loop per configuration bit: bytes into 64-character batches
// and one ShiftBitString call per batch.
void PluginPerBit(benchmark::State& state) {
    const auto channel = NullChannel();
    const std::string bytes(8 << 20, '\x5A');
    CpuTime cpu;
    for (auto _ : state) {
        cpu.Start();
        TBitBatchSender sender(host::JTagChannel(DispatchPtr(channel.Get())));
        sender.Add(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        sender.Flush();
        cpu.Stop();
    }
    Report(state, bytes.size() * 8.0, cpu);
}
BENCHMARK(PluginPerBit)->Unit(benchmark::kMillisecond);

// The whole byte-form programming sequence of the plug-in against the null
// channel, full size (it includes the fixed 40 ms after the TAP reset).
void PluginFullSize(benchmark::State& state) {
    const Device& device = Devices[state.range(0)];
    state.SetLabel(device.Name);
    const auto bytes = BitstreamBytes(FullSize(device), BitstreamFormat::Bit);
    const auto channel = NullChannel();
    auto hostDevice =
        DispatchObject::Make<HostTarvoDevice>(0, DispatchPtr(channel.Get()), device.Description);
    auto driver = DispatchObject::Make<DispatchObject>();
    driver->On(dispid::TarvoDriver::GetTarvoDevice,
               [&](const DispatchArgs&) { return Variant(DispatchPtr(hostDevice.Get())); });
    driver->On(dispid::DeviceInformation::GetFamilyName,
               [](const DispatchArgs&) { return Variant("Virtex7"); });
    const ITarvoDriver view{DispatchPtr(driver.Get())};
    CpuTime cpu;
    for (auto _ : state) {
        cpu.Start();
        ProgramFromBytes(view, bytes, 5, 12);
        cpu.Stop();
    }
    Report(state, bytes.size() * 8.0, cpu);
}
BENCHMARK(PluginFullSize)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

// The host's side per bit: ShiftBitString batches decoded by the channel
// and shifted through the simulated device's configuration engine.
void SimulatorPerBit(benchmark::State& state) {
    const Device& device = Devices[state.range(0)];
    state.SetLabel(device.Name);
    BitstreamContent content = FullSize(device);
    content.FramesPerDie = 2000;
    const std::vector<uint32_t> words = BuildConfigurationWords(content);
    std::vector<std::u16string> batches;
    for (size_t i = 0; i + 2 <= words.size(); i += 2) {
        const uint64_t pair = (uint64_t(words[i]) << 32) | words[i + 1];
        std::u16string text(64, u'0');
        for (int bit = 0; bit < 64; ++bit)
            text[63 - bit] = (pair >> (63 - bit)) & 1 ? u'1' : u'0';
        batches.push_back(text);
    }
    CpuTime cpu;
    for (auto _ : state) {
        state.PauseTiming();
        SimulatedBoard board({device.Description});
        JtagChannel& channel = board.Channel();
        channel.ScanInstruction(5, 0);
        channel.GotoState(5);
        state.ResumeTiming();
        cpu.Start();
        for (const auto& batch : batches)
            channel.ShiftBitString(batch, false);
        cpu.Stop();
        state.PauseTiming();
        if (device.Description.IrLength == 6 && !board.Simulator().Device(0).Done())
            state.SkipWithError("not done");
        state.ResumeTiming();
    }
    Report(state, batches.size() * 64.0, cpu);
}
BENCHMARK(SimulatorPerBit)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

// The simulator alone: long runs in Shift-DR through the cable seam.
void SimulatorBlockPerBit(benchmark::State& state) {
    const Device& device = Devices[0];
    BitstreamContent content = FullSize(device);
    content.FramesPerDie = 20000;
    const std::vector<uint32_t> words = BuildConfigurationWords(content);
    BitVector tdi, tms;
    for (uint32_t word : words)
        for (int bit = 31; bit >= 0; --bit)
            tdi.Push((word >> bit) & 1);
    tms.Resize(tdi.Size());
    CpuTime cpu;
    for (auto _ : state) {
        state.PauseTiming();
        SimulatedBoard board({device.Description});
        board.Channel().ScanInstruction(5, 0);
        board.Channel().GotoState(5);
        state.ResumeTiming();
        cpu.Start();
        board.Simulator().Clock(tms, tdi, nullptr);
        cpu.Stop();
    }
    Report(state, static_cast<double>(tdi.Size()), cpu);
}
BENCHMARK(SimulatorBlockPerBit)->Unit(benchmark::kMillisecond);

// Full-size programming through the plug-in's driver, the host's channel
// and the simulated board, from a .bit file on disk.
void FullProgramming(benchmark::State& state) {
    const Device& device = Devices[state.range(0)];
    state.SetLabel(device.Name);
    const std::string& file = BitFile(device);
    IDispatch* created = nullptr;
    GetTarvoDriver_Plugin(0, &created);
    const DispatchPtr driver = DispatchPtr::Attach(created);
    int32_t bits = 0;
    CpuTime cpu;
    for (auto _ : state) {
        state.PauseTiming();
        SimulatedBoard board({device.Description});
        board.BindDriver(0, driver);
        state.ResumeTiming();
        cpu.Start();
        bits = CallDispatch(driver, dispid::TarvoDriver::ProgramDevice, {file}).ToInt32();
        cpu.Stop();
        state.PauseTiming();
        if (CallDispatch(driver, dispid::TarvoDriver::GetDeviceState).ToInt32() != 2)
            state.SkipWithError("the device is not configured");
        CallDispatch(driver, dispid::TarvoDriver::SetTarvoDevice, {Variant(nullptr)});
        state.ResumeTiming();
    }
    Report(state, bits, cpu);
    state.counters["wire_s"] = bits / WireHz;
}
BENCHMARK(FullProgramming)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
} // namespace tvo

BENCHMARK_MAIN();
