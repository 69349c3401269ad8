/*
 * Implements the text helpers with ASCII-only case folding. Upper and IsBlank are the local
 * primitives, and FindText is a case-blind substring search that ContainsText and ReplaceText are
 * built on. ParseCommaText and FormatCommaText read and write the same quoting: double quotes
 * around an item, and a doubled quote for one quote inside.
 */
#include "flow/TextUtil.h"

#include "jtag/TarvoUtils.h"

#include <algorithm>

namespace tvo {

namespace {

// Only a to z change, so bytes outside ASCII compare as they are.
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
bool IsBlank(char c) {
    // Space and every control character count as blank. The unsigned cast keeps bytes above 127
    // from counting, since a plain char may be negative.
    return static_cast<unsigned char>(c) <= ' ';
}

size_t FindText(std::string_view text, std::string_view part, size_t from = 0) {
    // An empty part never matches, and that is what keeps ReplaceText from looping forever on an
    // empty `from`.
    if (part.empty() || part.size() > text.size()) return std::string_view::npos;
    // Each start from `from` is tried while the part still fits, so a `from` too near the end
    // gives npos.
    for (size_t i = from; i + part.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < part.size() && Upper(text[i + k]) == Upper(part[k]))
            ++k;
        if (k == part.size()) return i;
    }
    return std::string_view::npos;
}

} // namespace

std::string Trim(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

bool StartsText(std::string_view prefix, std::string_view text) {
    // The prefix comes first in the argument list. A prefix longer than the text fails at once.
    return text.size() >= prefix.size() && UpperCase(text.substr(0, prefix.size())) == UpperCase(prefix);
}

bool ContainsText(std::string_view text, std::string_view part) {
    return FindText(text, part) != std::string_view::npos;
}

std::string ReplaceText(std::string_view text, std::string_view from, std::string_view to) {
    std::string r;
    size_t pos = 0;
    // Each search resumes after the previous hit, so inserted text is never searched again:
    // replacing "a" by "aa" in "aa" gives "aaaa".
    for (size_t hit = FindText(text, from); hit != std::string_view::npos; hit = FindText(text, from, pos)) {
        r.append(text.substr(pos, hit - pos));
        r.append(to);
        pos = hit + from.size();
    }
    r.append(text.substr(pos));
    return r;
}

std::vector<std::string> TextLines(std::string_view text) {
    const auto views = SplitLines(text);
    return {views.begin(), views.end()};
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string r;
    // Every line gets a line feed, the last one included, so {"a","b"} gives "a\nb\n" and an empty
    // list gives an empty text.
    for (const auto& line : lines) {
        r += line;
        r += '\n';
    }
    return r;
}

std::vector<std::string> ParseCommaText(std::string_view text) {
    std::vector<std::string> items;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && IsBlank(text[i]))
        ++i;
    while (i < n) {
        std::string item;
        // A quoted item runs to its closing quote, and an unclosed quote takes the rest of the
        // text. For "a ""b""",c the items are a "b" and c. Text written straight after a closing
        // quote starts a new item.
        if (text[i] == '"') {
            ++i;
            while (i < n) {
                if (text[i] == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        item.push_back('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item.push_back(text[i++]);
            }
        } else {
            // An unquoted item stops at a blank as well as at a comma, so "a b" gives two items.
            while (i < n && !IsBlank(text[i]) && text[i] != ',')
                item.push_back(text[i++]);
        }
        items.push_back(std::move(item));
        while (i < n && IsBlank(text[i]))
            ++i;
        // Only one comma is taken per item, so in "a,,b" the next pass starts on a comma and reads
        // an empty item. The trailing empty item is added only when the comma is the very last
        // character, because the loop ends before another pass.
        if (i < n && text[i] == ',') {
            if (i + 1 == n) items.emplace_back();
            ++i;
            while (i < n && IsBlank(text[i]))
                ++i;
        }
    }
    return items;
}

std::string FormatCommaText(const std::vector<std::string>& items) {
    std::string r;
    for (size_t k = 0; k < items.size(); ++k) {
        if (k) r += ',';
        const std::string& item = items[k];
        // An empty item is written bare, as nothing between two commas.
        const bool quote =
            std::any_of(item.begin(), item.end(), [](char c) { return IsBlank(c) || c == ',' || c == '"'; });
        if (!quote) {
            r += item;
            continue;
        }
        r += '"';
        for (char c : item) {
            // Each quote is doubled, which is the form the parser reads back as one quote.
            if (c == '"') r += '"';
            r += c;
        }
        r += '"';
    }
    return r;
}

} // namespace tvo
