/*
 * Runs one die's configuration logic on a stream of bits. Write slides the stream bit by bit until
 * the sync word, then gathers 32-bit words for ProcessWord, which decodes packet headers and
 * passes payload words to WriteRegister; CMD writes go on to Command, which can start, shut down
 * or reset the logic. The start-up sequence then steps through phases, at once on CCLK or through
 * JtagClock, and its flags feed Stat and ReadWord. Save and Load carry every field except the ID
 * code and the DONE pin input as key/value text under a prefix.
 */
#include "refhost/sim/ConfigEngine.h"

#include "refhost/sim/Bits.h"

namespace tvo::refhost {

using namespace config;

ConfigEngine::ConfigEngine(uint32_t idCode) : FIdCode(idCode) {}

// Bits come out of the packed array least significant first (bit p is bit p % 64 of word p / 64),
// while each configuration word is built most significant first. The partial word in FWord and
// FWordBits carries over between calls.
size_t ConfigEngine::Write(const uint64_t* bits, size_t offset, size_t count, bool* desynced) {
    size_t taken = 0;
    while (taken < count) {
        if (!FSynced) {
            // Until the sync word the logic slides bit by bit: it finds the
            // word boundary from the sync word itself.
            while (taken < count) {
                const size_t p = offset + taken++;
                // Each bit enters at the bottom of the window and older bits fall off the top, so
                // the window equals SyncWord right after the sync word's 32nd bit, wherever it
                // starts.
                FWindow = (FWindow << 1) | static_cast<uint32_t>((bits[p / 64] >> (p % 64)) & 1);
                if (FWindow == SyncWord) {
                    FSynced = true;
                    // The bit after the sync word starts a word boundary, so the word assembly
                    // starts empty.
                    FWord = 0;
                    FWordBits = 0;
                    break;
                }
            }
            // Back to the outer loop, which ends if the bits ran out before or just after the sync
            // word.
            continue;
        }
        uint32_t word;
        // Fast path for a whole word with none pending: the 32 bits are taken at once and reversed
        // so that the first bit shifted in becomes bit 31, as the bit-by-bit loop below would make
        // it.
        if (FWordBits == 0 && count - taken >= 32) {
            word = ReverseBits32(Extract32(bits, offset + taken));
            taken += 32;
        } else {
            // Slow path, used when a partial word carries over or fewer than 32 bits remain.
            while (taken < count && FWordBits < 32) {
                const size_t p = offset + taken++;
                FWord = (FWord << 1) | static_cast<uint32_t>((bits[p / 64] >> (p % 64)) & 1);
                ++FWordBits;
            }
            // The partial word waits for the next Write; every bit has been taken at this point.
            if (FWordBits < 32) break;
            word = FWord;
            FWord = 0;
            FWordBits = 0;
        }
        // After a DESYNC or IPROG the bits behind this word stay untaken for the caller; desynced
        // may be null.
        if (ProcessWord(word)) {
            if (desynced) *desynced = true;
            break;
        }
    }
    return taken;
}

// Payload words are counted off before any header decoding, so a data word that looks like a
// header is still data. Example header 0x30008001: type 0x30008001 >> 29 = 1, opcode (>> 27) & 3 =
// 2 (Write), register (>> 13) & 0x3FFF = 4 (CMD), 1 word.
bool ConfigEngine::ProcessWord(uint32_t word) {
    if (FWordsLeft > 0) {
        --FWordsLeft;
        // FWordsLeft is set only for write packets, so words of read and no-op packets are parsed
        // as headers.
        return FWriting && WriteRegister(FRegister, word);
    }
    const uint32_t type = word >> 29;
    if (type != 1 && type != 2) return false; // not a header: passed over, as the dummy words are
    const auto op = static_cast<Opcode>((word >> 27) & 3);
    uint32_t words;
    if (type == 1) {
        FRegister = (word >> 13) & 0x3FFF;
        words = word & MaxType1Words;
    } else {
        words = word & MaxType2Words; // for the register of the type 1 packet before it
    }
    // Every header replaces the write state, so a read or no-op header stops any write in
    // progress.
    FWriting = op == Opcode::Write;
    FWordsLeft = FWriting ? words : 0;
    // A read only arms ReadWord; it takes no words from the stream.
    if (op == Opcode::Read) {
        FReadRegister = FRegister;
        FReadLeft = words;
    }
    return false;
}

bool ConfigEngine::WriteRegister(uint32_t reg, uint32_t value) {
    // The running CRC covers every register write but CRC itself, FDRI frame words included.
    if (reg != CRC) FCrc = CrcStep(FCrc, reg, value);
    switch (reg) {
    case CRC:
        // A mismatch latches FCrcError until Clear; it lowers INIT_B and keeps the next DESYNC
        // from starting up. The CRC restarts at 0 either way.
        if (value != FCrc) FCrcError = true;
        FCrc = 0;
        return false;
    case FDRI: ++FFrameWords; return false;
    // Only the low five bits are the command code.
    case CMD: FRegisters[CMD] = value & 0x1F; return Command(value & 0x1F);
    case IDCODE:
        FRegisters[IDCODE] = value;
        // The four version bits differ between steppings of one device; the
        // vendor's bitstreams carry version 0.
        if ((value ^ FIdCode) & 0x0FFFFFFF) FIdError = true;
        return false;
    case CTL0:
        // Only the bits set in MASK change, so MASK must be written first. Example: MASK 0x8, CTL0
        // 0, writing 0xF gives 0x8.
        FRegisters[CTL0] = (FRegisters[CTL0] & ~FRegisters[MASK]) | (value & FRegisters[MASK]);
        return false;
    case AXSS:
        FRegisters[AXSS] = value;
        // This is the value the USERCODE instruction captures.
        FUserCode = value;
        return false;
    case STAT:
    case BOOTSTS: return false; // read only
    default:
        // The header's register field is 14 bits wide; addresses beyond the array are dropped.
        if (reg < FRegisters.size()) FRegisters[reg] = value;
        return false;
    }
}

// Answers true for DESYNC and IPROG, after which the rest of the stream is not for this die.
bool ConfigEngine::Command(uint32_t code) {
    switch (code) {
    case RCRC: FCrc = 0; return false;
    case START: FStartPending = true; return false;
    case SHUTDOWN: Shutdown(); return false;
    case DESYNC:
        // The start-up sequence begins after a START command, a successful
        // CRC check and the DESYNC command.
        FSynced = false;
        // With sync dropped, the next bits slide through the window again until another sync word.
        FWindow = 0;
        if (FStartPending && !FCrcError && !FIdError) BeginStartup();
        // A pending START is used up by any DESYNC, whether or not start-up began.
        FStartPending = false;
        return true;
    // IPROG resets the whole engine, sync included, and ends the stream as DESYNC does.
    case IPROG: Clear(); return true;
    default: return false;
    }
}

StartupClock ConfigEngine::Clock() const {
    // SSCLKSRC 0 selects CCLK, 1 the user clock, 2 and 3 the JTAG clock.
    switch ((FRegisters[COR0] & cor0::SSCLKSRC_MASK) >> cor0::SSCLKSRC_SHIFT) {
    case 0: return StartupClock::Cclk;
    case 1: return StartupClock::User;
    default: return StartupClock::Jtag;
    }
}

int ConfigEngine::CyclePhase(int shift) const {
    // A COR0 cycle field names the start-up phase less one; 6 and 7 ("keep")
    // mean the last phase.
    const int value = static_cast<int>((FRegisters[COR0] >> shift) & 7);
    // Example with cor0::Default 0x02003FE5: GWE field 5 gives phase 6, GTS field 4 gives phase 5,
    // DONE field 3 gives phase 4.
    return value >= 6 ? 7 : value + 1;
}

void ConfigEngine::BeginStartup() {
    FStartupActive = true;
    FStartupPhase = 0;
    FEndOfStartup = false;
    // The internal configuration clock runs by itself: on CCLK the sequence
    // is over a few microseconds after DESYNC, long before the next TCK.
    if (Clock() == StartupClock::Cclk) AdvanceStartup(7);
}

// Each cycle moves one phase on; a signal is released once the phase reaches the one its COR0
// field names, and phase 7 releases all three and ends the sequence, so at most seven cycles have
// any effect.
void ConfigEngine::AdvanceStartup(uint64_t cycles) {
    while (FStartupActive && cycles-- > 0) {
        ++FStartupPhase;
        if (FStartupPhase >= CyclePhase(cor0::DONE_CYCLE_SHIFT)) FDoneReleased = true;
        if (FStartupPhase >= CyclePhase(cor0::GTS_CYCLE_SHIFT)) FGtsReleased = true;
        if (FStartupPhase >= CyclePhase(cor0::GWE_CYCLE_SHIFT)) FGweEnabled = true;
        if (FStartupPhase >= 7) {
            FDoneReleased = FGtsReleased = FGweEnabled = true;
            FEndOfStartup = true;
            FStartupActive = false;
        }
    }
}

void ConfigEngine::JtagClock(uint64_t cycles) {
    if (FStartupActive && Clock() == StartupClock::Jtag) AdvanceStartup(cycles);
}

void ConfigEngine::ShutdownClock(uint64_t cycles) {
    // Any nonzero number of cycles completes the whole shutdown at once, and only after start-up
    // has ended.
    if (cycles > 0 && FEndOfStartup) Shutdown();
}

void ConfigEngine::Shutdown() {
    // The shutdown sequence disables the global write enable and tristates
    // the I/O; the configuration memory and DONE stay.
    FGweEnabled = false;
    FGtsReleased = false;
    // Clearing EOS makes further shutdown cycles do nothing until a new start-up.
    FEndOfStartup = false;
    FStartupActive = false;
    FStartupPhase = 0;
}

// Rebuilding from the ID code alone returns every other field to its default, the DONE pin input
// included.
void ConfigEngine::Clear() {
    *this = ConfigEngine(FIdCode);
}

uint32_t ConfigEngine::Stat() const {
    // The mode bits always read 5 and INIT_COMPLETE is always set; the other bits mirror the
    // engine's flags.
    uint32_t value = stat::INIT_COMPLETE | (5u << stat::MODE_SHIFT);
    if (FCrcError) value |= stat::CRC_ERROR;
    if (FEndOfStartup) value |= stat::EOS | stat::GHIGH_B;
    if (FGtsReleased) value |= stat::GTS_CFG_B;
    if (FGweEnabled) value |= stat::GWE;
    if (InitB()) value |= stat::INIT_B;
    if (FDoneReleased) value |= stat::RELEASE_DONE;
    if (FDonePin) value |= stat::DONE;
    if (FIdError) value |= stat::ID_ERROR;
    value |= static_cast<uint32_t>(FStartupPhase & 7) << stat::STARTUP_STATE_SHIFT;
    return value;
}

// Each call uses up one word of the pending read, so a longer shift than the read count gets
// zeros.
uint32_t ConfigEngine::ReadWord() {
    if (FReadLeft == 0) return 0;
    --FReadLeft;
    switch (FReadRegister) {
    case STAT: return Stat();
    case CRC: return FCrc;
    // IDCODE answers the die's own code, not the value last written to it.
    case IDCODE: return FIdCode;
    case FDRO: return 0; // frame contents are not kept
    default: return Register(FReadRegister);
    }
}

void ConfigEngine::Save(StateText& state, const std::string& prefix) const {
    auto put = [&](const char* key, uint64_t value) { state.Put(prefix + key, value); };
    put("synced", FSynced);
    put("window", FWindow);
    put("word", FWord);
    put("word-bits", FWordBits);
    put("register", FRegister);
    put("writing", FWriting);
    put("words-left", FWordsLeft);
    put("read-register", FReadRegister);
    put("read-left", FReadLeft);
    put("crc", FCrc);
    for (size_t i = 0; i < FRegisters.size(); ++i)
        if (FRegisters[i] != 0) state.Put(prefix + "reg" + std::to_string(i), FRegisters[i]);
    put("usercode", FUserCode);
    put("frame-words", FFrameWords);
    put("crc-error", FCrcError);
    put("id-error", FIdError);
    put("start-pending", FStartPending);
    put("startup-active", FStartupActive);
    put("startup-phase", static_cast<uint64_t>(FStartupPhase));
    put("done-released", FDoneReleased);
    put("gts-released", FGtsReleased);
    put("gwe", FGweEnabled);
    put("eos", FEndOfStartup);
}

void ConfigEngine::Load(const StateText& state, const std::string& prefix) {
    auto get = [&](const char* key) { return state.Get(prefix + key); };
    // Every key is read into a fresh engine before it replaces this one, so if a read throws, this
    // engine keeps its old state.
    ConfigEngine loaded(FIdCode);
    loaded.FSynced = get("synced") != 0;
    loaded.FWindow = static_cast<uint32_t>(get("window"));
    loaded.FWord = static_cast<uint32_t>(get("word"));
    // Masking keeps a damaged value inside the range the code relies on: fewer than 32 pending
    // word bits.
    loaded.FWordBits = static_cast<int>(get("word-bits") & 31);
    loaded.FRegister = static_cast<uint32_t>(get("register"));
    loaded.FWriting = get("writing") != 0;
    loaded.FWordsLeft = static_cast<uint32_t>(get("words-left"));
    loaded.FReadRegister = static_cast<uint32_t>(get("read-register"));
    loaded.FReadLeft = static_cast<uint32_t>(get("read-left"));
    loaded.FCrc = static_cast<uint32_t>(get("crc"));
    for (size_t i = 0; i < loaded.FRegisters.size(); ++i)
        loaded.FRegisters[i] = static_cast<uint32_t>(state.Get(prefix + "reg" + std::to_string(i), 0));
    loaded.FUserCode = static_cast<uint32_t>(get("usercode"));
    loaded.FFrameWords = get("frame-words");
    loaded.FCrcError = get("crc-error") != 0;
    loaded.FIdError = get("id-error") != 0;
    loaded.FStartPending = get("start-pending") != 0;
    loaded.FStartupActive = get("startup-active") != 0;
    // The start-up phase stays within the three bits Stat reports.
    loaded.FStartupPhase = static_cast<int>(get("startup-phase") & 7);
    loaded.FDoneReleased = get("done-released") != 0;
    loaded.FGtsReleased = get("gts-released") != 0;
    loaded.FGweEnabled = get("gwe") != 0;
    loaded.FEndOfStartup = get("eos") != 0;
    *this = loaded;
}

} // namespace tvo::refhost
