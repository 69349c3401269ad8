/*
 * Reads and writes the saved board state as "key value" lines held in a sorted map. Parse fills
 * the map, and Text writes it back one line per key in key order. Put stores integers as 0x hex,
 * and Get reads either that form or decimal, so a value written with Put survives Text followed by
 * Parse. PutText turns line breaks into blanks so that a text value cannot break into a second
 * line when it is parsed again.
 */
#include "refhost/sim/StateText.h"

#include <charconv>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace tvo::refhost {

StateText StateText::Parse(const std::string& text) {
    StateText state;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Dropping a trailing carriage return lets files with CRLF line ends parse the same as LF
        // files.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const size_t blank = line.find(' ');
        // A blank at position 0 means the line starts with a space, so there is nothing to use as
        // a key.
        if (blank == 0) throw std::runtime_error("line " + std::to_string(number) + " has no key");
        // A key with no blank after it is stored with an empty value. If a key appears twice, the
        // later line overwrites the earlier one.
        if (blank == std::string::npos)
            state.FValues[line] = "";
        else
            state.FValues[line.substr(0, blank)] = line.substr(blank + 1);
    }
    return state;
}

void StateText::Put(const std::string& key, uint64_t value) {
    char text[24];
    // For example 255 becomes "0xFF". 24 chars hold "0x", up to 16 hex digits and the terminator.
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    FValues[key] = text;
}

void StateText::PutText(const std::string& key, const std::string& value) {
    std::string clean = value;
    for (char& c : clean)
        if (c == '\n' || c == '\r') c = ' ';
    FValues[key] = clean;
}

uint64_t StateText::Get(const std::string& key) const {
    const auto it = FValues.find(key);
    if (it == FValues.end()) throw std::runtime_error("board state lacks '" + key + "'");
    const std::string& text = it->second;
    // The size must be above 2, so a bare "0x" is read as decimal from its first char and is
    // rejected at the 'x'.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* begin = text.data() + (hex ? 2 : 0);
    const char* end = text.data() + text.size();
    uint64_t value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value, hex ? 16 : 10);
    // This rejects an empty value, a number too large for 64 bits, and any trailing characters.
    // For example "12 " stops with ptr at the blank and throws.
    if (begin == end || ec != std::errc() || ptr != end)
        throw std::runtime_error("board state value of '" + key + "' is not a number: '" + text + "'");
    return value;
}

std::string StateText::GetText(const std::string& key) const {
    const auto it = FValues.find(key);
    if (it == FValues.end()) throw std::runtime_error("board state lacks '" + key + "'");
    return it->second;
}

std::string StateText::Text() const {
    std::string text;
    for (const auto& [key, value] : FValues)
        text += key + " " + value + "\n";
    return text;
}

} // namespace tvo::refhost
