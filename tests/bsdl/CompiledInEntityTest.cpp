// The compiled-in boundary-scan entities: every table row against the
// family's table, the instruction sets, the telling pins of XC7V585T_FFG1157,
// the driver's GetBSDLEntity with its caching, and a builder that refuses a
// record contradicting itself.
#include "bsdl/BSDLEntity.h"
#include "bsdl/CompiledInTables.h"
#include "catalogue/DeviceData.h"
#include "host/Dispids.h"
#include "platform/Dispatch.h"
#include "plugin/Exports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace tvo {
namespace {

namespace de = dispid::BSDLEntity;
namespace dp = dispid::ScanPin;
namespace dc = dispid::BoundaryCell;

// Invokes one dispatch member with the given arguments. Int, Text and Object below only convert
// its Variant result.
Variant Call(const DispatchPtr& object, DISPID dispid, std::vector<Variant> args = {}) {
    return CallDispatch(object.Get(), dispid, args);
}
int32_t Int(const DispatchPtr& object, DISPID dispid) {
    return Call(object, dispid).ToInt32();
}
std::string Text(const DispatchPtr& object, DISPID dispid) {
    return Call(object, dispid).ToString();
}
DispatchPtr Object(const DispatchPtr& object, DISPID dispid, std::vector<Variant> args = {}) {
    return Call(object, dispid, std::move(args)).ToDispatch();
}
// Gives "none" for a null pin, so a missing TAP pin compares as readable text against the table's
// expectation.
std::string PinNumberOf(const DispatchPtr& pin) {
    return pin ? Text(pin, dp::GetPinNumber) : "none";
}

// Creates a driver of the given kind through the plugin export and hands the returned pointer to
// DispatchPtr::Attach. A result other than S_OK fails the test without stopping it.
DispatchPtr NewDriver(int32_t kind) {
    IDispatch* driver = nullptr;
    EXPECT_EQ(GetTarvoDriver_Plugin(kind, &driver), S_OK);
    return DispatchPtr::Attach(driver);
}

struct ExpectedEntity {
    const char* Name;
    int32_t BoundaryLength;
    // Maximum TCK in Hz, compared with GetScanClockMaxSpeed exactly.
    double MaxTck;
    // TAP pin numbers, checked both on the built entity's pins and on the raw generated record.
    const char *Tdi, *Tdo, *Tms, *Tck;
    int32_t Pins; // balls of the package
    // Opcode and register-association counts: 58 and 5 for the stacked-die XC7V2000T and
    // XC7VX1140T rows, 32 and 4 for the rest.
    int32_t OpCodes, Registers;
    // SAMPLE's value: 1 from the single 6-bit field "000001", and 266305 (0x41041) from four
    // "000001" fields read as one 24-bit number.
    uint32_t Sample;
    // Whether the vendor's package file gives the entity its pins. Without it, the pin count is 0
    // and the TAP pins are null.
    bool HasPackageFile;
};

// The family's table, in table order.
const ExpectedEntity Family[] = {
    {"XC7V2000T_FHG1761", 4308, 20e6, "T10", "R10", "P11", "P10", 1760, 58, 5, 266305, true},
    {"XC7V2000T_FLG1925", 4308, 20e6, "AB4", "AB7", "AB6", "AB5", 1924, 58, 5, 266305, true},
    {"XC7V585T_FFG1157", 2919, 66e6, "L8", "N8", "N9", "M8", 1156, 32, 4, 1, true},
    {"XC7V585T_FFG1761", 2919, 66e6, "T10", "R10", "P11", "P10", 1760, 32, 4, 1, true},
    {"XC7VX1140T_FLG1928", 4436, 20e6, "AG32", "AD33", "AF33", "AE32", 1924, 58, 5, 266305, true},
    {"XC7VX1140T_FLG1930", 4436, 20e6, "AA10", "AB11", "Y11", "W10", 1924, 58, 5, 266305, true},
    {"XC7VX330T_FFG1157", 2285, 66e6, "L8", "N8", "N9", "M8", 1156, 32, 4, 1, true},
    {"XC7VX330T_FFG1761", 2285, 66e6, "T10", "R10", "P11", "P10", 1760, 32, 4, 1, true},
    {"XC7VX415T_FFG1157", 2077, 66e6, "L8", "N8", "N9", "M8", 1156, 32, 4, 1, true},
    {"XC7VX415T_FFG1158", 2077, 66e6, "AB25", "AA25", "W25", "Y25", 1156, 32, 4, 1, true},
    {"XC7VX415T_FFG1927", 2077, 66e6, "AG35", "AG34", "AF34", "AF35", 1924, 32, 4, 1, true},
    {"XC7VX485T_FFG1158", 2401, 66e6, "AB25", "AA25", "W25", "Y25", 1156, 32, 4, 1, true},
    {"XC7VX485T_FFG1927", 2401, 66e6, "AG35", "AG34", "AF34", "AF35", 1924, 32, 4, 1, true},
    {"XC7VX485T_FFG1157", 2401, 66e6, "L8", "N8", "N9", "M8", 1156, 32, 4, 1, true},
    {"XC7VX485T_FFG1930", 2401, 66e6, "AA10", "AB11", "Y11", "W10", 1924, 32, 4, 1, false},
    {"XC7VX485T_FFG1761", 2401, 66e6, "T10", "R10", "P11", "P10", 1760, 32, 4, 1, true},
    {"XC7VX550T_FFG1158", 3389, 66e6, "AB25", "AA25", "W25", "Y25", 1156, 32, 4, 1, false},
    {"XC7VX550T_FFG1927", 3389, 66e6, "AG35", "AG34", "AF34", "AF35", 1924, 32, 4, 1, false},
    {"XC7VX690T_FFG1157", 3389, 66e6, "L8", "N8", "N9", "M8", 1156, 32, 4, 1, false},
    {"XC7VX690T_FFG1761", 3389, 66e6, "T10", "R10", "P11", "P10", 1760, 32, 4, 1, false},
    {"XC7VX690T_FFG1158", 3389, 66e6, "AB25", "AA25", "W25", "Y25", 1156, 32, 4, 1, false},
    {"XC7VX690T_FFG1926", 3389, 66e6, "AE35", "AA35", "AG35", "AC35", 1924, 32, 4, 1, false},
    {"XC7VX690T_FFG1927", 3389, 66e6, "AG35", "AG34", "AF34", "AF35", 1924, 32, 4, 1, false},
    {"XC7VX690T_FFG1930", 3389, 66e6, "AA10", "AB11", "Y11", "W10", 1924, 32, 4, 1, false},
    {"XC7VX980T_FFG1926", 3085, 66e6, "AE35", "AA35", "AG35", "AC35", 1924, 32, 4, 1, false},
    {"XC7VX980T_FFG1928", 3085, 66e6, "AG32", "AD33", "AF33", "AE32", 1924, 32, 4, 1, false},
    {"XC7VX980T_FFG1930", 3085, 66e6, "AA10", "AB11", "Y11", "W10", 1924, 32, 4, 1, false},
};

// Walks the table by index, so Family[i], the driver list entry i, CompiledInBSDL[i] and
// BuildBSDLEntity(i) must all describe the same device.
TEST(CompiledInTables, EveryEntityAsTheFamilyTableGivesIt) {
    // Every compiled-in entity needs a row here, in the same order, or this ASSERT stops the test.
    ASSERT_EQ(std::size(Family), CompiledInBSDLCount);
    const TBSDLDataList driverList; // the names a driver looks its kind up in
    for (size_t i = 0; i < CompiledInBSDLCount; ++i) {
        const ExpectedEntity& x = Family[i];
        SCOPED_TRACE(x.Name);
        const std::string file = std::string(x.Name) + ".bsd";
        EXPECT_EQ(driverList.Entries()[i].Name, file);
        // FindBSDLIndex maps the ".bsd" file name back to the same index. The ASSERT keeps a
        // mismatch from building the wrong entity below.
        ASSERT_EQ(FindBSDLIndex(file), static_cast<int32_t>(i));

        // Each call builds a fresh entity owned by the unique_ptr. e is its dispatch view and is
        // used only while entity lives.
        const std::unique_ptr<TBSDLEntity> entity = BuildBSDLEntity(static_cast<int32_t>(i));
        const DispatchPtr e = entity->GetImplDispatch();
        EXPECT_EQ(Text(e, de::GetName), x.Name);
        EXPECT_EQ(Text(e, de::GetFilename), file);
        EXPECT_EQ(Int(e, de::GetBoundaryLength), x.BoundaryLength);
        EXPECT_EQ(Call(e, de::GetScanClockMaxSpeed).ToDouble(), x.MaxTck);
        EXPECT_EQ(Int(e, de::GetScanClockHaltMode), 2); // both
        EXPECT_EQ(Text(e, de::GetConformanceStatement), "STD_1149_1_2001");
        EXPECT_EQ(Text(e, de::GetCompliancePattern), "");
        EXPECT_EQ(Call(e, de::GetInstruction_SAMPLE).ToUInt32(), x.Sample);
        EXPECT_EQ(Int(e, de::GetInstructionOpcodeCount), x.OpCodes);
        EXPECT_EQ(Int(e, de::GetRegisterAssociationCount), x.Registers);
        // No family member has a TRST pin, so the object is null. The record's TRST number is
        // empty to match.
        EXPECT_FALSE(Object(e, de::GetPin_TRST));

        // Pins only where the vendor's package file is at hand; the TAP pins
        // are among them.
        EXPECT_EQ(Int(e, de::GetPinCount), x.HasPackageFile ? x.Pins : 0);
        // The pins source text is empty exactly when the row has no package file.
        EXPECT_EQ(Text(e, de::GetPinsSource).empty(), !x.HasPackageFile);
        const std::string none = "none";
        EXPECT_EQ(PinNumberOf(Object(e, de::GetPin_TDI)), x.HasPackageFile ? x.Tdi : none);
        EXPECT_EQ(PinNumberOf(Object(e, de::GetPin_TDO)), x.HasPackageFile ? x.Tdo : none);
        EXPECT_EQ(PinNumberOf(Object(e, de::GetPin_TMS)), x.HasPackageFile ? x.Tms : none);
        EXPECT_EQ(PinNumberOf(Object(e, de::GetPin_TCK)), x.HasPackageFile ? x.Tck : none);
        // The generated record is checked directly as well, so the table's TAP numbers are
        // confirmed even for rows whose entity has no pins.
        const TBSDLParameters& record = *generated::CompiledInBSDL[i];
        EXPECT_STREQ(record.PinNumber_TDI, x.Tdi);
        EXPECT_STREQ(record.PinNumber_TCK, x.Tck);
        EXPECT_STREQ(record.PinNumber_TRST, "");

        // Cells only from the vendor's BSDL file, and then all of them.
        const bool hasCells = !Text(e, de::GetCellsSource).empty();
        // Either all BoundaryLength cells are present or none are.
        EXPECT_EQ(Int(e, de::GetBoundaryCellCount), hasCells ? x.BoundaryLength : 0);
    }
    // Name lookup ignores case in both the name and the extension. Index 23 is the row of
    // XC7VX690T_FFG1930.
    EXPECT_EQ(FindBSDLIndex("xc7vx690t_ffg1930.BSD"), 23);
    // The XC7VX1140T in FLG1926 has no row, so the lookup gives -1.
    EXPECT_EQ(FindBSDLIndex("XC7VX1140T_FLG1926.bsd"), -1);
    // Valid indices run 0 to 26, so 27 and -1 both throw std::out_of_range.
    EXPECT_THROW(BuildBSDLEntity(27), std::out_of_range);
    EXPECT_THROW(BuildBSDLEntity(-1), std::out_of_range);
}

// Reads every opcode as an (instruction name, pattern) pair in the entity's order. The count is
// re-read on each pass.
std::vector<std::pair<std::string, std::string>> OpCodesOf(const DispatchPtr& entity) {
    std::vector<std::pair<std::string, std::string>> list;
    for (int32_t i = 0; i < Int(entity, de::GetInstructionOpcodeCount); ++i) {
        const DispatchPtr op = Object(entity, de::GetInstructionOpcode, {Variant(i)});
        list.emplace_back(Text(op, dispid::InstructionOpCode::GetInstructionName),
                          Text(op, dispid::InstructionOpCode::GetOpCodePattern));
    }
    return list;
}

// Register descriptions show each instruction with its pattern.
std::vector<std::string> RegistersOf(const DispatchPtr& entity) {
    // Collects the description texts in the entity's order. These are the strings the register
    // expectations below compare.
    std::vector<std::string> list;
    for (int32_t i = 0; i < Int(entity, de::GetRegisterAssociationCount); ++i) {
        const DispatchPtr reg = Object(entity, de::GetRegisterAssociation, {Variant(i)});
        // Every association is expected to report length 0, even where its name carries a
        // bracketed size.
        EXPECT_EQ(Int(reg, dispid::RegisterAssociation::GetRegisterLength), 0);
        list.push_back(Text(reg, dispid::BSDLObject::GetDescription));
    }
    return list;
}

// A single die has one 6-bit field per instruction. Its 32 opcodes and 4 registers match the
// counts Family gives for the non-stacked rows.
TEST(CompiledInTables, SingleDieInstructions) {
    const auto entity = BuildBSDLEntity(FindBSDLIndex("XC7VX980T_FFG1930.bsd"));
    const std::vector<std::pair<std::string, std::string>> expected{
        {"IDCODE", "001001"},        {"BYPASS", "111111"},       {"EXTEST", "100110"},
        {"SAMPLE", "000001"},        {"PRELOAD", "000001"},      {"USERCODE", "001000"},
        {"HIGHZ", "001010"},         {"EXTEST_PULSE", "111100"}, {"EXTEST_TRAIN", "111101"},
        {"ISC_ENABLE", "010000"},    {"ISC_PROGRAM", "010001"},  {"ISC_NOOP", "010100"},
        {"XSC_READ_RSVD", "010101"}, {"ISC_DISABLE", "010110"},  {"XSC_PROGRAM_KEY", "010010"},
        {"XSC_DNA", "010111"},       {"CFG_OUT", "000100"},      {"CFG_IN", "000101"},
        {"JPROGRAM", "001011"},      {"JSTART", "001100"},       {"JSHUTDOWN", "001101"},
        {"FUSE_CTS", "110000"},      {"FUSE_KEY", "110001"},     {"FUSE_DNA", "110010"},
        {"FUSE_USER", "110011"},     {"FUSE_CNTL", "110100"},    {"USER1", "000010"},
        {"USER2", "000011"},         {"USER3", "100010"},        {"USER4", "100011"},
        {"XADC_DRP", "110111"},      {"INTEST_RSVD", "000111"}};
    EXPECT_EQ(OpCodesOf(entity->GetImplDispatch()), expected);
    // The expected texts give the register name padded to at least ten characters and a space,
    // then the instructions that reach it with their patterns in parentheses.
    EXPECT_EQ(RegistersOf(entity->GetImplDispatch()),
              (std::vector<std::string>{
                  "DATAREG[57] (XSC_DNA(010111))",
                  "BYPASS     (HIGHZ(001010),BYPASS(111111))",
                  "DEVICE_ID  (USERCODE(001000),IDCODE(001001))",
                  "BOUNDARY   (SAMPLE(000001),PRELOAD(000001),EXTEST(100110),EXTEST_PULSE(111100),"
                  "EXTEST_TRAIN(111101))",
              }));
}

// In a stacked device, each pattern is 24 bits: four 6-bit fields, one per region.
TEST(CompiledInTables, StackedDieInstructions) {
    const auto entity = BuildBSDLEntity(FindBSDLIndex("XC7VX1140T_FLG1930.bsd"));
    const auto ops = OpCodesOf(entity->GetImplDispatch());
    // Each instruction reaches all four regions (B), region 0 only (0), or
    // the region its _SLRn suffix names; one 6-bit field per region, SLR0
    // first, 100100 in the fields of idle regions.
    struct Row {
        std::string Name;
        std::string Code;
        char Reach; // 'B', or the region '0'..'3'
    };
    std::vector<Row> rows;
    // add appends instructions that share one reach. perRegion appends each instruction once per
    // region with an _SLRn suffix, region first, giving CFG_OUT_SLR0, CFG_IN_SLR0, CFG_OUT_SLR1
    // and so on.
    const auto add = [&](char reach, std::initializer_list<std::pair<const char*, const char*>> list) {
        for (const auto& [name, code] : list)
            rows.push_back({name, code, reach});
    };
    const auto perRegion = [&](std::initializer_list<std::pair<const char*, const char*>> list) {
        for (char r = '0'; r < '4'; ++r)
            for (const auto& [name, code] : list)
                rows.push_back({std::string(name) + "_SLR" + r, code, r});
    };
    // The calls below must follow the entity's opcode order exactly, because rows and ops are
    // compared index by index.
    add('B', {{"IDCODE", "001001"},
              {"VERSION", "100101"},
              {"BYPASS", "111111"},
              {"EXTEST", "100110"},
              {"SAMPLE", "000001"},
              {"PRELOAD", "000001"}});
    add('0', {{"USERCODE", "001000"}});
    add('B', {{"HIGHZ", "001010"},
              {"EXTEST_PULSE", "111100"},
              {"EXTEST_TRAIN", "111101"},
              {"ISC_ENABLE", "010000"},
              {"ISC_PROGRAM", "010001"}});
    perRegion({{"XSC_PROGRAM", "010001"}});
    add('B', {{"ISC_NOOP", "010100"},
              {"XSC_READ_RSVD", "010101"},
              {"ISC_DISABLE", "010110"},
              {"XSC_PROGRAM_KEY", "010010"},
              {"XSC_DNA", "010111"}});
    perRegion({{"CFG_OUT", "000100"}, {"CFG_IN", "000101"}});
    add('B', {{"JPROGRAM", "001011"}, {"JSTART", "001100"}, {"JSHUTDOWN", "001101"}});
    perRegion({{"FUSE_CTS", "110000"},
               {"FUSE_KEY", "110001"},
               {"FUSE_DNA", "110010"},
               {"FUSE_USER", "110011"},
               {"FUSE_CNTL", "110100"}});
    add('0', {{"USER1", "000010"},
              {"USER2", "000011"},
              {"USER3", "100010"},
              {"USER4", "100011"},
              {"XADC_DRP", "110111"}});
    add('B', {{"INTEST_RSVD", "000111"}});

    // 58 rows: 20 reaching all regions, 6 reaching region 0 only, and 32 from the eight
    // instructions expanded per region.
    ASSERT_EQ(rows.size(), 58u);
    ASSERT_EQ(ops.size(), 58u);
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string pattern;
        // Builds the 24-bit pattern region by region. For example, CFG_IN_SLR1 (reach '1') gives
        // 100100, 000101, 100100, 100100.
        for (char r = '0'; r < '4'; ++r)
            pattern += rows[i].Reach == 'B' || rows[i].Reach == r ? rows[i].Code : "100100";
        EXPECT_EQ(ops[i], std::make_pair(rows[i].Name, pattern)) << i;
    }
    // As the family's documentation writes them out.
    const std::map<std::string, std::string> written{{"IDCODE", "001001001001001001001001"},
                                                     {"JPROGRAM", "001011001011001011001011"},
                                                     {"CFG_IN_SLR0", "000101100100100100100100"},
                                                     {"CFG_IN_SLR1", "100100000101100100100100"},
                                                     {"USERCODE", "001000100100100100100100"}};
    // These are searched anywhere in ops, so they confirm the bit layout independently of the row
    // order above.
    for (const auto& [name, pattern] : written)
        EXPECT_NE(std::find(ops.begin(), ops.end(), std::make_pair(name, pattern)), ops.end()) << name;

