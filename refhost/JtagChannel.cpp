/*
 * Implements the JTAG channel of one chain. Each operation starts from the committed TAP state and
 * collects TMS and TDI bits in FTms and FTdi, while FPending tracks where that sequence leaves the
 * TAP; the sequence then goes to the cable in a single Clock call. Only a send that returns
 * commits FPending to FState, and a cable that throws leaves the state Unknown. Scans pad the
 * chain with bypass bits or all-ones instructions for the other devices, then cut the target's
 * bits out of TDO past the devices downstream of it. The constructor binds each dispatch
 * identifier to the method of the same name.
 */
#include "refhost/JtagChannel.h"

#include "host/Dispids.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace tvo::refhost {

namespace {

// Every cable failure is reported with this status.
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
// 2^24 bits is the longest data scan accepted.
constexpr int32_t MaxScanLength = 1 << 24;

// The value is range-checked before the cast, so no invalid TapState is ever made.
TapState StateArgument(int32_t value) {
    if (!IsValidTapState(value)) ThrowStatus(E_INVALIDARG, "not a TAP state: " + std::to_string(value));
    return static_cast<TapState>(value);
}

// The answer views either the VARIANT's own BSTR or storage, so storage must outlive the view;
// this is why each handler declares it before the call. A null BSTR reads as empty.
std::u16string_view TextArgument(const DispatchArgs& args, int index, std::u16string& storage) {
    const VARIANT& v = args.Arg(index);
    // The common case, a plain string, is read in place.
    if (v.vt == VT_BSTR) return std::u16string_view(v.bstrVal ? v.bstrVal : u"", SysStringLen(v.bstrVal));
    // Any other variant type goes through its UTF-8 string form.
    storage = Utf8ToUtf16(args.Str(index));
    return storage;
}

// Only the first 32 captured bits come back, with the first captured bit as bit 0; for example, a
// 40-bit scan loses its last 8 bits.
int32_t CapturedInt(const BitVector& captured) {
    return static_cast<int32_t>(
        captured.Extract(0, captured.Size() < 32 ? static_cast<int>(captured.Size()) : 32));
}

// A length of 0 passes the check.
void CheckLength(int32_t length) {
    if (length < 0 || length > MaxScanLength)
        ThrowStatus(E_INVALIDARG, "data length " + std::to_string(length) + " is outside 0.." +
                                      std::to_string(MaxScanLength));
}

} // namespace

