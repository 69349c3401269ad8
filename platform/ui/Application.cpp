/*
 * Gives the process-wide Application, created on first call, once.
 */
#include "platform/ui/Application.h"

namespace tvo::ui {

Application& Application::Instance() {
    static Application application;
    return application;
}

} // namespace tvo::ui
