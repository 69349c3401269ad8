// Rules that turn a package ball into a scan pin, and the checks that keep
// the vendor's BSDL file, the package file and the family's table in step.
//
// Scan pins. Every ball of the package file is one scan pin, in pin-number
// order (row letters as text: A, AA, AB ... AP, B ...; then the column
// number). Name, kind and port mode follow the pin's role, as the device's
// boundary-scan description declares its ports:
//   - user I/O (I/O type HP or HR): "IO_" + ball, inout;
//   - the TAP (TCK_0, TMS_0, TDI_0, TDO_0): its role "TCK", "TMS", "TDI",
//     "TDO" and the TAP kind; TDO is an output, the others inputs;
//   - transceiver pins (GTX, GTH): the package file's name (MGTXTXP3_118);
//     transmit lanes are outputs, receive lanes and reference clocks
//     inputs, the calibration resistor pins linkage;
//   - supplies (VCC..., MGTAVCC..., MGTAVTT..., MGTVCCAUX...) and grounds
//     (GND...): the package file's name, kind power or ground, linkage;
//   - the other dedicated configuration pins: their function without the
//     bank suffix, "_" and the ball (CCLK_0 at T9 is CCLK_T9); CCLK, DONE
//     and INIT_B are inout, PROGRAM_B, M0-M2 and CFGBVS inputs, the analog
//     XADC and temperature-diode pins linkage;
//   - NC: "NC", linkage.
// Any other pin is an error. The direction code of a pin follows its port
// mode as the family's tables write it: in 0 (input), inout 1 (I/O), out 3,
// linkage 1.
//
// Boundary cells come from the vendor's BSDL file only (IEEE 1149.1
// BOUNDARY_REGISTER), read by the BSDL importer. The file must describe the
// entity of the table: the same name, boundary length and TAP balls; every
// cell's port must be the scan pin of the same ball by name; a pin holds at
// most two cells (output cell first, then input cell).
#include "tools/bsdlgen/BsdlTables.h"

#include "platform/Dispatch.h"
#include "platform/Files.h"
#include "tools/bsdl/BsdlImporter.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <dirent.h>
#include <optional>
#include <sstream>
#include <unordered_map>

