// The IEEE 1149.1 TAP controller (clause 6, figure 6-1): its sixteen states,
// numbered as the host's JTAG channel numbers them (0 stands for "not known",
// as after power-up of a cable whose TAP has never been reset), the transition
// on one TCK, and the shortest TMS sequence between two states.
#pragma once

#include <cstdint>

namespace tvo::refhost {

enum class TapState : int32_t {
    Unknown = 0,
    TestLogicReset = 1,
    RunTestIdle = 2,
    SelectDR = 3,
    CaptureDR = 4,
    ShiftDR = 5,
    Exit1DR = 6,
    PauseDR = 7,
    Exit2DR = 8,
    UpdateDR = 9,
    SelectIR = 10,
    CaptureIR = 11,
    ShiftIR = 12,
    Exit1IR = 13,
    PauseIR = 14,
    Exit2IR = 15,
    UpdateIR = 16,
};

constexpr int32_t TapStateCount = 17;

constexpr bool IsValidTapState(int32_t value) {
    return value > 0 && value < TapStateCount;
}

// The state after one rising edge of TCK with the given TMS. From Unknown
// the controller stays unknown (five TMS=1 clocks reach Test-Logic-Reset from
// anywhere; see TmsPath).
TapState NextTapState(TapState state, bool tms);

// The TMS bits that lead from `from` to `to` on the fewest clocks, bit 0
// first. From Unknown the path starts with five TMS=1 clocks.
struct TmsPath {
    uint32_t Bits = 0;
    int Count = 0;
};
TmsPath FindTmsPath(TapState from, TapState to);

const char* TapStateName(TapState state); // "Run-Test/Idle", ...

} // namespace tvo::refhost
