#include "plugin/QuorinDriver.h"

namespace tvo {

TQuorinDriver::TQuorinDriver(TDeviceKind kind) : TDeviceData(kind) {}

} // namespace tvo
