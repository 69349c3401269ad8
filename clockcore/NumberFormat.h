// Number texts of the clock-core templates and netlists. They always use "."
// as the decimal separator and no thousands separator, whatever the process
// locale: digits come from std::to_chars, never from printf or iostreams.
#pragma once

#include <string>
#include <string_view>

namespace tvo {

// A custom number format: "0" is a digit that is always shown, "#" a digit
// that is shown only when significant, and one optional "." separates the
// integer places from the decimal places. The value is rounded half away from
// zero to the last decimal place of the format. A format without any "0"
// yields an empty text for a value that rounds to zero; a value that rounds
// to zero never carries a minus sign. Examples: FormatFloat(10, "0.0000") is
// "10.0000", FormatFloat(0.4, "##0") is "0", FormatFloat(0, "####") is "".
// Throws std::invalid_argument for any other character in the format and
// std::domain_error for a value that is not finite.
std::string FormatFloat(double value, std::string_view format);

// The general format with up to 15 significant digits and no trailing zeros:
// fixed notation while the value has at most 15 integer digits and is at
// least 0.00001, scientific notation otherwise ("1E20", "1.5E-7"). 10.0 gives
// "10", 40.625 gives "40.625". Throws std::domain_error for a value that is
// not finite.
std::string FloatText(double value);

} // namespace tvo
