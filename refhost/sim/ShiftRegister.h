// A JTAG shift register between TDI and TDO (IEEE 1149.1 clause 9): bit 0
// is the cell next to TDO, TDI enters at the top.
#pragma once

#include "refhost/sim/Bits.h"

#include <cstddef>
#include <cstdint>

namespace tvo::refhost {

class ShiftRegister {
public:
    explicit ShiftRegister(size_t length = 1);

    size_t Length() const { return FLength; }
    bool Out() const { return FLength <= 64 ? (FValue & 1) != 0 : FRing.Get(FHead); }
    // One TCK in a Shift state: answers the bit that left towards TDO.
    bool Shift(bool in);
    // `count` TCKs at once; `in` and `out` are packed from bit 0, `out` (which
    // must hold `count` bits) may be null when nobody looks at TDO.
    void ShiftBlock(const uint64_t* in, uint64_t* out, size_t count);

    // Parallel capture (Capture-DR/IR). Load(uint64) sets bits 0..63 and
    // clears the rest.
    void Load(uint64_t value);
    void Load(const BitVector& bits);
    // The register as a number (bits beyond 64 are dropped) and as bits.
    uint64_t Value() const;
    BitVector Bits() const;

private:
    size_t FLength;
    uint64_t FValue = 0; // registers of up to 64 bits
    BitVector FRing;     // longer registers: a ring whose bit FHead is bit 0
    size_t FHead = 0;
};

} // namespace tvo::refhost