// FDevices gets one empty slot per device, filled later by SetJTagDevice.
JtagChannel::JtagChannel(JtagCable& cable, std::vector<int> irLengths)
    : FCable(cable), FIrLengths(std::move(irLengths)), FDevices(FIrLengths.size()) {
    if (FIrLengths.empty()) throw std::invalid_argument("a JTAG channel needs at least one device");
    for (int length : FIrLengths)
        if (length < 1 || length > 64)
            throw std::invalid_argument("instruction length " + std::to_string(length) + " is outside 1..64");
    AddService("JTagChannel");
    auto port = DispatchObject::Make<DispatchObject>();
    port->AddService("JtagPort");
    // The host numbers the ports its cables hang on; a channel of its own
    // (the simulator, a remote cable) is port 0.
    port->On(dispid::JTagPort::GetPortNumber, [](const DispatchArgs&) { return Variant(int32_t(0)); });
    // The channel holds the port object, so GetPort answers that same object on every call.
    FPort = DispatchPtr(port.Get());

    namespace id = dispid::JTagChannel;
    On(id::Open, [this](const DispatchArgs&) { return Variant(Open()); });
    // The comma expression runs the operation and then answers an empty Variant.
    On(id::Close, [this](const DispatchArgs&) { return Close(), Variant(); });
    On(id::Reset, [this](const DispatchArgs&) { return Reset(), Variant(); });
    On(id::GotoState, [this](const DispatchArgs& a) { return GotoState(a.Int(0)), Variant(); });
    On(id::MoveState, [this](const DispatchArgs& a) { return MoveState(a.Int(0), a.Int(1)), Variant(); });
    On(id::ClockTms, [this](const DispatchArgs& a) { return ClockTms(a.Int(0)), Variant(); });
    On(id::ScanInstruction,
       [this](const DispatchArgs& a) { return ScanInstruction(a.Int(0), a.Int(1)), Variant(); });
    On(id::ScanInstructionCapture,
       [this](const DispatchArgs& a) { return Variant(ScanInstructionCapture(a.Int(0), a.Int(1))); });
    On(id::ShiftInstruction,
       [this](const DispatchArgs& a) { return ShiftInstruction(a.Int(0), a.Int(1)), Variant(); });
    On(id::ScanData,
       [this](const DispatchArgs& a) { return Variant(ScanData(a.Int(0), a.Int(1), a.Int(2))); });
    On(id::WriteData,
       [this](const DispatchArgs& a) { return WriteData(a.Int(0), a.Int(1), a.Int(2)), Variant(); });
    On(id::ExchangeData,
       [this](const DispatchArgs& a) { return Variant(ExchangeData(a.Int(0), a.Int(1), a.Int(2))); });
    // storage lives until ExchangeDataString returns, which matters because the view may point
    // into it.
    On(id::ExchangeDataString, [this](const DispatchArgs& a) {
        std::u16string storage;
        return Variant(ExchangeDataString(TextArgument(a, 0, storage), a.Int(1)));
    });
    On(id::ShiftBits,
       [this](const DispatchArgs& a) { return ShiftBits(a.Int(0), a.Int(1), a.Bool(2)), Variant(); });
    On(id::ShiftBitString, [this](const DispatchArgs& a) {
        std::u16string storage;
        ShiftBitString(TextArgument(a, 0, storage), a.Bool(1));
        return Variant();
    });
    On(id::GetJTagDevice, [this](const DispatchArgs& a) { return Variant(GetJTagDevice(a.Int(0))); });
    On(id::GetPort, [this](const DispatchArgs&) { return Variant(FPort); });
}

void JtagChannel::SetJTagDevice(int32_t index, DispatchPtr device) {
    // A bad index throws here, while GetJTagDevice answers an empty pointer for one.
    CheckIndex(index);
    FDevices[static_cast<size_t>(index)] = std::move(device);
}

DispatchPtr JtagChannel::GetJTagDevice(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= FDevices.size()) return {};
    return FDevices[static_cast<size_t>(index)];
}

void JtagChannel::CheckIndex(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= FIrLengths.size())
        ThrowStatus(E_INVALIDARG, "no device at chain index " + std::to_string(index) + " (the chain has " +
                                      std::to_string(FIrLengths.size()) + ")");
}

// ---------------------------------------------------------------------------
// Sequences.

void JtagChannel::Begin() {
    // A fresh sequence starts from the committed state, and every append moves FPending on, so a
    // later move plans from the state where the collected bits leave the TAP.
    FTms.Clear();
    FTdi.Clear();
    FPending = FState;
}

void JtagChannel::AppendClock(bool tms, bool tdi) {
    FTms.Push(tms);
    FTdi.Push(tdi);
    FPending = NextTapState(FPending, tms);
}

void JtagChannel::AppendMove(TapState to) {
    // TDI is held at 0 for as many bits as the path has.
    const TmsPath path = FindTmsPath(FPending, to);
    FTms.PushBits(path.Bits, path.Count);
    FTdi.PushRepeated(false, static_cast<size_t>(path.Count));
    FPending = to;
}

