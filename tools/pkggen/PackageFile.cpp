// Reading the vendor's package files and deriving the pin-set rows.
//
// File layout (UG475, "ASCII pinout files"): a first line
// "Device/Package <device> <date> <time>", a column header line ("Pin",
// "Pin Name", "Memory Byte Group", "Bank", "VCCAUX Group", "Super Logic
// Region", "I/O Type", "No-Connect"), one line per ball with the columns
// separated by blanks (only the last column may itself hold blanks, as in
// "7VX485T, 7VX330T"), and a closing line "Total Number of Pins[ Generated],
// <n>" whose n must equal the number of ball lines.
//
// Rules that turn a ball into a pin row:
//
// Order. User I/O (I/O type HP or HR) first, then the configuration bank
// (I/O type CONFIG), then the transceivers (GTX, GTH), then every other ball
// (supplies, ground, no-connects), each group in file order.
//
// Bank. The Bank column when it is a bank number, otherwise empty ("NA",
// "NOPAD/UNCONNECTED"): supplies outside the banks, ground, no-connects.
//
// User I/O, named IO_L<pair><P|N>_<functions>_<bank> (a pin of a
// differential pair) or IO_<n>_<functions>_<bank> (one of the two single
// pins of a bank). The bank in the name must equal the Bank column.
//   - Every user I/O pin: IO.
//   - Pair pins: DiffP or DiffN, DiffId = the pair number ("1".."24").
//   - Pair pins of a high-performance (HP) bank: DCIP or DCIN; digitally
//     controlled impedance is an HP feature (UG471). High-range (HR) pins and
//     the single pins (the VRN/VRP reference-resistor pins of HP banks) have
//     no DCI pair flags.
//   - SRCC/MRCC (clock-capable pairs, UG472): CLK, ClkDiffP or ClkDiffN,
//     ClkDiffId = the pair's rank among the clock-capable pairs of its bank
//     ("1".."4"); the P side, the one a single-ended clock must use to reach
//     the clock managers, also DLL.
//   - VREF: VREF.
//   - A configuration function (UG470 multi-function pins: A<nn>, D<nn>,
//     MOSI, DIN, DOUT, CSO_B, CSI_B, FCS_B, FOE_B, FWE_B, ADV_B, RDWR_B,
//     PUDC_B, EMCCLK, RS<n>): Special; EMCCLK, the external configuration
//     clock input, also CLK.
//   - Byte groups (T<n>), DQS, VRN/VRP and the XADC inputs (AD<n>P/N) add no
//     flag. Any other function is an error.
//   - Allowed standards: HP pair "S63", HP single "HPSingle" (the
//     single-ended ones of S63), HR pair "HRPair", HR single "HRSingle"
//     (catalogue/DeviceIOStandards.h).
//
// Transceivers (I/O type GTX or GTH). The bank in the name must equal the
// Bank column.
//   - MGT<X|H><TX|RX><P|N><channel>_<bank>: DiffP or DiffN, TransmitDiff or
//     ReceiveDiff, DiffId = "<channel>_<bank>T" or "<channel>_<bank>R".
//   - MGTREFCLK<n><P|N>_<bank>: ClkDiffP or ClkDiffN, ClkDiffId = "<n>_<bank>".
//   - MGTAVTTRCAL_<bank>, MGTRREF_<bank>: no flags. Any other name is an error.
//
// Everything else (configuration, supplies, ground, no-connects): no flags,
// no identifiers, no standards. I/O types other than HP, HR, CONFIG, GTX,
// GTH and NA are an error.
//
// No pin is input-only or high-speed differential (InputOnly, HDiffP,
// HDiffN) in this family.
#include "tools/pkggen/PackageFile.h"

#include "platform/Dispatch.h"
#include "platform/Files.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace tvo::tools {

