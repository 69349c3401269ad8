// Loads a driver plug-in the way any host does: dlopen, the two exports, and
// from then on only dispatch calls on the objects they hand out.
#pragma once

#include "platform/Automation.h"
#include "platform/ComPtr.h"

#include <stdexcept>
#include <string>

namespace tvo::refhost {

class PluginError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PluginLoader {
public:
    // Throws PluginError when the file cannot be loaded or lacks an export.
    explicit PluginLoader(const std::string& path);
    ~PluginLoader();
    PluginLoader(const PluginLoader&) = delete;
    PluginLoader& operator=(const PluginLoader&) = delete;

    const std::string& Path() const { return FPath; }
    int32_t DriverCount() const;
    // A new driver for the kind; null for a kind the plug-in does not serve.
    // Throws PluginError when the export reports a failure.
    DispatchPtr CreateDriver(int32_t kind) const;

    // The plug-in beside the running program.
    static std::string DefaultPath();

private:
    using GetCountFn = HRESULT (*)(int32_t*);
    using GetDriverFn = HRESULT (*)(int32_t, IDispatch**);
    std::string FPath;
    void* FHandle = nullptr;
    GetCountFn FGetCount = nullptr;
    GetDriverFn FGetDriver = nullptr;
};

} // namespace tvo::refhost