    const auto registers = RegistersOf(entity->GetImplDispatch());
    ASSERT_EQ(registers.size(), 5u);
    // XSC_DNA reaches every region, so its code 010111 fills all four fields.
    EXPECT_EQ(registers[0], "DNA[228]   (XSC_DNA(010111010111010111010111))");
    EXPECT_EQ(registers[1], "VERSION[128] (VERSION(100101100101100101100101))");
    // For the long registers only the opening is compared, and registers[3] is not checked.
    EXPECT_EQ(registers[2].substr(0, 18), "BYPASS     (HIGHZ(");
    EXPECT_EQ(registers[4].substr(0, 19), "BOUNDARY   (SAMPLE(");
}

// What a host sees of XC7V585T_FFG1157, the family's worked example.
TEST(CompiledInTables, XC7V585T_FFG1157AsTheHostSeesIt) {
    // FindBSDLIndex gives this device's row, index 2 of Family.
    const auto entity = BuildBSDLEntity(FindBSDLIndex("XC7V585T_FFG1157.bsd"));
    const DispatchPtr e = entity->GetImplDispatch();
    EXPECT_EQ(PinNumberOf(Object(e, de::GetPin_TCK)), "M8");
    EXPECT_EQ(Call(e, de::GetInstruction_SAMPLE).ToUInt32(), 1u);
    // The driver answers the identification code and instruction length;
    // the entity leaves them and the other instruction codes at their start.
    EXPECT_EQ(Call(e, de::GetIdCode).ToUInt32(), 0u);
    // The instruction length also stays 0.
    EXPECT_EQ(Int(e, de::GetInstructionLength), 0);
    // Unset instruction codes hold 0xFFFFFFFF, while SAMPLE, checked above, is filled in as 1.
    for (DISPID d : {de::GetInstruction_BYPASS, de::GetInstruction_CLAMP, de::GetInstruction_IDCODE})
        EXPECT_EQ(Call(e, d).ToUInt32(), 0xFFFFFFFFu) << d;
    EXPECT_EQ(Int(e, de::GetPinMappingCount), 0); // mappings hang off their pins

    std::map<std::string, DispatchPtr> byNumber;
    std::vector<std::string> order;
    // Each pin must own a mapping that repeats its number and name and points back to the very
    // same pin object, compared by pointer.
    for (int32_t i = 0; i < Int(e, de::GetPinCount); ++i) {
        const DispatchPtr pin = Object(e, de::GetPin, {Variant(i)});
        order.push_back(Text(pin, dp::GetPinNumber));
        byNumber[order.back()] = pin;
        const DispatchPtr mapping = Object(pin, dp::GetPinMapping);
        ASSERT_TRUE(mapping);
        EXPECT_EQ(Text(mapping, dispid::PinMapping::GetPinNumber), order.back());
        EXPECT_EQ(Text(mapping, dispid::PinMapping::GetPinName), Text(pin, dp::GetPinName));
        EXPECT_EQ(Object(mapping, dispid::PinMapping::GetScanPin).Get(), pin.Get());
    }
    ASSERT_EQ(order.size(), 1156u);
    // The map keyed by pin number reaches 1156 entries only if no number repeats.
    EXPECT_EQ(byNumber.size(), 1156u); // unique
    // Row letters as text, then the column as a number.
    const auto at = [&](const char* number) {
        return std::find(order.begin(), order.end(), number) - order.begin();
    };
    EXPECT_EQ(at("A1"), 0);
    // A9 comes before A10 because columns compare as numbers. Row "A" comes before "AA" and "AP"
    // before "B" because rows compare as text.
    EXPECT_LT(at("A9"), at("A10"));
    EXPECT_LT(at("A34"), at("AA1"));
    EXPECT_LT(at("AP34"), at("B1"));
    EXPECT_EQ(order.back(), "Y34");

    struct Row {
        const char* Number;
        int32_t Direction;
        const char* Name;
        TScanPinKind Kind;
    };
    // The rows sample ground, plain IO, transceiver, TAP and power pins. Direction is compared as
    // the raw integer GetDirection returns.
    const Row rows[] = {
        {"A1", 1, "GND", TScanPinKind::eScanPinKind_Ground},
        {"A4", 3, "MGTXTXP3_118", TScanPinKind::eScanPinKind_Normal},
        {"A8", 1, "IO_A8", TScanPinKind::eScanPinKind_Normal},
        {"L8", 0, "TDI", TScanPinKind::eScanPinKind_TDI},
        {"N8", 3, "TDO", TScanPinKind::eScanPinKind_TDO},
        {"T9", 1, "CCLK_T9", TScanPinKind::eScanPinKind_Normal},
        {"A12", 1, "VCCO_38", TScanPinKind::eScanPinKind_Power},
    };
    for (const Row& row : rows) {
        const DispatchPtr pin = byNumber.at(row.Number);
        EXPECT_EQ(Int(pin, dp::GetDirection), row.Direction) << row.Number;
        EXPECT_EQ(Text(pin, dp::GetPinName), row.Name) << row.Number;
        EXPECT_EQ(Int(pin, dp::GetKind), static_cast<int32_t>(row.Kind)) << row.Number;
    }
    // A ground pin has no boundary cells.
    EXPECT_EQ(Int(byNumber.at("A1"), dp::GetBoundaryCellCount), 0);

    // The entity can be built without the vendor's cells, and then every pin has zero cells. The
    // cell checks stop here in that case.
    if (Text(e, de::GetCellsSource).empty()) {
        EXPECT_EQ(Int(byNumber.at("A8"), dp::GetBoundaryCellCount), 0);
        return;
    }
    // With the vendor's BSDL file: the cells of the worked example.
    const auto cellsOf = [&](const char* number) {
        std::vector<int32_t> cells;
        const DispatchPtr pin = byNumber.at(number);
        for (int32_t i = 0; i < Int(pin, dp::GetBoundaryCellCount); ++i)
            cells.push_back(Int(Object(pin, dp::GetBoundaryCell, {Variant(i)}), dc::GetCellNumber));
        return cells;
    };
    // A4 has one cell. A8 has two, in ascending number.
    EXPECT_EQ(cellsOf("A4"), std::vector<int32_t>{1507});
    EXPECT_EQ(cellsOf("A8"), (std::vector<int32_t>{1389, 1390}));
    const DispatchPtr cell0 = Object(e, de::GetBoundaryCell, {Variant(0)});
    const DispatchPtr cell1 = Object(e, de::GetBoundaryCell, {Variant(1)});
    // Cell 1 names cell 0 as its control, and cell 0 names cell 1 back as its target.
    EXPECT_EQ(Int(Object(cell1, dc::GetControlCell), dc::GetCellNumber), 0);
    EXPECT_EQ(Int(Object(cell0, dc::GetTargetCell), dc::GetCellNumber), 1);
    // Cell 1 belongs to the pin numbered T9, the CCLK_T9 pin.
    EXPECT_EQ(Text(Object(cell1, dc::GetPin), dp::GetPinNumber), "T9");
}

