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

    // JTAG operations on the bound device, with the family's instruction
    // codes: CFG_IN 5, USERCODE 8, JSTART 12, JSHUTDOWN 13.
    bool ResetDevice() override;
    uint8_t GetDeviceState() override;
    int32_t ProgramDevice(const std::string& fileName) override;
    uint32_t ReadUserCode() override;

private:
    int32_t FKind;
};

} // namespace tvo
