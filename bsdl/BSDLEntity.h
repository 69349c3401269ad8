// The in-memory form of one IEEE 1149.1 boundary-scan description (a BSDL
// entity): its scan pins, the package pins they map to, the boundary-register
// cells, the instructions with their opcodes, the data registers with the
// instructions that select them, and the entity-wide data.
//
// Lifetime: the entity owns every object built for it (TBSDLEntity::New) and
// frees them all together when it is destroyed; objects are never freed one
// by one. The host reaches an object through its implementor, a dispatch
// object owned by the model object whose AddRef and Release do not count: a
// host reference neither keeps it alive nor frees it. An entity therefore
// lives as long as whoever built it keeps it (a driver keeps its entity for
// its own lifetime), and no host reference may outlive it.
#pragma once

#include "bsdl/BSDLTypes.h"
#include "bsdl/Entity.h"
#include "core/AbstractBSDLClasses.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tvo {

class TBSDLEntity;
class TBoundaryCell;
class TPinMapping;

// The base of every model object except the entity. It holds the owning
// entity (not owned) and the object's dispatch implementor, the most derived
// one, which every getter hands out.
class TBSDLObject {
public:
    explicit TBSDLObject(TBSDLEntity* AEntity);
    TBSDLObject(const TBSDLObject&) = delete;
    TBSDLObject& operator=(const TBSDLObject&) = delete;
    virtual ~TBSDLObject();

    virtual std::string GetDescription();      // empty for a plain object
    virtual std::string GetShortDescription(); // empty for a plain object

    TBSDLEntity* Entity() const { return FEntity; }
    TAbstractBSDLObject* GetImpl() const { return FImpl.get(); }
    DispatchPtr GetImplDispatch() const;

protected:
    TBSDLObject(TBSDLEntity* AEntity, std::unique_ptr<TAbstractBSDLObject> AImpl);

private:
    TBSDLEntity* FEntity;
    std::unique_ptr<TAbstractBSDLObject> FImpl;
};

// One package pin as boundary scan sees it.
class TScanPin : public TBSDLObject {
public:
    explicit TScanPin(TBSDLEntity* AEntity);

    std::string GetDescription() override;
    std::string GetShortDescription() override;

    TPinElectrical Direction() const { return FDirection; }
    const std::string& PinName() const { return FPinName; }
    const std::string& PinNumber() const { return FPinNumber; }
    TScanPinKind Kind() const { return FKind; }
    TPinMapping* PinMapping() const { return FPinMapping; }
    int32_t CurrentValue() const { return FCurrentValue; }
    const std::vector<TBoundaryCell*>& BoundaryCells() const { return FBoundaryCells; }
    // The design net the pins panel linked to this pin, and its bit.
    const DispatchPtr& LinkedPort() const { return FLinkedPort; }
    int32_t LinkedPortBitIndex() const { return FLinkedPortBitIndex; }

    void SetDirection(TPinElectrical AValue) { FDirection = AValue; }
    void SetPinName(const std::string& AValue) { FPinName = AValue; }
    void SetPinNumber(const std::string& AValue) { FPinNumber = AValue; }
    void SetKind(TScanPinKind AValue) { FKind = AValue; }
    void SetPinMapping(TPinMapping* AValue) { FPinMapping = AValue; }
    void AddBoundaryCell(TBoundaryCell* ACell);
    void SetCurrentValue(int32_t AValue) { FCurrentValue = AValue; }
    void SetLinkedPort(DispatchPtr APort, int32_t ABitIndex) {
        FLinkedPort = std::move(APort);
        FLinkedPortBitIndex = ABitIndex;
    }

private:
    TPinElectrical FDirection = TPinElectrical::eElectricPassive;
    std::string FPinName;
    std::string FPinNumber;
    TScanPinKind FKind = TScanPinKind::eScanPinKind_Normal;
    TPinMapping* FPinMapping = nullptr;
    int32_t FCurrentValue = 0;
    std::vector<TBoundaryCell*> FBoundaryCells; // not owned
    DispatchPtr FLinkedPort;
    int32_t FLinkedPortBitIndex = -1;
};

// A port name and the package pin it is mapped to.
class TPinMapping : public TBSDLObject {
public:
    explicit TPinMapping(TBSDLEntity* AEntity);

    const std::string& PinName() const { return FPinName; }
    const std::string& PinNumber() const { return FPinNumber; }
    TScanPin* ScanPin() const { return FScanPin; }

