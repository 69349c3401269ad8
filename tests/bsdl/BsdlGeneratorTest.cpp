// tvo-bsdlgen: the committed tables against the package files, the scan-pin
// rules and the vendor-cell checks on a small device, and the way of such a
// table through the plug-in's builder, the host's reading of the entity and
// the exporter back to the importer.
#include "bsdl/BSDLEntity.h"
#include "bsdl/CompiledInTables.h"
#include "platform/Files.h"
#include "refhost/BsdlEntityReader.h"
#include "tools/bsdl/BsdlExporter.h"
#include "tools/bsdl/BsdlImporter.h"
#include "tools/bsdlgen/BsdlTables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <tuple>
#include <unistd.h>

namespace tvo::tools::bsdlgen {
namespace {

namespace fs = std::filesystem;

// Maps the name of each .cpp file directly in folder (not in subfolders) to its bytes. A file that
// cannot be read maps to an empty string.
std::map<std::string, std::string> CppFilesIn(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".cpp")
            files[entry.path().filename().string()] = ReadFileBytes(entry.path().string()).value_or("");
    return files;
}

// Runs the generator on the vendor package files into a fresh temporary folder. It expects exactly
// 28 .cpp files, each committed under bsdl/generated with identical bytes, and no committed file
// that was not generated. The test is skipped when the package folder is absent.
TEST(BsdlGenerator, CommittedTablesMatchThePackageFiles) {
    const std::string packages = std::string(TVO_SHARED_DIR) + "/vendor/xilinx/virtex7-packages";
    if (!DirectoryExists(packages)) GTEST_SKIP() << "no vendor package files at " << packages;
    const fs::path output = fs::temp_directory_path() / ("tvo-bsdlgen-" + std::to_string(::getpid()));
    // Clears anything left under the same name by an earlier run with this process id.
    fs::remove_all(output);
    fs::create_directories(output);
    const std::string command =
        "'" + std::string(TVO_BSDLGEN) + "' '" + packages + "' '" + output.string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const auto generated = CppFilesIn(output.string());
    const auto committed = CppFilesIn(std::string(TVO_SOURCE_DIR) + "/bsdl/generated");
    // The folder is removed before the assertions, so a failed ASSERT does not leave it behind.
    fs::remove_all(output);
    ASSERT_EQ(generated.size(), 28u);
    for (const auto& [name, text] : generated) {
        ASSERT_TRUE(committed.count(name)) << name << " is generated but not committed";
        // A plain equality test reports only the file name on a mismatch, instead of printing both
        // whole files.
        EXPECT_TRUE(committed.at(name) == text) << name << " differs from what the package files give";
    }
    for (const auto& [name, text] : committed)
        EXPECT_TRUE(generated.count(name)) << name << " is committed but not generated";
}

// A small device of the family: one ball of every role, out of order.
const char* const SmallPackage =
    "Device/Package xc7vx999tffg1157 1/2/2013 10:00:00\n"
    "Pin  Pin Name         Memory Byte Group  Bank  VCCAUX Group  Super Logic Region  "
    "I/O Type  No-Connect\n"
    "B4   TCK_0            NA  0    NA  NA  CONFIG  NA\n"
    "B3   TMS_0            NA  0    NA  NA  CONFIG  NA\n"
    "B1   TDI_0            NA  0    NA  NA  CONFIG  NA\n"
    "B2   TDO_0            NA  0    NA  NA  CONFIG  NA\n"
    "T9   CCLK_0           NA  0    NA  NA  CONFIG  NA\n"
    "U8   PROGRAM_B_0      NA  0    NA  NA  CONFIG  NA\n"
    "W16  DXN_0            NA  0    NA  NA  CONFIG  NA\n"
    "A10  IO_L1P_T0_39     0   39   3   NA  HP      NA\n"
    "A8   IO_L1N_T0_39     0   39   3   NA  HP      NA\n"
    "AA1  IO_0_12          NA  12   0   NA  HR      NA\n"
    "A1   GND              NA  NA   NA  NA  NA      NA\n"
    "A2   GND              NA  NA   NA  NA  NA      NA\n"
    "C1   VCCO_39          NA  39   NA  NA  NA      NA\n"
    "AP2  MGTXTXP0_114     NA  114  NA  NA  GTX     NA\n"
    "AP5  MGTXRXN0_114     NA  114  NA  NA  GTX     NA\n"
    "AH6  MGTREFCLK0P_114  NA  114  NA  NA  GTX     NA\n"
    "AB9  MGTRREF_114      NA  114  NA  NA  GTX     NA\n"
    "R7   NC               NA  NA   NA  NA  NA      7VX1T\n"
    "Total Number of Pins, 18\n";

// Its boundary-scan description; cell 1 drives CCLK under control cell 0.
const char* const SmallBsdl = R"BSDL(entity XC7VX999T_FFG1157 is
  generic (PHYSICAL_PIN_MAP : string := "FFG1157");
  port (CCLK_T9 : inout bit; GND : linkage bit_vector (1 to 2); IO_A8 : inout bit; IO_A10 : inout bit;
        MGTXTXP0_114 : out bit; MGTXRXN0_114 : in bit; TCK : in bit; TDI : in bit; TDO : out bit;
        TMS : in bit);
  use STD_1149_1_2001.all;
  attribute COMPONENT_CONFORMANCE of XC7VX999T_FFG1157 : entity is "STD_1149_1_2001";
  attribute PIN_MAP of XC7VX999T_FFG1157 : entity is PHYSICAL_PIN_MAP;
  constant FFG1157 : PIN_MAP_STRING := "CCLK_T9:T9, GND:(A1, A2), IO_A8:A8, IO_A10:A10, " &
      "MGTXTXP0_114:AP2, MGTXRXN0_114:AP5, TCK:B4, TDI:B1, TDO:B2, TMS:B3";
  attribute TAP_SCAN_IN of TDI : signal is true;
  attribute TAP_SCAN_OUT of TDO : signal is true;
  attribute TAP_SCAN_MODE of TMS : signal is true;
  attribute TAP_SCAN_CLOCK of TCK : signal is (6.6e7, BOTH);
  attribute INSTRUCTION_LENGTH of XC7VX999T_FFG1157 : entity is 6;
  attribute INSTRUCTION_OPCODE of XC7VX999T_FFG1157 : entity is "BYPASS (111111), SAMPLE (000001)";
  attribute BOUNDARY_LENGTH of XC7VX999T_FFG1157 : entity is 8;
  attribute BOUNDARY_REGISTER of XC7VX999T_FFG1157 : entity is
    "0 (BC_2, *, CONTROLR, 1), " &
    "1 (BC_2, CCLK_T9, OUTPUT3, X, 0, 1, Z), " &
    "2 (BC_2, CCLK_T9, INPUT, X), " &
    "3 (BC_2, *, CONTROLR, 1), " &
    "4 (BC_2, IO_A8, OUTPUT3, X, 3, 1, Z), " &
    "5 (BC_2, IO_A8, INPUT, X), " &
    "6 (BC_4, MGTXRXN0_114, OBSERVE_ONLY, X), " &
    "7 (BC_1, MGTXTXP0_114, OUTPUT2, X)";
end XC7VX999T_FFG1157;
)BSDL";

