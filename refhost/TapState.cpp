/*
 * Models the TAP controller as a table of next states indexed by state and TMS bit. From that
 * table it derives, once and on first use, the shortest TMS sequence between every pair of known
 * states by breadth-first search. NextTapState reads the table directly. FindTmsPath reads the
 * precomputed paths and puts five TMS=1 clocks in front when starting from Unknown. TapStateName
 * maps states to display text.
 */
#include "refhost/TapState.h"

#include <array>
#include <cstddef>

namespace tvo::refhost {

namespace {

using S = TapState;

// Figure 6-1: the state reached with TMS=0 and with TMS=1.
constexpr std::array<std::array<TapState, 2>, TapStateCount> Transitions = {{
    {S::Unknown, S::Unknown},            // Unknown
    {S::RunTestIdle, S::TestLogicReset}, // Test-Logic-Reset
    {S::RunTestIdle, S::SelectDR},       // Run-Test/Idle
    {S::CaptureDR, S::SelectIR},         // Select-DR-Scan
    {S::ShiftDR, S::Exit1DR},            // Capture-DR
    {S::ShiftDR, S::Exit1DR},            // Shift-DR
    {S::PauseDR, S::UpdateDR},           // Exit1-DR
    {S::PauseDR, S::Exit2DR},            // Pause-DR
    {S::ShiftDR, S::UpdateDR},           // Exit2-DR
    {S::RunTestIdle, S::SelectDR},       // Update-DR
    {S::CaptureIR, S::TestLogicReset},   // Select-IR-Scan
    {S::ShiftIR, S::Exit1IR},            // Capture-IR
    {S::ShiftIR, S::Exit1IR},            // Shift-IR
    {S::PauseIR, S::UpdateIR},           // Exit1-IR
    {S::PauseIR, S::Exit2IR},            // Pause-IR
    {S::ShiftIR, S::UpdateIR},           // Exit2-IR
    {S::RunTestIdle, S::SelectDR},       // Update-IR
}};

// Shortest paths between all pairs of known states, found once by a
// breadth-first search over the transition table.
struct PathTable {
    // Rows are the start state and columns the goal state. Paths[s][s] keeps its zero-length
    // default, and row 0 (Unknown) is never filled.
    std::array<std::array<TmsPath, TapStateCount>, TapStateCount> Paths{};

    PathTable() {
        // No transition from a known state leads to Unknown, and seen[] lets each state into the
        // queue once, so the 17-entry queue never overflows.
        for (int from = 1; from < TapStateCount; ++from) {
            std::array<bool, TapStateCount> seen{};
            std::array<int, TapStateCount> queue{};
            int head = 0, tail = 0;
            queue[tail++] = from;
            seen[from] = true;
            while (head < tail) {
                const int state = queue[head++];
                for (int tms = 0; tms < 2; ++tms) {
                    const int next = static_cast<int>(Transitions[state][tms]);
                    if (seen[next]) continue;
                    seen[next] = true;
                    // A newly reached state extends its parent's path by one bit placed at
                    // position Count, so bits read from bit 0 in clock order. TMS=0 is tried
                    // first, which decides between paths of equal length.
                    TmsPath path = Paths[from][state];
                    path.Bits |= static_cast<uint32_t>(tms) << path.Count;
                    ++path.Count;
                    Paths[from][next] = path;
                    queue[tail++] = next;
                }
            }
        }
    }
};

} // namespace

TapState NextTapState(TapState state, bool tms) {
    const auto index = static_cast<size_t>(state);
    // Any value outside 0..16 answers Unknown, including a negative one, which the cast turns into
    // a huge size_t.
    if (index >= Transitions.size()) return TapState::Unknown;
    return Transitions[index][tms ? 1 : 0];
}

TmsPath FindTmsPath(TapState from, TapState to) {
    // A function-local static, so the table is built on the first call only.
    static const PathTable table;
    if (!IsValidTapState(static_cast<int32_t>(to))) return {};
    if (from == TapState::Unknown) {
        TmsPath path = table.Paths[static_cast<int>(TapState::TestLogicReset)][static_cast<int>(to)];
        // Example: to Run-Test/Idle the table path is a single 0 bit. The result is then Bits
        // 0x1F, Count 6: five 1s from bit 0, then the 0.
        path.Bits = (path.Bits << 5) | 0x1F;
        path.Count += 5;
        return path;
    }
    if (!IsValidTapState(static_cast<int32_t>(from))) return {};
    return table.Paths[static_cast<int>(from)][static_cast<int>(to)];
}

const char* TapStateName(TapState state) {
    static constexpr std::array<const char*, TapStateCount> names = {
        "Unknown",  "Test-Logic-Reset", "Run-Test/Idle", "Select-DR-Scan", "Capture-DR",     "Shift-DR",
        "Exit1-DR", "Pause-DR",         "Exit2-DR",      "Update-DR",      "Select-IR-Scan", "Capture-IR",
        "Shift-IR", "Exit1-IR",         "Pause-IR",      "Exit2-IR",       "Update-IR"};
    const auto index = static_cast<size_t>(state);
    return index < names.size() ? names[index] : "Invalid";
}

} // namespace tvo::refhost