    void SetPinName(const std::string& AValue) { FPinName = AValue; }
    void SetPinNumber(const std::string& AValue) { FPinNumber = AValue; }
    void SetScanPin(TScanPin* AValue) { FScanPin = AValue; }

private:
    std::string FPinName;
    std::string FPinNumber;
    TScanPin* FScanPin = nullptr;
};

// One cell of the boundary register.
class TBoundaryCell : public TBSDLObject {
public:
    explicit TBoundaryCell(TBSDLEntity* AEntity);

    std::string GetDescription() override;
    std::string GetShortDescription() override { return GetDescription(); }

    int32_t CellNumber() const { return FCellNumber; }
    TCellKind CellKind() const { return FCellKind; }
    const std::string& PortId() const { return FPortId; }
    TBitValue SafeBit() const { return FSafeBit; }
    int32_t ControlCellNumber() const { return FControlCellNumber; }
    TBitValue DisableValue() const { return FDisableValue; }
    TDisableResult DisableResult() const { return FDisableResult; }
    TScanPin* Pin() const { return FPin; }
    TBoundaryCell* ControlCell() const { return FControlCell; }
    TBoundaryCell* TargetCell() const { return FTargetCell; }
    TCellFunction CellFunction() const { return FCellFunction; }
    int32_t CurrentValue() const { return FCurrentValue; }

    void SetCellNumber(int32_t AValue) { FCellNumber = AValue; }
    void SetCellKind(TCellKind AValue) { FCellKind = AValue; }
    void SetPortId(const std::string& AValue) { FPortId = AValue; }
    void SetCellFunction(TCellFunction AValue) { FCellFunction = AValue; }
    void SetSafeBit(TBitValue AValue) { FSafeBit = AValue; }
    void SetDisableValue(TBitValue AValue) { FDisableValue = AValue; }
    void SetDisableResult(TDisableResult AValue) { FDisableResult = AValue; }
    void SetPin(TScanPin* AValue) { FPin = AValue; }
    void SetControlCellNumber(int32_t AValue) { FControlCellNumber = AValue; }
    void SetControlCell(TBoundaryCell* AValue) { FControlCell = AValue; }
    void SetTargetCell(TBoundaryCell* AValue) { FTargetCell = AValue; }
    void SetCurrentValue(int32_t AValue) { FCurrentValue = AValue; }

private:
    int32_t FCellNumber = -1;
    TCellKind FCellKind = TCellKind::eCellKind_Undefined;
    std::string FPortId = "*";
    TBitValue FSafeBit = TBitValue::eBit_X;
    int32_t FControlCellNumber = -1;
    TBitValue FDisableValue = TBitValue::eBit_0;
    TDisableResult FDisableResult = TDisableResult::eDisableResult_Undefined;
    TScanPin* FPin = nullptr;
    TBoundaryCell* FControlCell = nullptr;
    TBoundaryCell* FTargetCell = nullptr;
    TCellFunction FCellFunction = TCellFunction::eCellFunction_Undefined;
    int32_t FCurrentValue = 0;
};

// An instruction and its opcode.
class TInstructionOpCode : public TBSDLObject {
public:
    explicit TInstructionOpCode(TBSDLEntity* AEntity);

    std::string GetDescription() override;
    std::string GetShortDescription() override { return GetDescription(); }

    const std::string& InstructionName() const { return FInstructionName; }
    const std::string& OpCodePattern() const { return FOpCodePattern; }
    uint32_t InstructionCode() const { return FInstructionCode; }

    void SetInstructionName(const std::string& AValue) { FInstructionName = AValue; }
    // Also sets InstructionCode: the pattern read as a binary number, most
    // significant bit first (low 32 bits; X counts as 0).
    void SetOpCodePattern(const std::string& AValue);

private:
    std::string FInstructionName;
    std::string FOpCodePattern;
    uint32_t FInstructionCode = 0;
};

// A data register and the instructions that select it.
class TRegisterAssociation : public TBSDLObject {
public:
    explicit TRegisterAssociation(TBSDLEntity* AEntity);

    std::string GetDescription() override;
    std::string GetShortDescription() override { return GetDescription(); }

    const std::string& RegisterName() const { return FRegisterName; }
    int32_t RegisterLength() const { return FRegisterLength; }
    // Instruction name -> its opcode (not owned), in the order added.
    const std::vector<std::pair<std::string, TInstructionOpCode*>>& InstructionOpCodes() const {
        return FInstructionOpCodes;
    }