void JtagChannel::AppendShift(const BitVector& bits, bool exit) {
    const size_t count = bits.Size();
    // An empty shift appends nothing, so FPending stays in the Shift state even when exit is asked
    // for.
    if (count == 0) return;
    FTdi.Append(bits.Words(), 0, count);
    // TMS is 0 for every bit but the last, and the last carries exit; for example, 3 bits with
    // exit give TMS 0,0,1 and leave the TAP in Exit1. Without exit, FPending stays in the Shift
    // state.
    FTms.PushRepeated(false, count - 1);
    FTms.Push(exit);
    if (exit) FPending = NextTapState(FPending, true);
}

void JtagChannel::Send(bool wantTdo) {
    // An empty sequence sends nothing and leaves both the state and the cycle count as they are.
    if (FTms.Empty()) return;
    try {
        // Only scans ask for TDO, and FTdo is reused from call to call.
        FCable.Clock(FTms, FTdi, wantTdo ? &FTdo : nullptr);
    } catch (const std::exception& e) {
        // Whatever reached the chain, the host no longer knows its state.
        FState = TapState::Unknown;
        ThrowStatus(E_FAIL, std::string("JTAG cable failed: ") + e.what());
    }
    FCycles += FTms.Size();
    // The new state is committed only after the cable has returned.
    FState = FPending;
}

// Bits go least significant first. Past 64 bits the value is sign-extended. For example,
// ValueBits(5, 3) gives 1,0,1, and ValueBits(-1, 70) gives 70 ones. A length of 0 gives an empty
// vector.
BitVector JtagChannel::ValueBits(int64_t value, int32_t length) {
    BitVector bits;
    for (int32_t i = 0; i < length; i += 64) {
        const int chunk = length - i >= 64 ? 64 : length - i;
        bits.PushBits(i == 0 ? static_cast<uint64_t>(value) : (value < 0 ? ~uint64_t(0) : 0), chunk);
    }
    return bits;
}

void JtagChannel::TextBits(std::u16string_view text, BitVector& bits) {
    // The memcpy reads four UTF-16 characters as one word, and on little-endian the first of the
    // four lands in bits 0..15.
    static_assert(std::endian::native == std::endian::little);
    bits.Clear();
    auto invalid = [&](size_t position) {
        ThrowStatus(E_INVALIDARG, "bit text holds a character other than '0' and '1' at position " +
                                      std::to_string(position + 1));
    };
    // The last character is the first bit. Four characters at a time: their
    // low bits are gathered into one nibble, the last character in bit 0.
    uint64_t word = 0;
    int filled = 0;
    size_t remaining = text.size();
    while (remaining >= 4) {
        uint64_t chars;
        std::memcpy(&chars, text.data() + remaining - 4, sizeof chars);
        // Clearing each character's low bit must leave '0' in all four lanes. When it does not,
        // the slow loop throws for the leftmost bad character of the group, and groups are checked
        // from the end of the text.
        if ((chars & 0xFFFEFFFEFFFEFFFEull) != 0x0030003000300030ull) {
            for (size_t i = remaining - 4; i < remaining; ++i)
                if ((text[i] & ~char16_t(1)) != u'0') invalid(i);
        }
        // This keeps each character's low bit, at bits 0, 16, 32 and 48.
        const uint64_t lanes = chars & 0x0001000100010001ull;
        // The multiply gathers those four bits into bits 48..51 with the last character at bit 48,
        // and no two partial products meet there, so nothing carries; for example, "0001" gives
        // nibble 1.
        const uint64_t nibble = ((lanes * 0x0008000400020001ull) >> 48) & 0xF;
        word |= nibble << filled;
        filled += 4;
        remaining -= 4;
        // Every 64 characters fill one whole word.
        if (filled == 64) {
            bits.PushBits(word, 64);
            word = 0;
            filled = 0;
        }
    }
    // The 1 to 3 characters left at the start of the text are taken one at a time, still from the
    // last to the first. For example, 70 characters make one full word, then one more group of 4,
    // then these 2, and 6 bits are pushed at the end.
    while (remaining > 0) {
        const char16_t c = text[--remaining];
        if ((c & ~char16_t(1)) != u'0') invalid(remaining);
        word |= uint64_t(c & 1) << filled++;
    }
    bits.PushBits(word, filled);
}

