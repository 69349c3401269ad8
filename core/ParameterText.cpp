/*
 * Parses, searches and rebuilds "|"-separated name=value text for TParameterList.
 */
#include "core/ParameterText.h"

#include "platform/Dispatch.h"

namespace tvo {

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

TParameterList::TParameterList(std::string_view text) {
    size_t start = 0;
    // The <= lets empty text or a trailing "|" yield one last empty piece, which has no "=" and is
    // dropped; for "a=1|b" the pieces are "a=1" and "b", so only a pair for a is kept.
    while (start <= text.size()) {
        size_t bar = text.find('|', start);
        if (bar == std::string_view::npos) bar = text.size();
        const std::string_view pair = text.substr(start, bar - start);
        const size_t eq = pair.find('=');
        if (eq != std::string_view::npos)
            FPairs.emplace_back(std::string(TrimBlanks(pair.substr(0, eq))), std::string(pair.substr(eq + 1)));
        start = bar + 1;
    }
}

std::optional<std::string> TParameterList::Find(std::string_view name) const {
    const std::string_view wanted = TrimBlanks(name);
    for (const auto& [n, v] : FPairs)
        if (SameText(n, wanted)) return v;
    return std::nullopt;
}

std::string TParameterList::Text() const {
    std::string r;
    for (const auto& [n, v] : FPairs) {
        // Names are written as stored, so parsed names come back trimmed and dropped pieces do not
        // reappear.
        if (!r.empty()) r += '|';
        r += n + "=" + v;
    }
    return r;
}

} // namespace tvo
