// Channel resolution, pads, register reads and device start-up.
#include "jtag/TarvoUtils.h"

#include <array>

namespace tvo {

namespace {

// Families whose start-up needs Update-IR, in the order they are tested.
constexpr std::array<const char*, 12> UpdateIRFamilies = {
    "Virtex2P",     "Spartan3", "Spartan3E", "Spartan3L", "Spartan3A", "Spartan3AN",
    "Spartan3ADSP", "Spartan6", "Virtex2",   "Virtex4",   "Virtex5",   "Virtex6"};

// The fixed list is checked first; other families fall back to the UseUpdateIROnStart setting in
// the General section of the extensions.
bool UsesUpdateIROnStart(const std::string& family) {
    for (const char* name : UpdateIRFamilies)
        if (SameText(family, name)) return true;
    return GetBooleanFromExtensions(family, "UseUpdateIROnStart", "General");
}

} // namespace

// Returns a null view when either the driver or its device is missing, so callers can test a
// single result.
host::JTagChannel GetDriverChannel(const ITarvoDriver& driver) {
    if (!driver) return {};
    const host::TarvoDevice device = driver.GetTarvoDevice();
    if (!device) return {};
    return device.GetJTagChannel();
}

// Returns 0 when there is no driver or device.
int32_t GetDriverChainIndex(const ITarvoDriver& driver) {
    if (!driver) return 0;
    const host::TarvoDevice device = driver.GetTarvoDevice();
    return device ? device.GetChainIndex() : 0;
}

void ShiftLeadInPad(const ITarvoDriver& driver) {
    const host::JTagChannel channel = GetDriverChannel(driver);
    if (!channel) return;
    // The pad is 32 minus the chain index zero bits; for example, index 3 gives 29. Exit false
    // keeps the TAP shifting.
    channel.ShiftBits(0, 32 - GetDriverChainIndex(driver), false);
}

void ShiftTrailPad(const ITarvoDriver& driver) {
    const host::JTagChannel channel = GetDriverChannel(driver);
    if (!channel) return;
    channel.ShiftBits(0, 32, false);
}

// Returns -1 when there is no channel, which is also what a register of all ones reads as int32.
// The bracket lives until the scan returns.
int32_t ReadDataRegister32(const host::JTagChannel& channel, int32_t chainIndex, int32_t instruction) {
    if (!channel) return -1;
    TChannelBracket bracket(channel);
    channel.GotoState(dispid::TapState::RunTestIdle);
    channel.ScanInstruction(instruction, chainIndex);
    return channel.ScanData(0, 32, chainIndex);
}

void StartDevice(const ITarvoDriver& driver, int32_t instruction) {
    const host::JTagChannel channel = GetDriverChannel(driver);
    if (!channel) return;
    const int32_t index = GetDriverChainIndex(driver);
    channel.MoveState(dispid::TapState::RunTestIdle, dispid::TapState::ShiftIR);
    channel.ShiftInstruction(instruction, index); // ends in Exit1-IR
    // From Exit1-IR, TMS 1 enters Update-IR and TMS 0 reaches Run-Test/Idle; the loop then gives
    // 13 more idle clocks.
    if (UsesUpdateIROnStart(driver.GetFamilyName())) {
        channel.ClockTms(1); // Update-IR
        channel.ClockTms(0); // Run-Test/Idle
        for (int i = 0; i < 13; ++i)
            channel.ClockTms(0);
    } else {
        // Without Update-IR, the 13 clocks with TMS 0 stay in Shift-DR before the move back to
        // Run-Test/Idle.
        channel.MoveState(dispid::TapState::Exit1IR, dispid::TapState::ShiftDR);
        for (int i = 0; i < 13; ++i)
            channel.ClockTms(0);
        channel.MoveState(dispid::TapState::ShiftDR, dispid::TapState::RunTestIdle);
    }
}

} // namespace tvo
