// The host's callback interfaces that the viewer serves: notifications (266),
// timers (267) and the selection listeners of the symbol (502787) and
// footprint (503256) previews.
#pragma once

#include "core/AbstractSupportService.h"
#include "core/DispatchTable.h"
#include "host/Dispids.h"

#include <string>

namespace tvo {

// Turns the host's dispatch call for a pin selection in the symbol preview into the typed
// PinsSelected call. Every other dispid goes to TAbstractSupportService::Invoke, so a descendant
// implements only PinsSelected and still answers the base service's operations.
class TAbstractComponentPinSelectionListener : public TAbstractSupportService {
public:
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override {
        switch (dispid) {
            TVO_OP(dispid::ComponentPinSelectionListener::PinsSelected, 1, PinsSelected(a.Str(0)));
        default:
            return TAbstractSupportService::Invoke(dispid, iid, lcid, flags, params, result, excepInfo,
                                                   argErr);
        }
    }
    // Claims its own service name and passes any other name to the base, so the object reports
    // both its listener service and whatever the base supports.
    bool SupportsService(std::string_view name) override {
        return SameText(name, "ComponentPinSelectionListener") ||
               TAbstractSupportService::SupportsService(name);
    }
    virtual void PinsSelected(const std::string& pins) = 0;
};

// Uses the same dispatch pattern for the footprint preview's selection listener: SelectionChanged
// receives the selection as text, and other dispids reach the base.
class TAbstractModelEditorSelectionListener : public TAbstractSupportService {
public:
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override {
        switch (dispid) {
            TVO_OP(dispid::ModelEditorSelectionListener::SelectionChanged, 1, SelectionChanged(a.Str(0)));
        default:
            return TAbstractSupportService::Invoke(dispid, iid, lcid, flags, params, result, excepInfo,
                                                   argErr);
        }
    }
    bool SupportsService(std::string_view name) override {
        return SameText(name, "ModelEditorSelectionListener") ||
               TAbstractSupportService::SupportsService(name);
    }
    virtual void SelectionChanged(const std::string& pins) = 0;
};

// Routes HandleNotification to a descendant with the notification as a raw IDispatch pointer; any
// other dispid reaches the base.
class TAbstractNotificationHandler : public TAbstractSupportService {
public:
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override {
        switch (dispid) {
            TVO_OP(dispid::NotificationHandler::HandleNotification, 1, HandleNotification(a.Object(0).Get()));
        default:
            return TAbstractSupportService::Invoke(dispid, iid, lcid, flags, params, result, excepInfo,
                                                   argErr);
        }
    }
    bool SupportsService(std::string_view name) override {
        return SameText(name, "NotificationHandler") || TAbstractSupportService::SupportsService(name);
    }
    virtual void HandleNotification(IDispatch* notification) = 0;
};

// Routes the host's timer tick to HandleTimer with the timer id as a 32-bit integer. The id lets
// one handler tell its timers apart, as the pins panel's TimerEvent does by comparing it with
// ScanPinTimerID.
class TAbstractTimerHandler : public TAbstractSupportService {
public:
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override {
        switch (dispid) {
            TVO_OP(dispid::TimerHandler::HandleTimer, 1, HandleTimer(a.Int(0)));
        default:
            return TAbstractSupportService::Invoke(dispid, iid, lcid, flags, params, result, excepInfo,
                                                   argErr);
        }
    }
    bool SupportsService(std::string_view name) override {
        return SameText(name, "TimerHandler") || TAbstractSupportService::SupportsService(name);
    }
    virtual void HandleTimer(int32_t timerId) = 0;
};

} // namespace tvo
