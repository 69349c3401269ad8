/*
 * Gives the host's smaller interfaces their Invoke and SupportsService bodies. Each Invoke
 * switches on the DISPID. A TVO_OP entry names the DISPID, the number of arguments expected and
 * the call to make with the unpacked arguments a. Any DISPID not listed goes on to
 * TAbstractSupportService::Invoke. Each SupportsService checks its own service name with SameText
 * and otherwise asks the same base. An object therefore answers both its own name and the base's
 * names, and a subclass only fills in the pure virtual operations.
 */
#include "core/AbstractClasses.h"

#include "core/DispatchTable.h"
#include "host/Dispids.h"

namespace tvo {

// Forwards to the base Invoke with the enclosing function's own parameter names. It only compiles
// inside these Invoke bodies, and the #undef after the last one keeps it from reaching later code.
#define TVO_PARENT_INVOKE                                                                                    \
    TAbstractSupportService::Invoke(dispid, iid, lcid, flags, params, result, excepInfo, argErr)

// All twenty-five device-pin DISPIDs are mapped here. Only GetIOStandard takes an argument.
HRESULT TAbstractDevicePin::Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                   uint32_t* argErr) {
    namespace d = dispid::DevicePin;
    switch (dispid) {
        TVO_OP(d::GetPinNumber, 0, GetPinNumber());
        TVO_OP(d::GetIOBank, 0, GetIOBank());
        TVO_OP(d::GetIsIOPin, 0, GetIsIOPin());
        TVO_OP(d::GetIsCLKPin, 0, GetIsCLKPin());
        TVO_OP(d::GetIsVREFPin, 0, GetIsVREFPin());
        TVO_OP(d::GetIsSpecialPin, 0, GetIsSpecialPin());
        TVO_OP(d::GetIOStandardCount, 0, GetIOStandardCount());
        // Argument 0 is read as an integer index into the pin's I/O standards, whose number
        // GetIOStandardCount gives.
        TVO_OP(d::GetIOStandard, 1, GetIOStandard(a.Int(0)));
        TVO_OP(d::GetIsInputOnlyPin, 0, GetIsInputOnlyPin());
        TVO_OP(d::GetIsDCIP_Pin, 0, GetIsDCIP_Pin());
        TVO_OP(d::GetIsDCIN_Pin, 0, GetIsDCIN_Pin());
        TVO_OP(d::GetIsDiffP_Pin, 0, GetIsDiffP_Pin());
        TVO_OP(d::GetIsDiffN_Pin, 0, GetIsDiffN_Pin());
        TVO_OP(d::GetIsHDiffP_Pin, 0, GetIsHDiffP_Pin());
        TVO_OP(d::GetIsHDiffN_Pin, 0, GetIsHDiffN_Pin());
        TVO_OP(d::GetIsTransmitDiffPin, 0, GetIsTransmitDiffPin());
        TVO_OP(d::GetIsReceiveDiffPin, 0, GetIsReceiveDiffPin());
        TVO_OP(d::GetIsClkDiffP_Pin, 0, GetIsClkDiffP_Pin());
        TVO_OP(d::GetIsClkDiffN_Pin, 0, GetIsClkDiffN_Pin());
        TVO_OP(d::GetIsDLLPin, 0, GetIsDLLPin());
        TVO_OP(d::GetDifferentialId, 0, GetDifferentialId());
        TVO_OP(d::GetClkDifferentialId, 0, GetClkDifferentialId());
        TVO_OP(d::GetUniqueDifferentialID, 0, GetUniqueDifferentialID());
        TVO_OP(d::GetIsPosPinOfDiffPair, 0, GetIsPosPinOfDiffPair());
        TVO_OP(d::GetIsNegPinOfDiffPair, 0, GetIsNegPinOfDiffPair());
    default: return TVO_PARENT_INVOKE;
    }
}

