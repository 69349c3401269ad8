/*
 * Computes the configuration CRC declared in ConfigPackets.h in two ways: CrcStep with tables
 * built at compile time, and CrcStepBitwise one bit at a time. For any input the two must give the
 * same result.
 */
#include "refhost/sim/ConfigPackets.h"

#include <array>

namespace tvo::refhost::config {

namespace {

constexpr uint32_t Polynomial = 0x82F63B78;

// Shifts `bits` bits out of the reflected CRC, feeding the polynomial back each time the bit
// leaving is 1; input bits must already be XORed into crc.
constexpr uint32_t StepBits(uint32_t crc, int bits) {
    for (int i = 0; i < bits; ++i)
        crc = (crc >> 1) ^ ((crc & 1) ? Polynomial : 0);
    return crc;
}

// Slicing by four for the data word, and one table for the five address bits.
struct CrcTables {
    std::array<std::array<uint32_t, 256>, 4> Bytes{};
    std::array<uint32_t, 32> Address{};
    constexpr CrcTables() {
        for (uint32_t i = 0; i < 256; ++i)
            Bytes[0][i] = StepBits(i, 8);
        for (uint32_t i = 0; i < 256; ++i)
            for (int t = 1; t < 4; ++t)
                Bytes[t][i] = (Bytes[t - 1][i] >> 8) ^ Bytes[0][Bytes[t - 1][i] & 0xFF];
        for (uint32_t i = 0; i < 32; ++i)
            Address[i] = StepBits(i, 5);
    }
};

constexpr CrcTables Tables;

} // namespace

uint32_t CrcStep(uint32_t crc, uint32_t reg, uint32_t data) {
    crc ^= data;
    // After the data is XORed in, each byte goes through the table for the number of bytes still
    // to follow it: the lowest byte through Bytes[3], the highest through Bytes[0].
    crc = Tables.Bytes[3][crc & 0xFF] ^ Tables.Bytes[2][(crc >> 8) & 0xFF] ^
          Tables.Bytes[1][(crc >> 16) & 0xFF] ^ Tables.Bytes[0][crc >> 24];
    // The five address bits are the last 5 of the 37: the low five CRC bits XOR reg pick the table
    // entry, and the rest of the CRC shifts down five.
    return (crc >> 5) ^ Tables.Address[(crc ^ reg) & 0x1F];
}

uint32_t CrcStepBitwise(uint32_t crc, uint32_t reg, uint32_t data) {
    uint64_t value = (uint64_t(reg & 0x1F) << 32) | data;
    for (int i = 0; i < 37; ++i) {
        const bool feedback = ((crc ^ static_cast<uint32_t>(value)) & 1) != 0;
        crc >>= 1;
        if (feedback) crc ^= Polynomial;
        value >>= 1;
    }
    return crc;
}

} // namespace tvo::refhost::config
