#include "plugin/QuorinDriver.h"

#include "clockcore/ClockCoreGenerator_Virtex7.h"
#include "clockcore/ClockCoreTemplateGenerator_Virtex7.h"
#include "clockcore/TargetCoreGenerator_Virtex7.h"

namespace tvo {

TQuorinDriver::TQuorinDriver(TDeviceKind kind) : TDeviceData(kind) {}

DispatchPtr TQuorinDriver::ClockCoreGenerator() {
    return AsDispatch(MakeCounted<TClockCoreGenerator_Virtex7>());
}

DispatchPtr TQuorinDriver::ClockCoreTemplateGenerator() {
    return AsDispatch(MakeCounted<TClockCoreTemplateGenerator_Virtex7>());
}

DispatchPtr TQuorinDriver::ClockGeneratorTargetCore() {
    return AsDispatch(MakeCounted<TTargetCoreGenerator_Virtex7>(this));
}

} // namespace tvo