namespace {

[[noreturn]] void Fail(const std::string& fileName, int line, const std::string& message) {
    throw PackageFileError(fileName + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " +
                           message);
}

std::vector<std::string> SplitBlanks(std::string_view line) {
    std::vector<std::string> tokens;
    std::istringstream in{std::string(line)};
    std::string token;
    while (in >> token)
        tokens.push_back(token);
    return tokens;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

bool IsNumber(const std::string& text) {
    return !text.empty() && text.size() <= 4 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::string Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return std::string(text);
}

// Reads a name from left to right, piece by piece; every piece either
// matches (and is consumed) or leaves the scanner where it was.
class Scanner {
public:
    explicit Scanner(std::string_view text) : FText(text) {}
    explicit Scanner(std::string&&) = delete; // would outlive its text
    bool AtEnd() const { return FText.empty(); }
    bool Literal(std::string_view word) {
        if (FText.substr(0, word.size()) != word) return false;
        FText.remove_prefix(word.size());
        return true;
    }
    // One of the given characters.
    std::optional<char> OneOf(std::string_view characters) {
        if (FText.empty() || characters.find(FText.front()) == std::string_view::npos) return std::nullopt;
        const char c = FText.front();
        FText.remove_prefix(1);
        return c;
    }
    // min..max characters of a class.
    std::optional<std::string> Run(int (*isClass)(int), size_t min, size_t max) {
        size_t n = 0;
        while (n < FText.size() && n < max && isClass(static_cast<unsigned char>(FText[n])))
            ++n;
        if (n < min) return std::nullopt;
        std::string piece(FText.substr(0, n));
        FText.remove_prefix(n);
        return piece;
    }
    std::optional<std::string> Digits(size_t min = 1, size_t max = 9) { return Run(IsDigit, min, max); }
    std::optional<std::string> Capitals(size_t min, size_t max) { return Run(IsCapital, min, max); }

private:
    static int IsDigit(int c) { return c >= '0' && c <= '9'; }
    static int IsCapital(int c) { return c >= 'A' && c <= 'Z'; }
    std::string_view FText;
};

// "Total Number of Pins, 1760" or "Total Number of Pins Generated, 1156".
std::optional<size_t> PinTotal(const std::string& line) {
    Scanner s(line);
    if (!s.Literal("Total Number of Pins")) return std::nullopt;
    s.Literal(" Generated");
    while (s.OneOf(" \t")) {
    }
    if (!s.Literal(",")) return std::nullopt;
    while (s.OneOf(" \t")) {
    }
    const auto digits = s.Digits();
    if (!digits || !s.AtEnd()) return std::nullopt;
    return std::stoul(*digits);
}

bool IsBallName(const std::string& ball) {
    Scanner s(ball);
    return s.Capitals(1, 3) && s.Digits(1, 3) && s.AtEnd();
}

} // namespace

PackageFile ParsePackageFile(std::string_view text, const std::string& fileName) {
    PackageFile file;
    file.FileName = fileName;
    enum class State { Title, Header, Rows, Done } state = State::Title;
    std::set<std::string> balls;
    int lineNumber = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string line = Trimmed(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNumber;
        if (line.empty()) continue;
        switch (state) {
        case State::Title: {
            const auto tokens = SplitBlanks(line);
            if (tokens.size() < 4 || tokens[0] != "Device/Package")
                Fail(fileName, lineNumber,
                     "not a package file: expected \"Device/Package <device> <date> <time>\"");
            file.Device = tokens[1];
            file.Date = tokens[2] + " " + tokens[3];
            state = State::Header;
            break;
        }
        case State::Header: {
            static const char* const columns[] = {"Pin",      "Pin Name",     "Memory Byte Group",
                                                  "Bank",     "VCCAUX Group", "Super Logic Region",
                                                  "I/O Type", "No-Connect"};
            size_t at = 0;
            for (const char* column : columns) {
                at = line.find(column, at);
                if (at == std::string::npos)
                    Fail(fileName, lineNumber, std::string("column header lacks \"") + column + "\"");
                at += std::string_view(column).size();
            }
            state = State::Rows;
            break;
        }
        case State::Rows: {
            if (const auto total = PinTotal(line)) {
                if (*total != file.Rows.size())
                    Fail(fileName, lineNumber,
                         "the file says " + std::to_string(*total) + " pins but lists " +
                             std::to_string(file.Rows.size()));
                state = State::Done;
                break;
            }
            const auto tokens = SplitBlanks(line);
            if (tokens.size() < 8) Fail(fileName, lineNumber, "a ball line needs 8 columns: " + line);
            PackageRow row;
            row.Line = lineNumber;
            row.Ball = tokens[0];
            row.Function = tokens[1];
            row.ByteGroup = tokens[2];
            row.Bank = tokens[3];
            row.VccauxGroup = tokens[4];
            row.Region = tokens[5];
            row.IOType = tokens[6];
            for (size_t i = 7; i < tokens.size(); ++i)
                row.NoConnect += (i > 7 ? " " : "") + tokens[i];
            if (!IsBallName(row.Ball)) Fail(fileName, lineNumber, "not a ball name: " + row.Ball);
            if (!balls.insert(row.Ball).second) Fail(fileName, lineNumber, "ball listed twice: " + row.Ball);
            file.Rows.push_back(std::move(row));
            break;
        }
        case State::Done: Fail(fileName, lineNumber, "text after the pin total");
        }
    }
    if (state != State::Done) Fail(fileName, 0, "incomplete package file: no \"Total Number of Pins\" line");
    return file;
}

namespace {

enum class Group { UserIO, Config, Transceiver, Other };

Group GroupOf(const PackageRow& row, const std::string& fileName) {
    if (row.IOType == "HP" || row.IOType == "HR") return Group::UserIO;
    if (row.IOType == "CONFIG") return Group::Config;
    if (row.IOType == "GTX" || row.IOType == "GTH") return Group::Transceiver;
    if (row.IOType == "NA") return Group::Other;
    Fail(fileName, row.Line, "unknown I/O type: " + row.IOType);
}

bool IsConfigurationFunction(const std::string& f) {

    static const std::set<std::string> named = {"MOSI",  "DIN",   "DOUT",  "CSO_B",  "CSI_B",  "FCS_B",
                                                "FOE_B", "FWE_B", "ADV_B", "RDWR_B", "PUDC_B", "EMCCLK"};
    if (named.count(f)) return true;
    Scanner address(f); // A<nn>, D<nn>
    if (address.OneOf("AD") && address.Digits(2, 2) && address.AtEnd()) return true;
    Scanner revision(f); // RS<n>
    return revision.Literal("RS") && revision.Digits(1, 1) && revision.AtEnd();
}

bool IsPlainFunction(const std::string& f) {
    if (f == "DQS" || f == "VRN" || f == "VRP") return true;
    Scanner byteGroup(f); // T<n>
    if (byteGroup.Literal("T") && byteGroup.Digits(1, 1) && byteGroup.AtEnd()) return true;
    Scanner analog(f); // AD<n>P, AD<n>N
    return analog.Literal("AD") && analog.Digits(1, 2) && analog.OneOf("PN") && analog.AtEnd();
}

// A user I/O name taken apart.
struct UserIOName {
    bool Pair = false;
    int Number = 0; // pair number, or the single pin's number
    bool Positive = false;
    std::vector<std::string> Functions;
    std::string Bank;
};

UserIOName ParseUserIO(const PackageRow& row, const std::string& fileName) {
    std::vector<std::string> parts = Split(row.Function, '_');
    // "CSI_B" and its kind are one function: an active-low suffix joins its name.
    std::vector<std::string> tokens;
    for (auto& part : parts) {
        if (part == "B" && !tokens.empty())
            tokens.back() += "_B";
        else
            tokens.push_back(part);
    }
    UserIOName name;
    if (tokens.size() < 3 || tokens[0] != "IO")
        Fail(fileName, row.Line, "not a user I/O name: " + row.Function);
    Scanner pair(tokens[1]);   // L<pair><P|N>
    Scanner single(tokens[1]); // <n>
    std::optional<std::string> number;
    std::optional<char> side;
    if (pair.Literal("L") && (number = pair.Digits(1, 2)) && (side = pair.OneOf("PN")) && pair.AtEnd()) {
        name.Pair = true;
        name.Number = std::stoi(*number);
        name.Positive = *side == 'P';
    } else if ((number = single.Digits(1, 2)) && single.AtEnd()) {
        name.Number = std::stoi(*number);
    } else {
        Fail(fileName, row.Line, "not a user I/O name: " + row.Function);
    }
    name.Bank = tokens.back();
    if (name.Bank != row.Bank)
        Fail(fileName, row.Line,
             row.Function + " names bank " + name.Bank + " but the Bank column says " + row.Bank);
    name.Functions.assign(tokens.begin() + 2, tokens.end() - 1);
    for (const auto& f : name.Functions)
        if (!IsConfigurationFunction(f) && !IsPlainFunction(f) && f != "SRCC" && f != "MRCC" && f != "VREF")
            Fail(fileName, row.Line, "unknown pin function " + f + " in " + row.Function);
    return name;
}

bool Has(const std::vector<std::string>& functions, const char* f) {
    return std::find(functions.begin(), functions.end(), f) != functions.end();
}

bool IsClockCapable(const UserIOName& name) {
    return name.Pair && (Has(name.Functions, "SRCC") || Has(name.Functions, "MRCC"));
}

PinRow UserIORow(const PackageRow& row, const UserIOName& name,
                 const std::map<std::string, std::vector<int>>& ccPairs) {
    PinRow pin;
    const bool highPerformance = row.IOType == "HP";
    std::set<std::string> options = {"IO"};
    if (name.Pair) {
        pin.DiffId = std::to_string(name.Number);
        options.insert(name.Positive ? "DiffP" : "DiffN");
        if (highPerformance) options.insert(name.Positive ? "DCIP" : "DCIN");
    }
    if (IsClockCapable(name)) {
        const auto& pairs = ccPairs.at(name.Bank);
        const auto rank = std::find(pairs.begin(), pairs.end(), name.Number) - pairs.begin() + 1;
        pin.ClkDiffId = std::to_string(rank);
        options.insert("CLK");
        options.insert(name.Positive ? "ClkDiffP" : "ClkDiffN");
        if (name.Positive) options.insert("DLL");
    }
    for (const auto& f : name.Functions) {
        if (f == "VREF") options.insert("VREF");
        if (IsConfigurationFunction(f)) options.insert("Special");
        if (f == "EMCCLK") options.insert("CLK");
    }
    pin.Standards = highPerformance ? (name.Pair ? "S63" : "HPSingle") : (name.Pair ? "HRPair" : "HRSingle");
    static const char* const order[] = {
        "IO",    "VREF",   "CLK",    "Special",      "InputOnly",   "DCIP",     "DCIN",     "DiffP",
        "DiffN", "HDiffP", "HDiffN", "TransmitDiff", "ReceiveDiff", "ClkDiffP", "ClkDiffN", "DLL"};
    for (const char* option : order)
        if (options.count(option)) pin.Options.push_back(option);
    return pin;
}

PinRow TransceiverRow(const PackageRow& row, const std::string& fileName) {
    PinRow pin;
    std::optional<std::string> bank, channel;
    std::optional<char> side;
    Scanner lane(row.Function);        // MGT<X|H><TX|RX><P|N><channel>_<bank>
    Scanner refclk(row.Function);      // MGTREFCLK<n><P|N>_<bank>
    Scanner calibration(row.Function); // MGTAVTTRCAL_<bank>, MGTRREF_<bank>
    bool transmit = false;
    if (lane.Literal("MGT") && lane.OneOf("XH") && ((transmit = lane.Literal("TX")) || lane.Literal("RX")) &&
        (side = lane.OneOf("PN")) && (channel = lane.Digits()) && lane.Literal("_") &&
        (bank = lane.Digits()) && lane.AtEnd()) {
        pin.DiffId = *channel + "_" + *bank + (transmit ? "T" : "R");
        pin.Options = {*side == 'P' ? "DiffP" : "DiffN", transmit ? "TransmitDiff" : "ReceiveDiff"};
    } else if (refclk.Literal("MGTREFCLK") && (channel = refclk.Digits(1, 1)) &&
               (side = refclk.OneOf("PN")) && refclk.Literal("_") && (bank = refclk.Digits()) &&
               refclk.AtEnd()) {
        pin.ClkDiffId = *channel + "_" + *bank;
        pin.Options = {*side == 'P' ? "ClkDiffP" : "ClkDiffN"};
    } else if ((calibration.Literal("MGTAVTTRCAL_") || calibration.Literal("MGTRREF_")) &&
               (bank = calibration.Digits()) && calibration.AtEnd()) {
        // calibration resistor pins: no pair, no flags
    } else {
        Fail(fileName, row.Line, "unknown transceiver pin: " + row.Function);
    }
    if (*bank != row.Bank)
        Fail(fileName, row.Line,
             row.Function + " names bank " + *bank + " but the Bank column says " + row.Bank);
    return pin;
}

// "xc7vx485tffg1927" -> "XC7VX485TFF1927": the die, then the package without
// its lead-free "G".
std::string PinSetName(const PackageFile& file) {
    const std::string device = UpperCase(file.Device); // XC7V[X]<n>T<package type>G<balls>
    Scanner s(device);
    std::optional<std::string> size, type, balls;
    const bool family = s.Literal("XC7V");
    const bool extended = family && s.Literal("X");
    if (!family || !(size = s.Digits()) || !s.Literal("T") || !(type = s.Capitals(2, 2)) || !s.Literal("G") ||
        !(balls = s.Digits(4, 4)) || !s.AtEnd())
        Fail(file.FileName, 1, "not a Virtex-7 device and package: " + file.Device);
    return std::string(extended ? "XC7VX" : "XC7V") + *size + "T" + *type + *balls;
}

} // namespace

PinSet DerivePinSet(const PackageFile& file) {
    PinSet pinSet;
    pinSet.Name = PinSetName(file);
    pinSet.SourceFile = file.FileName;
    pinSet.SourceDevice = file.Device;
    pinSet.SourceDate = file.Date;

    // First pass: the names of the user I/O, and the clock-capable pairs of
    // each bank in ascending pair order.
    std::map<const PackageRow*, UserIOName> userIO;
    std::map<std::string, std::vector<int>> ccPairs;
    for (const auto& row : file.Rows) {
        if (GroupOf(row, file.FileName) != Group::UserIO) continue;
        const UserIOName name = ParseUserIO(row, file.FileName);
        if (IsClockCapable(name)) ccPairs[name.Bank].push_back(name.Number);
        userIO.emplace(&row, name);
    }
    for (auto& [bank, pairs] : ccPairs) {
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    }

    for (Group group : {Group::UserIO, Group::Config, Group::Transceiver, Group::Other}) {
        for (const auto& row : file.Rows) {
            if (GroupOf(row, file.FileName) != group) continue;
            PinRow pin;
            if (group == Group::UserIO)
                pin = UserIORow(row, userIO.at(&row), ccPairs);
            else if (group == Group::Transceiver)
                pin = TransceiverRow(row, file.FileName);
            pin.Ball = row.Ball;
            pin.Bank = IsNumber(row.Bank) ? row.Bank : "";
            pin.Function = row.Function;
            pinSet.Rows.push_back(std::move(pin));
        }
    }
    return pinSet;
}

namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string Header(const std::string& what) {
    return "// " + what +
           "\n// Generated by tvo-pkggen (tools/pkggen) from the vendor's package files. Do not edit:\n"
           "// regenerate with the build target tvo-pkggen-update.\n";
}

} // namespace

