// The host's JTAG channel of one chain (IJTagChannel), written once over the
// cable seam: it keeps the TAP state, works out TMS and TDI sequences for
// every operation and lets the cable move the bits. The chain layout (the
// instruction length of every device, index 0 next to TDI) is what the host
// knows of the chain.
#pragma once

#include "platform/DispatchObject.h"
#include "refhost/JtagCable.h"
#include "refhost/TapState.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tvo::refhost {

class JtagChannel : public DispatchObject {
public:
    // Throws std::invalid_argument for an empty layout or an instruction
    // length outside 1..64. The cable must outlive the channel.
    JtagChannel(JtagCable& cable, std::vector<int> irLengths);

    // The operations, as the dispatch handlers call them. Failures throw
    // DispatchError: E_INVALIDARG for a chain index, TAP state, length or
    // bit text that is not valid, E_FAIL when the cable fails.
    bool Open();
    void Close();
    void Reset();
    void GotoState(int32_t state);
    void MoveState(int32_t from, int32_t to);
    void ClockTms(int32_t tms);
    void ScanInstruction(int64_t instruction, int32_t index);
    int32_t ScanInstructionCapture(int64_t instruction, int32_t index);
    void ShiftInstruction(int64_t instruction, int32_t index);
    int32_t ScanData(int32_t value, int32_t length, int32_t index);
    void WriteData(int32_t value, int32_t length, int32_t index);
    int32_t ExchangeData(int32_t value, int32_t length, int32_t index);
    std::string ExchangeDataString(std::u16string_view bits, int32_t index);
    void ShiftBits(int32_t value, int32_t count, bool exit);
    void ShiftBitString(std::u16string_view bits, bool exit);

    // A full DR scan of `length` zero bits into the device, ending in
    // Run-Test/Idle; answers every captured bit.
    BitVector ScanDataBits(int32_t length, int32_t index);

    // The chain's device objects (IJTagDevice) by index, set by the board.
    void SetJTagDevice(int32_t index, DispatchPtr device);
    DispatchPtr GetJTagDevice(int32_t index) const;

    TapState State() const { return FState; }
    int OpenCount() const { return FOpenCount; }
    size_t DeviceCount() const { return FIrLengths.size(); }
    uint64_t Cycles() const { return FCycles; }

private:
    void CheckIndex(int32_t index) const;
    // Sequence building: TMS/TDI bits are collected, then sent in one go.
    void Begin();
    void AppendMove(TapState to);
    void AppendClock(bool tms, bool tdi);
    // Appends the shift of `bits` in the current Shift state; the last bit
    // leaves the state (to Exit1) when exit is true.
    void AppendShift(const BitVector& bits, bool exit);
    void Send(bool wantTdo);
    // A scan of the whole chain: the target's bits, the others' bypass or
    // all-ones instruction. Answers the target's captured bits.
    BitVector ChainBits(bool instruction, const BitVector& target, int32_t index) const;
    BitVector Scan(bool instruction, const BitVector& target, int32_t index, bool exit, TapState end);
    static BitVector ValueBits(int64_t value, int32_t length);
    static void TextBits(std::u16string_view text, BitVector& bits); // last character first

    JtagCable& FCable;
    std::vector<int> FIrLengths;
    std::vector<DispatchPtr> FDevices;
    DispatchPtr FPort;
    TapState FState = TapState::Unknown;
    TapState FPending = TapState::Unknown; // the state at the end of the collected sequence
    int FOpenCount = 0;
    uint64_t FCycles = 0;
    BitVector FTms, FTdi, FTdo, FText;
};

} // namespace tvo::refhost