TEST(CompiledInTables, DriversBuildTheirOwnEntityOnce) {
    namespace di = dispid::DeviceInformation;
    const DispatchPtr first = NewDriver(10);
    // The first request builds the entity.
    const DispatchPtr entity = Object(first, di::GetBSDLEntity);
    ASSERT_TRUE(entity);
    // A second request to the same driver returns the same object, so the entity is kept per
    // driver.
    EXPECT_EQ(Object(first, di::GetBSDLEntity).Get(), entity.Get());
    // Another driver of the same kind, or of kind 19 (the same die in the
    // same package), builds its own.
    for (int32_t kind : {10, 19}) {
        // A new driver of kind 10 or 19 yields a distinct object with the same name and pin count.
        const DispatchPtr other = Object(NewDriver(kind), di::GetBSDLEntity);
        ASSERT_TRUE(other) << kind;
        EXPECT_NE(other.Get(), entity.Get()) << kind;
        EXPECT_EQ(Text(other, de::GetName), "XC7V585T_FFG1157");
        EXPECT_EQ(Int(other, de::GetPinCount), Int(entity, de::GetPinCount));
    }

    // The XC7VX1140T in FLG1926 has no compiled-in description: null, and
    // success, every time.
    for (int32_t kind = 22; kind <= 26; ++kind) {
        const DispatchPtr driver = NewDriver(kind);
        for (int ask = 0; ask < 2; ++ask) {
            Variant result;
            // Success with a null VT_DISPATCH, asked twice, so the absence never turns into an
            // error on a later call.
            EXPECT_EQ(TryCallDispatch(driver.Get(), di::GetBSDLEntity, {}, &result), S_OK) << kind;
            EXPECT_EQ(result.Type(), VT_DISPATCH) << kind;
            EXPECT_FALSE(result.ToDispatch()) << kind;
        }
    }
}

