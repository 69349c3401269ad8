/*
 * Derives pin properties from the primitive getters of the pin class, and names I/O standards from
 * a one-entry generic table. Pair membership and the differential ID combine several getters,
 * while a standard number outside the table gives empty names.
 */
#include "core/TarvoPinClasses.h"

#include <array>

namespace tvo {

// Example: bank "2", ID "A" and an empty clock ID give "2|A|".
std::string TTarvoAbstractDevicePin::GetUniqueDifferentialID() {
    return GetIOBank() + "|" + GetDifferentialId() + "|" + GetClkDifferentialId();
}

// A pin is positive when any of its four P flags is set; the negative test uses the four N flags
// the same way.
bool TTarvoAbstractDevicePin::GetIsPosPinOfDiffPair() {
    return GetIsDiffP_Pin() || GetIsHDiffP_Pin() || GetIsDCIP_Pin() || GetIsClkDiffP_Pin();
}

bool TTarvoAbstractDevicePin::GetIsNegPinOfDiffPair() {
    return GetIsDiffN_Pin() || GetIsHDiffN_Pin() || GetIsDCIN_Pin() || GetIsClkDiffN_Pin();
}

namespace {

// The generic standard tables: a driver without tables of its own answers
// the default standard. Numbers outside the tables have empty names.
struct TGenericStandard {
    const char* DisplayName;
    const char* ParamName;
};
constexpr std::array<TGenericStandard, 1> GenericStandards = {{{"Default", "DEFAULT"}}};

// Only number 0 maps to an entry; any other number gives nullptr.
const TGenericStandard* GenericStandard(int32_t number) {
    if (number < 0 || number >= static_cast<int32_t>(GenericStandards.size())) return nullptr;
    return &GenericStandards[static_cast<size_t>(number)];
}

} // namespace

// Gives an empty name for any number outside the table; GetParamName does the same.
std::string TTarvoAbstractDeviceIOStandard::GetDisplayName() {
    const TGenericStandard* standard = GenericStandard(GetStandardNumber());
    return standard ? standard->DisplayName : "";
}

std::string TTarvoAbstractDeviceIOStandard::GetParamName() {
    const TGenericStandard* standard = GenericStandard(GetStandardNumber());
    return standard ? standard->ParamName : "";
}

} // namespace tvo