// Answers "DevicePin" and otherwise defers, so unknown names get the base class's answer.
bool TAbstractDevicePin::SupportsService(std::string_view name) {
    return SameText(name, "DevicePin") || TAbstractSupportService::SupportsService(name);
}

// Two indexed lists: slew values and drive strengths. Each is read by an integer taken from
// argument 0 and has its own count entry.
HRESULT TAbstractDeviceIOStandard::Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags,
                                          DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                          uint32_t* argErr) {
    namespace d = dispid::DeviceIOStandard;
    switch (dispid) {
        TVO_OP(d::GetDisplayName, 0, GetDisplayName());
        TVO_OP(d::GetParamName, 0, GetParamName());
        TVO_OP(d::GetSlewCount, 0, GetSlewCount());
        TVO_OP(d::GetSlewValue, 1, GetSlewValue(a.Int(0)));
        TVO_OP(d::GetDriveCount, 0, GetDriveCount());
        TVO_OP(d::GetDriveStrength, 1, GetDriveStrength(a.Int(0)));
    default: return TVO_PARENT_INVOKE;
    }
}

bool TAbstractDeviceIOStandard::SupportsService(std::string_view name) {
    return SameText(name, "DeviceIOStandard") || TAbstractSupportService::SupportsService(name);
}

// One string argument, the selected pins, is passed on to PinsSelected. Every other DISPID falls
// through to the base.
HRESULT TAbstractComponentPinSelectionListener::Invoke(DISPID dispid, const GUID& iid, LCID lcid,
                                                       uint16_t flags, DISPPARAMS* params, VARIANT* result,
                                                       EXCEPINFO* excepInfo, uint32_t* argErr) {
    switch (dispid) {
        TVO_OP(dispid::ComponentPinSelectionListener::PinsSelected, 1, PinsSelected(a.Str(0)));
    default: return TVO_PARENT_INVOKE;
    }
}

bool TAbstractComponentPinSelectionListener::SupportsService(std::string_view name) {
    return SameText(name, "ComponentPinSelectionListener") || TAbstractSupportService::SupportsService(name);
}

HRESULT TAbstractModelEditorSelectionListener::Invoke(DISPID dispid, const GUID& iid, LCID lcid,
                                                      uint16_t flags, DISPPARAMS* params, VARIANT* result,
                                                      EXCEPINFO* excepInfo, uint32_t* argErr) {
    switch (dispid) {
        TVO_OP(dispid::ModelEditorSelectionListener::SelectionChanged, 1, SelectionChanged(a.Str(0)));
    default: return TVO_PARENT_INVOKE;
    }
}

bool TAbstractModelEditorSelectionListener::SupportsService(std::string_view name) {
    return SameText(name, "ModelEditorSelectionListener") || TAbstractSupportService::SupportsService(name);
}

HRESULT TAbstractNotificationHandler::Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags,
                                             DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                             uint32_t* argErr) {
    switch (dispid) {
        // The handler gets the raw pointer held by the argument wrapper. It is borrowed for the
        // call, so keeping it longer requires the handler to take its own COM reference.
        TVO_OP(dispid::NotificationHandler::HandleNotification, 1, HandleNotification(a.Object(0).Get()));
    default: return TVO_PARENT_INVOKE;
    }
}

bool TAbstractNotificationHandler::SupportsService(std::string_view name) {
    return SameText(name, "NotificationHandler") || TAbstractSupportService::SupportsService(name);
}

HRESULT TAbstractTimerHandler::Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags,
                                      DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                      uint32_t* argErr) {
    switch (dispid) {
        // Argument 0, read as an integer, is the timer identifier.
        TVO_OP(dispid::TimerHandler::HandleTimer, 1, HandleTimer(a.Int(0)));
    default: return TVO_PARENT_INVOKE;
    }
}

bool TAbstractTimerHandler::SupportsService(std::string_view name) {
    return SameText(name, "TimerHandler") || TAbstractSupportService::SupportsService(name);
}

#undef TVO_PARENT_INVOKE

} // namespace tvo
