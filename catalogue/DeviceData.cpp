/*
 * Implements the device driver's descriptive answers and its cache of boundary-scan entities.
 * TBSDLDataList holds the compiled-in file names in table order, with a lower-case index over
 * them. TDeviceData looks up its own BSDL name in that list and builds the entity on first
 * request. It also builds its pin objects on the first GetDevicePin call.
 */
#include "catalogue/DeviceData.h"

#include "bsdl/BSDLEntity.h"
#include "catalogue/CompiledInEntity.h"
#include "catalogue/DeviceFamilyRegistry.h"
#include "catalogue/DeviceIOStandardData.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace tvo {

namespace {

// The boundary-scan descriptions compiled into the plug-in, in the order of
// their tables.
constexpr std::array<const char*, 27> CompiledInBSDLNames = {
    "XC7V2000T_FHG1761.bsd",  "XC7V2000T_FLG1925.bsd",  "XC7V585T_FFG1157.bsd",  "XC7V585T_FFG1761.bsd",
    "XC7VX1140T_FLG1928.bsd", "XC7VX1140T_FLG1930.bsd", "XC7VX330T_FFG1157.bsd", "XC7VX330T_FFG1761.bsd",
    "XC7VX415T_FFG1157.bsd",  "XC7VX415T_FFG1158.bsd",  "XC7VX415T_FFG1927.bsd", "XC7VX485T_FFG1158.bsd",
    "XC7VX485T_FFG1927.bsd",  "XC7VX485T_FFG1157.bsd",  "XC7VX485T_FFG1930.bsd", "XC7VX485T_FFG1761.bsd",
    "XC7VX550T_FFG1158.bsd",  "XC7VX550T_FFG1927.bsd",  "XC7VX690T_FFG1157.bsd", "XC7VX690T_FFG1761.bsd",
    "XC7VX690T_FFG1158.bsd",  "XC7VX690T_FFG1926.bsd",  "XC7VX690T_FFG1927.bsd", "XC7VX690T_FFG1930.bsd",
    "XC7VX980T_FFG1926.bsd",  "XC7VX980T_FFG1928.bsd",  "XC7VX980T_FFG1930.bsd",
};

// Lower-cases through unsigned char, so bytes above 0x7F never reach tolower as negative values.
// The same function makes both the index keys and the lookup key, so "xc7v585t_ffg1157.BSD" finds
// "XC7V585T_FFG1157.bsd".
std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

TBSDLDataList::TBSDLDataList() {
    FEntries.reserve(CompiledInBSDLNames.size());
    for (const char* name : CompiledInBSDLNames) {
        // The index stores positions, not pointers. FEntries is reserved here and never grows
        // afterwards, so the entry addresses that Find returns stay valid.
        FIndex.emplace(LowerCase(name), FEntries.size());
        FEntries.push_back({name, nullptr});
    }
}

TBSDLDataList::~TBSDLDataList() = default;

TBSDLDataList::TEntry* TBSDLDataList::Find(const std::string& name) {
    const auto it = FIndex.find(LowerCase(name));
    return it == FIndex.end() ? nullptr : &FEntries[it->second];
}

TDeviceData::TDeviceData(TDeviceKind kind) : TTarvoDriver(".EDN"), FKind(kind) {}

// Exceptions are swallowed because a destructor that lets one escape terminates the program.
TDeviceData::~TDeviceData() {
    // The rack viewer may show this driver's pins: it goes before they do.
    try {
        ReleaseResources();
    } catch (...) {
    }
}

std::string TDeviceData::GetDeviceDescription() {
    return GetVendorName() + " " + GetFamilyName() + " " + GetDeviceName();
}

std::string TDeviceData::GetVendorName() {
    return DeviceFamilyVendor("Virtex7");
}

DispatchPtr TDeviceData::GetBSDLEntity() {
    TBSDLDataList::TEntry* entry = BSDLDataList.Find(Parameters().BSDL);
    if (!entry) return {};
    // A null build result is not remembered, so the next call tries again. A built entity is kept
    // for the life of this driver.
    if (!entry->Entity) entry->Entity = BuildCompiledInEntity(entry->Name);
    return entry->Entity ? entry->Entity->GetImplDispatch() : DispatchPtr();
}

DispatchPtr TDeviceData::GetDevicePin(int32_t index) {
    if (!FPinsBuilt) {
        // One object per row the vendor data supplies, at most as many as the
        // pin set counts.
        const auto rows = PinSetRows(Parameters().PinSet);
        // For example, a pin set counting 1157 pins with no vendor rows yields 0 objects, and then
        // every index answers null.
        const int32_t count = std::min<int32_t>(GetDevicePinCount(), static_cast<int32_t>(rows.size()));
        std::vector<std::unique_ptr<TDevicePinData>> pins;
        pins.reserve(static_cast<size_t>(std::max(count, 0)));
        for (int32_t i = 0; i < count; ++i)
            pins.push_back(std::make_unique<TDevicePinData>(Parameters().PinSet, i));
        Pins = std::move(pins);
        FPinsBuilt = true;
    }
    // A negative or too-large index gives a null pointer, not an error.
    if (index < 0 || static_cast<size_t>(index) >= Pins.size()) return {};
    return AsDispatch(Pins[static_cast<size_t>(index)].get());
}

DispatchPtr TDeviceData::GetIOStandard(int32_t index) {
    return IOStandardMember(PinSet().Standards, index);
}

} // namespace tvo
