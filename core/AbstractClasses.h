// Abstract dispatch classes of the host's smaller interfaces: device pins and
// I/O standards, the selection listeners of the schematic and footprint
// previews, and the notification and timer callbacks that the plug-in hands
// to the host. Each maps its DISPIDs, in order, onto the virtual operations
// declared here and answers its service name.
#pragma once

#include "core/AbstractSupportService.h"

#include <cstdint>
#include <string>

namespace tvo {

// IDispDevicePin (503525..503549): one package pin of a device.
class TAbstractDevicePin : public TAbstractSupportService {
public:
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override;
    bool SupportsService(std::string_view name) override;

    virtual std::string GetPinNumber() = 0;
    virtual std::string GetIOBank() = 0;
    virtual bool GetIsIOPin() = 0;
    virtual bool GetIsCLKPin() = 0;
    virtual bool GetIsVREFPin() = 0;
    virtual bool GetIsSpecialPin() = 0;
    virtual int32_t GetIOStandardCount() = 0;
    virtual DispatchPtr GetIOStandard(int32_t index) = 0;
    virtual bool GetIsInputOnlyPin() = 0;
    virtual bool GetIsDCIP_Pin() = 0;
    virtual bool GetIsDCIN_Pin() = 0;
    virtual bool GetIsDiffP_Pin() = 0;
    virtual bool GetIsDiffN_Pin() = 0;
    virtual bool GetIsHDiffP_Pin() = 0;
    virtual bool GetIsHDiffN_Pin() = 0;
    virtual bool GetIsTransmitDiffPin() = 0;
    virtual bool GetIsReceiveDiffPin() = 0;
    virtual bool GetIsClkDiffP_Pin() = 0;
    virtual bool GetIsClkDiffN_Pin() = 0;
    virtual bool GetIsDLLPin() = 0;
    virtual std::string GetDifferentialId() = 0;
    virtual std::string GetClkDifferentialId() = 0;
    virtual std::string GetUniqueDifferentialID() = 0;
    virtual bool GetIsPosPinOfDiffPair() = 0;
    virtual bool GetIsNegPinOfDiffPair() = 0;
};

// IDispDeviceIOStandard (503519..503524): one I/O standard with its slew
// rates and drive strengths.
class TAbstractDeviceIOStandard : public TAbstractSupportService {
public:
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override;
    bool SupportsService(std::string_view name) override;

    virtual std::string GetDisplayName() = 0;
    virtual std::string GetParamName() = 0;
    virtual int32_t GetSlewCount() = 0;
    virtual std::string GetSlewValue(int32_t index) = 0;
    virtual int32_t GetDriveCount() = 0;
    virtual std::string GetDriveStrength(int32_t index) = 0;
};

// 502787: the schematic-symbol preview reports the selected pins as a comma
// list of pin numbers.
class TAbstractComponentPinSelectionListener : public TAbstractSupportService {
public:
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override;
    bool SupportsService(std::string_view name) override;

    virtual void PinsSelected(const std::string& pins) = 0;
};

// 503256: the footprint preview reports its selection the same way.
class TAbstractModelEditorSelectionListener : public TAbstractSupportService {
public:
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override;
    bool SupportsService(std::string_view name) override;

    virtual void SelectionChanged(const std::string& pins) = 0;
};

// 266: the host delivers a notification object.
class TAbstractNotificationHandler : public TAbstractSupportService {
public:
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override;
    bool SupportsService(std::string_view name) override;

    virtual void HandleNotification(IDispatch* notification) = 0;
};

// 267: a host timer fired; the argument is the timer's identifier.
class TAbstractTimerHandler : public TAbstractSupportService {
public:
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override;
    bool SupportsService(std::string_view name) override;

    virtual void HandleTimer(int32_t timerId) = 0;
};

} // namespace tvo
