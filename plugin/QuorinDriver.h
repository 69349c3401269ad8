// The Virtex-7 driver: one device kind of the family, as the host binds it to
// a device of a JTAG chain.
#pragma once

#include "catalogue/DeviceData.h"

namespace tvo {

class TQuorinDriver : public TDeviceData {
public:
    explicit TQuorinDriver(TDeviceKind kind);

    // JTAG operations on the bound device, with the family's instruction
    // codes: CFG_IN 5, USERCODE 8, JSTART 12, JSHUTDOWN 13.
    bool ResetDevice() override;
    uint8_t GetDeviceState() override;
    int32_t ProgramDevice(const std::string& fileName) override;
    uint32_t ReadUserCode() override;

    // Clock-core generators: a new counted object on every request, owned by
    // whoever asked.
    DispatchPtr ClockCoreGenerator() override;
    DispatchPtr ClockCoreTemplateGenerator() override;
    DispatchPtr ClockGeneratorTargetCore() override;
};

} // namespace tvo
