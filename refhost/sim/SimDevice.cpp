/*
 * Models one device on the chain: its instruction register, the data registers an instruction can
 * select and, for qualifying descriptions, one ConfigEngine per die. The instruction holds one
 * 6-bit field per die; Decode picks the data register and the die, and the TAP controller's
 * capture, shift and update calls then act on that choice. CFG_IN bits feed the die at FPortDie,
 * which moves on at each desync; CFG_OUT reloads 32 bits of readback from that die every 32
 * shifts. DONE is the AND of every die's release, pushed back to each die after changes.
 */
#include "refhost/sim/SimDevice.h"

#include <stdexcept>

namespace tvo::refhost {

namespace {
constexpr int FieldBits = 6;
constexpr uint32_t XilinxIdBits = 0x093; // manufacturer 049h and the fixed bit 0
} // namespace

SimDevice::SimDevice(const DeviceDescription& description)
    : FDescription(description),
      FIr(static_cast<size_t>(description.IrLength < 1 ? 1 : description.IrLength)),
      FBoundary(static_cast<size_t>(description.BoundaryLength < 1 ? 1 : description.BoundaryLength)) {
    if (description.IrLength < 2 || description.IrLength > 64)
        throw std::invalid_argument("instruction length " + std::to_string(description.IrLength) + " of " +
                                    description.Name + " is outside 2..64");
    if (description.BoundaryLength < 0 || description.BoundaryLength > 1000000)
        throw std::invalid_argument("boundary length " + std::to_string(description.BoundaryLength) + " of " +
                                    description.Name + " is outside 0..1000000");
    // Dies exist only when the instruction is a whole number of 6-bit fields and the low 12 ID
    // bits match; a 12-bit instruction gives two dies, each checking the same ID code.
    if (description.IrLength % FieldBits == 0 && (description.IdCode & 0xFFF) == XilinxIdBits)
        FDies.assign(static_cast<size_t>(description.IrLength / FieldBits), ConfigEngine(description.IdCode));
    TestLogicReset();
}

// Repeats the code once per die, with die 0 in the top field. Example: two dies and code 0x05 give
// (0x05 << 6) | 0x05 = 0x145.
uint64_t SimDevice::Broadcast(uint32_t code) const {
    uint64_t value = 0;
    for (size_t die = 0; die < FDies.size(); ++die)
        value = (value << FieldBits) | code;
    return value;
}

void SimDevice::TestLogicReset() {
    // IEEE 1149.1 clause 7.2: the identification register when the device
    // has one, else the bypass register. Configuration is untouched.
    if (IsSeries7()) {
        FInstruction = Broadcast(instruction::IDCODE);
        Decode();
        return;
    }
    // All ones decodes to bypass (an IR of 4 bits gives 0xF); ID code bit 0 set selects the
    // identification register instead.
    FInstruction = ~uint64_t(0) >> (64 - FDescription.IrLength);
    Decode();
    if (FDescription.IdCode & 1) FSelected = Register::IdCode;
}

// The selection is reset first, so an instruction that matches nothing leaves bypass. Answers the
// deciding code, or BYPASS.
uint32_t SimDevice::Decode() {
    FSelected = Register::Bypass;
    FSelectedDie = 0;
    FClocked = false;
    FClockedCode = 0;
    // A device that is not a 7-series FPGA answers every instruction with
    // its bypass register.
    if (!IsSeries7()) return instruction::BYPASS;
    // The first die field that holds an instruction of its own decides; the
    // bypass code, the "not addressed" code of per-die instructions and codes
    // the device does not implement do not.
    const int dies = DieCount();
    for (int die = 0; die < dies; ++die) {
        // Die 0 sits in the top field and is checked first; with two dies it is bits 11:6.
        const auto code = static_cast<uint32_t>((FInstruction >> (FieldBits * (dies - 1 - die))) & 0x3F);
        switch (code) {
        case instruction::SAMPLE:
        case instruction::EXTEST:
        case instruction::EXTEST_PULSE:
        case instruction::EXTEST_TRAIN: FSelected = Register::Boundary; break;
        case instruction::USERCODE: FSelected = Register::UserCode; break;
        case instruction::IDCODE: FSelected = Register::IdCode; break;
        case instruction::CFG_OUT: FSelected = Register::CfgOut; break;
        case instruction::CFG_IN: FSelected = Register::CfgIn; break;
        case instruction::JSTART:
        case instruction::JSHUTDOWN: FClocked = true; break;
        // JPROGRAM claims the decode but selects bypass; UpdateIR acts on it.
        case instruction::JPROGRAM: break;
        default: continue;
        }
        FSelectedDie = die;
        FClockedCode = code;
        return code;
    }
    return instruction::BYPASS;
}

void SimDevice::CaptureIR() {
    FIr.Load(IrCaptureValue());
}

void SimDevice::UpdateIR() {
    FInstruction = FIr.Value();
    if (FDescription.IrLength < 64) FInstruction &= (uint64_t(1) << FDescription.IrLength) - 1;
    if (Decode() == instruction::JPROGRAM) {
        // JPROGRAM acts like PROGRAM_B, on every die of the device.
        for (auto& engine : FDies)
            engine.Clear();
        // Configuration restarts at die 0, and the DONE pin drops since no die is released any
        // more.
        FPortDie = 0;
        UpdateDonePin();
    }
}

uint64_t SimDevice::IrCaptureValue() const {
    if (!IsSeries7()) return 0x1;
    // Each field captures 01 in its low two bits, as IEEE 1149.1 asks of every instruction
    // capture, plus INIT_B in bit 4 and DONE in bit 5.
    const uint32_t field = 0x01 | (InitB() ? 0x10 : 0) | (Done() ? 0x20 : 0);
    return Broadcast(field);
}

bool SimDevice::Done() const {
    // With no dies DONE reads low, while InitB of no dies reads high.
    if (FDies.empty()) return false;
    for (const auto& engine : FDies)
        if (!engine.DoneReleased()) return false;
    return true;
}

bool SimDevice::InitB() const {
    for (const auto& engine : FDies)
        if (!engine.InitB()) return false;
    return true;
}

void SimDevice::UpdateDonePin() {
    const bool done = Done();
    for (auto& engine : FDies)
        engine.SetDonePin(done);
}

uint32_t SimDevice::NextReadbackWord() {
    if (FDies.empty()) return 0;
    return FDies[static_cast<size_t>(FPortDie)].ReadWord();
}

void SimDevice::CaptureDR() {
    switch (FSelected) {
    case Register::Bypass: FBypass.Load(0); break;
    case Register::IdCode: FWord.Load(FDescription.IdCode); break;
    case Register::UserCode: FWord.Load(FDies[static_cast<size_t>(FSelectedDie)].UserCode()); break;
    case Register::Boundary:
        // The pin source, when set, refreshes the pin states at the boundary length; otherwise the
        // last pin states are captured.
        if (FPinSource) {
            FPinStates.Resize(FBoundary.Length());
            FPinSource(FPinStates);
        }
        FBoundary.Load(FPinStates);
        break;
    case Register::CfgIn: break;
    case Register::CfgOut:
        // Readback leaves most significant bit first.
        FCfgOut.Load(ReverseBits32(NextReadbackWord()));
        // Counts bits shifted out since this word was loaded.
        FCfgOutBits = 0;
        break;
    }
}

void SimDevice::UpdateDR() {
    // Only the boundary register has update latches.
    if (FSelected == Register::Boundary) FBoundaryLatches = FBoundary.Bits();
}

bool SimDevice::DrOut() const {
    switch (FSelected) {
    case Register::Bypass: return FBypass.Out();
    case Register::IdCode:
    case Register::UserCode: return FWord.Out();
    case Register::Boundary: return FBoundary.Out();
    case Register::CfgIn: return FCfgIn.Out();
    case Register::CfgOut: return FCfgOut.Out();
    }
    return true;
}

bool SimDevice::ShiftDR(bool tdi) {
    switch (FSelected) {
    case Register::Bypass: return FBypass.Shift(tdi);
    case Register::IdCode:
    case Register::UserCode: return FWord.Shift(tdi);
    case Register::Boundary: return FBoundary.Shift(tdi);
    case Register::CfgIn: {
        const uint64_t bit = tdi;
        // Each bit reaches the configuration logic as it is shifted in.
        FeedConfiguration(&bit, 1);
        return FCfgIn.Shift(tdi);
    }
    case Register::CfgOut: {
        const bool out = FCfgOut.Shift(false);
        // The next readback word follows right after 32 shifts, so one long Shift-DR streams words
        // back to back.
        if (++FCfgOutBits == 32) {
            FCfgOut.Load(ReverseBits32(NextReadbackWord()));
            FCfgOutBits = 0;
        }
        return out;
    }
    }
    return true;
}

void SimDevice::ShiftDRBlock(const uint64_t* in, uint64_t* out, size_t count) {
    switch (FSelected) {
    case Register::Bypass: FBypass.ShiftBlock(in, out, count); return;
    case Register::IdCode:
    case Register::UserCode: FWord.ShiftBlock(in, out, count); return;
    case Register::Boundary: FBoundary.ShiftBlock(in, out, count); return;
    case Register::CfgIn:
        FeedConfiguration(in, count);
        FCfgIn.ShiftBlock(in, out, count);
        return;
    case Register::CfgOut:
        // Readback goes bit by bit because a new word is loaded every 32 bits.
        for (size_t i = 0; i < count; ++i) {
            const bool bit = ShiftDR(false);
            if (!out) continue;
            if (i % 64 == 0) out[i / 64] = 0;
            out[i / 64] |= uint64_t(bit) << (i % 64);
        }
        return;
    }
}

void SimDevice::FeedConfiguration(const uint64_t* bits, size_t count) {
    size_t offset = 0;
    while (offset < count) {
        bool desynced = false;
        // Write stops at a desync, and the loop passes the remaining bits to the next die.
        // Example, two dies: the first synced section goes to die 0, the second to die 1, a third
        // to die 0 again.
        offset += FDies[static_cast<size_t>(FPortDie)].Write(bits, offset, count - offset, &desynced);
        if (desynced) {
            UpdateDonePin();
            FPortDie = (FPortDie + 1) % DieCount();
        }
    }
}

// Acts only while JSTART or JSHUTDOWN is decoded, and then on every die, not only the one whose
// field held the code.
void SimDevice::Clock(uint64_t cycles) {
    if (!FClocked) return;
    for (auto& engine : FDies) {
        if (FClockedCode == instruction::JSTART)
            engine.JtagClock(cycles);
        else
            engine.ShutdownClock(cycles);
    }
    UpdateDonePin();
}

void SimDevice::Save(StateText& state, const std::string& prefix) const {
    state.Put(prefix + "instruction", FInstruction);
    state.Put(prefix + "port-die", static_cast<uint64_t>(FPortDie));
    for (int die = 0; die < DieCount(); ++die)
        FDies[static_cast<size_t>(die)].Save(state, prefix + "die" + std::to_string(die) + ".");
}

void SimDevice::Load(const StateText& state, const std::string& prefix) {
    // The engines keep the ID codes they were built with; only their state comes from the text.
    for (int die = 0; die < DieCount(); ++die)
        FDies[static_cast<size_t>(die)].Load(state, prefix + "die" + std::to_string(die) + ".");
    // Taken modulo the die count so a damaged value still names an existing die.
    FPortDie = IsSeries7() ? static_cast<int>(state.Get(prefix + "port-die") % FDies.size()) : 0;
    FInstruction = state.Get(prefix + "instruction");
    Decode(); // selects the register only: a saved JPROGRAM is not replayed
    // Loading an engine clears its DONE pin input, so the pin is worked out again from the loaded
    // dies.
    UpdateDonePin();
}

} // namespace tvo::refhost
