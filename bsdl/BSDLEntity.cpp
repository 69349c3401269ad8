/*
 * Holds the model objects of one boundary-scan entity and the dispatch implementors the host calls
 * on them. Each model constructor gives its base a TBSDLImpl-derived implementor that keeps a back
 * pointer and forwards each getter to the model object. Enums are turned into ordinals, and object
 * pointers into the target's own implementor, or an empty reference for null. The entity's
 * implementor reads the entity's public fields directly and answers two extra dispatch ids before
 * deferring to the base Invoke. Description methods build padded text from name tables indexed by
 * enum ordinal.
 */
#include "bsdl/BSDLEntity.h"

#include "core/DispatchTable.h"
#include "host/Dispids.h"

#include <stdexcept>

namespace tvo {

namespace {

// The dispatch implementor of a model object: forwards every operation to
// the object `Ex`. Not reference counted: the model object owns it, and the
// entity owns the model object.
template <class TAbstract, class TModel> class TBSDLImpl : public TAbstract {
public:
    // The model object passes itself here while it is being constructed. The implementor only
    // stores the pointer, so nothing is called through Ex before that construction ends.
    explicit TBSDLImpl(TModel* AEx) : Ex(AEx) {}
    ~TBSDLImpl() override = default;

    // Both calls return 0 whatever the number of host references, so the return value says nothing
    // about how many references remain.
    int32_t AddRef() override { return 0; }
    int32_t Release() override { return 0; }

    std::string GetDescription() override { return Ex->GetDescription(); }
    std::string GetShortDescription() override { return Ex->GetShortDescription(); }
    // Answers the owning entity's implementor, so the host can walk from any object back to its
    // entity; an object with no entity answers an empty reference.
    DispatchPtr GetEntity() override {
        return Ex->Entity() ? Ex->Entity()->GetImplDispatch() : DispatchPtr();
    }

protected:
    TModel* const Ex;
};

// A null model pointer becomes an empty reference. Links the builder left unset, such as a cell
// without a control cell, therefore reach the host as empty rather than failing.
template <class T> DispatchPtr ImplOf(T* object) {
    return object ? object->GetImplDispatch() : DispatchPtr();
}

// The element at index of a list, or an empty reference outside 0..count-1.
template <class T> DispatchPtr ItemOf(const std::vector<T*>& list, int32_t index) {
    // The sign is checked before the cast so that a negative index cannot wrap to a huge size_t.
    // With 3 elements, -1 and 3 give an empty reference and 2 gives the last element.
    return index >= 0 && static_cast<size_t>(index) < list.size() ? ImplOf(list[index]) : DispatchPtr();
}

// Enums go out as their underlying value, for example eCellKind_BC_1 becomes 1, so the order of
// the enumerators decides what the host receives.
template <class E> int32_t Ordinal(E value) {
    return static_cast<int32_t>(value);
}

class TBSDLObject_Impl : public TBSDLImpl<TAbstractBSDLObject, TBSDLObject> {
public:
    using TBSDLImpl::TBSDLImpl;
};

class TScanPin_Impl : public TBSDLImpl<TAbstractScanPin, TScanPin> {
public:
    using TBSDLImpl::TBSDLImpl;
    // The ordinal uses the same order as DirectionNames below, for example eElectricPassive is 4.
    int32_t GetDirection() override { return Ordinal(Ex->Direction()); }
    std::string GetPinName() override { return Ex->PinName(); }
    std::string GetPinNumber() override { return Ex->PinNumber(); }
    int32_t GetKind() override { return Ordinal(Ex->Kind()); }
    DispatchPtr GetPinMapping() override { return ImplOf(Ex->PinMapping()); }
    // The count and GetBoundaryCell read the same vector of the pin, so valid indexes run from 0
    // to count-1.
    int32_t GetBoundaryCellCount() override { return static_cast<int32_t>(Ex->BoundaryCells().size()); }
    DispatchPtr GetBoundaryCell(int32_t index) override { return ItemOf(Ex->BoundaryCells(), index); }
    int32_t GetCurrentValue() override { return Ex->CurrentValue(); }
    void SetCurrentValue(int32_t value) override { Ex->SetCurrentValue(value); }
};

class TPinMapping_Impl : public TBSDLImpl<TAbstractPinMapping, TPinMapping> {
public:
    using TBSDLImpl::TBSDLImpl;
    std::string GetPinName() override { return Ex->PinName(); }
    std::string GetPinNumber() override { return Ex->PinNumber(); }
    DispatchPtr GetScanPin() override { return ImplOf(Ex->ScanPin()); }
};

class TBoundaryCell_Impl : public TBSDLImpl<TAbstractBoundaryCell, TBoundaryCell> {
public:
    using TBSDLImpl::TBSDLImpl;
    int32_t GetCellNumber() override { return Ex->CellNumber(); }
    int32_t GetCellKind() override { return Ordinal(Ex->CellKind()); }
    std::string GetPortId() override { return Ex->PortId(); }
    int32_t GetCellFunction() override { return Ordinal(Ex->CellFunction()); }
    int32_t GetSafeBit() override { return Ordinal(Ex->SafeBit()); }
    int32_t GetControlCellNumber() override { return Ex->ControlCellNumber(); }
    int32_t GetDisableValue() override { return Ordinal(Ex->DisableValue()); }
    int32_t GetDisableResult() override { return Ordinal(Ex->DisableResult()); }
    DispatchPtr GetPin() override { return ImplOf(Ex->Pin()); }
    DispatchPtr GetControlCell() override { return ImplOf(Ex->ControlCell()); }
    DispatchPtr GetTargetCell() override { return ImplOf(Ex->TargetCell()); }
    int32_t GetCurrentValue() override { return Ex->CurrentValue(); }
    void SetCurrentValue(int32_t value) override { Ex->SetCurrentValue(value); }
};

class TInstructionOpCode_Impl : public TBSDLImpl<TAbstractInstructionOpCode, TInstructionOpCode> {
public:
    using TBSDLImpl::TBSDLImpl;
    std::string GetInstructionName() override { return Ex->InstructionName(); }
    std::string GetOpCodePattern() override { return Ex->OpCodePattern(); }
};

class TRegisterAssociation_Impl : public TBSDLImpl<TAbstractRegisterAssociation, TRegisterAssociation> {
public:
    using TBSDLImpl::TBSDLImpl;
    std::string GetRegisterName() override { return Ex->RegisterName(); }
    int32_t GetRegisterLength() override { return Ex->RegisterLength(); }
    int32_t GetInstructionOpcodeCount() override {
        return static_cast<int32_t>(Ex->InstructionOpCodes().size());
    }
    DispatchPtr GetInstructionOpcode(int32_t index) override {
        // Each entry pairs a name with an opcode; only the opcode object (second) is handed out,
        // and the host reads its name through the opcode itself.
        const auto& list = Ex->InstructionOpCodes();
        return index >= 0 && static_cast<size_t>(index) < list.size() ? ImplOf(list[index].second)
                                                                      : DispatchPtr();
    }
};

class TBSDLEntity_Impl : public TAbstractBSDLEntity {
public:
    explicit TBSDLEntity_Impl(TBSDLEntity* AEx) : Ex(AEx) {}
    ~TBSDLEntity_Impl() override = default;