BitVector JtagChannel::ChainBits(bool instruction, const BitVector& target, int32_t index) const {
    // The first bits shifted end in the device next to TDO (the last index);
    // each device's bits go least significant first.
    BitVector bits;
    // Devices are walked from the last index down, so the device next to TDO comes first. For
    // example, with layout {6, 8} and an instruction for index 0, 8 ones go in before the target's
    // 6 bits.
    for (size_t d = FIrLengths.size(); d-- > 0;) {
        if (static_cast<int32_t>(d) == index)
            bits.Append(target.Words(), 0, target.Size());
        else if (instruction)
            bits.PushRepeated(true, static_cast<size_t>(FIrLengths[d])); // BYPASS
        else
            bits.Push(false); // the bypass register
    }
    return bits;
}

BitVector JtagChannel::Scan(bool instruction, const BitVector& target, int32_t index, bool exit,
                            TapState end) {
    CheckIndex(index);
    size_t downstream = 0; // bits of the devices between the target and TDO
    // The devices with a higher index sit between the target and TDO, and their bits come out of
    // TDO first; with layout {6, 8}, a DR scan of index 0 has 1 downstream bit.
    for (size_t d = static_cast<size_t>(index) + 1; d < FIrLengths.size(); ++d)
        downstream += instruction ? static_cast<size_t>(FIrLengths[d]) : 1;
    const BitVector bits = ChainBits(instruction, target, index);
    Begin();
    const TapState shift = instruction ? TapState::ShiftIR : TapState::ShiftDR;
    // The move to the Shift state is made only when the TAP is not already in it.
    if (FPending != shift) AppendMove(shift);
    // start is where the first shifted bit sits in the TDO that comes back, after any move bits.
    const size_t start = FTms.Size();
    AppendShift(bits, exit);
    if (end != FPending) AppendMove(end);
    Send(true);
    BitVector captured;
    // The target's captured bits follow the downstream bits. For example, with 2 move clocks, 1
    // downstream bit and a 3-bit target, they are TDO bits 3..5.
    captured.Append(FTdo.Words(), start + downstream, target.Size());
    return captured;
}

// ---------------------------------------------------------------------------
// Operations.

bool JtagChannel::Open() {
    // Open always succeeds and counts nested opens, and Close never takes the count below zero.
    ++FOpenCount;
    return true;
}

void JtagChannel::Close() {
    if (FOpenCount > 0) --FOpenCount;
}

void JtagChannel::Reset() {
    Begin();
    // Five clocks with TMS high reach Test-Logic-Reset from any TAP state.
    for (int i = 0; i < 5; ++i)
        AppendClock(true, false);
    Send(false);
}

void JtagChannel::GotoState(int32_t state) {
    const TapState target = StateArgument(state);
    Begin();
    AppendMove(target);
    Send(false);
}

void JtagChannel::MoveState(int32_t from, int32_t to) {
    const TmsPath path = FindTmsPath(StateArgument(from), StateArgument(to));
    // The path starts from the state the caller names; the host follows
    // what those clocks really do to the TAP.
    Begin();
    for (int i = 0; i < path.Count; ++i)
        AppendClock((path.Bits >> i) & 1, false);
    // When the followed state comes out Unknown, the caller's target state is taken as the new
    // state.
    if (FPending == TapState::Unknown) FPending = static_cast<TapState>(to);
    Send(false);
}

void JtagChannel::ClockTms(int32_t tms) {
    Begin();
    AppendClock(tms != 0, false);
    Send(false);
}

void JtagChannel::ScanInstruction(int64_t instruction, int32_t index) {
    CheckIndex(index);
    // The instruction is cut to the device's instruction length, and the scan ends in
    // Run-Test/Idle. ShiftInstruction stops in Exit1-IR instead.
    Scan(true, ValueBits(instruction, FIrLengths[static_cast<size_t>(index)]), index, true,
         TapState::RunTestIdle);
}

