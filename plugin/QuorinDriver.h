// The Virtex-7 driver: one device kind of the family, as the host binds it to
// a device of a JTAG chain.
#pragma once

#include "catalogue/DeviceData.h"

namespace tvo {

class TQuorinDriver : public TDeviceData {
public:
    explicit TQuorinDriver(TDeviceKind kind);
};

} // namespace tvo
