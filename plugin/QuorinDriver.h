// The Virtex-7 driver: one device kind of the family, as the host binds it to
// a device of a JTAG chain.
#pragma once

#include "catalogue/DeviceData.h"

namespace tvo {

class TQuorinDriver : public TDeviceData {
public:
    explicit TQuorinDriver(TDeviceKind kind);

    // Clock-core generators: a new counted object on every request, owned by
    // whoever asked.
    DispatchPtr ClockCoreGenerator() override;
    DispatchPtr ClockCoreTemplateGenerator() override;
    DispatchPtr ClockGeneratorTargetCore() override;
};

} // namespace tvo
