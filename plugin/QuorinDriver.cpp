#include "plugin/QuorinDriver.h"

#include "jtag/TarvoUtils.h"

namespace tvo {

namespace {
constexpr int32_t CfgIn = 5;
constexpr int32_t UserCode = 8;
constexpr int32_t JStart = 12;
constexpr int32_t JShutdown = 13;
constexpr int32_t DoneMask = 32; // bit 5 of the captured instruction register
} // namespace

TQuorinDriver::TQuorinDriver(int32_t kind) : TTarvoDriver(".EDN"), FKind(kind) {}

// The JTAG functions call back into the driver through its own dispatch
// interface, as the host sees it.
static ITarvoDriver OwnHostView(TQuorinDriver* driver) {
    return ITarvoDriver(DispatchPtr(static_cast<IDispatch*>(driver)));
}

bool TQuorinDriver::ResetDevice() {
    return ClearConfiguration(OwnHostView(this), CfgIn, JShutdown);
}

uint8_t TQuorinDriver::GetDeviceState() {
    return static_cast<uint8_t>(ReadDeviceState(OwnHostView(this), DoneMask));
}

int32_t TQuorinDriver::ProgramDevice(const std::string& fileName) {
    return ProgramDeviceFromFile(OwnHostView(this), fileName, CfgIn, JStart);
}

uint32_t TQuorinDriver::ReadUserCode() {
    return static_cast<uint32_t>(ReadDataRegister32(GetJTagChannel(), GetChainIndex(), UserCode));
}

} // namespace tvo
