// The configuration logic of one 7-series die, as far as JTAG configuration
// sees it (UG470, chapters 5 and 6): the word aligner that waits for the sync
// word, the packet processor with the registers a bitstream writes, the
// IDCODE and CRC checks, frame data counted (not stored), readback of the
// registers, and the start-up and shutdown sequences.
#pragma once

#include "refhost/sim/ConfigPackets.h"
#include "refhost/sim/StateText.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tvo::refhost {

enum class StartupClock { Cclk, User, Jtag };

class ConfigEngine {
public:
    explicit ConfigEngine(uint32_t idCode);

    // Takes configuration bits in the order they are shifted in (each word
    // most significant bit first): bits [offset, offset + count) of a packed
    // sequence. Answers how many it took: all of them, or fewer when a
    // DESYNC command ended the stream (the rest is not for this die); then
    // *desynced is set.
    size_t Write(const uint64_t* bits, size_t offset, size_t count, bool* desynced = nullptr);

    // The next word of a pending register read, 0 when none is pending.
    uint32_t ReadWord();

    // JPROGRAM (and the IPROG command): clears the configuration memory and
    // returns the logic to its power-up state.
    void Clear();
    // TCK cycles while JSTART is the instruction: clock the start-up sequence
    // when COR0 selects the JTAG clock.
    void JtagClock(uint64_t cycles);
    // TCK cycles while JSHUTDOWN is the instruction.
    void ShutdownClock(uint64_t cycles);

    // The DONE pin is shared by all dies of a device (open drain): the device
    // tells each die what the pin reads.
    void SetDonePin(bool high) { FDonePin = high; }

    bool Synced() const { return FSynced; }
    bool DoneReleased() const { return FDoneReleased; }
    bool InitB() const { return !FCrcError; }
    bool CrcError() const { return FCrcError; }
    bool IdError() const { return FIdError; }
    bool EndOfStartup() const { return FEndOfStartup; }
    int StartupPhase() const { return FStartupPhase; }
    StartupClock Clock() const;
    uint32_t Stat() const;
    uint32_t UserCode() const { return FUserCode; }
    uint64_t FrameWords() const { return FFrameWords; }
    uint32_t Register(uint32_t reg) const { return reg < FRegisters.size() ? FRegisters[reg] : 0; }
    uint32_t IdCode() const { return FIdCode; }

    void Save(StateText& state, const std::string& prefix) const;
    void Load(const StateText& state, const std::string& prefix);

private:
    bool ProcessWord(uint32_t word); // true when the word desynchronised the logic
    bool WriteRegister(uint32_t reg, uint32_t value);
    bool Command(uint32_t code);
    void BeginStartup();
    void AdvanceStartup(uint64_t cycles);
    void Shutdown();
    int CyclePhase(int shift) const;

    uint32_t FIdCode;
    // Word alignment.
    bool FSynced = false;
    uint32_t FWindow = 0;
    uint32_t FWord = 0;
    int FWordBits = 0;
    // Packet processing.
    uint32_t FRegister = 0;
    bool FWriting = false;
    uint32_t FWordsLeft = 0;
    uint32_t FReadRegister = 0;
    uint32_t FReadLeft = 0;
    uint32_t FCrc = 0;
    std::array<uint32_t, config::RegisterCount> FRegisters{};
    uint32_t FUserCode = 0xFFFFFFFF;
    uint64_t FFrameWords = 0;
    // Errors and start-up.
    bool FCrcError = false;
    bool FIdError = false;
    bool FStartPending = false;
    bool FStartupActive = false;
    int FStartupPhase = 0;
    bool FDoneReleased = false;
    bool FGtsReleased = false;
    bool FGweEnabled = false;
    bool FEndOfStartup = false;
    bool FDonePin = false;
};

} // namespace tvo::refhost
