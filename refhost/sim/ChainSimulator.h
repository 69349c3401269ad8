// The simulated board: one JTAG chain of simulated devices behind one TAP
// controller state machine (all devices share TCK and TMS, so they are
// always in the same state). Chain index 0 is the device next to TDI; TDO
// is the last device's output.
//
// It is a cable (the host's channel clocks bit sequences through it, with a
// fast path for long runs in Shift-DR) and it can be driven pin by pin (the
// remote_bitbang server).
#pragma once

#include "refhost/JtagCable.h"
#include "refhost/TapState.h"
#include "refhost/sim/SimDevice.h"

#include <memory>
#include <string>
#include <vector>

namespace tvo::refhost {

class ChainSimulator : public JtagCable {
public:
    // Throws std::invalid_argument for an empty chain or a device that
    // SimDevice refuses.
    explicit ChainSimulator(const std::vector<DeviceDescription>& chain);

    void Clock(const BitVector& tms, const BitVector& tdi, BitVector* tdo) override;
    std::string Name() const override { return "sim"; }

    // One rising edge of TCK with the given TMS and TDI; answers TDO as it
    // was before the edge.
    bool Step(bool tms, bool tdi);
    // What TDO drives now: the last device's bit 0 in Shift-DR or Shift-IR,
    // otherwise the line floats high.
    bool Tdo() const;
    // TRST: the TAP controllers go to Test-Logic-Reset at once.
    void TestReset();

    TapState State() const { return FState; }
    size_t DeviceCount() const { return FDevices.size(); }
    SimDevice& Device(size_t index) { return *FDevices.at(index); }
    const SimDevice& Device(size_t index) const { return *FDevices.at(index); }
    std::vector<DeviceDescription> Descriptions() const;
    uint64_t Cycles() const { return FCycles; }

    // Faults of the board and its cable. Armed with the number of TCK cycles
    // that still go through: the cycle after them does not reach the chain.
    // An unplugged cable leaves the devices as they are; a board without
    // power loses every device's configuration and TAP state (the devices
    // come back as at power-on). Either way every Clock throws
    // std::runtime_error until Restore plugs the cable back in or powers the
    // board up again.
    enum class Fault { CableUnplugged, PowerLost };
    void InjectFault(Fault fault, uint64_t afterCycles);
    void Restore();
    bool Failing() const { return FFailing; }

    // The state of the TAP and of every device ("key value" text), and back.
    // Load throws std::runtime_error when the text describes another chain
    // or is damaged.
    std::string SaveState() const;
    void LoadState(const std::string& text);

private:
    void Enter(TapState state);
    void ShiftRun(const BitVector& tdi, size_t offset, size_t count, BitVector* tdo);
    void ClockDevices(uint64_t cycles);

    [[noreturn]] void Fail();

    std::vector<std::unique_ptr<SimDevice>> FDevices;
    TapState FState = TapState::TestLogicReset;
    uint64_t FCycles = 0;
    bool FArmed = false;   // a fault waits for FFaultCycle
    bool FFailing = false; // the fault has struck
    Fault FFault = Fault::CableUnplugged;
    uint64_t FFaultCycle = 0;
    BitVector FScratchIn, FScratchOut;
};

} // namespace tvo::refhost
