/*
 * Models a shift register of any length. Up to 64 bits it lives in one integer whose bit 0 faces
 * TDO; longer ones live in a BitVector ring in which FHead marks bit 0, and each shift overwrites
 * that cell with the incoming bit and moves the head on, so a shift costs the same at any length.
 * Every method branches on the length.
 */
#include "refhost/sim/ShiftRegister.h"

#include <stdexcept>

namespace tvo::refhost {

ShiftRegister::ShiftRegister(size_t length) : FLength(length) {
    if (length == 0) throw std::invalid_argument("a shift register has at least one bit");
    if (length > 64) FRing.Resize(length);
}

bool ShiftRegister::Shift(bool in) {
    if (FLength <= 64) {
        const bool out = FValue & 1;
        // Example, length 3, value 0b101, in 0: out 1, value 0b010.
        FValue = (FValue >> 1) | (uint64_t(in) << (FLength - 1));
        return out;
    }
    const bool out = FRing.Get(FHead);
    // The cell that just left becomes the top bit, the one right before the new head.
    FRing.Set(FHead, in);
    FHead = FHead + 1 == FLength ? 0 : FHead + 1;
    return out;
}

void ShiftRegister::ShiftBlock(const uint64_t* in, uint64_t* out, size_t count) {
    if (FLength > 64) {
        for (size_t i = 0; i < count; ++i) {
            const bool bit = Shift((in[i / 64] >> (i % 64)) & 1);
            if (out) {
                // Each output word is cleared at its first bit, so out need not arrive zeroed.
                if (i % 64 == 0) out[i / 64] = 0;
                out[i / 64] |= uint64_t(bit) << (i % 64);
            }
        }
        return;
    }
    // The register followed by the input is one stream: the first `chunk`
    // bits leave, the next FLength stay.
    const uint64_t keep = FLength == 64 ? ~uint64_t(0) : (uint64_t(1) << FLength) - 1;
    for (size_t done = 0; done < count; done += 64) {
        const size_t chunk = count - done >= 64 ? 64 : count - done;
        uint64_t word = in[done / 64];
        // Masking stops input bits beyond count from landing in the kept register.
        if (chunk < 64) word &= (uint64_t(1) << chunk) - 1;
        // Example, length 3, value 0b101, four input bits 0b1100: the stream is 0b1100101, the low
        // four bits of out are 0101 (the old register, then the first input bit), and the register
        // keeps 0b110.
        const unsigned __int128 stream = FValue | (static_cast<unsigned __int128>(word) << FLength);
        if (out) out[done / 64] = static_cast<uint64_t>(stream);
        FValue = static_cast<uint64_t>(stream >> chunk) & keep;
    }
}

void ShiftRegister::Load(uint64_t value) {
    if (FLength <= 64) {
        // Bits above the length stay clear; Shift and ShiftBlock put the new bit at the top
        // without masking and rely on this.
        FValue = FLength == 64 ? value : value & ((uint64_t(1) << FLength) - 1);
        return;
    }
    FHead = 0;
    for (size_t i = 0; i < FLength; ++i)
        FRing.Set(i, i < 64 && ((value >> i) & 1));
}

void ShiftRegister::Load(const BitVector& bits) {
    if (FLength <= 64) {
        FValue = bits.Size() == 0
                     ? 0
                     : bits.Extract(0, static_cast<int>(bits.Size() < FLength ? bits.Size() : FLength));
        return;
    }
    FHead = 0;
    for (size_t i = 0; i < FLength; ++i)
        FRing.Set(i, i < bits.Size() && bits.Get(i));
}

uint64_t ShiftRegister::Value() const {
    if (FLength <= 64) return FValue;
    uint64_t value = 0;
    // Reading from the head onward gives the same bit order as the short form.
    for (size_t i = 0; i < 64; ++i)
        if (FRing.Get((FHead + i) % FLength)) value |= uint64_t(1) << i;
    return value;
}

BitVector ShiftRegister::Bits() const {
    BitVector bits;
    if (FLength <= 64) {
        bits.PushBits(FValue, static_cast<int>(FLength));
        return bits;
    }
    for (size_t i = 0; i < FLength; ++i)
        bits.Push(FRing.Get((FHead + i) % FLength));
    return bits;
}

} // namespace tvo::refhost
