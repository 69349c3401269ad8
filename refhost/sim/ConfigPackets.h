// The 7-series configuration packet format and the configuration CRC, as the
// 7 Series FPGAs Configuration User Guide (UG470, chapter 5 "Configuration
// Details") describes them. Shared by the simulated configuration engine and
// the bitstream writer.
#pragma once

#include <cstdint>

namespace tvo::refhost::config {

constexpr uint32_t SyncWord = 0xAA995566;
constexpr uint32_t DummyWord = 0xFFFFFFFF;
constexpr uint32_t BusWidthSync = 0x000000BB;
constexpr uint32_t BusWidthDetect = 0x11220044;
constexpr uint32_t NoopWord = 0x20000000;
constexpr int WordsPerFrame = 101;

// Configuration registers (UG470, "Configuration Registers").
enum Register : uint32_t {
    CRC = 0x00,
    FAR = 0x01,
    FDRI = 0x02,
    FDRO = 0x03,
    CMD = 0x04,
    CTL0 = 0x05,
    MASK = 0x06,
    STAT = 0x07,
    LOUT = 0x08,
    COR0 = 0x09,
    MFWR = 0x0A,
    CBC = 0x0B,
    IDCODE = 0x0C,
    AXSS = 0x0D,
    COR1 = 0x0E,
    WBSTAR = 0x10,
    TIMER = 0x11,
    BOOTSTS = 0x16,
    CTL1 = 0x18,
    BSPI = 0x1F,
    RegisterCount = 0x20,
};

// CMD register codes (UG470, "Command Register").
enum Command : uint32_t {
    NULL_CMD = 0x00,
    WCFG = 0x01,
    MFW = 0x02,
    LFRM = 0x03,
    RCFG = 0x04,
    START = 0x05,
    RCAP = 0x06,
    RCRC = 0x07,
    AGHIGH = 0x08,
    SWITCH = 0x09,
    GRESTORE = 0x0A,
    SHUTDOWN = 0x0B,
    GCAPTURE = 0x0C,
    DESYNC = 0x0D,
    IPROG = 0x0F,
    CRCC = 0x10,
    LTIMER = 0x11,
};

// STAT register bits (UG470, "Status Register").
namespace stat {
constexpr uint32_t CRC_ERROR = 1u << 0;
constexpr uint32_t EOS = 1u << 4;
constexpr uint32_t GTS_CFG_B = 1u << 5;
constexpr uint32_t GWE = 1u << 6;
constexpr uint32_t GHIGH_B = 1u << 7;
constexpr int MODE_SHIFT = 8; // three bits: the mode pins, 101 for JTAG only
constexpr uint32_t INIT_COMPLETE = 1u << 11;
constexpr uint32_t INIT_B = 1u << 12;
constexpr uint32_t RELEASE_DONE = 1u << 13;
constexpr uint32_t DONE = 1u << 14;
constexpr uint32_t ID_ERROR = 1u << 15;
constexpr uint32_t DEC_ERROR = 1u << 16;
constexpr int STARTUP_STATE_SHIFT = 18; // three bits
} // namespace stat

// COR0 fields (UG470, "Configuration Options Register 0").
namespace cor0 {
constexpr int GWE_CYCLE_SHIFT = 0;
constexpr int GTS_CYCLE_SHIFT = 3;
constexpr int DONE_CYCLE_SHIFT = 12;
constexpr int SSCLKSRC_SHIFT = 15; // 00 CCLK, 01 user clock, 1x JTAG clock
constexpr uint32_t SSCLKSRC_MASK = 3u << SSCLKSRC_SHIFT;
constexpr uint32_t SSCLKSRC_CCLK = 0u << SSCLKSRC_SHIFT;
constexpr uint32_t SSCLKSRC_USER = 1u << SSCLKSRC_SHIFT;
constexpr uint32_t SSCLKSRC_JTAG = 2u << SSCLKSRC_SHIFT;
// The value the vendor's tools write by default: GWE in phase 6, GTS in 5,
// DONE in 4, no waits, start-up on CCLK, DONE pipe on.
constexpr uint32_t Default = 0x02003FE5;
} // namespace cor0

// Packet headers (UG470, "Configuration Packets"). Type 1 carries the register
// address in bits 26:13 and up to 2047 words; type 2 carries up to 2^27 - 1
// words for the register of the type 1 packet before it.
enum class Opcode : uint32_t { Noop = 0, Read = 1, Write = 2 };

constexpr uint32_t Type1(Opcode op, uint32_t reg, uint32_t words) {
    return (1u << 29) | (static_cast<uint32_t>(op) << 27) | ((reg & 0x3FFF) << 13) | (words & 0x7FF);
}
constexpr uint32_t Type2(Opcode op, uint32_t words) {
    return (2u << 29) | (static_cast<uint32_t>(op) << 27) | (words & 0x07FFFFFF);
}
constexpr uint32_t Type1Write(uint32_t reg, uint32_t words) {
    return Type1(Opcode::Write, reg, words);
}
constexpr uint32_t Type1Read(uint32_t reg, uint32_t words) {
    return Type1(Opcode::Read, reg, words);
}
constexpr uint32_t MaxType1Words = 0x7FF;
constexpr uint32_t MaxType2Words = 0x07FFFFFF;

// The configuration CRC: CRC-32C (Castagnoli polynomial, bit-reflected form
// 0x82F63B78) over every word written to a register other than CRC, taken as
// the 37-bit value (register address << 32) | data, least significant bit
// first. It starts at 0 and is reset by the RCRC command and after every
// check (a write to the CRC register).
uint32_t CrcStep(uint32_t crc, uint32_t reg, uint32_t data);
// The same, one bit at a time (the definition; tests compare the two).
uint32_t CrcStepBitwise(uint32_t crc, uint32_t reg, uint32_t data);

} // namespace tvo::refhost::config
