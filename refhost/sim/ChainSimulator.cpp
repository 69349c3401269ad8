/*
 * Simulates a JTAG chain of SimDevices behind one TAP state machine. Step runs one TCK cycle at
 * pin level. Clock runs whole TMS/TDI sequences and hands long runs of TMS-low shift cycles to
 * ShiftRun, which shifts each run through the devices as a block. TDI enters device 0, each
 * device's output feeds the next, and the last device drives TDO. Clock is the only entry that
 * honours injected faults. SaveState and LoadState turn the TAP state and the devices into text
 * and back, and LoadState first checks that the saved devices match this chain.
 */
#include "refhost/sim/ChainSimulator.h"

#include <algorithm>
#include <stdexcept>

namespace tvo::refhost {

namespace {
// Runs shorter than this go through the pin-level path.
constexpr size_t BlockThreshold = 16;
} // namespace

// An empty chain is refused because Tdo and ShiftRun rely on a last device.
ChainSimulator::ChainSimulator(const std::vector<DeviceDescription>& chain) {
    if (chain.empty()) throw std::invalid_argument("a chain needs at least one device");
    for (const auto& description : chain)
        FDevices.push_back(std::make_unique<SimDevice>(description));
}

std::vector<DeviceDescription> ChainSimulator::Descriptions() const {
    std::vector<DeviceDescription> descriptions;
    for (const auto& device : FDevices)
        descriptions.push_back(device->Description());
    return descriptions;
}

bool ChainSimulator::Tdo() const {
    // Only the last device's output reaches TDO; outside the two Shift states TDO reads as 1.
    if (FState == TapState::ShiftDR) return FDevices.back()->DrOut();
    if (FState == TapState::ShiftIR) return FDevices.back()->IrOut();
    return true;
}

// Resets at once, with no TCK cycle, and calls TestLogicReset on every device through Enter.
void ChainSimulator::TestReset() {
    Enter(TapState::TestLogicReset);
}

void ChainSimulator::ClockDevices(uint64_t cycles) {
    // Only devices that ask for a clock get the cycle count.
    for (auto& device : FDevices)
        if (device->WantsClock()) device->Clock(cycles);
}

// IEEE 1149.1 clause 6: Capture and Shift act on the rising edge that leaves
// the state; Update, and the reset of Test-Logic-Reset, act as the state is
// entered (on the falling edge within it).
bool ChainSimulator::Step(bool tms, bool tdi) {
    // TDO is sampled before the edge acts, so the returned bit is the one presented during this
    // cycle.
    const bool tdo = Tdo();
    switch (FState) {
    case TapState::CaptureDR:
        for (auto& device : FDevices)
            device->CaptureDR();
        break;
    case TapState::CaptureIR:
        for (auto& device : FDevices)
            device->CaptureIR();
        break;
    case TapState::ShiftDR: {
        // The bit passes through the devices in chain order. The last device's output is dropped
        // here, since TDO was already sampled.
        bool bit = tdi;
        for (auto& device : FDevices)
            bit = device->ShiftDR(bit);
        break;
    }
    case TapState::ShiftIR: {
        bool bit = tdi;
        for (auto& device : FDevices)
            bit = device->ShiftIR(bit);
        break;
    }
    default: break;
    }
    ClockDevices(1);
    ++FCycles;
    // The next state is entered after the edge's actions, so an Update or Test-Logic-Reset reached
    // now acts within this same call.
    Enter(NextTapState(FState, tms));
    return tdo;
}

void ChainSimulator::Enter(TapState state) {
    FState = state;
    switch (state) {
    case TapState::TestLogicReset:
        for (auto& device : FDevices)
            device->TestLogicReset();
        break;
    case TapState::UpdateDR:
        for (auto& device : FDevices)
            device->UpdateDR();
        break;
    case TapState::UpdateIR:
        for (auto& device : FDevices)
            device->UpdateIR();
        break;
    default: break;
    }
}

void ChainSimulator::InjectFault(Fault fault, uint64_t afterCycles) {
    FFault = fault;
    // The fault cycle is absolute. After 1000 cycles with afterCycles 5, a later 10-cycle Clock
    // runs 5 cycles and then fails.
    FFaultCycle = FCycles + afterCycles;
    FArmed = true;
}

void ChainSimulator::Restore() {
    // Restore only disarms; devices replaced by a power loss keep their fresh state.
    FArmed = false;
    FFailing = false;
}

void ChainSimulator::Fail() {
    // The power-loss reset happens only on the first failure, because FFailing stops repeated
    // failures from replacing the devices again.
    if (!FFailing && FFault == Fault::PowerLost) {
        for (auto& device : FDevices)
            device = std::make_unique<SimDevice>(device->Description());
        // The state is set without Enter, so no TestLogicReset call reaches the new devices.
        FState = TapState::TestLogicReset;
    }
    FArmed = false;
    // While failing, every Clock throws before running any cycle, until Restore is called.
    FFailing = true;
    throw std::runtime_error(FFault == Fault::PowerLost ? "the board has no power"
                                                        : "the cable is unplugged");
}

void ChainSimulator::Clock(const BitVector& tms, const BitVector& tdi, BitVector* tdo) {
    const size_t count = tms.Size();
    if (tdi.Size() != count) throw std::invalid_argument("TMS and TDI sequences differ in length");
    if (FFailing) Fail();
    // The cycles that reach the chain before an armed fault strikes.
    const size_t limit =
        FArmed ? static_cast<size_t>(std::min<uint64_t>(count, FFaultCycle - FCycles)) : count;
    if (tdo) {
        // The TDO vector is cleared before it is resized, so every position starts at zero even
        // when the vector is reused.
        tdo->Clear();
        tdo->Resize(count);
    }
    size_t i = 0;
    while (i < limit) {
        if (FState == TapState::ShiftDR || FState == TapState::ShiftIR) {
            // Cycles with TMS low stay in the Shift state: shift them as a block.
            const size_t run = CountZeros(tms.Words(), i, limit - i);
            // A run of zeros is taken as a block only in a Shift state, where TMS 0 keeps the
            // state. For example, 40 zeros and then a one shift 40 bits in one ShiftRun, and the
            // one goes through Step to leave the state. Runs under 16 go cycle by cycle.
            if (run >= BlockThreshold) {
                ShiftRun(tdi, i, run, tdo);
                i += run;
                continue;
            }
        }
        const bool out = Step(tms.Get(i), tdi.Get(i));
        if (tdo) tdo->Set(i, out);
        ++i;
    }
    // Cycles past the limit never ran; their TDO bits stay 0, and Fail throws.
    if (limit < count) Fail();
}

void ChainSimulator::ShiftRun(const BitVector& tdi, size_t offset, size_t count, BitVector* tdo) {
    const bool dataRegister = FState == TapState::ShiftDR;
    // The scratch vectors are members, so Clear keeps their storage from one run to the next.
    FScratchIn.Clear();
    FScratchIn.Append(tdi.Words(), offset, count);
    FScratchOut.Clear();
    FScratchOut.Resize(count);
    // TDI enters device 0; each device's output feeds the next one.
    for (size_t d = 0; d < FDevices.size(); ++d) {
        const bool last = d + 1 == FDevices.size();
        // Without a TDO vector the last device's output is never needed, so that device gets no
        // output buffer.
        uint64_t* out = (last && !tdo) ? nullptr : FScratchOut.Words();
        if (dataRegister)
            FDevices[d]->ShiftDRBlock(FScratchIn.Words(), out, count);
        else
            FDevices[d]->ShiftIRBlock(FScratchIn.Words(), out, count);
        // Swapping makes this device's output the next device's input, so after the last swap the
        // chain's TDO lies in FScratchIn.
        if (out) std::swap(FScratchIn, FScratchOut);
    }
    if (tdo) CopyBits(FScratchIn.Words(), 0, tdo->Words(), offset, count);
    // The devices are clocked once with the run's length rather than once per cycle. The TAP state
    // is left as it is, since TMS stayed low.
    ClockDevices(count);
    FCycles += count;
}

std::string ChainSimulator::SaveState() const {
    StateText state;
    // Each device is saved under a "d<index>." prefix, next to the identity fields that LoadState
    // checks before loading.
    state.Put("devices", FDevices.size());
    state.Put("tap", static_cast<uint64_t>(FState));
    for (size_t d = 0; d < FDevices.size(); ++d) {
        const std::string prefix = "d" + std::to_string(d) + ".";
        const DeviceDescription& description = FDevices[d]->Description();
        state.PutText(prefix + "name", description.Name);
        state.Put(prefix + "idcode", description.IdCode);
        state.Put(prefix + "ir-length", static_cast<uint64_t>(description.IrLength));
        state.Put(prefix + "boundary-length", static_cast<uint64_t>(description.BoundaryLength));
        FDevices[d]->Save(state, prefix);
    }
    return "# simulated JTAG board\n" + state.Text();
}

void ChainSimulator::LoadState(const std::string& text) {
    const StateText state = StateText::Parse(text);
    // The device count must match, and then each device's idcode, IR length and boundary length;
    // the name is used only in the message.
    if (state.Get("devices") != FDevices.size())
        throw std::runtime_error("the saved board has " + std::to_string(state.Get("devices")) +
                                 " devices, not " + std::to_string(FDevices.size()));
    for (size_t d = 0; d < FDevices.size(); ++d) {
        const std::string prefix = "d" + std::to_string(d) + ".";
        const DeviceDescription& description = FDevices[d]->Description();
        if (state.Get(prefix + "idcode") != description.IdCode ||
            state.Get(prefix + "ir-length") != static_cast<uint64_t>(description.IrLength) ||
            state.Get(prefix + "boundary-length") != static_cast<uint64_t>(description.BoundaryLength))
            throw std::runtime_error("device " + std::to_string(d) + " of the saved board is not " +
                                     description.Name);
    }
    const uint64_t tap = state.Get("tap");
    // The TAP state is checked before any device is touched.
    if (!IsValidTapState(static_cast<int32_t>(tap)))
        throw std::runtime_error("the saved TAP state is not valid");
    // Load into copies first, so that damaged text leaves the board as it was.
    std::vector<std::unique_ptr<SimDevice>> loaded;
    for (size_t d = 0; d < FDevices.size(); ++d) {
        loaded.push_back(std::make_unique<SimDevice>(*FDevices[d]));
        loaded.back()->Load(state, "d" + std::to_string(d) + ".");
    }
    // The chain is swapped in only after every device has loaded, and the TAP state is set last.
    // The cycle count and any fault settings stay as they were.
    FDevices = std::move(loaded);
    FState = static_cast<TapState>(tap);
}

} // namespace tvo::refhost
