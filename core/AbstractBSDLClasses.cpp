/*
 * Routes the host's late-bound calls on the BSDL object model to virtual getters and setters. Each
 * Invoke switches on a dispatch id and hands an id it does not list to its base class, with every
 * parameter passed on unchanged. A pin mapping, scan pin, boundary cell, instruction opcode or
 * register association therefore also answers the BSDLObject ids, and every chain ends in
 * TAbstractSupportService. SupportsService follows the same chain, checking its own service names
 * before asking the base. The entity goes straight to the support service, so it answers neither
 * the BSDLObject ids nor that name.
 */
#include "core/AbstractBSDLClasses.h"

#include "core/DispatchTable.h"
#include "host/Dispids.h"

namespace tvo {

// Each case names a dispatch id, a count (0 or 1) that matches the arguments the call reads, and
// the call. Indexed getters read their single argument with a.Int(0).
HRESULT TAbstractBSDLEntity::Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags,
                                    DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                    uint32_t* argErr) {
    namespace d = dispid::BSDLEntity;
    switch (dispid) {
        TVO_OP(d::GetName, 0, GetName());
        TVO_OP(d::GetInstructionLength, 0, GetInstructionLength());
        TVO_OP(d::GetIdCode, 0, GetIdCode());
        TVO_OP(d::GetBoundaryLength, 0, GetBoundaryLength());
        // The five indexed getters take a position as an integer, and the matching Get...Count ids
        // report how many there are.
        TVO_OP(d::GetPin, 1, GetPin(a.Int(0)));
        TVO_OP(d::GetPinMapping, 1, GetPinMapping(a.Int(0)));
        TVO_OP(d::GetBoundaryCell, 1, GetBoundaryCell(a.Int(0)));
        TVO_OP(d::GetInstructionOpcode, 1, GetInstructionOpcode(a.Int(0)));
        TVO_OP(d::GetRegisterAssociation, 1, GetRegisterAssociation(a.Int(0)));
        TVO_OP(d::GetPinCount, 0, GetPinCount());
        TVO_OP(d::GetPinMappingCount, 0, GetPinMappingCount());
        TVO_OP(d::GetBoundaryCellCount, 0, GetBoundaryCellCount());
        TVO_OP(d::GetInstructionOpcodeCount, 0, GetInstructionOpcodeCount());
        TVO_OP(d::GetRegisterAssociationCount, 0, GetRegisterAssociationCount());
        // The TAP pins and the standard instructions each have their own argument-free id rather
        // than an index.
        TVO_OP(d::GetPin_TDI, 0, GetPin_TDI());
        TVO_OP(d::GetPin_TDO, 0, GetPin_TDO());
        TVO_OP(d::GetPin_TMS, 0, GetPin_TMS());
        TVO_OP(d::GetPin_TCK, 0, GetPin_TCK());
        TVO_OP(d::GetPin_TRST, 0, GetPin_TRST());
        TVO_OP(d::GetInstruction_BYPASS, 0, GetInstruction_BYPASS());
        TVO_OP(d::GetInstruction_EXTEST, 0, GetInstruction_EXTEST());
        TVO_OP(d::GetInstruction_SAMPLE, 0, GetInstruction_SAMPLE());
        TVO_OP(d::GetInstruction_IDCODE, 0, GetInstruction_IDCODE());
        TVO_OP(d::GetInstruction_USERCODE, 0, GetInstruction_USERCODE());
        TVO_OP(d::GetInstruction_CLAMP, 0, GetInstruction_CLAMP());
        TVO_OP(d::GetInstruction_HIGHZ, 0, GetInstruction_HIGHZ());
        TVO_OP(d::GetScanClockMaxSpeed, 0, GetScanClockMaxSpeed());
        TVO_OP(d::GetScanClockHaltMode, 0, GetScanClockHaltMode());
        TVO_OP(d::GetConformanceStatement, 0, GetConformanceStatement());
        TVO_OP(d::GetCompliancePattern, 0, GetCompliancePattern());
        TVO_OP(d::GetDesignWarning, 0, GetDesignWarning());
        TVO_OP(d::GetFilename, 0, GetFilename());
    default:
        return TAbstractSupportService::Invoke(dispid, iid, lcid, flags, params, result, excepInfo, argErr);
    }
}

bool TAbstractBSDLEntity::SupportsService(std::string_view name) {
    // An entity answers to BSDLEntity and to whatever the support service accepts, but not to
    // BSDLObject.
    return SameText(name, "BSDLEntity") || TAbstractSupportService::SupportsService(name);
}

// The description getters and GetEntity are shared by every class below, all of which fall back to
// this Invoke.
HRESULT TAbstractBSDLObject::Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags,
                                    DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                    uint32_t* argErr) {
    namespace d = dispid::BSDLObject;
    switch (dispid) {
        TVO_OP(d::GetDescription, 0, GetDescription());
        TVO_OP(d::GetShortDescription, 0, GetShortDescription());
        TVO_OP(d::GetEntity, 0, GetEntity());
    default:
        return TAbstractSupportService::Invoke(dispid, iid, lcid, flags, params, result, excepInfo, argErr);
    }
}

bool TAbstractBSDLObject::SupportsService(std::string_view name) {
    return SameText(name, "BSDLObject") || TAbstractSupportService::SupportsService(name);
}

