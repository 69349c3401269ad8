#include "host/HostObjects.h"

#include <dlfcn.h>

namespace tvo::host {

Client Client::GetClient() {
    using GetClientFn = IDispatch* (*)();
    // Looked up at run time: the entry point lives in the host program, not
    // in the plug-in, and is absent when the host offers no client.
    static const auto getClient = reinterpret_cast<GetClientFn>(dlsym(RTLD_DEFAULT, "TarvoHost_GetClient"));
    if (!getClient) return Client();
    return Client(DispatchPtr(getClient()));
}

} // namespace tvo::host
