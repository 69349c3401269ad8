// The cable seam: everything below the host's JTAG channel only moves bits.
// The channel keeps the TAP state and works out the TMS and TDI sequences;
// a cable clocks them through a chain (the simulated board, or hardware) and
// answers what came out of TDO.
#pragma once

#include "refhost/sim/Bits.h"

#include <string>

namespace tvo::refhost {

class JtagCable {
public:
    virtual ~JtagCable() = default;

    // Drives tms.Size() TCK cycles; tdi has the same size. Bit i of tms and
    // tdi is presented during cycle i. When tdo is given it is resized, and
    // bit i receives TDO as the chain drove it before the rising edge of
    // cycle i. A cable that cannot deliver throws std::runtime_error.
    virtual void Clock(const BitVector& tms, const BitVector& tdi, BitVector* tdo) = 0;

    virtual std::string Name() const = 0;
};

} // namespace tvo::refhost
