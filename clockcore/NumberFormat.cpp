#include "clockcore/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace tvo {

namespace {

void RequireFinite(double value) {
    if (!std::isfinite(value)) throw std::domain_error("a number text needs a finite value");
}

// The exact decimal expansion of |value| (a double has one: its binary
// fraction ends within 1074 places), with at least minDecimals places.
// Answers the integer digits and the decimal digits.
void ExactDigits(double value, int minDecimals, std::string& integerDigits, std::string& decimalDigits) {
    int exponent = 0;
    std::frexp(value, &exponent);
    // The lowest set bit of a double lies at 2^(exponent - 53) at the most
    // (2^-1074 for subnormals); that many decimal places hold it exactly.
    const int exact = std::clamp(53 - exponent, 0, 1074);
    const int decimals = std::max(exact, minDecimals);
    std::string text(decimals + 330, '\0');
    const auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), std::fabs(value),
                                         std::chars_format::fixed, decimals);
    if (ec != std::errc()) throw std::length_error("number text too long");
    text.resize(end - text.data());
    const size_t point = text.find('.');
    integerDigits = text.substr(0, point);
    decimalDigits = point == std::string::npos ? std::string() : text.substr(point + 1);
}

// Adds one unit in the last place of a digit string; answers false when the
// carry runs out of the string.
bool Increment(std::string& digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return true;
        }
        digits[i] = '0';
    }
    return false;
}

} // namespace

std::string FormatFloat(double value, std::string_view format) {
    const size_t point = format.find('.');
    const std::string_view integerFormat = format.substr(0, point);
    const std::string_view decimalFormat =
        point == std::string_view::npos ? std::string_view() : format.substr(point + 1);
    for (std::string_view part : {integerFormat, decimalFormat})
        if (part.find_first_not_of("0#") != std::string_view::npos)
            throw std::invalid_argument("unsupported number format: " + std::string(format));
    RequireFinite(value);

    // Integer places from the first "0" on are always shown; decimal places up
    // to the last "0" are always shown, the "#" places after it when not zero.
    const size_t firstZero = integerFormat.find('0');
    const size_t minInteger = firstZero == std::string_view::npos ? 0 : integerFormat.size() - firstZero;
    const size_t decimals = decimalFormat.size();
    const size_t lastZero = decimalFormat.rfind('0');
    const size_t minDecimals = lastZero == std::string_view::npos ? 0 : lastZero + 1;

    std::string integerDigits, decimalDigits;
    ExactDigits(value, static_cast<int>(decimals) + 1, integerDigits, decimalDigits);
    // The expansion is exact, so a first dropped digit of 5 or more means at
    // least half a unit: round away from zero.
    const bool roundUp = decimalDigits[decimals] >= '5';
    decimalDigits.resize(decimals);
    if (roundUp && !Increment(decimalDigits) && !Increment(integerDigits)) integerDigits.insert(0, "1");

    integerDigits.erase(0, std::min(integerDigits.find_first_not_of('0'), integerDigits.size()));
    if (integerDigits.size() < minInteger) integerDigits.insert(0, minInteger - integerDigits.size(), '0');
    const bool zero = integerDigits.find_first_not_of('0') == std::string::npos &&
                      decimalDigits.find_first_not_of('0') == std::string::npos;
    size_t shown = decimalDigits.size();
    while (shown > minDecimals && decimalDigits[shown - 1] == '0')
        --shown;
    decimalDigits.resize(shown);

    std::string text = (value < 0 && !zero) ? "-" : "";
    text += integerDigits;
    if (!decimalDigits.empty()) text += "." + decimalDigits;
    return text;
}

std::string FloatText(double value) {
    RequireFinite(value);
    if (value == 0) return "0";
    // 15 significant digits: d.dddddddddddddde[+-]x
    char buffer[40];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
    if (ec != std::errc()) throw std::length_error("number text too long");
    const std::string_view text(buffer, end - buffer);
    const size_t e = text.find('e');
    std::string digits = std::string(text.substr(0, 1)) + std::string(text.substr(2, e - 2));
    int exponent = 0;
    const std::string_view exponentText = text.substr(e + 1);
    std::from_chars(exponentText.data() + (exponentText[0] == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);
    digits.erase(digits.find_last_not_of('0') + 1);

    std::string result = value < 0 ? "-" : "";
    if (exponent >= -5 && exponent < 15) {
        if (exponent < 0) {
            result += "0." + std::string(-exponent - 1, '0') + digits;
        } else {
            const size_t integerPlaces = exponent + 1;
            if (digits.size() <= integerPlaces) {
                result += digits + std::string(integerPlaces - digits.size(), '0');
            } else {
                result += digits.substr(0, integerPlaces) + "." + digits.substr(integerPlaces);
            }
        }
    } else {
        result += digits.substr(0, 1);
        if (digits.size() > 1) result += "." + digits.substr(1);
        result += "E" + std::to_string(exponent);
    }
    return result;
}

} // namespace tvo
