// Fixtures shared by the JTAG tests: device descriptions, small bitstreams,
// a pin-level driver for the simulated chain and a scratch folder.
#pragma once

#include "refhost/BitstreamWriter.h"
#include "refhost/sim/ChainSimulator.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tvo::refhost::test {

inline DeviceDescription Xc7vx330t() {
    return {"XC7VX330T-2FFG1157C", 0x03667093, 6, 2285};
}
inline DeviceDescription Xc7v2000t() {
    return {"XC7V2000T-2FHG1761C", 0x036B3093, 24, 4308};
}
// A device that is not an FPGA of the family: 8-bit instruction register.
inline DeviceDescription OtherDevice() {
    return {"Other", 0x0BA00477, 8, 0};
}
// A device without an identification register.
inline DeviceDescription NoIdDevice() {
    return {"NoId", 0x0, 4, 0};
}

inline BitstreamContent ContentFor(const DeviceDescription& device, uint32_t frames = 3) {
    BitstreamContent content;
    content.DeviceName = device.Name;
    content.IdCode = device.IdCode;
    content.Dies = device.IrLength % 6 == 0 ? device.IrLength / 6 : 1;
    content.FramesPerDie = frames;
    return content;
}

// Configuration words as the bits shifted for them, most significant bit first.
inline BitVector WordBits(const std::vector<uint32_t>& words) {
    BitVector bits;
    for (uint32_t word : words)
        for (int bit = 31; bit >= 0; --bit)
            bits.Push((word >> bit) & 1);
    return bits;
}

// Drives the simulated chain pin by pin, as a bit-banging JTAG master does.
class PinDriver {
public:
    explicit PinDriver(ChainSimulator& chain) : FChain(chain) {}

    void Clock(bool tms, int count = 1) {
        for (int i = 0; i < count; ++i)
            FChain.Step(tms, false);
    }
    // Test-Logic-Reset, then Run-Test/Idle.
    void Reset() {
        Clock(true, 5);
        Clock(false);
    }
    // From Run-Test/Idle through a Shift state and back to Run-Test/Idle;
    // answers what came out of TDO.
    BitVector Scan(bool instruction, const BitVector& in) {
        Clock(true);
        if (instruction) Clock(true);
        Clock(false, 2); // Capture, Shift
        BitVector out;
        for (size_t i = 0; i < in.Size(); ++i)
            out.Push(FChain.Step(i + 1 == in.Size(), in.Get(i)));
        Clock(true);  // Update
        Clock(false); // Run-Test/Idle
        return out;
    }
    uint64_t ScanIR(uint64_t value, int length) {
        BitVector in;
        in.PushBits(value, length);
        return Scan(true, in).Extract(0, length);
    }
    uint64_t ScanDR(uint64_t value, int length) {
        BitVector in;
        in.PushBits(value, length);
        return Scan(false, in).Extract(0, length);
    }

private:
    ChainSimulator& FChain;
};

// A scratch folder removed at the end of the test.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    std::string Path(const std::string& name) const { return (FPath / name).string(); }
    std::string Write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path FPath;
};

} // namespace tvo::refhost::test
