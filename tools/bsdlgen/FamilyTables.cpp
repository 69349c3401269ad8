/*
 * Holds the family data that no vendor file supplies: the table of die/package entities and the
 * two instruction sets with their data registers. The single-die set uses the 6-bit codes of
 * DieCodes unchanged. The stacked-die set is assembled from those same codes by joining one 6-bit
 * field per region: either the same code in all four regions (Broadcast) or the code in one region
 * and IdleField in the others (InRegion). Every table is a function-local static, built on its
 * first call and returned by reference for the rest of the program. InstructionsOf picks a set by
 * an entry's Die.
 */
#include "tools/bsdlgen/FamilyTables.h"

#include <cctype>
#include <stdexcept>

namespace tvo::tools::bsdlgen {

// Drops every underscore and lowercases the rest, so "XC7VX485T_FFG1927" gives
// "xc7vx485tffg1927pkg.txt". The unsigned char cast keeps tolower defined for any byte.
std::string FamilyEntry::PackageFileName() const {
    std::string file;
    for (char c : Name)
        if (c != '_') file += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return file + "pkg.txt";
}

const std::vector<FamilyEntry>& FamilyEntities() {
    // In the table every stacked row takes slow (20 MHz) and every single row takes fast (66 MHz).
    constexpr double slow = 20e6, fast = 66e6; // stacked dies clock their TAP slower
    constexpr auto stacked = DieStructure::Stacked;
    constexpr auto single = DieStructure::Single;
    // Fields per row follow FamilyEntry's order: name, boundary length, TCK limit, the TDI, TDO,
    // TMS and TCK balls, pin count, die structure.
    static const std::vector<FamilyEntry> entities{
        {"XC7V2000T_FHG1761", 4308, slow, "T10", "R10", "P11", "P10", 1760, stacked},
        {"XC7V2000T_FLG1925", 4308, slow, "AB4", "AB7", "AB6", "AB5", 1924, stacked},
        {"XC7V585T_FFG1157", 2919, fast, "L8", "N8", "N9", "M8", 1156, single},
        {"XC7V585T_FFG1761", 2919, fast, "T10", "R10", "P11", "P10", 1760, single},
        {"XC7VX1140T_FLG1928", 4436, slow, "AG32", "AD33", "AF33", "AE32", 1924, stacked},
        {"XC7VX1140T_FLG1930", 4436, slow, "AA10", "AB11", "Y11", "W10", 1924, stacked},
        {"XC7VX330T_FFG1157", 2285, fast, "L8", "N8", "N9", "M8", 1156, single},
        {"XC7VX330T_FFG1761", 2285, fast, "T10", "R10", "P11", "P10", 1760, single},
        {"XC7VX415T_FFG1157", 2077, fast, "L8", "N8", "N9", "M8", 1156, single},
        {"XC7VX415T_FFG1158", 2077, fast, "AB25", "AA25", "W25", "Y25", 1156, single},
        {"XC7VX415T_FFG1927", 2077, fast, "AG35", "AG34", "AF34", "AF35", 1924, single},
        {"XC7VX485T_FFG1158", 2401, fast, "AB25", "AA25", "W25", "Y25", 1156, single},
        {"XC7VX485T_FFG1927", 2401, fast, "AG35", "AG34", "AF34", "AF35", 1924, single},
        {"XC7VX485T_FFG1157", 2401, fast, "L8", "N8", "N9", "M8", 1156, single},
        {"XC7VX485T_FFG1930", 2401, fast, "AA10", "AB11", "Y11", "W10", 1924, single},
        {"XC7VX485T_FFG1761", 2401, fast, "T10", "R10", "P11", "P10", 1760, single},
        {"XC7VX550T_FFG1158", 3389, fast, "AB25", "AA25", "W25", "Y25", 1156, single},
        {"XC7VX550T_FFG1927", 3389, fast, "AG35", "AG34", "AF34", "AF35", 1924, single},
        {"XC7VX690T_FFG1157", 3389, fast, "L8", "N8", "N9", "M8", 1156, single},
        {"XC7VX690T_FFG1761", 3389, fast, "T10", "R10", "P11", "P10", 1760, single},
        {"XC7VX690T_FFG1158", 3389, fast, "AB25", "AA25", "W25", "Y25", 1156, single},
        {"XC7VX690T_FFG1926", 3389, fast, "AE35", "AA35", "AG35", "AC35", 1924, single},
        {"XC7VX690T_FFG1927", 3389, fast, "AG35", "AG34", "AF34", "AF35", 1924, single},
        {"XC7VX690T_FFG1930", 3389, fast, "AA10", "AB11", "Y11", "W10", 1924, single},
        {"XC7VX980T_FFG1926", 3085, fast, "AE35", "AA35", "AG35", "AC35", 1924, single},
        {"XC7VX980T_FFG1928", 3085, fast, "AG32", "AD33", "AF33", "AE32", 1924, single},
        {"XC7VX980T_FFG1930", 3085, fast, "AA10", "AB11", "Y11", "W10", 1924, single},
    };
    return entities;
}

namespace {

// The 6-bit instruction codes of one die (UG470, "JTAG instructions").
const std::vector<bsdl::OpCodeRecord> DieCodes{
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
    {"XADC_DRP", "110111"},      {"INTEST_RSVD", "000111"},
};

const std::string VersionCode = "100101"; // stacked dies only
// InRegion fills every region other than the addressed one with this field.
const std::string IdleField = "100100";   // a region's field in an instruction for another region
// Four 6-bit fields make the 24-bit stacked-die instructions.
constexpr int Regions = 4;

// VERSION is checked first because DieCodes has no entry for it. SAMPLE and PRELOAD share a code,
// so lookup goes by name. An unknown name throws logic_error, which would escape from the first
// call of StackedDieInstructions.
std::string DieCode(const std::string& name) {
    if (name == "VERSION") return VersionCode;
    for (const auto& op : DieCodes)
        if (op.InstructionName == name) return op.OpCodePattern;
    throw std::logic_error("no instruction code for " + name);
}

// Every region executes the instruction.
bsdl::OpCodeRecord Broadcast(const std::string& name) {
    // For IDCODE the result is "001001" four times, 24 characters in all.
    std::string pattern;
    for (int r = 0; r < Regions; ++r)
        pattern += DieCode(name);
    return {name, pattern};
}

// One region executes `code`, the others idle.
bsdl::OpCodeRecord InRegion(const std::string& name, const std::string& code, int region) {
    // Field r fills characters 6r to 6r+5. For example, InRegion("CFG_OUT_SLR2", "000100", 2)
    // gives "100100100100000100100100".
    std::string pattern;
    for (int r = 0; r < Regions; ++r)
        pattern += r == region ? code : IdleField;
    return {name, pattern};
}

std::string Slr(const std::string& name, int region) {
    // For example, "FUSE_KEY" and 3 give "FUSE_KEY_SLR3".
    return name + "_SLR" + std::to_string(region);
}

// These three registers are shared by both sets, because the instructions they list exist under
// the same names in each.
const bsdl::RegisterAssociationRecord BypassRegister{"BYPASS", 0, {"HIGHZ", "BYPASS"}};
const bsdl::RegisterAssociationRecord DeviceIdRegister{"DEVICE_ID", 0, {"USERCODE", "IDCODE"}};
const bsdl::RegisterAssociationRecord BoundaryRegister{
    "BOUNDARY", 0, {"SAMPLE", "PRELOAD", "EXTEST", "EXTEST_PULSE", "EXTEST_TRAIN"}};

} // namespace

const InstructionSet& SingleDieInstructions() {
    // The opcodes keep DieCodes' order, 32 entries. The DNA register here is DATAREG[57], against
    // DNA[228] in the stacked set.
    static const InstructionSet set{
        DieCodes,
        {{"DATAREG[57]", 0, {"XSC_DNA"}}, BypassRegister, DeviceIdRegister, BoundaryRegister},
    };
    return set;
}

const InstructionSet& StackedDieInstructions() {
    // The lambda runs once, on the first call, and the push order below becomes the order of the
    // set's instructions. The count is 6+1+5+4+5+8+3+20+5+1 = 58.
    static const InstructionSet set = [] {
        InstructionSet s;
        auto& ops = s.OpCodes;
        for (const char* name : {"IDCODE", "VERSION", "BYPASS", "EXTEST", "SAMPLE", "PRELOAD"})
            ops.push_back(Broadcast(name));
        // USERCODE, and below it USER1..USER4 and XADC_DRP, execute in region 0 only, with the
        // other regions idle.
        ops.push_back(InRegion("USERCODE", DieCode("USERCODE"), 0));
        for (const char* name : {"HIGHZ", "EXTEST_PULSE", "EXTEST_TRAIN", "ISC_ENABLE", "ISC_PROGRAM"})
            ops.push_back(Broadcast(name));
        for (int r = 0; r < Regions; ++r)
            ops.push_back(InRegion(Slr("XSC_PROGRAM", r), DieCode("ISC_PROGRAM"), r));
        for (const char* name : {"ISC_NOOP", "XSC_READ_RSVD", "ISC_DISABLE", "XSC_PROGRAM_KEY", "XSC_DNA"})
            ops.push_back(Broadcast(name));
        // The region is the outer loop, giving CFG_OUT_SLR0, CFG_IN_SLR0, CFG_OUT_SLR1 and so on.
        // FUSE_* below follows the same order.
        for (int r = 0; r < Regions; ++r)
            for (const char* name : {"CFG_OUT", "CFG_IN"})
                ops.push_back(InRegion(Slr(name, r), DieCode(name), r));
        for (const char* name : {"JPROGRAM", "JSTART", "JSHUTDOWN"})
            ops.push_back(Broadcast(name));
        for (int r = 0; r < Regions; ++r)
            for (const char* name : {"FUSE_CTS", "FUSE_KEY", "FUSE_DNA", "FUSE_USER", "FUSE_CNTL"})
                ops.push_back(InRegion(Slr(name, r), DieCode(name), r));
        for (const char* name : {"USER1", "USER2", "USER3", "USER4", "XADC_DRP"})
            ops.push_back(InRegion(name, DieCode(name), 0));
        ops.push_back(Broadcast("INTEST_RSVD"));
        s.Registers = {{"DNA[228]", 0, {"XSC_DNA"}},
                       {"VERSION[128]", 0, {"VERSION"}},
                       BypassRegister,
                       DeviceIdRegister,
                       BoundaryRegister};
        return s;
    }();
    return set;
}

const InstructionSet& InstructionsOf(DieStructure die) {
    // Any value other than Stacked selects the single-die set.
    return die == DieStructure::Stacked ? StackedDieInstructions() : SingleDieInstructions();
}

} // namespace tvo::tools::bsdlgen
