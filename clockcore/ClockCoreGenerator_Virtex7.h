// The clock-core check of the Virtex-7 family: whether the MMCM can realise
// the core's output "CLKOUT0".
#pragma once

#include "core/AbstractClockCoreClasses.h"

namespace tvo {

class TClockCoreGenerator_Virtex7 : public TAbstractClockCoreGenerator {
public:
    // True when Numerator x Scale lies strictly inside the VCO window of
    // 600-1200 MHz and Numerator / Denominator equals a feedback multiplier of
    // 2-64 over an input divider of 1-106 within 1e-7. A core without
    // "CLKOUT0", or with a zero denominator, cannot be realised.
    bool CheckClockCore(IDispatch* AClockCore) override;
};

// Whether the ratio equals M / D within 1e-7 (inclusive) for some M in 2..64
// and D in 1..106, compared in extended precision.
bool MatchesMultiplierOverDivider(double ratio);

} // namespace tvo
