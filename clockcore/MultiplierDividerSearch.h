// The search for the MMCM's feedback multiplier M (in steps of 1/8) and input
// divider D: the VCO (F x M / D) must lie within 600-1200 MHz, and every
// output frequency must be the VCO divided by a multiple of 1/8 (the
// fractional output divider of the 7-series MMCM, UG472).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace tvo {

struct TMultiplierDivider {
    double M;
    int32_t D;
};

// Searches for M and D for the input frequency F (MHz) and the output
// frequencies. D is tried upward from the smallest divider that keeps the
// phase-detector input at or below 450 MHz, and for each D, M walks downward
// from the top of the VCO range; the first pair that suits every output wins.
// Fails for F outside 10-800 MHz and for an unusable output: a frequency
// that is not a positive finite number, or one for which VCO / f x 8 leaves
// the range 1 to 2^63 at every candidate.
std::optional<TMultiplierDivider> FindMultiplierDivider(double F, std::span<const double> outputs);

} // namespace tvo
