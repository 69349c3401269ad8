// The host's clock-core generator interfaces as abstract classes: the clock
// core check (IDispClockCoreGenerator), the template filler
// (IDispClockCoreTemplateGenerator) and the target core netlist writer
// (IDispTargetCoreGenerator). Each maps its single DISPID onto the pure
// virtual operation declared here. Host objects arrive as their IDispatch,
// borrowed for the length of the call.
#pragma once

#include "core/AbstractSupportService.h"

namespace tvo {

class TAbstractClockCoreGenerator : public TAbstractSupportService {
public:
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override;
    bool SupportsService(std::string_view name) override;

    // Whether the device can realise the clock core (IClockCore).
    virtual bool CheckClockCore(IDispatch* AClockCore) = 0;
};

class TAbstractClockCoreTemplateGenerator : public TAbstractSupportService {
public:
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override;
    bool SupportsService(std::string_view name) override;

    // Writes the device's parameters into the template (IClockCoreTemplate).
    virtual bool FillTemplate(IDispatch* ATemplate) = 0;
};

class TAbstractTargetCoreGenerator : public TAbstractSupportService {
public:
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override;
    bool SupportsService(std::string_view name) override;

    // Writes the netlist of the target core (ITargetCore) into the text file
    // (ITextFile), one AddLine per line.
    virtual void GenerateTargetCore(IDispatch* ATextFile, IDispatch* ATargetCore) = 0;
};

} // namespace tvo
