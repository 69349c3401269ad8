/*
 * Small helpers for scan-pin links: a test for integer text, stripping a leading "P" from pin
 * numbers, marking supply pins by kind, and a name index that ignores case by filing every name in
 * upper case.
 */
#include "viewer/PinLinks.h"

#include "platform/Dispatch.h"

#include <cctype>

namespace tvo {

namespace {

// Scan-pin kinds that carry supply, never a signal.
constexpr int32_t PinKindPower = 6;
constexpr int32_t PinKindGround = 7;

} // namespace

bool IsIntegerText(std::string_view text) {
    // At most one sign is dropped, so "+5" passes while "+-5", "+" and "" fail.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string StripPinPrefix(const std::string& number) {
    // The size check keeps a lone "P" as it is; "P12" becomes "12", while "PA3" is returned
    // unchanged.
    if (number.size() > 1 && number[0] == 'P' && IsIntegerText(std::string_view(number).substr(1)))
        return number.substr(1);
    return number;
}

std::string TScanPinLink::NumericPinNumber() const {
    return FUseFullPinNumberOnly ? PinNumber : StripPinPrefix(PinNumber);
}

bool TScanPinLink::IsPowerOrGround() const {
    return Kind == PinKindPower || Kind == PinKindGround;
}

void TPinLinkIndex::Add(const std::string& name, TScanPinLink* link) {
    // emplace leaves an entry already present untouched, so "ab" filed after "AB" is ignored and
    // the first link wins.
    FLinks.emplace(UpperCase(name), link);
}

TScanPinLink* TPinLinkIndex::Find(std::string_view name) const {
    const auto it = FLinks.find(UpperCase(name));
    return it == FLinks.end() ? nullptr : it->second;
}

} // namespace tvo
