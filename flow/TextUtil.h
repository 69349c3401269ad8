// Text helpers of the build flow: trimming, case-blind search and replace,
// lines and comma text. Case is compared and changed for ASCII letters only.
#pragma once

#include "platform/Dispatch.h" // SameText, UpperCase

#include <string>
#include <string_view>
#include <vector>

namespace tvo {

// Removes every character up to and including the blank (control characters
// too) at both ends.
std::string Trim(std::string_view text);
bool StartsText(std::string_view prefix, std::string_view text);
bool ContainsText(std::string_view text, std::string_view part);
// Replaces every occurrence of `from` (ignoring case) by `to`; an empty `from`
// replaces nothing.
std::string ReplaceText(std::string_view text, std::string_view from, std::string_view to);

// Lines of a text: CR LF, LF and CR all end a line; a last line break does not
// start a further, empty line.
std::vector<std::string> TextLines(std::string_view text);
// Each line followed by a line feed.
std::string JoinLines(const std::vector<std::string>& lines);

// Comma text: items separated by commas, blanks or line breaks; an item in
// double quotes may hold blanks and commas (a doubled quote inside stands for
// one). Two commas in a row give an empty item, and so does a comma at the
// end (".PAR," is ".PAR" and "").
std::vector<std::string> ParseCommaText(std::string_view text);
// The inverse: items that hold a blank, a comma, a quote or a control
// character are written in quotes.
std::string FormatCommaText(const std::vector<std::string>& items);

} // namespace tvo