// Agrees with the package and BSDL texts below: boundary length 8, clock 66e6 (the file's 6.6e7),
// TAP balls B1 to B4, and 18 balls. Each refusal case changes one of these values.
const FamilyEntry SmallEntry{"XC7VX999T_FFG1157", 8, 66e6, "B1", "B2", "B3", "B4", 18, DieStructure::Single};
// Used both as the vendor file's name in parsing and as the CellsSource the generator should
// report.
const char* const VendorFile = "xc7vx999t_ffg1157.bsd";

// The default, mutually consistent inputs. Each refusal case starts from these and changes one
// thing.
struct Inputs {
    FamilyEntry Entry = SmallEntry;
    std::string Package = SmallPackage;
    std::string Bsdl = SmallBsdl;
};

// The package is parsed under the file name the entry gives, which the tests expect to be
// "xc7vx999tffg1157pkg.txt". With withCells false, no vendor record is passed, so only pins come
// out.
GeneratedEntity Generate(const Inputs& in, bool withCells = true) {
    const PackageFile package = ParsePackageFile(in.Package, in.Entry.PackageFileName());
    const bsdl::EntityRecord vendor = bsdl::ParseBsdl(in.Bsdl, VendorFile);
    return GenerateEntity(in.Entry, &package, withCells ? &vendor : nullptr, VendorFile);
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// Without the vendor file, the pins still come from the package alone. They are sorted by ball:
// row letters first, then the column as a number. So A8 comes before A10, and A10 before AA1,
// although the package lists B4 first.
TEST(BsdlGenerator, ScanPinsByRole) {
    const GeneratedEntity g = Generate(Inputs{}, false);
    using bsdl::ScanPinKind;
    struct Row {
        const char* Number;
        const char* Name;
        ScanPinKind Kind;
        int Direction;
    };
    // Naming follows the ball's role. TAP balls get bare TDI/TDO/TMS/TCK. IO and config balls
    // replace their bank suffix with the ball (IO_L1N_T0_39 at A8 becomes IO_A8, CCLK_0 at T9
    // becomes CCLK_T9). Supply, transceiver and NC balls keep the package's name.
    const Row expected[] = {
        {"A1", "GND", ScanPinKind::Ground, 1},
        {"A2", "GND", ScanPinKind::Ground, 1},
        {"A8", "IO_A8", ScanPinKind::Normal, 1},
        {"A10", "IO_A10", ScanPinKind::Normal, 1},
        {"AA1", "IO_AA1", ScanPinKind::Normal, 1},
        {"AB9", "MGTRREF_114", ScanPinKind::Normal, 1},
        {"AH6", "MGTREFCLK0P_114", ScanPinKind::Normal, 0},
        {"AP2", "MGTXTXP0_114", ScanPinKind::Normal, 3},
        {"AP5", "MGTXRXN0_114", ScanPinKind::Normal, 0},
        {"B1", "TDI", ScanPinKind::TDI, 0},
        {"B2", "TDO", ScanPinKind::TDO, 3},
        {"B3", "TMS", ScanPinKind::TMS, 0},
        {"B4", "TCK", ScanPinKind::TCK, 0},
        {"C1", "VCCO_39", ScanPinKind::Power, 1},
        {"R7", "NC", ScanPinKind::Normal, 1},
        {"T9", "CCLK_T9", ScanPinKind::Normal, 1},
        {"U8", "PROGRAM_B_U8", ScanPinKind::Normal, 0},
        {"W16", "DXN_W16", ScanPinKind::Normal, 1},
    };
    ASSERT_EQ(g.Record.Pins.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const bsdl::ScanPinRecord& pin = g.Record.Pins[i];
        EXPECT_EQ(pin.PinNumber, expected[i].Number) << i;
        EXPECT_EQ(pin.PinName, expected[i].Name) << i;
        EXPECT_EQ(pin.Kind, expected[i].Kind) << pin.PinNumber;
        EXPECT_EQ(static_cast<int>(pin.Direction), expected[i].Direction) << pin.PinNumber;
        // Each pin maps to itself, by its own name and ball.
        EXPECT_EQ(pin.PinMapping, (bsdl::PinMappingRecord{pin.PinName, pin.PinNumber}));
        EXPECT_TRUE(pin.BoundaryCells.empty());
    }
    EXPECT_TRUE(g.Record.BoundaryCells.empty());
    EXPECT_EQ(g.PinsSource, "xc7vx999tffg1157pkg.txt");
    EXPECT_EQ(g.CellsSource, "");
    // SAMPLE at 1 and the 32 opcodes come about even though no vendor record was passed.
    EXPECT_EQ(g.Record.Instruction_SAMPLE, 1u);
    EXPECT_EQ(g.Record.OpCodes.size(), 32u);
}

// Vendor cells attach to pins through the port's ball in PIN_MAP. A10 gets none because the vendor
// file has no cell for IO_A10. Control cell 0 receives TargetCellNumber 1 because cell 1 names it
// as its control cell.
TEST(BsdlGenerator, VendorCellsJoinTheirPins) {
    const GeneratedEntity g = Generate(Inputs{});
    EXPECT_EQ(g.CellsSource, VendorFile);
    ASSERT_EQ(g.Record.BoundaryCells.size(), 8u);
    const auto pin = [&](const char* number) {
        return *std::find_if(g.Record.Pins.begin(), g.Record.Pins.end(),
                             [&](const bsdl::ScanPinRecord& p) { return p.PinNumber == number; });
    };
    EXPECT_EQ(pin("T9").BoundaryCells, (std::vector<int32_t>{1, 2})); // output first
    EXPECT_EQ(pin("AP5").BoundaryCells, std::vector<int32_t>{6});
    EXPECT_TRUE(pin("A10").BoundaryCells.empty());
    EXPECT_EQ(g.Record.BoundaryCells[0].TargetCellNumber, 1);
    EXPECT_EQ(g.Record.BoundaryCells[6].Function, bsdl::CellFunction::ObserveOnly);

    // The emitted pin line carries the cell count 2 and the cell list {1, 2}, with the package's
    // function name as a trailing comment. The cell line records control cell 0 and no target
    // (-1).
    const std::string text = EmitEntity(g);
    EXPECT_NE(
        text.find("    {eElectricIO, \"CCLK_T9\", \"T9\", eScanPinKind_Normal, 2, {1, 2}}, // CCLK_0\n"),
        std::string::npos);
    EXPECT_NE(text.find("    {1, eCellKind_BC_2, \"CCLK_T9\", eCellFunction_Output3, eBit_X, eBit_1, "
                        "eDisableResult_HiZ, \"T9\", 0, -1},\n"),
              std::string::npos);
    EXPECT_NE(text.find(".CellsSource = \"xc7vx999t_ffg1157.bsd\""), std::string::npos);
}

// Each case changes one input and must raise a GeneratorError whose message contains the given
// fragment. Being accepted is reported through ADD_FAILURE. Any other exception fails the test
// through gtest.
TEST(BsdlGenerator, FilesThatDisagreeAreRefused) {
    const std::vector<std::tuple<const char*, std::function<void(Inputs&)>, const char*>> cases{
        {"unknown pin", [](Inputs& in) { Replace(in.Package, "DXN_0 ", "FOO_0 "); },
         "unknown pin function FOO_0"},
        {"TAP ball", [](Inputs& in) { in.Entry.Tck = "B3"; }, "ball B3 is not the TAP pin"},
        {"ball count", [](Inputs& in) { in.Entry.PinCount = 19; }, "lists 18 balls"},
        {"other device", [](Inputs& in) { Replace(in.Package, "xc7vx999tffg1157", "xc5mv446qjkv8904"); },
         "describes xc5mv446qjkv8904"},
        {"other entity",
         [](Inputs& in) {
             // Renames every occurrence (9 is the length of "XC7VX999T"), so the entity stays
             // self-consistent but names another device.
             for (size_t at; (at = in.Bsdl.find("XC7VX999T")) != std::string::npos;)
                 in.Bsdl.replace(at, 9, "XC7VX998T");
         },
         "describes entity XC7VX998T_FFG1157"},
        {"boundary length", [](Inputs& in) { in.Entry.BoundaryLength = 9; }, "boundary length 8"},
        {"TAP pin of the file", [](Inputs& in) { Replace(in.Bsdl, "TDI:B1", "TDI:C1"); }, "TAP pin C1"},
        {"port named otherwise",
         [](Inputs& in) {
             // All five-character "IO_A8" names become PAD_8, so the port no longer matches the
             // name the package gives the scan pin at A8.
             for (size_t at; (at = in.Bsdl.find("IO_A8")) != std::string::npos;)
                 in.Bsdl.replace(at, 5, "PAD_8");
         },
         "names port PAD_8, but the scan pin at A8 is IO_A8"},
        {"cell off the package", [](Inputs& in) { Replace(in.Bsdl, "IO_A8:A8", "IO_A8:Z9"); },
         "which the package lacks"},
        {"three cells on a pin",
         [](Inputs& in) { Replace(in.Bsdl, "6 (BC_4, MGTXRXN0_114", "6 (BC_4, IO_A8"); },
         "pin A8 has 3 cells"},
    };
    for (const auto& [what, spoil, message] : cases) {
        Inputs in;
        spoil(in);
        try {
            Generate(in);
            ADD_FAILURE() << what << ": accepted";
        } catch (const GeneratorError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << what << ": " << e.what();
        }
    }
}

// The generated record as the plug-in stores it, pointing into `r`.
struct CompiledRecord {
    // Converts the record into the plug-in's parameter structs. Only the first two cells of a pin
    // are copied, with -1 in empty slots, while the count keeps the full number. Every string
    // pointer refers into g, so g must outlive this object and stay unchanged.
    explicit CompiledRecord(const GeneratedEntity& g) {
        const bsdl::EntityRecord& r = g.Record;
        for (const auto& p : r.Pins) {
            TScanPinParameters pin{static_cast<TPinElectrical>(p.Direction),
                                   p.PinName.c_str(),
                                   p.PinNumber.c_str(),
                                   static_cast<TScanPinKind>(p.Kind),
                                   static_cast<int32_t>(p.BoundaryCells.size()),
                                   {-1, -1}};
            for (size_t i = 0; i < p.BoundaryCells.size() && i < 2; ++i)
                pin.BoundaryCells[i] = p.BoundaryCells[i];
            Pins.push_back(pin);
        }
        for (const auto& c : r.BoundaryCells)
            Cells.push_back({c.CellNumber, static_cast<TCellKind>(c.Kind), c.PortId.c_str(),
                             static_cast<TCellFunction>(c.Function), static_cast<TBitValue>(c.SafeBit),
                             static_cast<TBitValue>(c.DisableValue), static_cast<TDisableResult>(c.Result),
                             c.PinNumber.c_str(), c.ControlCellNumber, c.TargetCellNumber});
        for (const auto& op : r.OpCodes)
            OpCodes.push_back({op.InstructionName.c_str(), op.OpCodePattern.c_str()});
        for (const auto& reg : r.RegisterAssociations) {
            TRegisterAssociationParameters record{
                reg.RegisterName.c_str(), reg.RegisterLength, static_cast<int32_t>(reg.OpCodes.size()), {}};
            for (size_t i = 0; i < reg.OpCodes.size(); ++i)
                record.OpCodes[i] = reg.OpCodes[i].c_str();
            Registers.push_back(record);
        }
        // Set is built only after OpCodes and Registers are complete.
        Set = {OpCodes, Registers};
        P = {r.Name.c_str(),
             r.BoundaryLength,
             r.ScanClockMaxSpeed,
             static_cast<TScanClockHaltMode>(r.HaltMode),
             r.ConformanceStatement.c_str(),
             r.CompliancePattern.c_str(),
             r.Filename.c_str(),
             r.Instruction_SAMPLE,
             r.PinNumber_TDI.c_str(),
             r.PinNumber_TDO.c_str(),
             r.PinNumber_TMS.c_str(),
             r.PinNumber_TCK.c_str(),
             r.PinNumber_TRST.c_str(),
             Pins,
             Cells,
             &Set,
             g.PinsSource.c_str(),
             g.CellsSource.c_str()};
    }
    std::vector<TScanPinParameters> Pins;
    std::vector<TBoundaryCellParameters> Cells;
    std::vector<TOpCodeParameters> OpCodes;
    std::vector<TRegisterAssociationParameters> Registers;
    TInstructionSetParameters Set;
    // P holds the address of this object's own Set, so P is valid only while this object lives. A
    // copy's P would still point to the source's Set.
    TBSDLParameters P;
};

// Generated table -> plug-in entity -> the host's reading through Invoke ->
// BSDL file -> importer: the same cells, pins, instructions and TAP.
TEST(BsdlGenerator, ExportedEntityReadsBack) {
    const GeneratedEntity g = Generate(Inputs{});
    const CompiledRecord compiled(g);
    // The plug-in entity is built from P and then read back through its dispatch interface, the
    // way the host reads it.
    const std::unique_ptr<TBSDLEntity> entity = BuildBSDLEntity(compiled.P);
    const refhost::BsdlEntityReading reading = refhost::ReadBsdlEntity(entity->GetImplDispatch().Get());
    EXPECT_EQ(reading.PinsSource, "xc7vx999tffg1157pkg.txt");
    EXPECT_EQ(reading.CellsSource, VendorFile);
    // The cells read back equal those parsed straight from the vendor text, so building and
    // reading lose nothing.
    EXPECT_EQ(reading.Record.BoundaryCells, bsdl::ParseBsdl(SmallBsdl, VendorFile).BoundaryCells);

    const std::string text = bsdl::ExportBsdl(refhost::ExportableRecord(reading.Record));
    const bsdl::EntityRecord back = bsdl::ParseBsdl(text, "XC7VX999T_FFG1157.bsd");
    const bsdl::EntityRecord& r = g.Record;
    EXPECT_EQ(back.Name, r.Name);
    EXPECT_EQ(back.InstructionLength, 6);
    EXPECT_EQ(back.BoundaryLength, 8);
    EXPECT_EQ(back.ScanClockMaxSpeed, 66e6);
    EXPECT_EQ(back.HaltMode, bsdl::ScanClockHaltMode::Both);
    EXPECT_EQ(back.Instruction_SAMPLE, 1u);
    EXPECT_EQ(back.OpCodes, r.OpCodes);
    EXPECT_EQ(back.RegisterAssociations, r.RegisterAssociations);
    EXPECT_EQ(std::tie(back.PinNumber_TDI, back.PinNumber_TDO, back.PinNumber_TMS, back.PinNumber_TCK),
              std::tie(r.PinNumber_TDI, r.PinNumber_TDO, r.PinNumber_TMS, r.PinNumber_TCK));
    EXPECT_EQ(back.BoundaryCells, reading.Record.BoundaryCells);
    ASSERT_EQ(back.Pins.size(), r.Pins.size());
    // Both GND balls, A1 and A2, come first in the ball order (i = 0 and 1). They return as
    // elements GND(1) and GND(2) of one port.
    for (size_t i = 0; i < r.Pins.size(); ++i) {
        // Pins sharing a name come back as the elements of one port.
        const std::string name =
            r.Pins[i].PinName == "GND" ? "GND(" + std::to_string(i + 1) + ")" : r.Pins[i].PinName;
        EXPECT_EQ(back.Pins[i].PinName, name);
        EXPECT_EQ(back.Pins[i].PinNumber, r.Pins[i].PinNumber);
        EXPECT_EQ(back.Pins[i].Kind, r.Pins[i].Kind) << r.Pins[i].PinNumber;
        EXPECT_EQ(back.Pins[i].BoundaryCells, r.Pins[i].BoundaryCells) << r.Pins[i].PinNumber;
    }
}

TEST(BsdlGenerator, CellsNoBsdlFileCanNameAreNotExported) {
    Inputs in;
    // The generator keeps this cell with CellKind::Undefined. The exporter then refuses the record
    // with invalid_argument, like the "cell without function" case.
    Replace(in.Bsdl, "7 (BC_1, MGTXTXP0_114", "7 (AC_2, MGTXTXP0_114"); // an IEEE 1149.6 cell
    const GeneratedEntity g = Generate(in);
    EXPECT_EQ(g.Record.BoundaryCells[7].Kind, bsdl::CellKind::Undefined);
    const CompiledRecord compiled(g);
    const auto entity = BuildBSDLEntity(compiled.P);
    const auto record =
        refhost::ExportableRecord(refhost::ReadBsdlEntity(entity->GetImplDispatch().Get()).Record);
    EXPECT_THROW(bsdl::ExportBsdl(record), std::invalid_argument);
}

} // namespace
} // namespace tvo::tools::bsdlgen