    void SetRegisterName(const std::string& AValue) { FRegisterName = AValue; }
    void SetRegisterLength(int32_t AValue) { FRegisterLength = AValue; }
    // Adds the opcode under its instruction name; throws for a null opcode.
    void AddOpCode(TInstructionOpCode* AOpCode);

private:
    std::string FRegisterName;
    int32_t FRegisterLength = 0;
    std::vector<std::pair<std::string, TInstructionOpCode*>> FInstructionOpCodes;
};

// The boundary-scan entity. Fields are filled by its builder; afterwards only
// the CurrentValue fields of pins and cells change, when the host samples.
class TBSDLEntity : public TEntity {
public:
    TBSDLEntity();
    ~TBSDLEntity() override;

    // Creates a model object owned by this entity.
    template <class T> T* New() {
        auto object = std::make_unique<T>(this);
        T* result = object.get();
        FObjects.push_back(std::move(object));
        return result;
    }

    // Append to the lists; the object must belong to this entity.
    void AddPin(TScanPin* APin);
    void AddPinMapping(TPinMapping* AMapping);
    void AddBoundaryCell(TBoundaryCell* ACell);
    void AddInstructionOpCode(TInstructionOpCode* AOpCode);
    void AddRegisterAssociation(TRegisterAssociation* AAssociation);

    DispatchPtr GetImplDispatch() const;

    // The full path of a boundary-scan file: a relative name is looked for
    // under <library folder>/BSDL/<vendor>/<family>/; an absolute one (a
    // leading '/', a drive letter or any ':', or a leading "\\") is kept. An
    // empty library folder stands for HostLibraryFolder().
    static std::string DetermineFullPath(const std::string& BSDLFileName, const std::string& DeviceVendorName,
                                         const std::string& DeviceFamilyName,
                                         const std::string& LibraryFolder);
    // The first that exists of: the file; the temporary folder + its name.
    // When neither does but an archive of the same name with the extension
    // ".Zip" (or ".zip") lies beside the file, the archive is unpacked into the
    // temporary folder and the copy there is the answer. "" when nothing is
    // found. Throws std::runtime_error for an archive that cannot be read.
    static std::string FindFullBSDLPath(const std::string& FileName);
    // The folder of the plug-in's library: the module's folder + "Library/".
    static std::string HostLibraryFolder();

    std::unique_ptr<TAbstractBSDLEntity> Impl;
    int32_t InstructionLength = 0;
    uint32_t IdCode = 0;
    std::vector<TPinMapping*> PinMappings;
    std::string Instruction_Capture;
    std::vector<std::string> Instruction_Private;
    std::string Register_IDCode;
    std::string Register_UserCode;
    std::string RegisterAccessDescriptor;
    std::string DesignWarning;
    uint32_t Instruction_BYPASS = 0xFFFFFFFF;
    uint32_t Instruction_EXTEST = 0xFFFFFFFF;
    uint32_t Instruction_IDCODE = 0xFFFFFFFF;
    uint32_t Instruction_USERCODE = 0xFFFFFFFF;
    uint32_t Instruction_CLAMP = 0xFFFFFFFF;
    uint32_t Instruction_HIGHZ = 0xFFFFFFFF;
    bool FProcessedBoundaryInfo = false;
    bool UsingLazyEvaluation = false;
    std::vector<TScanPin*> Pins;
    std::vector<TInstructionOpCode*> InstructionOpCodes;
    std::vector<TRegisterAssociation*> RegisterAssociations;
    std::vector<TBoundaryCell*> BoundaryCells; // position = cell number
    int32_t BoundaryLength = 0;
    double ScanClockMaxSpeed = 0;
    TScanClockHaltMode ScanClockHaltMode = TScanClockHaltMode::eScanClockHaltMode_None;
    std::string ConformanceStatement;
    std::string CompliancePattern;
    std::string Filename;
    TScanPin* TAP_TDI = nullptr;
    TScanPin* TAP_TDO = nullptr;
    TScanPin* TAP_TMS = nullptr;
    TScanPin* TAP_TCK = nullptr;
    TScanPin* TAP_TRST = nullptr;
    uint32_t Instruction_SAMPLE = 0xFFFFFFFF;
    // Where the builder took the scan pins and the boundary cells from (the
    // vendor's file names); empty for none. Answered through the extension
    // operations GetPinsSource and GetCellsSource.
    std::string PinsSource;
    std::string CellsSource;

private:
    void CheckOwn(const TBSDLObject* AObject) const;

    std::vector<std::unique_ptr<TBSDLObject>> FObjects; // everything built for this entity
};

} // namespace tvo