namespace tvo::tools::bsdlgen {

namespace {

using bsdl::PinElectrical;
using bsdl::PortMode;
using bsdl::ScanPinKind;

[[noreturn]] void Fail(const std::string& where, const std::string& message) {
    throw GeneratorError(where + ": " + message);
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsNumber(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

struct Role {
    std::string Name;
    ScanPinKind Kind = ScanPinKind::Normal;
    PortMode Mode = PortMode::Linkage;
};

// "CCLK_0" in bank 0 -> "CCLK".
std::string WithoutBank(const PackageRow& row) {
    const std::string suffix = "_" + row.Bank;
    const std::string& f = row.Function;
    if (IsNumber(row.Bank) && f.size() > suffix.size() && f.ends_with(suffix))
        return f.substr(0, f.size() - suffix.size());
    return f;
}

Role RoleOf(const PackageRow& row, const std::string& fileName) {
    const std::string& f = row.Function;
    const auto startsWith = [&](std::initializer_list<const char*> prefixes) {
        return std::any_of(prefixes.begin(), prefixes.end(), [&](const char* p) { return f.starts_with(p); });
    };
    if (row.IOType == "HP" || row.IOType == "HR")
        return {"IO_" + row.Ball, ScanPinKind::Normal, PortMode::InOut};
    if (row.IOType == "GTX" || row.IOType == "GTH") {
        if (startsWith({"MGTXTX", "MGTHTX"})) return {f, ScanPinKind::Normal, PortMode::Out};
        if (startsWith({"MGTXRX", "MGTHRX", "MGTREFCLK"})) return {f, ScanPinKind::Normal, PortMode::In};
        if (startsWith({"MGTRREF", "MGTAVTTRCAL"})) return {f, ScanPinKind::Normal, PortMode::Linkage};
        Fail(fileName + ":" + std::to_string(row.Line), "unknown transceiver pin " + f);
    }
    if (row.IOType != "CONFIG" && row.IOType != "NA")
        Fail(fileName + ":" + std::to_string(row.Line), "unknown I/O type " + row.IOType);
    if (startsWith({"GND"})) return {f, ScanPinKind::Ground, PortMode::Linkage};
    if (startsWith({"VCC", "MGTAVCC", "MGTAVTT", "MGTVCCAUX"}))
        return {f, ScanPinKind::Power, PortMode::Linkage};
    if (f == "NC") return {f, ScanPinKind::Normal, PortMode::Linkage};
    if (row.IOType == "CONFIG") {
        const std::string base = WithoutBank(row);
        static const std::map<std::string, std::pair<ScanPinKind, PortMode>> tap{
            {"TDI", {ScanPinKind::TDI, PortMode::In}},
            {"TDO", {ScanPinKind::TDO, PortMode::Out}},
            {"TMS", {ScanPinKind::TMS, PortMode::In}},
            {"TCK", {ScanPinKind::TCK, PortMode::In}}};
        if (const auto it = tap.find(base); it != tap.end())
            return {base, it->second.first, it->second.second};
        static const std::map<std::string, PortMode> dedicated{
            {"CCLK", PortMode::InOut},    {"DONE", PortMode::InOut},   {"INIT_B", PortMode::InOut},
            {"PROGRAM_B", PortMode::In},  {"M0", PortMode::In},        {"M1", PortMode::In},
            {"M2", PortMode::In},         {"CFGBVS", PortMode::In},    {"DXN", PortMode::Linkage},
            {"DXP", PortMode::Linkage},   {"VN", PortMode::Linkage},   {"VP", PortMode::Linkage},
            {"VREFN", PortMode::Linkage}, {"VREFP", PortMode::Linkage}};
        if (const auto it = dedicated.find(base); it != dedicated.end())
            return {base + "_" + row.Ball, ScanPinKind::Normal, it->second};
    }
    Fail(fileName + ":" + std::to_string(row.Line), "unknown pin function " + f);
}

PinElectrical DirectionOf(PortMode mode) {
    switch (mode) {
    case PortMode::In: return PinElectrical::Input;
    case PortMode::Out:
    case PortMode::Buffer: return PinElectrical::OpenCollector;
    case PortMode::InOut:
    case PortMode::Linkage: break;
    }
    return PinElectrical::IO;
}

void AddVendorCells(GeneratedEntity& g, const bsdl::EntityRecord& vendor, const std::string& file) {
    const FamilyEntry& entry = g.Entry;
    if (UpperCase(vendor.Name) != UpperCase(entry.Name))
        Fail(file, "describes entity " + vendor.Name + ", not " + entry.Name);
    if (vendor.BoundaryLength != entry.BoundaryLength)
        Fail(file, "boundary length " + std::to_string(vendor.BoundaryLength) + ", the family's table says " +
                       std::to_string(entry.BoundaryLength));
    const std::pair<const std::string*, const std::string*> taps[] = {{&vendor.PinNumber_TDI, &entry.Tdi},
                                                                      {&vendor.PinNumber_TDO, &entry.Tdo},
                                                                      {&vendor.PinNumber_TMS, &entry.Tms},
                                                                      {&vendor.PinNumber_TCK, &entry.Tck}};
    for (const auto& [found, expected] : taps)
        if (UpperCase(*found) != UpperCase(*expected))
            Fail(file, "TAP pin " + *found + " where the family's table has " + *expected);
    g.Record.BoundaryCells = vendor.BoundaryCells;
    g.CellsSource = file;
    if (g.Record.Pins.empty()) return; // no package file: the cells keep their pin numbers only

    std::unordered_map<std::string, bsdl::ScanPinRecord*> pins;
    for (bsdl::ScanPinRecord& pin : g.Record.Pins)
        pins[UpperCase(pin.PinNumber)] = &pin;
    for (const bsdl::BoundaryCellRecord& cell : vendor.BoundaryCells) {
        if (cell.PinNumber.empty()) continue;
        const auto it = pins.find(UpperCase(cell.PinNumber));
        const std::string what = "cell " + std::to_string(cell.CellNumber);
        if (it == pins.end())
            Fail(file, what + " sits on pin " + cell.PinNumber + ", which the package lacks");
        if (cell.PortId != it->second->PinName)
            Fail(file, what + " names port " + cell.PortId + ", but the scan pin at " + cell.PinNumber +
                           " is " + it->second->PinName);
    }
    for (const bsdl::ScanPinRecord& vendorPin : vendor.Pins) {
        if (vendorPin.BoundaryCells.empty()) continue;
        bsdl::ScanPinRecord* pin = pins.at(UpperCase(vendorPin.PinNumber)); // checked through its cells
        if (vendorPin.BoundaryCells.size() > 2)
            Fail(file, "pin " + vendorPin.PinNumber + " has " +
                           std::to_string(vendorPin.BoundaryCells.size()) + " cells; a scan pin holds two");
        pin->BoundaryCells = vendorPin.BoundaryCells;
    }
}

// ---------------------------------------------------------------------------
// Emission.

std::string Literal(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char octal[5];
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            out += octal;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Text for a // comment: nothing that could end or continue it.
std::string CommentText(const std::string& text) {
    std::string out;
    for (unsigned char c : text)
        out += std::isalnum(c) || c == '_' ? static_cast<char>(c) : '?';
    return out;
}

std::string Real(double value) {
    if (std::floor(value) == value && std::fabs(value) < 1e15)
        return std::to_string(static_cast<int64_t>(value)) + ".0";
    char text[40];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    (void)ec;
    return std::string(text, end);
}

template <class E, size_t N> const char* NameOf(const char* const (&names)[N], E value) {
    const auto i = static_cast<size_t>(value);
    if (i >= N) throw std::logic_error("enumeration value out of range");
    return names[i];
}

const char* const ElectricalNames[] = {"eElectricInput",         "eElectricIO",      "eElectricOutput",
                                       "eElectricOpenCollector", "eElectricPassive", "eElectricHiZ",
                                       "eElectricOpenEmitter",   "eElectricPower"};
const char* const PinKindNames[] = {"eScanPinKind_Normal", "eScanPinKind_TRST",  "eScanPinKind_TCK",
                                    "eScanPinKind_TDO",    "eScanPinKind_TDI",   "eScanPinKind_TMS",
                                    "eScanPinKind_Power",  "eScanPinKind_Ground"};
const char* const CellKindNames[] = {"eCellKind_Undefined", "eCellKind_BC_0", "eCellKind_BC_1",
                                     "eCellKind_BC_2",      "eCellKind_BC_3", "eCellKind_BC_4",
                                     "eCellKind_BC_5",      "eCellKind_BC_6", "eCellKind_BC_7",
                                     "eCellKind_BC_8",      "eCellKind_BC_9", "eCellKind_BC_10"};
const char* const FunctionNames[] = {
    "eCellFunction_Undefined", "eCellFunction_Input",      "eCellFunction_Clock",    "eCellFunction_Output2",
    "eCellFunction_Output3",   "eCellFunction_Control",    "eCellFunction_ControlR", "eCellFunction_Internal",
    "eCellFunction_BiDir",     "eCellFunction_ObserveOnly"};
const char* const BitNames[] = {"eBit_Undefined", "eBit_0", "eBit_1", "eBit_X"};
const char* const ResultNames[] = {"eDisableResult_Undefined", "eDisableResult_HiZ",   "eDisableResult_Weak0",
                                   "eDisableResult_Weak1",     "eDisableResult_Pull0", "eDisableResult_Pull1",
                                   "eDisableResult_Keeper"};
const char* const HaltModeNames[] = {"eScanClockHaltMode_None", "eScanClockHaltMode_Low",
                                     "eScanClockHaltMode_Both"};

std::string Header(const std::string& what) {
    return "// " + what +
           "\n// Generated by tvo-bsdlgen (tools/bsdlgen). Do not edit: regenerate with the build target\n"
           "// tvo-bsdlgen-update.\n";
}

std::string SetName(DieStructure die) {
    return die == DieStructure::Stacked ? "StackedDie" : "SingleDie";
}

std::string RecordName(const FamilyEntry& entry) {
    return "BSDL_" + entry.Name;
}

void EmitInstructionSet(std::ostream& out, const std::string& name, const InstructionSet& set) {
    out << "const TOpCodeParameters " << name << "OpCodes[] = {\n";
    for (const auto& op : set.OpCodes)
        out << "    {" << Literal(op.InstructionName) << ", " << Literal(op.OpCodePattern) << "},\n";
    out << "};\n\n";
    out << "const TRegisterAssociationParameters " << name << "Registers[] = {\n";
    for (const auto& reg : set.Registers) {
        if (reg.OpCodes.size() > 5) throw std::logic_error("a register lists more than five instructions");
        out << "    {" << Literal(reg.RegisterName) << ", " << reg.RegisterLength << ", "
            << reg.OpCodes.size() << ", {";
        for (size_t i = 0; i < reg.OpCodes.size(); ++i)
            out << (i ? ", " : "") << Literal(reg.OpCodes[i]);
        out << "}},\n";
    }
    out << "};\n\n";
}

} // namespace

std::vector<std::pair<bsdl::ScanPinRecord, std::string>> DeriveScanPins(const PackageFile& package) {
    std::vector<std::pair<bsdl::ScanPinRecord, std::string>> pins;
    pins.reserve(package.Rows.size());
    for (const PackageRow& row : package.Rows) {
        const Role role = RoleOf(row, package.FileName);
        bsdl::ScanPinRecord pin;
        pin.Direction = DirectionOf(role.Mode);
        pin.PinName = role.Name;
        pin.PinNumber = row.Ball;
        pin.Kind = role.Kind;
        pin.PinMapping = {pin.PinName, pin.PinNumber};
        pins.emplace_back(std::move(pin), row.Function);
    }
    std::stable_sort(pins.begin(), pins.end(), [](const auto& a, const auto& b) {
        return bsdl::ComparePinNumbers(a.first.PinNumber, b.first.PinNumber);
    });
    return pins;
}

GeneratedEntity GenerateEntity(const FamilyEntry& entry, const PackageFile* package,
                               const bsdl::EntityRecord* vendor, const std::string& vendorFileName) {
    GeneratedEntity g;
    g.Entry = entry;
    bsdl::EntityRecord& r = g.Record;
    r.Name = entry.Name;
    r.BoundaryLength = entry.BoundaryLength;
    r.ScanClockMaxSpeed = entry.MaxTckHz;
    r.HaltMode = bsdl::ScanClockHaltMode::Both;
    r.ConformanceStatement = "STD_1149_1_2001";
    r.Filename = entry.FileName();
    r.PinNumber_TDI = entry.Tdi;
    r.PinNumber_TDO = entry.Tdo;
    r.PinNumber_TMS = entry.Tms;
    r.PinNumber_TCK = entry.Tck;
    const InstructionSet& set = InstructionsOf(entry.Die);
    r.OpCodes = set.OpCodes;
    r.RegisterAssociations = set.Registers;
    r.Instruction_SAMPLE = bsdl::OpCodeValue(r, "SAMPLE");

    if (package) {
        const std::string& file = package->FileName;
        if (Lower(package->Device) + "pkg.txt" != entry.PackageFileName())
            Fail(file, "describes " + package->Device + ", not the package of " + entry.Name);
        if (static_cast<int32_t>(package->Rows.size()) != entry.PinCount)
            Fail(file, "lists " + std::to_string(package->Rows.size()) + " balls, the family's table says " +
                           std::to_string(entry.PinCount) + " for " + entry.Name);
        for (auto& [pin, function] : DeriveScanPins(*package)) {
            r.Pins.push_back(std::move(pin));
            g.PinFunctions.push_back(std::move(function));
        }
        const std::pair<ScanPinKind, const std::string*> taps[] = {{ScanPinKind::TDI, &entry.Tdi},
                                                                   {ScanPinKind::TDO, &entry.Tdo},
                                                                   {ScanPinKind::TMS, &entry.Tms},
                                                                   {ScanPinKind::TCK, &entry.Tck}};
        for (const auto& [kind, ball] : taps) {
            const std::string& number = *ball; // clang 14 lambdas cannot capture structured bindings
            const auto it = std::find_if(r.Pins.begin(), r.Pins.end(),
                                         [&](const bsdl::ScanPinRecord& p) { return p.PinNumber == number; });
            if (it == r.Pins.end() || it->Kind != kind)
                Fail(file,
                     "ball " + *ball + " is not the TAP pin the family's table names for " + entry.Name);
        }
        g.PinsSource = file;
        g.PinsSourceDate = "Device/Package " + package->Device + ", " + package->Date;
    }
    if (vendor) AddVendorCells(g, *vendor, vendorFileName);
    return g;
}

std::string EntityFileName(const FamilyEntry& entry) {
    return RecordName(entry) + ".cpp";
}

std::string EmitEntity(const GeneratedEntity& g) {
    const bsdl::EntityRecord& r = g.Record;
    std::ostringstream out;
    out << Header("Boundary-scan table of " + r.Name + ".\n// Scan pins: " +
                  (g.PinsSource.empty() ? std::string("none (no package file)")
                                        : g.PinsSource + " (" + g.PinsSourceDate + ")") +
                  ".\n// Boundary cells: " +
                  (g.CellsSource.empty() ? std::string("none (no vendor BSDL file)") : g.CellsSource) + ".");
    out << "#include \"bsdl/CompiledInTables.h\"\n\n"
           "namespace tvo::generated {\n\n";
    if (!r.Pins.empty() || !r.BoundaryCells.empty()) out << "namespace {\n\n// clang-format off\n";
    if (!r.Pins.empty()) {
        out << "using enum TPinElectrical;\nusing enum TScanPinKind;\n\n"
               "// Direction, name, number, kind, cell count and cells; the package file's name where it\n"
               "// differs.\n"
               "const TScanPinParameters Pins[] = {\n";
        for (size_t i = 0; i < r.Pins.size(); ++i) {
            const bsdl::ScanPinRecord& p = r.Pins[i];
            const auto& cells = p.BoundaryCells;
            out << "    {" << NameOf(ElectricalNames, p.Direction) << ", " << Literal(p.PinName) << ", "
                << Literal(p.PinNumber) << ", " << NameOf(PinKindNames, p.Kind) << ", " << cells.size()
                << ", {" << (cells.size() > 0 ? cells[0] : -1) << ", " << (cells.size() > 1 ? cells[1] : -1)
                << "}},";
            if (g.PinFunctions.at(i) != p.PinName) out << " // " << CommentText(g.PinFunctions[i]);
            out << "\n";
        }
        out << "};\n\n";
    }
    if (!r.BoundaryCells.empty()) {
        out << "using enum TCellKind;\nusing enum TCellFunction;\nusing enum TBitValue;\n"
               "using enum TDisableResult;\n\n"
               "// Number, kind, port, function, safe value, disable value and result, pin, control cell,\n"
               "// target cell.\n"
               "const TBoundaryCellParameters Cells[] = {\n";
        for (const bsdl::BoundaryCellRecord& c : r.BoundaryCells)
            out << "    {" << c.CellNumber << ", " << NameOf(CellKindNames, c.Kind) << ", "
                << Literal(c.PortId) << ", " << NameOf(FunctionNames, c.Function) << ", "
                << NameOf(BitNames, c.SafeBit) << ", " << NameOf(BitNames, c.DisableValue) << ", "
                << NameOf(ResultNames, c.Result) << ", " << Literal(c.PinNumber) << ", "
                << c.ControlCellNumber << ", " << c.TargetCellNumber << "},\n";
        out << "};\n\n";
    }
    if (!r.Pins.empty() || !r.BoundaryCells.empty()) out << "// clang-format on\n\n} // namespace\n\n";

    out << "extern const TBSDLParameters " << RecordName(g.Entry) << ";\n";
    out << "const TBSDLParameters " << RecordName(g.Entry) << " = {\n"
        << "    .Name = " << Literal(r.Name) << ",\n"
        << "    .BoundaryLength = " << r.BoundaryLength << ",\n"
        << "    .ScanClockMaxSpeed = " << Real(r.ScanClockMaxSpeed) << ",\n"
        << "    .ScanClockHaltMode = TScanClockHaltMode::" << NameOf(HaltModeNames, r.HaltMode) << ",\n"
        << "    .ConformanceStatement = " << Literal(r.ConformanceStatement) << ",\n"
        << "    .CompliancePattern = " << Literal(r.CompliancePattern) << ",\n"
        << "    .Filename = " << Literal(r.Filename) << ",\n"
        << "    .Instruction_SAMPLE = " << r.Instruction_SAMPLE << ",\n"
        << "    .PinNumber_TDI = " << Literal(r.PinNumber_TDI) << ",\n"
        << "    .PinNumber_TDO = " << Literal(r.PinNumber_TDO) << ",\n"
        << "    .PinNumber_TMS = " << Literal(r.PinNumber_TMS) << ",\n"
        << "    .PinNumber_TCK = " << Literal(r.PinNumber_TCK) << ",\n"
        << "    .PinNumber_TRST = " << Literal(r.PinNumber_TRST) << ",\n"
        << "    .Pins = " << (r.Pins.empty() ? "{}" : "Pins") << ",\n"
        << "    .BoundaryCells = " << (r.BoundaryCells.empty() ? "{}" : "Cells") << ",\n"
        << "    .InstructionSet = &" << SetName(g.Entry.Die) << "InstructionSet,\n"
        << "    .PinsSource = " << Literal(g.PinsSource) << ",\n"
        << "    .CellsSource = " << Literal(g.CellsSource) << ",\n"
        << "};\n\n} // namespace tvo::generated\n";
    return out.str();
}

std::string EmitIndex(const std::vector<GeneratedEntity>& entities) {
    std::ostringstream out;
    out << Header(
        "The compiled-in boundary-scan tables in table order, and the instruction sets they share.");
    out << "#include \"bsdl/CompiledInTables.h\"\n\n"
           "namespace tvo::generated {\n\n";
    for (const auto& g : entities)
        out << "extern const TBSDLParameters " << RecordName(g.Entry) << ";\n";
    out << "\nnamespace {\n\n// clang-format off\n";
    for (DieStructure die : {DieStructure::Single, DieStructure::Stacked})
        EmitInstructionSet(out, SetName(die), InstructionsOf(die));
    out << "// clang-format on\n\n} // namespace\n\n";
    for (DieStructure die : {DieStructure::Single, DieStructure::Stacked})
        out << "const TInstructionSetParameters " << SetName(die) << "InstructionSet = {" << SetName(die)
            << "OpCodes, " << SetName(die) << "Registers};\n";
    out << "\nconst std::array<const TBSDLParameters*, CompiledInBSDLCount> CompiledInBSDL = {\n";
    for (const auto& g : entities)
        out << "    &" << RecordName(g.Entry) << ",\n";
    out << "};\n\n} // namespace tvo::generated\n";
    return out.str();
}

std::map<std::string, std::string> GenerateBsdlSources(const std::string& packageFolder,
                                                       const std::string& bsdlFolder) {
    if (!DirectoryExists(packageFolder)) Fail(packageFolder, "no such folder");
    std::map<std::string, std::string> bsdlFiles; // lower-case name -> name
    if (!bsdlFolder.empty()) {
        DIR* dir = opendir(bsdlFolder.c_str());
        if (!dir) Fail(bsdlFolder, "cannot read the folder");
        while (const dirent* entry = readdir(dir))
            bsdlFiles.emplace(Lower(entry->d_name), entry->d_name);
        closedir(dir);
    }

    std::map<std::string, std::string> sources;
    std::vector<GeneratedEntity> entities;
    for (const FamilyEntry& entry : FamilyEntities()) {
        std::optional<PackageFile> package;
        const std::string packagePath = JoinPath(packageFolder, entry.PackageFileName());
        if (FileExists(packagePath)) {
            const auto text = ReadFileBytes(packagePath);
            if (!text) Fail(packagePath, "cannot read the file");
            try {
                package = ParsePackageFile(*text, entry.PackageFileName());
            } catch (const PackageFileError& e) {
                throw GeneratorError(e.what());
            }
        }
        std::optional<bsdl::EntityRecord> vendor;
        std::string vendorFile;
        if (const auto it = bsdlFiles.find(Lower(entry.FileName())); it != bsdlFiles.end()) {
            vendorFile = it->second;
            try {
                vendor = bsdl::ImportBsdlFile(JoinPath(bsdlFolder, vendorFile));
            } catch (const bsdl::BsdlError& e) {
                Fail(vendorFile, e.what());
            }
        }
        entities.push_back(
            GenerateEntity(entry, package ? &*package : nullptr, vendor ? &*vendor : nullptr, vendorFile));
        sources[EntityFileName(entry)] = EmitEntity(entities.back());
    }
    sources[IndexFileName] = EmitIndex(entities);
    return sources;
}

} // namespace tvo::tools::bsdlgen