int32_t JtagChannel::ScanInstructionCapture(int64_t instruction, int32_t index) {
    CheckIndex(index);
    return CapturedInt(Scan(true, ValueBits(instruction, FIrLengths[static_cast<size_t>(index)]), index, true,
                            TapState::RunTestIdle));
}

void JtagChannel::ShiftInstruction(int64_t instruction, int32_t index) {
    CheckIndex(index);
    Scan(true, ValueBits(instruction, FIrLengths[static_cast<size_t>(index)]), index, true,
         TapState::Exit1IR);
}

int32_t JtagChannel::ScanData(int32_t value, int32_t length, int32_t index) {
    CheckLength(length);
    // The value is read as unsigned 32 bits, so lengths above 32 get zeros above bit 31, not
    // copies of the sign; for example, -1 over 40 bits shifts 32 ones and then 8 zeros.
    return CapturedInt(
        Scan(false, ValueBits(static_cast<uint32_t>(value), length), index, true, TapState::RunTestIdle));
}

BitVector JtagChannel::ScanDataBits(int32_t length, int32_t index) {
    CheckLength(length);
    return Scan(false, ValueBits(0, length), index, true, TapState::RunTestIdle);
}

void JtagChannel::WriteData(int32_t value, int32_t length, int32_t index) {
    CheckLength(length);
    // The exit lands the TAP in Exit1-DR, which is the requested end, so Scan appends no further
    // move.
    Scan(false, ValueBits(static_cast<uint32_t>(value), length), index, true, TapState::Exit1DR);
}

int32_t JtagChannel::ExchangeData(int32_t value, int32_t length, int32_t index) {
    CheckLength(length);
    return CapturedInt(
        Scan(false, ValueBits(static_cast<uint32_t>(value), length), index, true, TapState::Exit1DR));
}

std::string JtagChannel::ExchangeDataString(std::u16string_view bits, int32_t index) {
    // The length is clamped to MaxScanLength + 1 before the cast, so a huge text cannot wrap to a
    // valid int32 and still fails the check.
    CheckLength(static_cast<int32_t>(bits.size() > size_t(MaxScanLength) ? MaxScanLength + 1 : bits.size()));
    // FText is reused as the buffer for the bits.
    TextBits(bits, FText);
    const BitVector captured = Scan(false, FText, index, true, TapState::Exit1DR);
    // Written as the argument is: the first bit captured is the last character.
    std::string text(captured.Size(), '0');
    for (size_t i = 0; i < captured.Size(); ++i)
        if (captured.Get(i)) text[captured.Size() - 1 - i] = '1';
    return text;
}

void JtagChannel::ShiftBits(int32_t value, int32_t count, bool exit) {
    // A count of 0 or less returns before the length check, so it does nothing and raises no
    // error.
    if (count <= 0) return;
    CheckLength(count);
    const BitVector bits = ValueBits(static_cast<uint32_t>(value), count);
    Begin();
    // Shifting goes on in whichever Shift state the TAP is in; from any other state it first goes
    // to Shift-DR. No TDO is collected.
    if (FPending != TapState::ShiftDR && FPending != TapState::ShiftIR) AppendMove(TapState::ShiftDR);
    AppendShift(bits, exit);
    Send(false);
}

void JtagChannel::ShiftBitString(std::u16string_view bits, bool exit) {
    // An empty bit text does nothing: no clocks are sent and the state stays the same.
    if (bits.empty()) return;
    TextBits(bits, FText);
    Begin();
    if (FPending != TapState::ShiftDR && FPending != TapState::ShiftIR) AppendMove(TapState::ShiftDR);
    AppendShift(FText, exit);
    Send(false);
}

} // namespace tvo::refhost
