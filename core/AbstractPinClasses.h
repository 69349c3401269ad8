// The host's package-pin and I/O-standard interfaces as abstract classes
// (IDispDevicePin, IDispDeviceIOStandard): each maps its DISPIDs, in order,
// onto the virtual operations declared here.
#pragma once

#include "core/AbstractSupportService.h"

#include <cstdint>
#include <string>

namespace tvo {

// Abstract pin: a descendant supplies each Get operation below, and the class's Invoke turns host
// calls into them, while reference counting and the service query come from
// TAbstractSupportService.
class TAbstractDevicePin : public TAbstractSupportService {
public:
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override;
    // Answers true for the pin's own service name, ignoring case, or for any name the base chain
    // accepts.
    bool SupportsService(std::string_view name) override;

    virtual std::string GetPinNumber() = 0;
    virtual std::string GetIOBank() = 0;
    virtual bool GetIsIOPin() = 0;
    virtual bool GetIsCLKPin() = 0;
    virtual bool GetIsVREFPin() = 0;
    virtual bool GetIsSpecialPin() = 0;
    // The count is what a caller reads before asking GetIOStandard for entries by index; each
    // entry comes back as a DispatchPtr, not as a typed pointer.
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
    // The differential identifiers are plain text; the shown code sets no format for them.
    virtual std::string GetDifferentialId() = 0;
    virtual std::string GetClkDifferentialId() = 0;
    virtual std::string GetUniqueDifferentialID() = 0;
    virtual bool GetIsPosPinOfDiffPair() = 0;
    virtual bool GetIsNegPinOfDiffPair() = 0;
};

// Abstract I/O standard, built like the pin: counted through TAbstractSupportService, with its
// Invoke routing its DISPIDs onto the operations below.
class TAbstractDeviceIOStandard : public TAbstractSupportService {
public:
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override;
    bool SupportsService(std::string_view name) override;

    virtual std::string GetDisplayName() = 0;
    virtual std::string GetParamName() = 0;
    // Slew values come as a count plus an indexed getter, so a caller reads GetSlewCount first and
    // then asks GetSlewValue by index.
    virtual int32_t GetSlewCount() = 0;
    virtual std::string GetSlewValue(int32_t index) = 0;
    // Drive strengths follow the same count-then-index pattern as the slew values.
    virtual int32_t GetDriveCount() = 0;
    virtual std::string GetDriveStrength(int32_t index) = 0;
};

} // namespace tvo
