/*
 * Gives the three clock-core generator interfaces their dispatch, each with a single operation
 * that takes host objects as borrowed IDispatch pointers. A DISPID other than the one operation's
 * goes to TAbstractSupportService::Invoke. SupportsService answers the interface's own name and
 * otherwise asks that same base.
 */
#include "core/AbstractClockCoreClasses.h"

#include "core/DispatchTable.h"
#include "host/Dispids.h"

namespace tvo {

HRESULT TAbstractClockCoreGenerator::Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags,
                                            DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                            uint32_t* argErr) {
    switch (dispid) {
        // One object argument is handed to CheckClockCore as the raw pointer held by the argument
        // wrapper.
        TVO_OP(dispid::ClockCoreGenerator::CheckClockCore, 1, CheckClockCore(a.Object(0).Get()));
    default:
        return TAbstractSupportService::Invoke(dispid, iid, lcid, flags, params, result, excepInfo, argErr);
    }
}

bool TAbstractClockCoreGenerator::SupportsService(std::string_view name) {
    return SameText(name, "ClockCoreGenerator") || TAbstractSupportService::SupportsService(name);
}

HRESULT TAbstractClockCoreTemplateGenerator::Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags,
                                                    DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                                    uint32_t* argErr) {
    switch (dispid) {
        TVO_OP(dispid::ClockCoreTemplateGenerator::FillTemplate, 1, FillTemplate(a.Object(0).Get()));
    default:
        return TAbstractSupportService::Invoke(dispid, iid, lcid, flags, params, result, excepInfo, argErr);
    }
}

bool TAbstractClockCoreTemplateGenerator::SupportsService(std::string_view name) {
    return SameText(name, "ClockCoreTemplateGenerator") || TAbstractSupportService::SupportsService(name);
}

// The one entry here expects exactly two object arguments.
HRESULT TAbstractTargetCoreGenerator::Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags,
                                             DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                             uint32_t* argErr) {
    switch (dispid) {
        // The text file first, the target core second (entry 0 of the array).
        TVO_OP(dispid::TargetCoreGenerator::GenerateTargetCore, 2,
               GenerateTargetCore(a.Object(0).Get(), a.Object(1).Get()));
    default:
        return TAbstractSupportService::Invoke(dispid, iid, lcid, flags, params, result, excepInfo, argErr);
    }
}

bool TAbstractTargetCoreGenerator::SupportsService(std::string_view name) {
    return SameText(name, "TargetCoreGenerator") || TAbstractSupportService::SupportsService(name);
}

} // namespace tvo