std::string PinSetFileName(const PinSet& pinSet) {
    return "PinSet_" + pinSet.Name + ".cpp";
}

std::string EmitPinSet(const PinSet& pinSet) {
    std::ostringstream out;
    out << Header("Pins of " + pinSet.Name + ", from " + pinSet.SourceFile + " (Device/Package " +
                  pinSet.SourceDevice + ", " + pinSet.SourceDate + ").");
    out << "#include \"catalogue/PinSetRows.h\"\n\n"
           "namespace tvo::generated {\n\n"
           "using enum TPinOption;\n\n";
    const std::string array = "PinSet_" + pinSet.Name + "[" + std::to_string(pinSet.Rows.size()) + "]";
    out << "extern const TPinParameters " << array << ";\n\n";
    out << "// Ball, bank, pair, clock pair, role flags, I/O standards; index and vendor pin name.\n";
    out << "// clang-format off\n";
    out << "const TPinParameters " << array << " = {\n";
    for (size_t i = 0; i < pinSet.Rows.size(); ++i) {
        const PinRow& pin = pinSet.Rows[i];
        std::string options = "0";
        if (!pin.Options.empty()) {
            options = "PinOptions(";
            for (size_t k = 0; k < pin.Options.size(); ++k)
                options += (k ? ", " : "") + pin.Options[k];
            options += ")";
        }
        const std::string standards = pin.Standards.empty() ? "{}" : "StdSet::" + pin.Standards;
        out << "    {" << Quoted(pin.Ball) << ", " << Quoted(pin.Bank) << ", " << Quoted(pin.DiffId) << ", "
            << Quoted(pin.ClkDiffId) << ", " << options << ", " << standards << "}, // " << i << " "
            << pin.Function << "\n";
    }
    out << "};\n// clang-format on\n\n} // namespace tvo::generated\n";
    return out.str();
}

