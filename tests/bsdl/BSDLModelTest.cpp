// The boundary-scan object model as the host sees it: every object through
// its dispatch implementor, by DISPID.
#include "bsdl/BSDLEntity.h"
#include "host/Dispids.h"
#include "platform/Dispatch.h"

#include <gtest/gtest.h>

namespace tvo {
namespace {

// A small entity built like the compiled-in ones (values from XC7V585T_FFG1157).
class BSDLModel : public ::testing::Test {
protected:
    // Builds three cells, three pins, four opcodes and three registers by hand; each object comes
    // from E.New, so E owns it, and Entity is E's dispatch, used by every test.
    void SetUp() override {
        E.Name = "XC7V585T_FFG1157";
        E.Filename = "XC7V585T_FFG1157.bsd";
        // Matches the three cells listed below.
        E.BoundaryLength = 3;
        E.ScanClockMaxSpeed = 66e6;
        E.ScanClockHaltMode = TScanClockHaltMode::eScanClockHaltMode_Both;
        E.ConformanceStatement = "STD_1149_1_2001";
        // Only SAMPLE is set; the other instruction values stay as the builder leaves them, which
        // EntityValuesAndLists reads as all ones.
        E.Instruction_SAMPLE = 1;

        // Every cell is BC_2; creating with New and then listing with AddBoundaryCell puts each
        // one at the next index of the entity's cell list.
        const auto cell = [&](int32_t number, TCellFunction function, TBitValue safe) {
            TBoundaryCell* c = E.New<TBoundaryCell>();
            c->SetCellNumber(number);
            c->SetCellKind(TCellKind::eCellKind_BC_2);
            c->SetCellFunction(function);
            c->SetSafeBit(safe);
            E.AddBoundaryCell(c);
            return c;
        };
        TBoundaryCell* c0 = cell(0, TCellFunction::eCellFunction_ControlR, TBitValue::eBit_1);
        TBoundaryCell* c1 = cell(1, TCellFunction::eCellFunction_Output3, TBitValue::eBit_X);
        TBoundaryCell* c2 = cell(2, TCellFunction::eCellFunction_Input, TBitValue::eBit_X);
        // Cell 1 is a three-state output controlled by cell 0, which drives it to high impedance
        // when cell 0 holds 1; cell 2 is the input of the same port.
        c1->SetPortId("CCLK_T9");
        c1->SetControlCellNumber(0);
        c1->SetControlCell(c0);
        c1->SetDisableValue(TBitValue::eBit_1);
        c1->SetDisableResult(TDisableResult::eDisableResult_HiZ);
        c2->SetPortId("CCLK_T9");
        // The control cell points back at its target, so the link can be walked both ways.
        c0->SetTargetCell(c1);

        // Each pin gets its own mapping, linked both ways; mappings are never added to the entity,
        // so its mapping count stays 0.
        const auto pin = [&](const char* name, const char* number, TPinElectrical direction,
                             TScanPinKind kind) {
            TScanPin* p = E.New<TScanPin>();
            p->SetPinName(name);
            p->SetPinNumber(number);
            p->SetDirection(direction);
            p->SetKind(kind);
            TPinMapping* m = E.New<TPinMapping>();
            m->SetPinName(name);
            m->SetPinNumber(number);
            m->SetScanPin(p);
            p->SetPinMapping(m);
            E.AddPin(p);
            return p;
        };
        // Pins are listed GND, TDI, CCLK_T9, so the tests reach them at indices 0, 1 and 2.
        pin("GND", "A1", TPinElectrical::eElectricIO, TScanPinKind::eScanPinKind_Ground);
        TScanPin* tdi = pin("TDI", "L8", TPinElectrical::eElectricInput, TScanPinKind::eScanPinKind_TDI);
        TScanPin* cclk = pin("CCLK_T9", "T9", TPinElectrical::eElectricIO, TScanPinKind::eScanPinKind_Normal);
        // The output cell goes first, so the pin's cell 0 is cell number 1.
        cclk->AddBoundaryCell(c1);
        cclk->AddBoundaryCell(c2);
        c1->SetPin(cclk);
        c2->SetPin(cclk);
        // Only the TDI slot is filled; the other TAP pins read as no object.
        E.TAP_TDI = tdi;

        const auto opcode = [&](const char* name, const char* pattern) {
            TInstructionOpCode* o = E.New<TInstructionOpCode>();
            o->SetInstructionName(name);
            o->SetOpCodePattern(pattern);
            E.AddInstructionOpCode(o);
            return o;
        };
        TInstructionOpCode* idcode = opcode("IDCODE", "001001");
        TInstructionOpCode* bypass = opcode("BYPASS", "111111");
        TInstructionOpCode* highz = opcode("HIGHZ", "001010");
        TInstructionOpCode* dna = opcode("XSC_DNA", "010111");

        const auto reg = [&](const char* name, int32_t length, std::vector<TInstructionOpCode*> ops) {
            TRegisterAssociation* r = E.New<TRegisterAssociation>();
            r->SetRegisterName(name);
            r->SetRegisterLength(length);
            for (auto* op : ops)
                r->AddOpCode(op);
            E.AddRegisterAssociation(r);
        };
        // The first name already carries a length and the first two give length 0, which the
        // description tests show as no bracket of their own; BYPASS lists HIGHZ before BYPASS.
        reg("DATAREG[57]", 0, {dna});
        reg("BYPASS", 0, {highz, bypass});
        reg("DEVICE_ID", 32, {idcode});
        Entity = E.GetImplDispatch();
    }

