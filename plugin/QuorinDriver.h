// The Virtex-7 driver: one device kind of the family, as the host binds it to
// a device of a JTAG chain.
#pragma once

#include "core/TarvoDriver.h"

#include <cstdint>

namespace tvo {

constexpr int32_t DeviceKindCount = 157;

class TQuorinDriver : public TTarvoDriver {
public:
    explicit TQuorinDriver(int32_t kind);

    int32_t Kind() const { return FKind; }

    // Clock-core generators: a new counted object on every request, owned by
    // whoever asked.
    DispatchPtr ClockCoreGenerator() override;
    DispatchPtr ClockCoreTemplateGenerator() override;
    DispatchPtr ClockGeneratorTargetCore() override;

private:
    int32_t FKind;
};

} // namespace tvo