std::string EmitIndex(const std::vector<PinSet>& pinSets) {
    std::ostringstream out;
    out << Header("The pin sets whose rows come from the vendor's package files.");
    out << "#include \"catalogue/PinSetRows.h\"\n\nnamespace tvo {\n\nnamespace generated {\n";
    for (const auto& pinSet : pinSets)
        out << "extern const TPinParameters PinSet_" << pinSet.Name << "[" << pinSet.Rows.size() << "];\n";
    out << "} // namespace generated\n\n";
    out << "// clang-format off\n";
    out << "const TVendorPinSet VendorPinSets[] = {\n";
    for (const auto& pinSet : pinSets)
        out << "    {TDevicePinSet::ePinSet_" << pinSet.Name << ", generated::PinSet_" << pinSet.Name << ", "
            << pinSet.Rows.size() << "}, // " << pinSet.SourceFile << ", " << pinSet.SourceDate << "\n";
    out << "};\n// clang-format on\n";
    out << "const int32_t VendorPinSetCount = " << pinSets.size() << ";\n\n} // namespace tvo\n";
    return out.str();
}

std::map<std::string, std::string> GeneratePinSetSources(const std::string& vendorFolder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(vendorFolder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() > 7 && name.compare(name.size() - 7, 7, "pkg.txt") == 0) names.push_back(name);
        }
        closedir(dir);
    } else {
        throw PackageFileError(vendorFolder + ": cannot read the folder");
    }
    std::sort(names.begin(), names.end());
    if (names.empty()) throw PackageFileError(vendorFolder + ": no package files (*pkg.txt)");

    std::map<std::string, std::string> sources;
    std::vector<PinSet> pinSets;
    std::set<std::string> seen;
    for (const auto& name : names) {
        const auto text = ReadFileBytes(JoinPath(vendorFolder, name));
        if (!text) throw PackageFileError(JoinPath(vendorFolder, name) + ": cannot read the file");
        PinSet pinSet = DerivePinSet(ParsePackageFile(*text, name));
        if (!seen.insert(pinSet.Name).second)
            throw PackageFileError(name + ": a second file for " + pinSet.Name);
        sources[PinSetFileName(pinSet)] = EmitPinSet(pinSet);
        pinSets.push_back(std::move(pinSet));
    }
    sources[IndexFileName] = EmitIndex(pinSets);
    return sources;
}

} // namespace tvo::tools