    // Thin wrappers over CallDispatch that convert the returned Variant to the type a test
    // compares.
    Variant Call(const DispatchPtr& object, DISPID dispid, std::vector<Variant> args = {}) {
        return CallDispatch(object.Get(), dispid, args);
    }
    DispatchPtr Object(const DispatchPtr& object, DISPID dispid, std::vector<Variant> args = {}) {
        return Call(object, dispid, std::move(args)).ToDispatch();
    }
    std::string Text(const DispatchPtr& object, DISPID dispid) { return Call(object, dispid).ToString(); }
    int32_t Int(const DispatchPtr& object, DISPID dispid) { return Call(object, dispid).ToInt32(); }

    TBSDLEntity E;
    // Dispatch of E, taken once in SetUp after every object is listed.
    DispatchPtr Entity;
};

namespace de = dispid::BSDLEntity;
namespace dp = dispid::ScanPin;
namespace dc = dispid::BoundaryCell;
namespace dob = dispid::BSDLObject;

TEST_F(BSDLModel, EntityValuesAndLists) {
    EXPECT_EQ(Text(Entity, de::GetName), "XC7V585T_FFG1157");
    EXPECT_EQ(Text(Entity, de::GetFilename), "XC7V585T_FFG1157.bsd");
    EXPECT_EQ(Int(Entity, de::GetBoundaryLength), 3);
    EXPECT_EQ(Int(Entity, de::GetPinCount), 3);
    EXPECT_EQ(Int(Entity, de::GetPinMappingCount), 0); // mappings hang off the pins only
    EXPECT_EQ(Int(Entity, de::GetBoundaryCellCount), 3);
    EXPECT_EQ(Int(Entity, de::GetInstructionOpcodeCount), 4);
    EXPECT_EQ(Int(Entity, de::GetRegisterAssociationCount), 3);
    // Enumerations come back as plain integers; Both reads as 2.
    EXPECT_EQ(Int(Entity, de::GetScanClockHaltMode), 2);
    EXPECT_EQ(Call(Entity, de::GetScanClockMaxSpeed).ToDouble(), 66e6);
    EXPECT_EQ(Text(Entity, de::GetConformanceStatement), "STD_1149_1_2001");
    EXPECT_EQ(Int(Entity, de::GetInstructionLength), 0);
    EXPECT_EQ(Call(Entity, de::GetIdCode).ToUInt32(), 0u);
    EXPECT_EQ(Call(Entity, de::GetInstruction_SAMPLE).ToUInt32(), 1u);
    // Instructions the builder leaves alone read all ones: not defined.
    for (DISPID d : {de::GetInstruction_BYPASS, de::GetInstruction_EXTEST, de::GetInstruction_IDCODE,
                     de::GetInstruction_USERCODE, de::GetInstruction_CLAMP, de::GetInstruction_HIGHZ})
        EXPECT_EQ(Call(Entity, d).ToUInt32(), 0xFFFFFFFFu) << d;

    EXPECT_EQ(Text(Object(Entity, de::GetPin_TDI), dp::GetPinNumber), "L8");
    for (DISPID d : {de::GetPin_TDO, de::GetPin_TMS, de::GetPin_TCK, de::GetPin_TRST})
        EXPECT_FALSE(Object(Entity, d)) << d;
}

// Every list answers a bad index (negative, at the count, far past it, or INT32_MIN) with S_OK and
// no object rather than with an error.
TEST_F(BSDLModel, IndexOutsideTheListAnswersEmptyWithSuccess) {
    const std::vector<std::pair<DISPID, int32_t>> lists{{de::GetPin, 3},
                                                        {de::GetPinMapping, 0},
                                                        {de::GetBoundaryCell, 3},
                                                        {de::GetInstructionOpcode, 4},
                                                        {de::GetRegisterAssociation, 3}};
    for (const auto& [d, count] : lists)
        for (int32_t index : {-1, count, count + 1000, INT32_MIN}) {
            Variant result;
            EXPECT_EQ(TryCallDispatch(Entity.Get(), d, {index}, &result), S_OK) << d << " " << index;
            EXPECT_FALSE(result.ToDispatch()) << d << " " << index;
        }
    const DispatchPtr cclk = Object(Entity, de::GetPin, {2});
    Variant result;
    // CCLK_T9 has two cells, so index 2 is one past its list.
    EXPECT_EQ(TryCallDispatch(cclk.Get(), dp::GetBoundaryCell, {2}, &result), S_OK);
    EXPECT_FALSE(result.ToDispatch());
    // Register 1 (BYPASS) has two opcodes; index -1 on its list also gives S_OK with no object.
    const DispatchPtr reg = Object(Entity, de::GetRegisterAssociation, {1});
    EXPECT_EQ(TryCallDispatch(reg.Get(), dispid::RegisterAssociation::GetInstructionOpcode, {-1}, &result),
              S_OK);
    EXPECT_FALSE(result.ToDispatch());
}

TEST_F(BSDLModel, ObjectsLeadToEachOther) {
    const DispatchPtr cclk = Object(Entity, de::GetPin, {2});
    // Direction and kind read as integers: I/O gives 1, Normal 0, Ground 7 and TDI 4.
    EXPECT_EQ(Int(cclk, dp::GetDirection), 1);
    EXPECT_EQ(Int(cclk, dp::GetKind), 0);
    EXPECT_EQ(Int(Object(Entity, de::GetPin, {0}), dp::GetKind), 7); // ground
    EXPECT_EQ(Int(Object(Entity, de::GetPin_TDI), dp::GetKind), 4);  // TDI
    ASSERT_EQ(Int(cclk, dp::GetBoundaryCellCount), 2);
    const DispatchPtr output = Object(cclk, dp::GetBoundaryCell, {0});
    EXPECT_EQ(Int(output, dc::GetCellNumber), 1);
    EXPECT_EQ(Int(output, dc::GetCellKind), 3);     // BC_2
    EXPECT_EQ(Int(output, dc::GetCellFunction), 4); // Output3
    EXPECT_EQ(Int(output, dc::GetSafeBit), 3);      // X
    EXPECT_EQ(Int(output, dc::GetDisableValue), 2); // 1
    EXPECT_EQ(Int(output, dc::GetDisableResult), 1);
    EXPECT_EQ(Int(output, dc::GetControlCellNumber), 0);
    EXPECT_EQ(Text(output, dc::GetPortId), "CCLK_T9");
    // Equal pointers show that each object hands out one dispatch identity, whichever path reached
    // it.
    EXPECT_EQ(Object(output, dc::GetPin), cclk);
    const DispatchPtr control = Object(output, dc::GetControlCell);
    EXPECT_EQ(control, Object(Entity, de::GetBoundaryCell, {0}));
    EXPECT_EQ(Object(control, dc::GetTargetCell), output);
    // The control cell has no port, pin or control cell of its own, so these read as "*" and as
    // empty objects.
    EXPECT_EQ(Text(control, dc::GetPortId), "*");
    EXPECT_FALSE(Object(control, dc::GetPin));
    EXPECT_FALSE(Object(control, dc::GetControlCell));

    const DispatchPtr mapping = Object(cclk, dp::GetPinMapping);
    EXPECT_EQ(Text(mapping, dispid::PinMapping::GetPinNumber), "T9");
    EXPECT_EQ(Object(mapping, dispid::PinMapping::GetScanPin), cclk);
    // Pins, cells and mappings all lead back to the same entity dispatch.
    for (const DispatchPtr& o : {cclk, output, mapping})
        EXPECT_EQ(Object(o, dob::GetEntity), Entity);

    const DispatchPtr bypassReg = Object(Entity, de::GetRegisterAssociation, {1});
    ASSERT_EQ(Int(bypassReg, dispid::RegisterAssociation::GetInstructionOpcodeCount), 2);
    // The register's opcode list holds the entity's own objects: its second entry is the entity's
    // BYPASS opcode.
    EXPECT_EQ(Object(bypassReg, dispid::RegisterAssociation::GetInstructionOpcode, {1}),
              Object(Entity, de::GetInstructionOpcode, {1}));
}

TEST_F(BSDLModel, DescriptionTexts) {
    // The long form pads fields to fixed widths; pins have their own short form,
    // name(number)-direction, and a null Short means the object's short form equals its long one.
    const struct {
        DispatchPtr Object;
        const char* Long;
        const char* Short;
    } cases[] = {
        {Object(Entity, de::GetPin, {0}), " Pin Name:GND          Number:A1           IO:I/O", "GND(A1)-I/O"},
        {Object(Entity, de::GetPin, {1}), " Pin Name:TDI          Number:L8           IO:Input",
         "TDI(L8)-Input"},
        {Object(Entity, de::GetBoundaryCell, {0}), "0   (BC_2      ,*         ,ControlR  ,1 ", nullptr},
        {Object(Entity, de::GetBoundaryCell, {1}),
         "1   (BC_2      ,CCLK_T9   ,Output3   ,X ,0   ,1 ,Z         , Pin:CCLK_T9", nullptr},
        {Object(Entity, de::GetBoundaryCell, {2}), "2   (BC_2      ,CCLK_T9   ,Input     ,X ", nullptr},
        {Object(Entity, de::GetInstructionOpcode, {0}), "IDCODE(001001)", nullptr},
        // The length in the name, and none given: no brackets of its own.
        {Object(Entity, de::GetRegisterAssociation, {0}), "DATAREG[57] (XSC_DNA(010111))", nullptr},
        {Object(Entity, de::GetRegisterAssociation, {1}), "BYPASS     (HIGHZ(001010),BYPASS(111111))",
         nullptr},
        {Object(Entity, de::GetRegisterAssociation, {2}), "DEVICE_ID [32] (IDCODE(001001))", nullptr},
        {Object(Object(Entity, de::GetPin, {0}), dp::GetPinMapping), "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text(c.Object, dob::GetDescription), c.Long);
        EXPECT_EQ(Text(c.Object, dob::GetShortDescription), c.Short ? c.Short : c.Long);
    }
    // A plain object with no data of its own describes itself as empty yet still reaches its
    // entity.
    TBSDLObject plain(&E);
    EXPECT_EQ(Text(plain.GetImplDispatch(), dob::GetDescription), "");
    EXPECT_EQ(Object(plain.GetImplDispatch(), dob::GetEntity), Entity);
}

// Service names match without regard to case; the entity is not a BSDLObject, only pins and cells
// are value holders, and the empty name is refused for the pin.
TEST_F(BSDLModel, ServicesAndValueHolders) {
    const DispatchPtr pin = Object(Entity, de::GetPin, {2});
    const DispatchPtr cell = Object(Entity, de::GetBoundaryCell, {1});
    const DispatchPtr mapping = Object(pin, dp::GetPinMapping);
    const DispatchPtr opcode = Object(Entity, de::GetInstructionOpcode, {0});
    const DispatchPtr reg = Object(Entity, de::GetRegisterAssociation, {0});
    const struct {
        // Holds references to the DispatchPtr locals above, which outlive the loop.
        const DispatchPtr& Object;
        std::vector<const char*> Yes, No;
    } cases[] = {
        {Entity, {"BSDLEntity", "bsdlentity"}, {"BSDLObject", "ScanPin", "BSDLValueHolder"}},
        {pin, {"ScanPin", "BSDLObject", "BSDLValueHolder", "SCANPIN"}, {"BoundaryCell", "BSDLEntity", ""}},
        {cell, {"BoundaryCell", "BSDLObject", "BSDLValueHolder"}, {"ScanPin", "PinMapping"}},
        {mapping, {"PinMapping", "BSDLObject"}, {"BSDLValueHolder", "ScanPin"}},
        {opcode, {"InstructionOpCode", "BSDLObject"}, {"BSDLValueHolder", "RegisterAssociation"}},
        {reg, {"RegisterAssociation", "BSDLObject"}, {"InstructionOpCode"}},
    };
    for (const auto& c : cases) {
        for (const char* name : c.Yes)
            EXPECT_TRUE(SupportsServiceByDispatch(c.Object.Get(), name)) << name;
        for (const char* name : c.No)
            EXPECT_FALSE(SupportsServiceByDispatch(c.Object.Get(), name)) << name;
    }

    namespace dv = dispid::BSDLValueHolder;
    // Written through the shared value-holder DISPID and read back through each type's own, with
    // -7 kept as is; the native pin in E.Pins sees the same value.
    Call(pin, dv::SetCurrentValue, {1});
    Call(cell, dv::SetCurrentValue, {-7});
    EXPECT_EQ(Int(pin, dp::GetCurrentValue), 1);
    EXPECT_EQ(Int(cell, dc::GetCurrentValue), -7);
    EXPECT_EQ(E.Pins[2]->CurrentValue(), 1);
    Variant result;
    // A mapping is no value holder, so the setter is not implemented there; a setter call with no
    // argument is a bad parameter count.
    EXPECT_EQ(TryCallDispatch(mapping.Get(), dv::SetCurrentValue, {1}, &result), E_NOTIMPL);
    EXPECT_EQ(TryCallDispatch(pin.Get(), dv::SetCurrentValue, {}, &result), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(TryCallDispatch(Entity.Get(), 503490, {}, &result), E_NOTIMPL); // a pin's DISPID on the entity
}

// The entity owns what it builds; host references neither keep nor free.
struct CountedObject : TBSDLObject {
    // Counts live instances so the test can tell whether the entity freed them.
    explicit CountedObject(TBSDLEntity* AEntity) : TBSDLObject(AEntity) { ++Alive; }
    ~CountedObject() override { --Alive; }
    static inline int Alive = 0;
};

// Objects made by New are freed with the entity, listed or not; host AddRef and Release calls
// never free them, and QueryInterface for IDispatch answers the very pointer it was asked on.
TEST(BSDLLifetime, EntityFreesEverythingAndReferencesDoNotCount) {
    {
        TBSDLEntity entity;
        for (int i = 0; i < 5; ++i)
            entity.New<CountedObject>(); // built, never listed
        EXPECT_EQ(CountedObject::Alive, 5);
        TScanPin* pin = entity.New<TScanPin>();
        entity.AddPin(pin);
        IDispatch* raw = pin->GetImpl();
        for (int i = 0; i < 10; ++i)
            raw->Release(); // a host releasing too often frees nothing
        raw->AddRef();
        void* object = nullptr;
        EXPECT_EQ(raw->QueryInterface(IID_IDispatch, &object), S_OK);
        EXPECT_EQ(object, static_cast<void*>(raw));
        EXPECT_EQ(CallDispatch(raw, dispid::ScanPin::GetKind).ToInt32(), 0);
        DispatchPtr held = entity.GetImplDispatch(); // a counted holder going out of scope
    }
    // All five unlisted objects went with the entity at the end of the scope.
    EXPECT_EQ(CountedObject::Alive, 0);

    TBSDLEntity a, b;
    // An object from another entity, or a null, is refused with invalid_argument.
    EXPECT_THROW(a.AddPin(b.New<TScanPin>()), std::invalid_argument);
    EXPECT_THROW(a.AddBoundaryCell(nullptr), std::invalid_argument);
    EXPECT_THROW(a.New<TRegisterAssociation>()->AddOpCode(nullptr), std::invalid_argument);
    EXPECT_THROW(a.New<TScanPin>()->AddBoundaryCell(nullptr), std::invalid_argument);

    // The VHDL part of a built entity.
    EXPECT_EQ(a.LineNumber, 9999);
    EXPECT_EQ(a.ColumnNumber, 9999);
    EXPECT_EQ(a.Parser, nullptr);
    EXPECT_TRUE(a.Ports.empty() && a.Generics.empty());
    EXPECT_FALSE(a.UsingLazyEvaluation || a.FProcessedBoundaryInfo);
}

// The pattern is read as binary, most significant bit first: "000001000001000001000001" has ones
// at bits 18, 12, 6 and 0, giving 262144 + 4096 + 64 + 1 = 266305; "111111" gives 63, and no
// pattern gives 0.
TEST(BSDLOpCode, PatternGivesTheCode) {
    TBSDLEntity e;
    TInstructionOpCode* op = e.New<TInstructionOpCode>();
    EXPECT_EQ(op->InstructionCode(), 0u);
    op->SetOpCodePattern("000001000001000001000001");
    EXPECT_EQ(op->InstructionCode(), 266305u);
    op->SetOpCodePattern("111111");
    EXPECT_EQ(op->InstructionCode(), 63u);
}

} // namespace
} // namespace tvo
