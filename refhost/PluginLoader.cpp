#include "refhost/PluginLoader.h"

#include "platform/Files.h"

#include <cstdio>
#include <dlfcn.h>

namespace tvo::refhost {

PluginLoader::PluginLoader(const std::string& path) : FPath(path) {
    if (!FileExists(path)) throw PluginError("plug-in not found: " + path);
    // A relative name without a slash would make dlopen search the library
    // path; the host always loads the file it names.
    const std::string full = ExpandFileName(path);
    FHandle = dlopen(full.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!FHandle) throw PluginError("cannot load plug-in " + path + ": " + dlerror());
    FGetCount = reinterpret_cast<GetCountFn>(dlsym(FHandle, "GetTarvoDriverCount"));
    FGetDriver = reinterpret_cast<GetDriverFn>(dlsym(FHandle, "GetTarvoDriver_Plugin"));
    if (!FGetCount || !FGetDriver) {
        dlclose(FHandle);
        FHandle = nullptr;
        throw PluginError("not a driver plug-in (exports GetTarvoDriverCount and GetTarvoDriver_Plugin missing): " +
                          path);
    }
}

PluginLoader::~PluginLoader() {
    // Drivers live as long as the process: the library stays loaded.
}

int32_t PluginLoader::DriverCount() const {
    int32_t count = 0;
    const HRESULT status = FGetCount(&count);
    if (Failed(status)) throw PluginError("GetTarvoDriverCount failed");
    return count;
}

DispatchPtr PluginLoader::CreateDriver(int32_t kind) const {
    IDispatch* driver = nullptr;
    const HRESULT status = FGetDriver(kind, &driver);
    if (Failed(status)) {
        char text[64];
        std::snprintf(text, sizeof text, "GetTarvoDriver_Plugin(%d) failed with status 0x%08X", kind,
                      static_cast<uint32_t>(status));
        throw PluginError(text);
    }
    return DispatchPtr::Attach(driver);
}

std::string PluginLoader::DefaultPath() { return ProgramFolder() + "Quorin.TVO"; }

} // namespace tvo::refhost
