#include "clockcore/MultiplierDividerSearch.h"

#include <algorithm>
#include <cmath>

namespace tvo {

namespace {

constexpr double VcoMin = 600;
constexpr double VcoMax = 1200;
constexpr double MStep = 0.125;
// 2^63: VCO / f x 8 must have an integer part that fits a signed 64-bit integer.
constexpr double IntegerRange = 9223372036854775808.0;

// The largest multiple of 1/8 that keeps the VCO at or below its maximum for
// the divider D, capped at 64.
double TopMultiplier(double F, int32_t D) {
    return std::trunc(std::min(VcoMax / F * D, 64.0) * 8) / 8;
}

// Whether every output frequency is the VCO divided by a multiple of 1/8.
bool SuitsEveryOutput(double vco, std::span<const double> outputs) {
    for (const double f : outputs) {
        const double x = vco / f * 8;
        if (!(x >= 1 && x < IntegerRange)) return false;
        if (x - std::trunc(x) > 1e-17) return false;
    }
    return true;
}

} // namespace

std::optional<TMultiplierDivider> FindMultiplierDivider(double F, std::span<const double> outputs) {
    if (!(F >= 10 && F <= 800)) return std::nullopt;
    for (const double f : outputs)
        if (!(f > 0 && std::isfinite(f))) return std::nullopt;

    const int32_t dMin = std::max(static_cast<int32_t>(F / 450 + 0.99999999), 1);
    const int32_t dMax = std::min(static_cast<int32_t>(F / 10), 106);
    const double mMin = std::max(VcoMin / F * dMin, 2.0);
    const double mMax = std::min(VcoMax / F * dMax, 64.0);

    int32_t D = dMin;
    double M = TopMultiplier(F, D);
    for (;;) {
        const double vco = F * M / D;
        if (vco >= VcoMin && SuitsEveryOutput(vco, outputs)) return TMultiplierDivider{M, D};
        if (vco >= VcoMin && M - MStep >= mMin) {
            M -= MStep;
        } else {
            ++D;
            M = TopMultiplier(F, D);
        }
        if (M < mMin || M > mMax || D > dMax) return std::nullopt;
    }
}

} // namespace tvo
