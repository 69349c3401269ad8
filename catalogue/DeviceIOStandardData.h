// The I/O standard objects that drivers and pins hand to the host: one per
// standard, created when the library is loaded and freed when it is unloaded.
#pragma once

#include "catalogue/DeviceIOStandards.h"
#include "core/TarvoPinClasses.h"

#include <atomic>

namespace tvo {

class TDeviceIOStandardData : public TTarvoAbstractDeviceIOStandard {
public:
    explicit TDeviceIOStandardData(TDeviceIOStandardID id) : FID(id) {}
    ~TDeviceIOStandardData() override = default;

    // Counted, but the library's own reference is never given up through
    // Release: a host that releases the object more often than it took it
    // cannot free it while the library is loaded.
    int32_t AddRef() override { return ++FRefCount; }
    int32_t Release() override;
    int32_t RefCount() const { return FRefCount; }

    TDeviceIOStandardID ID() const { return FID; }

    std::string GetDisplayName() override;
    std::string GetParamName() override;
    int32_t GetSlewCount() override;
    std::string GetSlewValue(int32_t index) override;
    int32_t GetDriveCount() override;
    std::string GetDriveStrength(int32_t index) override;
    int32_t GetStandardNumber() override { return 0; }

private:
    TDeviceIOStandardID FID;
    std::atomic<int32_t> FRefCount{1}; // the library's reference
};

// The shared object of a standard. Throws while the library is not loaded
// (before its initialisation or after its finalisation).
TDeviceIOStandardData& SharedIOStandard(TDeviceIOStandardID id);

// The shared object of the index-th member of the set in ascending ID order;
// null for an index below 0 or not below the number of members.
DispatchPtr IOStandardMember(const TDeviceIOStandardSet& set, int32_t index);

} // namespace tvo