// A record that contradicts itself is a build error, not a crash or a
// half-linked entity.
TEST(CompiledInTables, BuilderRefusesAContradictingRecord) {
    // A consistent two-cell register: control cell 0 targeting cell 1, and output cell 1 on pin A1
    // governed by cell 0.
    const TBoundaryCellParameters cells[] = {
        {0, TCellKind::eCellKind_BC_2, "*", TCellFunction::eCellFunction_ControlR, TBitValue::eBit_1,
         TBitValue::eBit_0, TDisableResult::eDisableResult_Undefined, "", -1, 1},
        {1, TCellKind::eCellKind_BC_2, "IO_A1", TCellFunction::eCellFunction_Output3, TBitValue::eBit_X,
         TBitValue::eBit_1, TDisableResult::eDisableResult_HiZ, "A1", 0, -1},
    };
    // Pin A1 lists cell 1, and the TDI pin A2 lists none.
    const TScanPinParameters pins[] = {
        {TPinElectrical::eElectricIO, "IO_A1", "A1", TScanPinKind::eScanPinKind_Normal, 1, {1, -1}},
        {TPinElectrical::eElectricInput, "TDI", "A2", TScanPinKind::eScanPinKind_TDI, 0, {-1, -1}},
    };
    const TOpCodeParameters opCodes[] = {{"BYPASS", "11"}};
    const TRegisterAssociationParameters registers[] = {{"BYPASS", 0, 1, {"BYPASS"}}};
    // One BYPASS opcode, and one register association that names only that instruction.
    const TInstructionSetParameters set{opCodes, registers};
    const TBSDLParameters good{"TINY", 2,    1e6,        TScanClockHaltMode::eScanClockHaltMode_Both,
                               "",     "",   "TINY.bsd", 0,
                               "A2",   "",   "",         "",
                               "",     pins, cells,      &set,
                               "",     ""};

    // Building links the TAP_TDI pin by its number A2, hangs cell 1 on Pins[0], and joins control
    // and target in both directions.
    const auto built = BuildBSDLEntity(good);
    EXPECT_EQ(built->TAP_TDI, built->Pins[1]);
    EXPECT_EQ(built->BoundaryCells[1]->Pin(), built->Pins[0]);
    EXPECT_EQ(built->BoundaryCells[1]->ControlCell(), built->BoundaryCells[0]);
    EXPECT_EQ(built->BoundaryCells[0]->TargetCell(), built->BoundaryCells[1]);
    EXPECT_EQ(built->Pins[0]->BoundaryCells(), std::vector<TBoundaryCell*>{built->BoundaryCells[1]});

    // Swapping the cells puts cell 1 at position 0, breaking the rule that a cell's number is its
    // position.
    const TBoundaryCellParameters swapped[] = {cells[1], cells[0]};
    TBoundaryCellParameters badControl[] = {cells[0], cells[1]};
    // Control cell 7 does not exist in a two-cell register.
    badControl[1].ControlCellNumber = 7;
    TScanPinParameters badPinCell[] = {pins[0], pins[1]};
    // The pin now lists cell 2, but only cells 0 and 1 exist.
    badPinCell[0].BoundaryCells[0] = 2;
    // Two pins with the same number A1.
    TScanPinParameters twice[] = {pins[0], pins[0]};
    // DEVICE_ID names IDCODE, but the instruction set has only the BYPASS opcode.
    const TRegisterAssociationParameters strayRegister[] = {{"DEVICE_ID", 0, 1, {"IDCODE"}}};
    const TInstructionSetParameters straySet{opCodes, strayRegister};

    const std::vector<std::pair<const char*, std::function<void(TBSDLParameters&)>>> cases{
        {"cell out of its place", [&](TBSDLParameters& p) { p.BoundaryCells = swapped; }},
        {"control cell that does not exist", [&](TBSDLParameters& p) { p.BoundaryCells = badControl; }},
        {"pin cell that does not exist", [&](TBSDLParameters& p) { p.Pins = badPinCell; }},
        {"pin number twice", [&](TBSDLParameters& p) { p.Pins = twice; }},
        {"register of an unknown instruction", [&](TBSDLParameters& p) { p.InstructionSet = &straySet; }},
    };
    for (const auto& [what, spoil] : cases) {
        // Each case starts from a fresh copy of the good record, so exactly one contradiction is
        // present. The build must throw std::runtime_error or a class derived from it.
        TBSDLParameters p = good;
        spoil(p);
        EXPECT_THROW(BuildBSDLEntity(p), std::runtime_error) << what;
    }
}

} // namespace
} // namespace tvo
