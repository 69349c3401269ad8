/*
 * Binds each pin object to its row of the pin set once, at construction, and serves the pin's I/O
 * standards through the shared standard objects.
 */
#include "catalogue/DevicePinData.h"

#include "catalogue/DeviceIOStandardData.h"

#include <stdexcept>

namespace tvo {

namespace {

// Throws std::out_of_range for a negative index or one at or past the row count.
const TPinParameters& PinRow(TDevicePinSet pinSet, int32_t index) {
    const auto rows = PinSetRows(pinSet);
    if (index < 0 || static_cast<size_t>(index) >= rows.size()) throw std::out_of_range("no such pin row");
    return rows[static_cast<size_t>(index)];
}

} // namespace

// PinRow runs in the initialiser list, so a bad index throws before any pin object exists.
TDevicePinData::TDevicePinData(TDevicePinSet pinSet, int32_t index)
    : FPinSet(pinSet), FIndex(index), FRow(PinRow(pinSet, index)) {}

DispatchPtr TDevicePinData::GetIOStandard(int32_t index) {
    return IOStandardMember(FRow.Standards, index);
}

} // namespace tvo
