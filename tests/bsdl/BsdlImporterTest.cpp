// The BSDL importer: the vendor files read exactly, a small file of our own
// read field by field, and a table of faults each reported on its line.
#include "tools/bsdl/BsdlImporter.h"
#include "tests/bsdl/BsdlTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace tvo::tools::bsdl {
namespace {

using test::kMiniBsdl;

// Counts the entity's pins of one kind. It is used to check that each TAP pin appears exactly once
// and that the power and ground counts match the hand-read figures.
int CountPins(const EntityRecord& e, ScanPinKind kind) {
    return static_cast<int>(
        std::count_if(e.Pins.begin(), e.Pins.end(), [&](const auto& p) { return p.Kind == kind; }));
}

// Searches the pins by number and returns the first match. An absent number throws
// std::runtime_error, so the test fails with "no pin N" instead of reading past the end.
const ScanPinRecord& PinNumbered(const EntityRecord& e, const std::string& number) {
    for (const ScanPinRecord& p : e.Pins)
        if (p.PinNumber == number) return p;
    throw std::runtime_error("no pin " + number);
}

// Tallies boundary cells under keys such as "BC_1/CONTROL", so the whole register can be compared
// with four expected counts in one map equality. A cell of any other name or function shows up as
// an extra key and fails that comparison.
std::map<std::string, int> CellCensus(const EntityRecord& e) {
    std::map<std::string, int> census;
    for (const BoundaryCellRecord& c : e.BoundaryCells)
        ++census[c.CellName + "/" + std::string(CellFunctionName(c.Function))];
    return census;
}

// Figures below are read off the vendor files by hand.
struct FixtureFacts {
    const char* File;
    // Totals of ports and pins, and the numbers of power and ground pins, expected for the
    // package.
    size_t Ports, Pins, PowerPins, GroundPins;
    // Pin numbers of the five TAP pins in this package. Trst is compared with PinNumber_TRST like
    // the other four.
    const char *Tck, *Tdi, *Tdo, *Tms, *Trst;
    // Cell counts per function. For both fixtures they add up to the 490 cells of the boundary
    // register, e.g. 126 + 126 + 127 + 111 for LQFP176.
    int Control, Output3, Input, Internal;
    // Pin numbers checked at fixed places: the first and last pins in sorted order, and the pins
    // carrying PE2, BOOT0 and PI7.
    const char *FirstPin, *LastPin, *Pe2Pin, *Boot0Pin, *Pi7Pin;
    // Package name. The pin map is expected to be this name with "_PACKAGE" appended, and it also
    // names each instantiated case.
    const char* Package;
};

class FixtureImport : public ::testing::TestWithParam<FixtureFacts> {};

TEST_P(FixtureImport, EveryFigureOfTheVendorFile) {
    const FixtureFacts& f = GetParam();
    // FixturePath gives an empty string when the vendor file is not under the shared folder, and
    // the test is then skipped rather than failed.
    const std::string path = test::FixturePath(f.File);
    if (path.empty()) GTEST_SKIP() << "shared fixtures not found (TVO_SHARED_DIR)";
    const EntityRecord e = ImportBsdlFile(path);

    // The entity name is the file name without its four-character ".bsd" suffix, e.g.
    // "STM32F469_F479_LQFP176.bsd" gives "STM32F469_F479_LQFP176".
    const std::string name = std::string(f.File).substr(0, std::string(f.File).size() - 4);
    EXPECT_EQ(e.Name, name);
    EXPECT_EQ(e.Filename, f.File);
    EXPECT_EQ(e.ConformanceStatement, "STD_1149_1_2001");
    EXPECT_EQ(e.CompliancePattern, "(NRST) (0)");
    EXPECT_EQ(e.PinMapName, std::string(f.Package) + "_PACKAGE");
    EXPECT_EQ(e.Uses, std::vector<std::string>{"STD_1149_1_2001"});
    EXPECT_EQ(e.DesignWarning,
              "Device configuration can effect boundary scan behavior. Keep the NRST pin low to "
              "ensure default boundary scan operation as described in this file.");

    // TAP
    EXPECT_EQ(e.ScanClockMaxSpeed, 10e6);
    EXPECT_EQ(e.HaltMode, ScanClockHaltMode::Both);
    EXPECT_EQ(e.PinNumber_TCK, f.Tck);
    EXPECT_EQ(e.PinNumber_TDI, f.Tdi);
    EXPECT_EQ(e.PinNumber_TDO, f.Tdo);
    EXPECT_EQ(e.PinNumber_TMS, f.Tms);
    EXPECT_EQ(e.PinNumber_TRST, f.Trst);

    // Instructions and registers
    EXPECT_EQ(e.InstructionLength, 5);
    EXPECT_EQ(e.InstructionCapture, "XXX01");
    EXPECT_EQ(e.OpCodes, (std::vector<OpCodeRecord>{{"BYPASS", "11111"},
                                                    {"EXTEST", "00000"},
                                                    {"SAMPLE", "00010"},
                                                    {"PRELOAD", "00010"},
                                                    {"IDCODE", "00001"}}));
    // SAMPLE's pattern "00010", read as binary, gives 2. PRELOAD shares the same pattern.
    EXPECT_EQ(e.Instruction_SAMPLE, 2u);
    // Lookup by instruction name ignores case: "bypass" finds BYPASS's "11111", which is 0x1F. A
    // name that has no opcode, such as CLAMP, yields 0xFFFFFFFF.
    EXPECT_EQ(OpCodeValue(e, "bypass"), 0x1Fu);
    EXPECT_EQ(OpCodeValue(e, "CLAMP"), 0xFFFFFFFFu);
    EXPECT_EQ(e.IdCodeRegister, "XXXX0110010000110100000001000001");
    // The leading X bits of the register pattern come out as zero in the numeric code, so the top
    // nibble of 0x06434041 is 0.
    EXPECT_EQ(e.IdCode, 0x06434041u);
    EXPECT_TRUE(e.UserCodeRegister.empty());
    EXPECT_TRUE(e.InstructionPrivate.empty());
    // Each association is expected to carry 0 in its length field.
    EXPECT_EQ(e.RegisterAssociations,
              (std::vector<RegisterAssociationRecord>{{"BYPASS", 0, {"BYPASS"}},
                                                      {"BOUNDARY", 0, {"EXTEST", "SAMPLE", "PRELOAD"}},
                                                      {"DEVICE_ID", 0, {"IDCODE"}}}));

    // Ports and pins
    EXPECT_EQ(e.Ports.size(), f.Ports);
    // ASSERT rather than EXPECT, so the front() and back() checks below never run on a list of the
    // wrong size.
    ASSERT_EQ(e.Pins.size(), f.Pins);
    EXPECT_EQ(e.Pins.front().PinNumber, f.FirstPin);
    EXPECT_EQ(e.Pins.back().PinNumber, f.LastPin);
    // Pins are stored in ComparePinNumbers order, not file order, so front() and back() are the
    // lowest and highest pin numbers.
    EXPECT_TRUE(std::is_sorted(e.Pins.begin(), e.Pins.end(), [](const auto& a, const auto& b) {
        return ComparePinNumbers(a.PinNumber, b.PinNumber);
    }));
    EXPECT_EQ(CountPins(e, ScanPinKind::Power), static_cast<int>(f.PowerPins));
    EXPECT_EQ(CountPins(e, ScanPinKind::Ground), static_cast<int>(f.GroundPins));
    for (ScanPinKind k :
         {ScanPinKind::TCK, ScanPinKind::TDI, ScanPinKind::TDO, ScanPinKind::TMS, ScanPinKind::TRST})
        EXPECT_EQ(CountPins(e, k), 1);
    // Each pin's mapping repeats that pin's own name and number.
    for (const ScanPinRecord& p : e.Pins) {
        EXPECT_EQ(p.PinMapping.PinName, p.PinName);
        EXPECT_EQ(p.PinMapping.PinNumber, p.PinNumber);
    }
    const ScanPinRecord& tdi = PinNumbered(e, f.Tdi);
    EXPECT_EQ(tdi.PinName, "JTDI");
    EXPECT_EQ(tdi.Direction, PinElectrical::Input);
    // TAP pins carry no boundary cells.
    EXPECT_TRUE(tdi.BoundaryCells.empty());
    EXPECT_EQ(PinNumbered(e, f.Tdo).Direction, PinElectrical::Output);
    const ScanPinRecord& pe2 = PinNumbered(e, f.Pe2Pin);
    EXPECT_EQ(pe2.PinName, "PE2");
    EXPECT_EQ(pe2.Direction, PinElectrical::IO);
    EXPECT_EQ(pe2.BoundaryCells, (std::vector<int32_t>{488, 487})); // output, then input
    const ScanPinRecord& boot0 = PinNumbered(e, f.Boot0Pin);
    EXPECT_EQ(boot0.PinName, "BOOT0");
    EXPECT_EQ(boot0.BoundaryCells, std::vector<int32_t>{24});
    // A bit of a vector port is named with its index, as "VDD(0)" is here.
    const ScanPinRecord& vdd =
        *std::find_if(e.Pins.begin(), e.Pins.end(), [](auto& p) { return p.PinName == "VDD(0)"; });
    EXPECT_EQ(vdd.Kind, ScanPinKind::Power);
    EXPECT_EQ(vdd.Direction, PinElectrical::Power);

    // Boundary register
    EXPECT_EQ(e.BoundaryLength, 490);
    // ASSERT here, because the loop and the fixed lookups below index the cells by position.
    ASSERT_EQ(e.BoundaryCells.size(), 490u);
    // Cell numbers equal their positions, so BoundaryCells[n] is cell n. The lookups at
    // c.CellNumber + 1 and at 488 and 489 rely on this.
    for (size_t i = 0; i < e.BoundaryCells.size(); ++i)
        ASSERT_EQ(e.BoundaryCells[i].CellNumber, static_cast<int32_t>(i));
    EXPECT_EQ(CellCensus(e), (std::map<std::string, int>{{"BC_1/CONTROL", f.Control},
                                                         {"BC_1/OUTPUT3", f.Output3},
                                                         {"BC_4/INPUT", f.Input},
                                                         {"BC_1/INTERNAL", f.Internal}}));
    // Only output and input cells hang off pins, while control and internal cells do not. The
    // references therefore total Output3 + Input, e.g. 126 + 127 = 253 for LQFP176.
    size_t cellRefs = 0;
    for (const ScanPinRecord& p : e.Pins)
        cellRefs += p.BoundaryCells.size();
    EXPECT_EQ(cellRefs, static_cast<size_t>(f.Output3 + f.Input));
    for (const BoundaryCellRecord& c : e.BoundaryCells) {
        if (c.Function == CellFunction::Output3) {
            // Every output names the control cell just above it, which names it back.
            EXPECT_EQ(c.ControlCellNumber, c.CellNumber + 1);
            // The control cell's TargetCellNumber points back at the output it governs.
            EXPECT_EQ(e.BoundaryCells[c.CellNumber + 1].TargetCellNumber, c.CellNumber);
            EXPECT_EQ(c.DisableValue, BitValue::Bit1);
            EXPECT_EQ(c.Result, DisableResult::HiZ);
            EXPECT_EQ(c.SafeBit, BitValue::X);
        } else {
            // Only OUTPUT3 cells name a control cell in these files. -1 marks none.
            EXPECT_EQ(c.ControlCellNumber, -1);
        }
        if (c.Function == CellFunction::Control) {
            // Control cells hold SafeBit 1, and internal cells hold SafeBit 0.
            EXPECT_EQ(c.SafeBit, BitValue::Bit1);
        }
        if (c.Function == CellFunction::Internal) {
            EXPECT_EQ(c.SafeBit, BitValue::Bit0);
        }
        // A cell on port "*" has no pin number, and every cell on a named port has one.
        EXPECT_EQ(c.PortId == "*", c.PinNumber.empty()) << c.CellNumber;
    }
    // The last cell, 489, is the control of output cell 488 (PE2): it has SafeBit 1, no control of
    // its own, and target 488.
    EXPECT_EQ(e.BoundaryCells[489],
              (BoundaryCellRecord{489, CellKind::BC_1, "BC_1", "*", CellFunction::Control, BitValue::Bit1,
                                  BitValue::Bit0, DisableResult::Undefined, "", -1, 488}));
    EXPECT_EQ(e.BoundaryCells[488],
              (BoundaryCellRecord{488, CellKind::BC_1, "BC_1", "PE2", CellFunction::Output3, BitValue::X,
                                  BitValue::Bit1, DisableResult::HiZ, f.Pe2Pin, 489, -1}));
    // Cell 0 is the BC_4 input of PI7, with no control and no target.
    EXPECT_EQ(e.BoundaryCells[0],
              (BoundaryCellRecord{0, CellKind::BC_4, "BC_4", "PI7", CellFunction::Input, BitValue::X,
                                  BitValue::Bit0, DisableResult::Undefined, f.Pi7Pin, -1, -1}));
}

// The name lambda labels each instance by its package, so the two runs are told apart as LQFP176
// and UFBGA169.
INSTANTIATE_TEST_SUITE_P(Vendor, FixtureImport,
                         ::testing::Values(FixtureFacts{"STM32F469_F479_LQFP176.bsd",
                                                        155,
                                                        176,
                                                        18,
                                                        13,
                                                        "137",
                                                        "138",
                                                        "161",
                                                        "128",
                                                        "162",
                                                        126,
                                                        126,
                                                        127,
                                                        111,
                                                        "1",
                                                        "176",
                                                        "1",
                                                        "166",
                                                        "176",
                                                        "LQFP176"},
                                           FixtureFacts{"STM32F469_F479_UFBGA169.bsd",
                                                        149,
                                                        169,
                                                        15,
                                                        14,
                                                        "A10",
                                                        "B11",
                                                        "B5",
                                                        "A11",
                                                        "D6",
                                                        123,
                                                        123,
                                                        124,
                                                        120,
                                                        "A1",
                                                        "N13",
                                                        "B2",
                                                        "A5",
                                                        "B1",
                                                        "UFBGA169"}),
                         [](const auto& info) { return std::string(info.param.Package); });

// Parses kMiniBsdl from memory, so this test runs even when the vendor fixtures are absent.
TEST(BsdlImport, SmallFileFieldByField) {
    // The second argument is what the entity reports as Filename.
    const EntityRecord e = ParseBsdl(kMiniBsdl, "mini.bsd");
    EXPECT_EQ(e.Name, "MINI");
    EXPECT_EQ(e.Filename, "mini.bsd");
    // "(2.5e7, LOW)" in TAP_SCAN_CLOCK gives the Low halt mode and a 25 MHz maximum clock.
    EXPECT_EQ(e.HaltMode, ScanClockHaltMode::Low);
    EXPECT_EQ(e.ScanClockMaxSpeed, 2.5e7);
    // IDCODE_REGISTER joins "0001", "0000000000000001", "00000001001" and "1" with & into 32 bits,
    // which read as 0x10001013.
    EXPECT_EQ(e.IdCode, 0x10001013u);
    // DESIGN_WARNING's "Mind" & " the gap" is joined into one string.
    EXPECT_EQ(e.DesignWarning, "Mind the gap");
    EXPECT_EQ(e.InstructionPrivate, std::vector<std::string>{"PRIV"});
    // An instruction with two opcodes gives two records.
    EXPECT_EQ(e.OpCodes, (std::vector<OpCodeRecord>{{"BYPASS", "111"},
                                                    {"EXTEST", "000"},
                                                    {"EXTEST", "100"},
                                                    {"SAMPLE", "010"},
                                                    {"IDCODE", "001"},
                                                    {"PRIV", "110"}}));
    // Opcodes stay in declaration order, and EXTEST's two patterns sit next to each other.
    EXPECT_EQ(e.Instruction_SAMPLE, 2u);
    // Only the three registers REGISTER_ACCESS names appear, with no BYPASS. "DNA[57]" keeps its
    // brackets in the name while the length field stays 0.
    EXPECT_EQ(e.RegisterAssociations,
              (std::vector<RegisterAssociationRecord>{{"BOUNDARY", 0, {"EXTEST", "SAMPLE"}},
                                                      {"DEVICE_ID", 0, {"IDCODE"}},
                                                      {"DNA[57]", 0, {"PRIV"}}}));
    // The port clause declares no TRST, so the pin number stays empty.
    EXPECT_EQ(e.PinNumber_TRST, "");

    // Pure numbers first, then by row letters and column number.
    std::vector<std::string> numbers, names;
    for (const auto& p : e.Pins)
        numbers.push_back(p.PinNumber), names.push_back(p.PinName);
    // B3 comes before B10 because the column compares as a number, not as text.
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3", "4", "A1", "B2", "B3", "B10", "C1"}));
    // Each bit of a vector port becomes its own pin: GND(0) on A1 and GND(1) on C1.
    EXPECT_EQ(names, (std::vector<std::string>{"TCK", "TDI", "TDO", "TMS", "GND(0)", "A", "D(0)", "D(1)",
                                               "GND(1)"}));
    EXPECT_EQ(PinNumbered(e, "B10").BoundaryCells, std::vector<int32_t>{3}); // D(1): 1 downto 0 -> first pin
    EXPECT_EQ(PinNumbered(e, "A1").Kind, ScanPinKind::Ground);
    // Pin A on B2 carries its output cell 1, then its input cell 2.
    EXPECT_EQ(PinNumbered(e, "B2").BoundaryCells, (std::vector<int32_t>{1, 2}));

    // ASSERT, because the checks below index cells up to 5.
    ASSERT_EQ(e.BoundaryCells.size(), 6u);
    // Cell 0 governs both cell 1 and cell 3, and the target is the lower of the two.
    EXPECT_EQ(e.BoundaryCells[0].TargetCellNumber, 1); // the first of the cells it governs
    EXPECT_EQ(e.BoundaryCells[3].PortId, "D(1)");
    // PULL1 is the disable result written in cell 3's last field.
    EXPECT_EQ(e.BoundaryCells[3].Result, DisableResult::Pull1);
    EXPECT_EQ(e.BoundaryCells[4].Kind, CellKind::Undefined); // an IEEE 1149.6 cell
    EXPECT_EQ(e.BoundaryCells[4].CellName, "AC_2");
    EXPECT_EQ(e.BoundaryCells[4].Function, CellFunction::Output2);
    // D(0) lands on B3, the second pin of D:(B10, B3), because D is declared 1 downto 0.
    EXPECT_EQ(e.BoundaryCells[4].PinNumber, "B3");
    EXPECT_EQ(e.BoundaryCells[5].Function, CellFunction::Internal);
}

// One broken variant of kMiniBsdl: the text to find, what replaces it, and the line and message
// fragment the resulting BsdlError must carry.
struct Fault {
    const char* Find;
    const char* Replace;
    int Line;
    const char* Message;
};

// Lets gtest print a failing parameter as its edit instead of as raw struct bytes.
void PrintTo(const Fault& f, std::ostream* os) {
    *os << "'" << f.Find << "' -> '" << f.Replace << "'";
}

class BrokenFile : public ::testing::TestWithParam<Fault> {};

TEST_P(BrokenFile, IsReportedOnItsLine) {
    const Fault& f = GetParam();
    // The table below depends on kMiniBsdl's exact text and line layout. Any edit there must keep
    // every Find string present and each line in place.
    std::string text = kMiniBsdl;
    // Only the first occurrence of Find is replaced, and the ASSERT fails the case outright if the
    // text no longer contains it.
    const size_t at = text.find(f.Find);
    ASSERT_NE(at, std::string::npos) << f.Find;
    text.replace(at, std::string(f.Find).size(), f.Replace);
    try {
        ParseBsdl(text);
        // Reached only when the edited text parsed without an error.
        FAIL() << "no error for " << f.Replace;
    } catch (const BsdlError& e) {
        EXPECT_EQ(e.Line(), f.Line) << e.what();
        EXPECT_NE(e.Message().find(f.Message), std::string::npos) << e.what();
        // rfind at position 0 is a prefix test: what() must start with "line N: ".
        EXPECT_EQ(std::string(e.what()).rfind("line " + std::to_string(f.Line) + ": ", 0), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenFile,
    ::testing::Values(
        Fault{"INPUT, X)", "INPUTS, X)", 27, "unknown cell function 'INPUTS'"},
        Fault{"PULL1", "PULL2", 28, "unknown disable result 'PULL2'"},
        Fault{"(2.5e7, LOW)", "(2.5e7, HIGH)", 12, "unknown TCK halt state 'HIGH'"},
        Fault{"2 (BC_4, A, INPUT, X), ", "2 (BC_4, A, INPUT, X, ", 27, "unbalanced parenthesis"},
        Fault{"bit_vector(0 to 1));", "bit_vector(0 to 1);", 7, "unbalanced parenthesis"},
        Fault{"(2.5e7, LOW);", "(2.5e7, LOW));", 12, "unbalanced parenthesis"},
        Fault{"\"5 (BC_1, *, INTERNAL, 0)\"", "\"5 (BC_1, *, INTERNAL, 0\"", 30, "unbalanced parenthesis"},
        Fault{"A, INPUT", "Q, INPUT", 27, "names port Q, which the port clause does not declare"},
        Fault{"D(1), OUTPUT3", "D(2), OUTPUT3", 28, "outside the port's range"},
        Fault{"D(1), OUTPUT3", "D, OUTPUT3", 28, "without an index"},
        Fault{"SAMPLE (010)", "SAMPLE (0100)", 18, "has 4 bits"},
        Fault{"SAMPLE (010)", "SAMPLE (012)", 18, "not made of 0, 1 and X"},
        Fault{"DEVICE_ID (IDCODE)", "DEVICE_ID (USERCODE)", 22, "USERCODE is not listed"},
        Fault{"entity is \"PRIV\"", "entity is \"PRIVATE\"", 20, "PRIVATE is not listed"},
        Fault{"entity is 6;", "entity is 7;", 30, "cell 6 is missing"},
        Fault{"\"5 (BC_1", "\"4 (BC_1", 30, "cell 4 is given twice (first on line 29)"},
        Fault{"X, 0, 1, Z", "X, 2, 1, Z", 26, "which is not a control cell"},
        Fault{"X, 0, 1, Z", "X, 9, 1, Z", 26, "control cell 9, which does not exist"},
        Fault{"\"5 (BC_1", "\"6 (BC_1", 30, "cell 6 lies outside BOUNDARY_LENGTH 6"},
        Fault{"D:(B10, B3)", "D:(B10)", 11, "has 2 bit(s) but 1 pin(s)"},
        Fault{"GND:(A1, C1)", "GND:(A1, B2)", 11, "pin B2 is mapped twice"},
        Fault{"TMS:4", "TMZ:4", 10, "port TMZ is not declared"},
        Fault{"\"Mind\"", "\"Mind", 31, "not closed"},
        Fault{"A : inout bit", "A : sideways bit", 5, "unknown port mode 'sideways'"},
        Fault{"INSTRUCTION_LENGTH of MINI", "INSTRUCTION_LENGTH of OTHER", 16, "names entity OTHER"},
        Fault{"OUTPUT2, 1)", "OUTPUT2, 2)", 29, "safe value '2'"},
        Fault{"X, 0, 1, Z", "X, 0, X, Z", 26, "disable value 'X'"},
        Fault{"attribute TAP_SCAN_MODE of TMS : signal is true;", "", 32, "no TAP_SCAN_MODE attribute"},
        Fault{"AC_2", "XC_9", 29, "unknown cell 'XC_9'"}, Fault{"AC_2", "BC_11", 29, "unknown cell 'BC_11'"},
        Fault{"entity MINI is", "entity MINI is $", 2, "unexpected character '$'"},
        Fault{"TAP_SCAN_IN of TDI", "TAP_SCAN_IN of TDX", 13, "names port TDX"},
        Fault{"string := \"PKG\"", "string := \"PKG2\"", 9, "no PIN_MAP_STRING constant has that name"},
        Fault{"& \"1\";", "& \"11\";", 21, "not a pattern of 32 bits"},
        Fault{"end MINI;", "end MAXI;", 32, "does not close entity MINI"},
        Fault{"entity is 3;", "entity is 99999999999;", 16, "out of range"},
        Fault{"TCK : in bit; TDI", "TCK : in bit; TCK", 4, "port TCK is declared twice"},
        Fault{"bit_vector(1 downto 0)", "bit_vector(1 to 0)", 5, "empty range"},
        Fault{"bit_vector(0 to 1)", "bit_vector(0 to 2147483647)", 6, "more than 1048576 bits"},
        Fault{"entity is \"X01\"", "entity is \"X1\"", 19, "INSTRUCTION_CAPTURE"}));

TEST(BsdlImport, GarbageAndMissingFiles) {
    // Empty text, control bytes, a lone keyword and comment-only text each raise BsdlError rather
    // than returning an empty entity.
    for (const char* text : {"", "\x01\x02garbage", "entity", "-- only a comment\n"}) {
        EXPECT_THROW(ParseBsdl(text), BsdlError) << text;
    }
    try {
        // A file that cannot be opened has no line to point at, so Line() is 0.
        ImportBsdlFile("/nonexistent/device.bsd");
        FAIL();
    } catch (const BsdlError& e) {
        EXPECT_EQ(e.Line(), 0);
    }
    // A directory path raises BsdlError as well.
    EXPECT_THROW(ImportBsdlFile("/"), BsdlError);
}

} // namespace
} // namespace tvo::tools::bsdl
