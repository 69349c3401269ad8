// One device of the simulated chain, as IEEE 1149.1 describes its test logic:
// instruction register, bypass, identification and user code registers, a
// boundary register, and for a 7-series FPGA the configuration registers
// CFG_IN and CFG_OUT in front of one configuration engine per die.
//
// A device with Xilinx's manufacturer code (IDCODE bits 11:0 = 093h) whose
// instruction register is 6 bits long, or a multiple of 6 (the stacked-
// silicon devices: one 6-bit field per die, die 0 in the most significant
// field), is a 7-series FPGA; any other device knows only BYPASS and, when
// it has one, IDCODE.
#pragma once

#include "refhost/sim/Bits.h"
#include "refhost/sim/ConfigEngine.h"
#include "refhost/sim/ShiftRegister.h"
#include "refhost/sim/StateText.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tvo::refhost {

// What the chain needs to know of a device: its identification code (bit 0
// clear for a device without an IDCODE register), instruction length and
// boundary register length.
struct DeviceDescription {
    std::string Name;
    uint32_t IdCode = 0;
    int IrLength = 6;
    int BoundaryLength = 0;
    friend bool operator==(const DeviceDescription&, const DeviceDescription&) = default;
};

// The 7-series instruction codes the simulated device implements.
namespace instruction {
constexpr uint32_t SAMPLE = 0x01; // also PRELOAD
constexpr uint32_t CFG_OUT = 0x04;
constexpr uint32_t CFG_IN = 0x05;
constexpr uint32_t USERCODE = 0x08;
constexpr uint32_t IDCODE = 0x09;
constexpr uint32_t JPROGRAM = 0x0B;
constexpr uint32_t JSTART = 0x0C;
constexpr uint32_t JSHUTDOWN = 0x0D;
constexpr uint32_t NOT_ADDRESSED = 0x24; // a die's field in a per-die instruction of another die
constexpr uint32_t EXTEST = 0x26;
constexpr uint32_t EXTEST_PULSE = 0x3C;
constexpr uint32_t EXTEST_TRAIN = 0x3D;
constexpr uint32_t BYPASS = 0x3F;
} // namespace instruction

class SimDevice {
public:
    // Throws std::invalid_argument for an instruction length outside 2..64
    // or a boundary length outside 0..1000000.
    explicit SimDevice(const DeviceDescription& description);

    const DeviceDescription& Description() const { return FDescription; }
    bool IsSeries7() const { return !FDies.empty(); }
    int DieCount() const { return static_cast<int>(FDies.size()); }
    ConfigEngine& Die(int index) { return FDies.at(index); }
    const ConfigEngine& Die(int index) const { return FDies.at(index); }

    // TAP controller actions.
    void TestLogicReset();
    void CaptureIR();
    void UpdateIR();
    void CaptureDR();
    void UpdateDR();
    bool ShiftIR(bool tdi) { return FIr.Shift(tdi); }
    bool ShiftDR(bool tdi);
    void ShiftIRBlock(const uint64_t* in, uint64_t* out, size_t count) { FIr.ShiftBlock(in, out, count); }
    void ShiftDRBlock(const uint64_t* in, uint64_t* out, size_t count);
    bool IrOut() const { return FIr.Out(); }
    bool DrOut() const;
    // TCK cycles: JSTART clocks the start-up, JSHUTDOWN the shutdown sequence.
    bool WantsClock() const { return FClocked; }
    void Clock(uint64_t cycles);

    uint64_t Instruction() const { return FInstruction; }
    // The shared DONE and INIT_B pins.
    bool Done() const;
    bool InitB() const;
    // What Capture-IR loads: per die bit 5 DONE, bit 4 INIT_B, bits 1:0 01.
    uint64_t IrCaptureValue() const;

    // What SAMPLE captures from the pins (0 when not set), and what the last
    // Update-DR of SAMPLE/PRELOAD or EXTEST left in the boundary latches.
    void SetPinStates(const BitVector& pins) { FPinStates = pins; }
    // What drives the pins: at each Capture-DR of the boundary register it
    // may change the capture bits (one per cell, the length of the register,
    // as SetPinStates left them), so that pins may change between captures.
    using PinSource = std::function<void(BitVector& capture)>;
    void SetPinSource(PinSource source) { FPinSource = std::move(source); }
    const BitVector& BoundaryLatches() const { return FBoundaryLatches; }

    void Save(StateText& state, const std::string& prefix) const;
    void Load(const StateText& state, const std::string& prefix);

private:
    enum class Register { Bypass, IdCode, UserCode, Boundary, CfgIn, CfgOut };
    uint32_t Decode(); // selects the register; answers the deciding code
    void FeedConfiguration(const uint64_t* bits, size_t count);
    void UpdateDonePin();
    uint64_t Broadcast(uint32_t code) const;
    uint32_t NextReadbackWord();

    DeviceDescription FDescription;
    std::vector<ConfigEngine> FDies;
    ShiftRegister FIr;
    ShiftRegister FBypass{1};
    ShiftRegister FWord{32}; // IDCODE and USERCODE
    ShiftRegister FBoundary;
    ShiftRegister FCfgIn{32};
    ShiftRegister FCfgOut{32};
    int FCfgOutBits = 0;
    uint64_t FInstruction = 0;
    Register FSelected = Register::Bypass;
    int FSelectedDie = 0;
    bool FClocked = false;
    uint32_t FClockedCode = 0;
    // The die that the configuration port feeds. The stream of a stacked
    // device is one sub-stream per die in die order: each DESYNC passes the
    // port on to the next die, as the master die forwards the slave
    // sub-streams.
    int FPortDie = 0;
    BitVector FPinStates;
    PinSource FPinSource;
    BitVector FBoundaryLatches;
};

} // namespace tvo::refhost
