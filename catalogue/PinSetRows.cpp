/*
 * Finds a pin set's rows by a linear search of VendorPinSets on the PinSet field, and returns an
 * empty span when none matches.
 */
#include "catalogue/PinSetRows.h"

namespace tvo {

std::span<const TPinParameters> PinSetRows(TDevicePinSet pinSet) {
    for (int32_t i = 0; i < VendorPinSetCount; ++i)
        if (VendorPinSets[i].PinSet == pinSet)
            return {VendorPinSets[i].Rows, static_cast<size_t>(VendorPinSets[i].RowCount)};
    return {};
}

} // namespace tvo