// Besides its own getters, a scan pin takes SetCurrentValue under the BSDLValueHolder id, the same
// id the boundary cell handles. Its GetCurrentValue id comes from the ScanPin namespace.
HRESULT TAbstractScanPin::Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags,
                                 DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                 uint32_t* argErr) {
    namespace d = dispid::ScanPin;
    switch (dispid) {
        TVO_OP(d::GetDirection, 0, GetDirection());
        TVO_OP(d::GetPinName, 0, GetPinName());
        TVO_OP(d::GetPinNumber, 0, GetPinNumber());
        TVO_OP(d::GetKind, 0, GetKind());
        TVO_OP(d::GetPinMapping, 0, GetPinMapping());
        TVO_OP(d::GetBoundaryCellCount, 0, GetBoundaryCellCount());
        TVO_OP(d::GetBoundaryCell, 1, GetBoundaryCell(a.Int(0)));
        TVO_OP(d::GetCurrentValue, 0, GetCurrentValue());
        TVO_OP(dispid::BSDLValueHolder::SetCurrentValue, 1, SetCurrentValue(a.Int(0)));
    // Unknown ids go on to the BSDLObject ids and from there to the support service.
    default: return TAbstractBSDLObject::Invoke(dispid, iid, lcid, flags, params, result, excepInfo, argErr);
    }
}

// Two own names: ScanPin, and BSDLValueHolder for the setter it dispatches.
bool TAbstractScanPin::SupportsService(std::string_view name) {
    return SameText(name, "ScanPin") || SameText(name, "BSDLValueHolder") ||
           TAbstractBSDLObject::SupportsService(name);
}

// Links a pin name and number to its scan pin, without indexed access.
HRESULT TAbstractPinMapping::Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags,
                                    DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                    uint32_t* argErr) {
    namespace d = dispid::PinMapping;
    switch (dispid) {
        TVO_OP(d::GetPinName, 0, GetPinName());
        TVO_OP(d::GetPinNumber, 0, GetPinNumber());
        TVO_OP(d::GetScanPin, 0, GetScanPin());
    default: return TAbstractBSDLObject::Invoke(dispid, iid, lcid, flags, params, result, excepInfo, argErr);
    }
}

bool TAbstractPinMapping::SupportsService(std::string_view name) {
    return SameText(name, "PinMapping") || TAbstractBSDLObject::SupportsService(name);
}

// The cell's attributes and its links to the pin, control cell and target cell are read without
// arguments; only SetCurrentValue takes one.
HRESULT TAbstractBoundaryCell::Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags,
                                      DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                      uint32_t* argErr) {
    namespace d = dispid::BoundaryCell;
    switch (dispid) {
        TVO_OP(d::GetCellNumber, 0, GetCellNumber());
        TVO_OP(d::GetCellKind, 0, GetCellKind());
        TVO_OP(d::GetPortId, 0, GetPortId());
        TVO_OP(d::GetCellFunction, 0, GetCellFunction());
        TVO_OP(d::GetSafeBit, 0, GetSafeBit());
        TVO_OP(d::GetControlCellNumber, 0, GetControlCellNumber());
        TVO_OP(d::GetDisableValue, 0, GetDisableValue());
        TVO_OP(d::GetDisableResult, 0, GetDisableResult());
        TVO_OP(d::GetPin, 0, GetPin());
        TVO_OP(d::GetControlCell, 0, GetControlCell());
        TVO_OP(d::GetTargetCell, 0, GetTargetCell());
        TVO_OP(d::GetCurrentValue, 0, GetCurrentValue());
        TVO_OP(dispid::BSDLValueHolder::SetCurrentValue, 1, SetCurrentValue(a.Int(0)));
    default: return TAbstractBSDLObject::Invoke(dispid, iid, lcid, flags, params, result, excepInfo, argErr);
    }
}

// Like the scan pin, it also claims BSDLValueHolder.
bool TAbstractBoundaryCell::SupportsService(std::string_view name) {
    return SameText(name, "BoundaryCell") || SameText(name, "BSDLValueHolder") ||
           TAbstractBSDLObject::SupportsService(name);
}

HRESULT TAbstractInstructionOpCode::Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags,
                                           DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                           uint32_t* argErr) {
    namespace d = dispid::InstructionOpCode;
    switch (dispid) {
        TVO_OP(d::GetInstructionName, 0, GetInstructionName());
        TVO_OP(d::GetOpCodePattern, 0, GetOpCodePattern());
    default: return TAbstractBSDLObject::Invoke(dispid, iid, lcid, flags, params, result, excepInfo, argErr);
    }
}

bool TAbstractInstructionOpCode::SupportsService(std::string_view name) {
    return SameText(name, "InstructionOpCode") || TAbstractBSDLObject::SupportsService(name);
}

// GetInstructionOpcode reads its index with a.Int(0), and GetInstructionOpcodeCount gives the
// number of this register's opcodes.
HRESULT TAbstractRegisterAssociation::Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags,
                                             DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                             uint32_t* argErr) {
    namespace d = dispid::RegisterAssociation;
    switch (dispid) {
        TVO_OP(d::GetRegisterName, 0, GetRegisterName());
        TVO_OP(d::GetRegisterLength, 0, GetRegisterLength());
        TVO_OP(d::GetInstructionOpcodeCount, 0, GetInstructionOpcodeCount());
        TVO_OP(d::GetInstructionOpcode, 1, GetInstructionOpcode(a.Int(0)));
    default: return TAbstractBSDLObject::Invoke(dispid, iid, lcid, flags, params, result, excepInfo, argErr);
    }
}

// Its own name first, then the BSDLObject chain.
bool TAbstractRegisterAssociation::SupportsService(std::string_view name) {
    return SameText(name, "RegisterAssociation") || TAbstractBSDLObject::SupportsService(name);
}

} // namespace tvo
