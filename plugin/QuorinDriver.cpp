#include "plugin/QuorinDriver.h"

#include "clockcore/ClockCoreGenerator_Virtex7.h"
#include "clockcore/ClockCoreTemplateGenerator_Virtex7.h"
#include "clockcore/TargetCoreGenerator_Virtex7.h"
#include "flow/FlowStage_Download.h"
#include "flow/ProcessFlow_XilinxFPGA.h"
#include "flow/FPGAOptionsForm.h"
#include "jtag/TarvoUtils.h"
#include "viewer/ExternalForm.h"

namespace tvo {

namespace {
constexpr int32_t CfgIn = 5;
constexpr int32_t UserCode = 8;
constexpr int32_t JStart = 12;
constexpr int32_t JShutdown = 13;
constexpr int32_t DoneMask = 32; // bit 5 of the captured instruction register

// The JTAG functions call back into the driver through its own dispatch
// interface, as the host sees it.
ITarvoDriver OwnHostView(TQuorinDriver* driver) {
    return ITarvoDriver(DispatchPtr(static_cast<IDispatch*>(driver)));
}
} // namespace

TQuorinDriver::TQuorinDriver(TDeviceKind kind) : TDeviceData(kind) {
    // The plug-in's dialogs: the vendor-tool stages' options, run in the host.
    static const bool dialogsInstalled = [] {
        InstallHostModalRunner();
        InstallFPGAOptionsDialog();
        return true;
    }();
    (void)dialogsInstalled;
}

bool TQuorinDriver::ResetDevice() { return ClearConfiguration(OwnHostView(this), CfgIn, JShutdown); }

uint8_t TQuorinDriver::GetDeviceState() {
    return static_cast<uint8_t>(ReadDeviceState(OwnHostView(this), DoneMask));
}

int32_t TQuorinDriver::ProgramDevice(const std::string& fileName) {
    // Cleared first (JPROGRAM, as ResetDevice does), so that a stream cut off
    // earlier does not spoil this one.
    return ProgramDeviceFromFile(OwnHostView(this), fileName, CfgIn, JStart, JShutdown);
}

uint32_t TQuorinDriver::ReadUserCode() {
    return static_cast<uint32_t>(ReadDataRegister32(GetJTagChannel(), GetChainIndex(), UserCode));
}

DispatchPtr TQuorinDriver::ClockCoreGenerator() { return AsDispatch(MakeCounted<TClockCoreGenerator_Virtex7>()); }

DispatchPtr TQuorinDriver::ClockCoreTemplateGenerator() {
    return AsDispatch(MakeCounted<TClockCoreTemplateGenerator_Virtex7>());
}

DispatchPtr TQuorinDriver::ClockGeneratorTargetCore() {
    return AsDispatch(MakeCounted<TTargetCoreGenerator_Virtex7>(this));
}

DispatchPtr TQuorinDriver::CreateProcessFlow(int32_t index) {
    IDispatch* self = static_cast<IDispatch*>(this);
    if (index == 0) return AsDispatch(TProcessFlow_XilinxFPGA::Create(self));
    if (index == 1) return AsDispatch(MakeCounted<TFlowStage_DownloadFPGA>(".RBT", self));
    return {};
}

} // namespace tvo
