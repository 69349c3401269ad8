// Generic package-pin and I/O-standard objects of the driver framework. A
// device catalogue derives its own pin and standard objects from these.
#pragma once

#include "core/AbstractClasses.h"

#include <cstdint>
#include <string>

namespace tvo {

// A package pin. Pins belong to the driver that made them and are freed with
// it: AddRef and Release count nothing. The pair queries at the end are
// answered from the pin's own flags and identifiers.
class TTarvoAbstractDevicePin : public TAbstractDevicePin {
public:
    ~TTarvoAbstractDevicePin() override = default;

    int32_t AddRef() override { return -1; }
    int32_t Release() override { return -1; }

    // Bank, pair and clock-pair identifiers joined by "|": "14|1|".
    std::string GetUniqueDifferentialID() override;
    // Whether the pin is the positive (negative) side of a differential, DCI
    // or clock pair; the flags are asked in that order, stopping at the first
    // that is set.
    bool GetIsPosPinOfDiffPair() override;
    bool GetIsNegPinOfDiffPair() override;
};

// An I/O standard. Counted; its names come from the generic standard tables
// by GetStandardNumber unless a descendant answers them itself; it offers no
// slew rates and no drive strengths.
class TTarvoAbstractDeviceIOStandard : public TAbstractDeviceIOStandard {
public:
    std::string GetDisplayName() override;
    std::string GetParamName() override;
    int32_t GetSlewCount() override { return 0; }
    std::string GetSlewValue(int32_t) override { return {}; }
    int32_t GetDriveCount() override { return 0; }
    std::string GetDriveStrength(int32_t) override { return {}; }

    // The number of the standard in the generic tables.
    virtual int32_t GetStandardNumber() = 0;
};

} // namespace tvo
