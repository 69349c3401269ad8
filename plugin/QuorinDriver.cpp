#include "plugin/QuorinDriver.h"

namespace tvo {

TQuorinDriver::TQuorinDriver(int32_t kind) : TTarvoDriver(".EDN"), FKind(kind) {}

} // namespace tvo
