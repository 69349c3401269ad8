/*
 * Checks a Virtex-7 clock core: reads CLKOUT0's numbers from the host core, rejects a product
 * outside the VCO window or a zero denominator, then searches multiplier and divider pairs for the
 * ratio.
 */
#include "clockcore/ClockCoreGenerator_Virtex7.h"

#include "clockcore/ClockCoreHost.h"

#include <cmath>

namespace tvo {

bool MatchesMultiplierOverDivider(double ratio) {
    const long double r = ratio;
    // Tries up to 63 x 106 = 6678 pairs and stops at the first within tolerance; for example 2.5
    // matches at m=5, d=2.
    for (int m = 2; m <= 64; ++m)
        for (int d = 1; d <= 106; ++d)
            if (std::fabs(r - static_cast<long double>(m) / d) <= 1e-7L) return true;
    return false;
}

bool TClockCoreGenerator_Virtex7::CheckClockCore(IDispatch* AClockCore) {
    const host::ClockCore core{DispatchPtr(AClockCore)};
    const host::ClockModifierData data = core.ModifierData("CLKOUT0");
    if (!data) return false;
    // The VCO window is exclusive at both ends (a NaN product fails it too).
    const double product = data.Numerator() * data.Scale();
    if (!(product > 600 && product < 1200)) return false;
    const double numerator = data.Numerator();
    const double denominator = data.Denominator();
    if (denominator == 0) return false;
    return MatchesMultiplierOverDivider(numerator / denominator);
}

} // namespace tvo