    int32_t AddRef() override { return 0; }
    int32_t Release() override { return 0; }

    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override {
        namespace d = dispid::BSDLEntity;
        // Only the two source-file dispids are answered here, from the entity's PinsSource and
        // CellsSource strings; every other dispid goes to the base Invoke with its arguments
        // unchanged.
        switch (dispid) {
            TVO_OP(d::GetPinsSource, 0, Ex->PinsSource);
            TVO_OP(d::GetCellsSource, 0, Ex->CellsSource);
        default:
            return TAbstractBSDLEntity::Invoke(dispid, iid, lcid, flags, params, result, excepInfo, argErr);
        }
    }

    std::string GetName() override { return Ex->Name; }
    int32_t GetInstructionLength() override { return Ex->InstructionLength; }
    uint32_t GetIdCode() override { return Ex->IdCode; }
    int32_t GetBoundaryLength() override { return Ex->BoundaryLength; }
    // All indexed getters share ItemOf's bounds rule, and each count getter reports the size of
    // the list the matching indexed getter reads.
    DispatchPtr GetPin(int32_t index) override { return ItemOf(Ex->Pins, index); }
    DispatchPtr GetPinMapping(int32_t index) override { return ItemOf(Ex->PinMappings, index); }
    DispatchPtr GetBoundaryCell(int32_t index) override { return ItemOf(Ex->BoundaryCells, index); }
    DispatchPtr GetInstructionOpcode(int32_t index) override { return ItemOf(Ex->InstructionOpCodes, index); }
    DispatchPtr GetRegisterAssociation(int32_t index) override {
        return ItemOf(Ex->RegisterAssociations, index);
    }
    int32_t GetPinCount() override { return static_cast<int32_t>(Ex->Pins.size()); }
    int32_t GetPinMappingCount() override { return static_cast<int32_t>(Ex->PinMappings.size()); }
    int32_t GetBoundaryCellCount() override { return static_cast<int32_t>(Ex->BoundaryCells.size()); }
    int32_t GetInstructionOpcodeCount() override {
        return static_cast<int32_t>(Ex->InstructionOpCodes.size());
    }
    int32_t GetRegisterAssociationCount() override {
        return static_cast<int32_t>(Ex->RegisterAssociations.size());
    }
    // A TAP pin the builder could not find is null here and reaches the host as an empty
    // reference.
    DispatchPtr GetPin_TDI() override { return ImplOf(Ex->TAP_TDI); }
    DispatchPtr GetPin_TDO() override { return ImplOf(Ex->TAP_TDO); }
    DispatchPtr GetPin_TMS() override { return ImplOf(Ex->TAP_TMS); }
    DispatchPtr GetPin_TCK() override { return ImplOf(Ex->TAP_TCK); }
    DispatchPtr GetPin_TRST() override { return ImplOf(Ex->TAP_TRST); }
    uint32_t GetInstruction_BYPASS() override { return Ex->Instruction_BYPASS; }
    uint32_t GetInstruction_EXTEST() override { return Ex->Instruction_EXTEST; }
    uint32_t GetInstruction_SAMPLE() override { return Ex->Instruction_SAMPLE; }
    uint32_t GetInstruction_IDCODE() override { return Ex->Instruction_IDCODE; }
    uint32_t GetInstruction_USERCODE() override { return Ex->Instruction_USERCODE; }
    uint32_t GetInstruction_CLAMP() override { return Ex->Instruction_CLAMP; }
    uint32_t GetInstruction_HIGHZ() override { return Ex->Instruction_HIGHZ; }
    double GetScanClockMaxSpeed() override { return Ex->ScanClockMaxSpeed; }
    // Sent as its ordinal, like every enum in this file.
    int32_t GetScanClockHaltMode() override { return Ordinal(Ex->ScanClockHaltMode); }
    std::string GetConformanceStatement() override { return Ex->ConformanceStatement; }
    std::string GetCompliancePattern() override { return Ex->CompliancePattern; }
    std::string GetDesignWarning() override { return Ex->DesignWarning; }
    std::string GetFilename() override { return Ex->Filename; }

private:
    // A non-owning back pointer; the entity owns this implementor through its Impl member.
    TBSDLEntity* const Ex;
};

// Appends blanks up to n characters; longer text stays whole.
std::string Pad(std::string text, size_t n) {
    // Pad("12", 4) gives "12" followed by two blanks, while Pad("ABCDE", 4) returns "ABCDE"
    // unchanged.
    if (text.size() < n) text.append(n - text.size(), ' ');
    return text;
}

// Every table is indexed by an enum ordinal, so its order must match the enumerators in
// BSDLTypes.h. Index 0 is "" for the Undefined value in all tables except DirectionNames, and
// ResultNames shows eDisableResult_HiZ (1) as "Z".
const char* const DirectionNames[] = {"Input",   "I/O", "Output",       "Open Collector",
                                      "Passive", "HiZ", "Open Emitter", "Power"};
const char* const KindNames[] = {"",     "BC_0", "BC_1", "BC_2", "BC_3", "BC_4",
                                 "BC_5", "BC_6", "BC_7", "BC_8", "BC_9", "BC_10"};
const char* const FunctionNames[] = {"",        "Input",    "Clock",    "Output2", "Output3",
                                     "Control", "ControlR", "Internal", "BiDir",   "ObserveOnly"};
const char* const BitNames[] = {"", "0", "1", "X"};
const char* const ResultNames[] = {"", "Z", "Weak0", "Weak1", "Pull0", "Pull1", "Keeper"};

// The name of an ordinal in a table; "" for a value outside it.
template <class E, size_t N> std::string NameOf(const char* const (&names)[N], E value) {
    // A negative ordinal cast to size_t becomes huge and also falls outside, so it too yields "".
    // An ordinal of 12 for the 12-entry KindNames also yields "".
    const auto i = static_cast<size_t>(value);
    return i < N ? names[i] : "";
}

} // namespace

// ---------------------------------------------------------------------------

TBSDLObject::TBSDLObject(TBSDLEntity* AEntity) : TBSDLObject(AEntity, nullptr) {
    // The delegating constructor leaves FImpl null, and it is filled here. A plain object gets
    // TBSDLObject_Impl, while derived classes use the protected constructor so that the most
    // derived implementor is the one stored.
    FImpl = std::make_unique<TBSDLObject_Impl>(this);
}

TBSDLObject::TBSDLObject(TBSDLEntity* AEntity, std::unique_ptr<TAbstractBSDLObject> AImpl)
    : FEntity(AEntity), FImpl(std::move(AImpl)) {}

TBSDLObject::~TBSDLObject() = default;

std::string TBSDLObject::GetDescription() {
    // The base has nothing to describe, so both descriptions are empty unless a derived class
    // overrides them.
    return {};
}
std::string TBSDLObject::GetShortDescription() {
    return {};
}

DispatchPtr TBSDLObject::GetImplDispatch() const {
    return AsDispatch(FImpl.get());
}

TScanPin::TScanPin(TBSDLEntity* AEntity) : TBSDLObject(AEntity, std::make_unique<TScanPin_Impl>(this)) {}

std::string TScanPin::GetDescription() {
    // The name and the number are each padded to 12 characters so that lines for different pins
    // line up in columns. An unknown direction leaves "IO:" with nothing after it.
    return " Pin Name:" + Pad(FPinName, 12) + " Number:" + Pad(FPinNumber, 12) +
           " IO:" + NameOf(DirectionNames, FDirection);
}

std::string TScanPin::GetShortDescription() {
    // For a pin named TDI with number A5 and direction Input, this gives "TDI(A5)-Input".
    return FPinName + "(" + FPinNumber + ")-" + NameOf(DirectionNames, FDirection);
}

void TScanPin::AddBoundaryCell(TBoundaryCell* ACell) {
    // A null cell throws before anything is appended, so the list stays unchanged. Duplicates are
    // not checked, so the same cell can be listed twice.
    if (!ACell) throw std::invalid_argument("no boundary cell to add to pin " + FPinName);
    FBoundaryCells.push_back(ACell);
}

TPinMapping::TPinMapping(TBSDLEntity* AEntity)
    : TBSDLObject(AEntity, std::make_unique<TPinMapping_Impl>(this)) {}

TBoundaryCell::TBoundaryCell(TBSDLEntity* AEntity)
    : TBSDLObject(AEntity, std::make_unique<TBoundaryCell_Impl>(this)) {}

std::string TBoundaryCell::GetDescription() {
    // The columns are padded to 4, 10, 10, 10 and 2 characters and separated by commas: number,
    // kind, port, function, safe bit.
    std::string text = Pad(std::to_string(FCellNumber), 4) + "(" + Pad(NameOf(KindNames, FCellKind), 10) +
                       "," + Pad(FPortId, 10) + "," + Pad(NameOf(FunctionNames, FCellFunction), 10) + "," +
                       Pad(NameOf(BitNames, FSafeBit), 2);
    // The control columns appear only when a control cell number is set (the default -1 means
    // none). The pin name is added only in that case, and only when a pin is linked.
    if (FControlCellNumber >= 0) {
        text += "," + Pad(std::to_string(FControlCellNumber), 4) + "," +
                Pad(NameOf(BitNames, FDisableValue), 2) + "," + Pad(NameOf(ResultNames, FDisableResult), 10) +
                ",";
        if (FPin) text += " Pin:" + FPin->PinName();
    }
    return text;
}

TInstructionOpCode::TInstructionOpCode(TBSDLEntity* AEntity)
    : TBSDLObject(AEntity, std::make_unique<TInstructionOpCode_Impl>(this)) {}

std::string TInstructionOpCode::GetDescription() {
    // For instruction EXTEST with pattern 0000, this gives "EXTEST(0000)".
    return FInstructionName + "(" + FOpCodePattern + ")";
}

void TInstructionOpCode::SetOpCodePattern(const std::string& AValue) {
    FOpCodePattern = AValue;
    // The code is reset first so that setting a new pattern does not keep bits from the previous
    // one.
    FInstructionCode = 0;
    // Each character shifts in one bit, and only '1' sets it. "1X01" goes 1, 10, 100, 1001, giving
    // 9. With more than 32 characters, the earliest bits are shifted out of the uint32_t.
    for (char c : AValue)
        FInstructionCode = (FInstructionCode << 1) | (c == '1' ? 1u : 0u);
}

TRegisterAssociation::TRegisterAssociation(TBSDLEntity* AEntity)
    : TBSDLObject(AEntity, std::make_unique<TRegisterAssociation_Impl>(this)) {}

std::string TRegisterAssociation::GetDescription() {
    std::string text = Pad(FRegisterName, 10);
    // A length of 0 or less leaves out the bracket, so a register named BYPASS with length 1 and
    // one opcode BYPASS(1) reads "BYPASS" padded to 10, then "[1] (BYPASS(1))".
    if (FRegisterLength > 0) text += "[" + std::to_string(FRegisterLength) + "]";
    text += " (";
    for (size_t i = 0; i < FInstructionOpCodes.size(); ++i) {
        if (i) text += ",";
        // The opcode pointer is dereferenced without a check; AddOpCode rejects null, so every
        // stored entry points at an opcode.
        text += FInstructionOpCodes[i].first + "(" + FInstructionOpCodes[i].second->OpCodePattern() + ")";
    }
    return text + ")";
}

void TRegisterAssociation::AddOpCode(TInstructionOpCode* AOpCode) {
    if (!AOpCode) throw std::invalid_argument("no opcode to add to register " + FRegisterName);
    // The instruction name is copied at the moment of adding, so renaming the opcode later does
    // not change the stored name. Adding the same opcode twice keeps both entries.
    FInstructionOpCodes.emplace_back(AOpCode->InstructionName(), AOpCode);
}

// ---------------------------------------------------------------------------

TBSDLEntity::TBSDLEntity() : Impl(std::make_unique<TBSDLEntity_Impl>(this)) {}

TBSDLEntity::~TBSDLEntity() = default;

DispatchPtr TBSDLEntity::GetImplDispatch() const {
    // Hands out the implementor held in Impl, which the constructor created with this entity as
    // its target.
    return AsDispatch(Impl.get());
}

void TBSDLEntity::CheckOwn(const TBSDLObject* AObject) const {
    // Null is rejected first. An object whose Entity() differs from this entity is rejected next,
    // which includes an object built with a null entity.
    if (!AObject) throw std::invalid_argument("no object to add to the boundary-scan entity");
    if (AObject->Entity() != this)
        throw std::invalid_argument("the object belongs to another boundary-scan entity");
}

void TBSDLEntity::AddPin(TScanPin* APin) {
    // Each Add method checks ownership and then appends, keeping the order of calls. None of them
    // checks for duplicates, and the cell-number order of BoundaryCells is kept by the caller, not
    // here.
    CheckOwn(APin);
    Pins.push_back(APin);
}

void TBSDLEntity::AddPinMapping(TPinMapping* AMapping) {
    CheckOwn(AMapping);
    PinMappings.push_back(AMapping);
}

void TBSDLEntity::AddBoundaryCell(TBoundaryCell* ACell) {
    CheckOwn(ACell);
    BoundaryCells.push_back(ACell);
}

void TBSDLEntity::AddInstructionOpCode(TInstructionOpCode* AOpCode) {
    CheckOwn(AOpCode);
    InstructionOpCodes.push_back(AOpCode);
}

void TBSDLEntity::AddRegisterAssociation(TRegisterAssociation* AAssociation) {
    CheckOwn(AAssociation);
    RegisterAssociations.push_back(AAssociation);
}

} // namespace tvo
