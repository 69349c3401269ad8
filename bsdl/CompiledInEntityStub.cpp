// Until the compiled-in boundary-scan tables are built into the plug-in, no
// description yields an entity: every driver answers a null entity.
#include "catalogue/CompiledInEntity.h"

namespace tvo {

DispatchPtr BuildCompiledInEntity(const std::string&, TDeviceData&) {
    return {};
}

} // namespace tvo
