// The small callback objects the viewer hands to the host: each forwards to
// a function of its owner (a form, a view). The host may hold them longer
// than the owner lives; the owner detaches them when it goes, and from then
// on they do nothing.
#pragma once

#include "core/AbstractClasses.h"

#include <functional>

namespace tvo {

class TMyTimerHandler : public TAbstractTimerHandler {
public:
    explicit TMyTimerHandler(std::function<void(int32_t)> callback) : FCallback(std::move(callback)) {}
    void HandleTimer(int32_t timerId) override {
        if (FCallback) FCallback(timerId);
    }
    void Detach() { FCallback = nullptr; }

private:
    std::function<void(int32_t)> FCallback;
};

class TMyNotificationHandler : public TAbstractNotificationHandler {
public:
    explicit TMyNotificationHandler(std::function<void(IDispatch*)> callback)
        : FCallback(std::move(callback)) {}
    void HandleNotification(IDispatch* notification) override {
        if (FCallback) FCallback(notification);
    }
    void Detach() { FCallback = nullptr; }

private:
    std::function<void(IDispatch*)> FCallback;
};

class TMyComponentPinSelectionListener : public TAbstractComponentPinSelectionListener {
public:
    explicit TMyComponentPinSelectionListener(std::function<void(const std::string&)> callback)
        : FCallback(std::move(callback)) {}
    void PinsSelected(const std::string& pins) override {
        if (FCallback) FCallback(pins);
    }
    void Detach() { FCallback = nullptr; }

private:
    std::function<void(const std::string&)> FCallback;
};

class TMyModelEditorSelectionListener : public TAbstractModelEditorSelectionListener {
public:
    explicit TMyModelEditorSelectionListener(std::function<void(const std::string&)> callback)
        : FCallback(std::move(callback)) {}
    void SelectionChanged(const std::string& pins) override {
        if (FCallback) FCallback(pins);
    }
    void Detach() { FCallback = nullptr; }

private:
    std::function<void(const std::string&)> FCallback;
};

} // namespace tvo
