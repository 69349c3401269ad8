// The plug-in's application object: what every form of the plug-in shares.
// For now that is the owner window: the host's main window, which the driver
// records when it is created so that the plug-in's forms belong to the host.
#pragma once

#include <cstdint>

namespace tvo::ui {

class Application {
public:
    static Application& Instance();

    // The window that owns every form of the plug-in (0: none known).
    int64_t MainWindowHandle() const { return FMainWindowHandle; }
    void SetMainWindowHandle(int64_t handle) { FMainWindowHandle = handle; }

private:
    Application() = default;
    int64_t FMainWindowHandle = 0;
};

} // namespace tvo::ui
