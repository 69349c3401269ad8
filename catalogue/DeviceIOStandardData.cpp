/*
 * Serves each I/O standard's names, slew rates and drive strengths from its row of
 * DeviceIOStandardParameters. It keeps one object per standard in a static array, and
 * SharedIOStandard and IOStandardMember hand those objects out.
 */
#include "catalogue/DeviceIOStandardData.h"

#include <array>
#include <memory>
#include <stdexcept>

namespace tvo {

// The compare-exchange loop decrements only while the count is above 1, reloading the count after
// each failed attempt. From 3 it stores and returns 2; from 1 it stores nothing and returns 1.
int32_t TDeviceIOStandardData::Release() {
    int32_t count = FRefCount.load();
    while (count > 1 && !FRefCount.compare_exchange_weak(count, count - 1)) {
    }
    return count > 1 ? count - 1 : count;
}

std::string TDeviceIOStandardData::GetDisplayName() {
    return IOStandardRow(FID).DisplayName;
}

std::string TDeviceIOStandardData::GetParamName() {
    return IOStandardRow(FID).ParamName;
}

int32_t TDeviceIOStandardData::GetSlewCount() {
    return std::popcount(IOStandardRow(FID).SlewRates);
}

// The index counts set bits in ascending order: for Slow | Fast, 0 gives "SLOW", 1 gives "FAST"
// and 2 gives "".
std::string TDeviceIOStandardData::GetSlewValue(int32_t index) {
    const auto bit = NthMember(IOStandardRow(FID).SlewRates, SlewRateCount, index);
    return bit ? SlewRateNames[*bit] : "";
}

int32_t TDeviceIOStandardData::GetDriveCount() {
    return std::popcount(IOStandardRow(FID).DriveStrengths);
}

std::string TDeviceIOStandardData::GetDriveStrength(int32_t index) {
    const auto bit = NthMember(IOStandardRow(FID).DriveStrengths, DriveStrengthCount, index);
    return bit ? DriveStrengthNames[*bit] : "";
}

namespace {

// The library's array of the shared objects: built while the library loads
// (static initialisation), one object per standard in ascending ID order, and
// freed while it unloads.
class TSharedIOStandards {
public:
    TSharedIOStandards() {
        for (int32_t i = 0; i < DeviceIOStandardCount; ++i)
            FObjects[static_cast<size_t>(i)] =
                std::make_unique<TDeviceIOStandardData>(static_cast<TDeviceIOStandardID>(i));
        FLoaded = true;
    }
    // The unique_ptr members are destroyed after this body runs, so FLoaded is already false when
    // the objects are freed.
    ~TSharedIOStandards() { FLoaded = false; }

    TDeviceIOStandardData& Get(TDeviceIOStandardID id) {
        const auto index = static_cast<size_t>(id);
        // The size test also rejects an ID cast from an integer outside 0 to 78.
        if (!FLoaded || index >= FObjects.size())
            throw std::logic_error("I/O standard objects are not loaded");
        return *FObjects[index];
    }

private:
    std::array<std::unique_ptr<TDeviceIOStandardData>, DeviceIOStandardCount> FObjects;
    bool FLoaded = false;
};

TSharedIOStandards SharedIOStandards;

} // namespace

TDeviceIOStandardData& SharedIOStandard(TDeviceIOStandardID id) {
    return SharedIOStandards.Get(id);
}

DispatchPtr IOStandardMember(const TDeviceIOStandardSet& set, int32_t index) {
    const auto id = set.Member(index);
    return id ? AsDispatch(&SharedIOStandard(*id)) : DispatchPtr();
}

} // namespace tvo
