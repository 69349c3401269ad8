// The host's boundary-scan interfaces as abstract classes: the entity
// (IBSDLEntity) and the model objects it hands out, which share the
// BSDLObject operations. Each maps its DISPIDs, in order, onto the virtual
// operations declared here. Enumerations travel as their ordinals.
//
// Scan pins and boundary cells are also value holders: they answer the
// service "BSDLValueHolder" and take SetCurrentValue, through which the host
// stores sampled pin and cell values.
#pragma once

#include "core/AbstractSupportService.h"

#include <cstdint>
#include <string>

namespace tvo {

// Every member except the Invoke and SupportsService overrides is pure virtual, so a concrete
// subclass supplies all the entity data.
class TAbstractBSDLEntity : public TAbstractSupportService {
public:
    // Turns an incoming host call, identified by its DISPID, into a call on one of the pure
    // virtual operations below.
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override;
    bool SupportsService(std::string_view name) override;

    virtual std::string GetName() = 0;
    virtual int32_t GetInstructionLength() = 0;
    virtual uint32_t GetIdCode() = 0;
    virtual int32_t GetBoundaryLength() = 0;
    // The five indexed getters each take an index into one list of the entity and return a
    // dispatch object. Each has a matching count getter below: pins, pin mappings, boundary cells,
    // instruction opcodes and register associations.
    virtual DispatchPtr GetPin(int32_t index) = 0;
    virtual DispatchPtr GetPinMapping(int32_t index) = 0;
    virtual DispatchPtr GetBoundaryCell(int32_t index) = 0;
    virtual DispatchPtr GetInstructionOpcode(int32_t index) = 0;
    virtual DispatchPtr GetRegisterAssociation(int32_t index) = 0;
    virtual int32_t GetPinCount() = 0;
    virtual int32_t GetPinMappingCount() = 0;
    virtual int32_t GetBoundaryCellCount() = 0;
    virtual int32_t GetInstructionOpcodeCount() = 0;
    virtual int32_t GetRegisterAssociationCount() = 0;
    // The five fixed test-access pins come back as dispatch objects. The seven instruction getters
    // that follow return the opcode itself as a plain uint32_t, not an instruction object.
    virtual DispatchPtr GetPin_TDI() = 0;
    virtual DispatchPtr GetPin_TDO() = 0;
    virtual DispatchPtr GetPin_TMS() = 0;
    virtual DispatchPtr GetPin_TCK() = 0;
    virtual DispatchPtr GetPin_TRST() = 0;
    virtual uint32_t GetInstruction_BYPASS() = 0;
    virtual uint32_t GetInstruction_EXTEST() = 0;
    virtual uint32_t GetInstruction_SAMPLE() = 0;
    virtual uint32_t GetInstruction_IDCODE() = 0;
    virtual uint32_t GetInstruction_USERCODE() = 0;
    virtual uint32_t GetInstruction_CLAMP() = 0;
    virtual uint32_t GetInstruction_HIGHZ() = 0;
    // The only floating-point property of the entity.
    virtual double GetScanClockMaxSpeed() = 0;
    virtual int32_t GetScanClockHaltMode() = 0;
    virtual std::string GetConformanceStatement() = 0;
    virtual std::string GetCompliancePattern() = 0;
    virtual std::string GetDesignWarning() = 0;
    virtual std::string GetFilename() = 0;
};

// Common base of the five model classes below. Each model class inherits GetDescription,
// GetShortDescription and GetEntity, and GetEntity leads from any model object back to the entity.
class TAbstractBSDLObject : public TAbstractSupportService {
public:
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override;
    bool SupportsService(std::string_view name) override;

    virtual std::string GetDescription() = 0;
    virtual std::string GetShortDescription() = 0;
    virtual DispatchPtr GetEntity() = 0;
};

// A scan pin links to its pin mapping and to its boundary cells. It lists the cells by index, with
// a count, the same way the entity does.
class TAbstractScanPin : public TAbstractBSDLObject {
public:
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override;
    bool SupportsService(std::string_view name) override;

    virtual int32_t GetDirection() = 0;
    virtual std::string GetPinName() = 0;
    virtual std::string GetPinNumber() = 0;
    virtual int32_t GetKind() = 0;
    virtual DispatchPtr GetPinMapping() = 0;
    virtual int32_t GetBoundaryCellCount() = 0;
    virtual DispatchPtr GetBoundaryCell(int32_t index) = 0;
    // This getter and SetCurrentValue below are declared again, with the same signatures, in
    // TAbstractBoundaryCell. The two classes share no base beyond TAbstractBSDLObject, so the
    // value-holder contract lives in both.
    virtual int32_t GetCurrentValue() = 0;
    // BSDLValueHolder
    virtual void SetCurrentValue(int32_t value) = 0;
};

// GetScanPin leads from a mapping to its scan pin, the reverse of TAbstractScanPin::GetPinMapping.
class TAbstractPinMapping : public TAbstractBSDLObject {
public:
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override;
    bool SupportsService(std::string_view name) override;

    virtual std::string GetPinName() = 0;
    virtual std::string GetPinNumber() = 0;
    virtual DispatchPtr GetScanPin() = 0;
};

// A boundary cell refers to three other objects: its pin, its control cell and its target cell.
// GetControlCellNumber gives the control cell by number as well.
class TAbstractBoundaryCell : public TAbstractBSDLObject {
public:
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override;
    bool SupportsService(std::string_view name) override;

    virtual int32_t GetCellNumber() = 0;
    virtual int32_t GetCellKind() = 0;
    virtual std::string GetPortId() = 0;
    virtual int32_t GetCellFunction() = 0;
    virtual int32_t GetSafeBit() = 0;
    virtual int32_t GetControlCellNumber() = 0;
    virtual int32_t GetDisableValue() = 0;
    virtual int32_t GetDisableResult() = 0;
    virtual DispatchPtr GetPin() = 0;
    virtual DispatchPtr GetControlCell() = 0;
    virtual DispatchPtr GetTargetCell() = 0;
    virtual int32_t GetCurrentValue() = 0;
    // BSDLValueHolder
    virtual void SetCurrentValue(int32_t value) = 0;
};

// Pairs an instruction name with its opcode pattern, both as text.
class TAbstractInstructionOpCode : public TAbstractBSDLObject {
public:
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override;
    bool SupportsService(std::string_view name) override;

    virtual std::string GetInstructionName() = 0;
    virtual std::string GetOpCodePattern() = 0;
};

// Holds the register's name and length, plus an indexed list, with a count, of the instruction
// opcodes associated with it.
class TAbstractRegisterAssociation : public TAbstractBSDLObject {
public:
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override;
    bool SupportsService(std::string_view name) override;

    virtual std::string GetRegisterName() = 0;
    virtual int32_t GetRegisterLength() = 0;
    virtual int32_t GetInstructionOpcodeCount() = 0;
    virtual DispatchPtr GetInstructionOpcode(int32_t index) = 0;
};

} // namespace tvo
