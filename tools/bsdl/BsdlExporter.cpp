/*
 * Turns an EntityRecord into BSDL text, written section by section into one string stream: entity
 * header, port clause, use clauses, pin map constant, TAP signal attributes, instruction and
 * register attributes, the boundary register and an optional design warning. The helpers above
 * ExportBsdl build the literal forms: quoted strings with doubled quotes, long texts split into
 * &-joined pieces, and lists with one literal per entry. Before each part is written, the record
 * is checked against what BSDL can express, and a violation throws std::invalid_argument through
 * Refuse. The text is returned only at the end, so a caller never receives part of a file.
 */
#include "tools/bsdl/BsdlExporter.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <sstream>
#include <stdexcept>

namespace tvo::tools::bsdl {

namespace {

std::string Upper(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// Every refusal goes through here, so each message carries the same prefix and callers catch a
// single exception type.
[[noreturn]] void Refuse(const std::string& message) {
    throw std::invalid_argument("cannot write BSDL: " + message);
}

// A VHDL real literal that reads back as the same double: shortest form,
// with the decimal point VHDL requires ("1.0e+07").
std::string RealLiteral(double value) {
    // Sixty-four bytes hold any double in shortest scientific form, which needs only a few dozen
    // characters.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (ec != std::errc()) Refuse("frequency out of range");
    std::string text(buffer, end);
    // to_chars writes a one-digit mantissa without a point, as in 1e+07 for ten megahertz; the
    // point is inserted before the 'e' to give 1.0e+07. A scientific form always contains an 'e',
    // so e is a valid position.
    const size_t e = text.find('e');
    if (text.find('.') == std::string::npos) text.insert(e, ".0");
    return text;
}

// A string literal; quotes are doubled as VHDL writes them.
std::string Quoted(std::string_view text) {
    // A VHDL string literal cannot hold a line break, and the importer's tokenizer fails on a
    // string that crosses a line, so such text is refused rather than written.
    std::string result = "\"";
    for (char c : text) {
        if (c == '\n' || c == '\r') Refuse("a text holds a line break");
        result += c;
        // The quote is written twice, matching the tokenizer, which reads two quotes inside a
        // string as one.
        if (c == '"') result += '"';
    }
    return result + "\"";
}

// A long text as literals joined with &, one piece per line.
std::string Concatenated(std::string_view text, const std::string& indent) {
    constexpr size_t width = 72;
    if (text.size() <= width) return Quoted(text);
    // Pieces end after a blank where one is near, so that words stay whole.
    std::string result;
    for (size_t i = 0; i < text.size();) {
        // Example: in a 100-character text whose last blank within the first 72 is at offset 50,
        // the first piece has 51 characters and ends in that blank. A blank before offset 36 is
        // ignored and the piece is cut at exactly 72.
        size_t n = std::min(width, text.size() - i);
        // The last piece is taken whole, so it needs no search for a blank.
        if (i + n < text.size()) {
            const size_t blank = text.substr(i, n).find_last_of(' ');
            if (blank != std::string_view::npos && blank >= width / 2) n = blank + 1;
        }
        // Every piece after the first starts on a new line at indent, after the & that joins it to
        // the piece before.
        if (i) result += " &\n" + indent;
        result += Quoted(text.substr(i, n));
        i += n;
    }
    return result;
}

// A list of entries, one string literal per entry, joined with &.
std::string EntryList(const std::vector<std::string>& entries, const std::string& indent) {
    std::string result;
    for (size_t i = 0; i < entries.size(); ++i) {
        // The separating comma goes inside every literal but the last, so the joined value reads
        // a,b,c while each line stays a complete literal. The result starts with a line break,
        // which entityAttribute detects to drop its blank.
        result += "\n" + indent + Quoted(entries[i] + (i + 1 < entries.size() ? "," : ""));
        if (i + 1 < entries.size()) result += " &";
    }
    return result;
}

std::string CellName(const BoundaryCellRecord& cell) {
    // A stored name is written as is; only without one is the name derived from Kind.
    if (!cell.CellName.empty()) return cell.CellName;
    if (cell.Kind == CellKind::Undefined)
        Refuse("cell " + std::to_string(cell.CellNumber) + " has no cell name");
    // Kind holds the BC_ number plus one, as the importer's KindOf assigns it: a kind with value 3
    // is written BC_2.
    return "BC_" + std::to_string(static_cast<int>(cell.Kind) - 1);
}

} // namespace

std::string ExportBsdl(const EntityRecord& e) {
    if (e.Name.empty()) Refuse("the entity has no name");
    if (e.Ports.empty()) Refuse("the entity declares no ports");
    const std::string& name = e.Name;
    // Without a stored name the constant is called DEVICE_PACKAGE. The same name becomes the
    // generic's default, so the importer resolves PIN_MAP through the generic to this constant.
    const std::string pinMap = e.PinMapName.empty() ? "DEVICE_PACKAGE" : e.PinMapName;
    std::ostringstream out;

    out << "-- Boundary-scan description of " << name << ", written from its imported records.\n\n";
    out << "entity " << name << " is\n\n";
    out << "  generic (PHYSICAL_PIN_MAP : string := " << Quoted(pinMap) << ");\n\n";

    out << "  port (";
    for (size_t i = 0; i < e.Ports.size(); ++i) {
        const PortRecord& p = e.Ports[i];
        out << "\n    " << p.Name << " : " << PortModeName(p.Mode) << " ";
        if (p.IsVector)
            out << "bit_vector (" << p.First << (p.First <= p.Last ? " to " : " downto ") << p.Last << ")";
        else
            out << "bit";
        if (i + 1 < e.Ports.size()) out << ";";
    }
    out << "\n  );\n\n";

    std::vector<std::string> uses = e.Uses;
    // A record without use clauses still gets the 1149.1-2001 standard package.
    if (uses.empty()) uses.push_back("STD_1149_1_2001");
    for (const std::string& use : uses)
        out << "  use " << use << ".all;\n";
    out << "\n";

    const auto entityAttribute = [&](const std::string& attribute, const std::string& value) {
        // A value that starts with a line break, such as an EntryList or the design warning,
        // follows 'is' with no blank, so no line ends in a space.
        out << "  attribute " << attribute << " of " << name << " : entity is"
            << (value[0] == '\n' ? "" : " ") << value << ";\n";
    };
    if (!e.ConformanceStatement.empty())
        entityAttribute("COMPONENT_CONFORMANCE", Quoted(e.ConformanceStatement));
    entityAttribute("PIN_MAP", "PHYSICAL_PIN_MAP");
    out << "\n";

    // The pin map, port by port, from the pins' names.
    std::map<std::string, std::string> pinOf; // upper element name -> pin number
    // Pin names are matched without regard to case. A later pin with the same upper-case name
    // overwrites the earlier one, which the size check after the loop detects.
    for (const ScanPinRecord& pin : e.Pins)
        pinOf[Upper(pin.PinName)] = pin.PinNumber;
    std::vector<std::string> mapEntries;
    for (const PortRecord& p : e.Ports) {
        std::vector<std::string> pins;
        for (int32_t i = 0; i < p.Count(); ++i) {
            auto it = pinOf.find(Upper(p.ElementName(i)));
            if (it != pinOf.end()) pins.push_back(it->second);
        }
        // A port with no pins at all is left out of the map, since the importer accepts ports the
        // map does not name. A port with only some of its elements mapped has no BSDL form and is
        // refused.
        if (pins.empty()) continue;
        if (static_cast<int32_t>(pins.size()) != p.Count())
            Refuse("port " + p.Name + " is mapped only in part");
        std::string entry = p.Name + " : ";
        if (p.IsVector) {
            entry += "(";
            for (size_t i = 0; i < pins.size(); ++i)
                entry += (i ? ", " : "") + pins[i];
            entry += ")";
        } else {
            entry += pins.front();
        }
        mapEntries.push_back(std::move(entry));
    }
    // Duplicate names collapse in pinOf, so a map smaller than the pin list means two pins share
    // an upper-case name.
    if (pinOf.size() != e.Pins.size()) Refuse("two pins carry the same name");
    size_t mappedPins = 0;
    for (const PortRecord& p : e.Ports)
        for (int32_t i = 0; i < p.Count(); ++i)
            mappedPins += pinOf.count(Upper(p.ElementName(i)));
    // With names unique, each pin must be counted once by some declared port element. Example:
    // three pins, of which two match declared elements, give mappedPins 2 and this refusal.
    if (mappedPins != e.Pins.size()) Refuse("a pin names a port element the port clause does not declare");
    out << "  constant " << pinMap << " : PIN_MAP_STRING :=" << EntryList(mapEntries, "    ") << ";\n\n";

    // TAP ports.
    bool tap[5] = {};
    // tap holds TDI, TDO, TMS, TCK and TRST at indices 0 to 4. TRST is optional and the other four
    // are required after the loop.
    for (const PortRecord& p : e.Ports) {
        const auto signal = [&](const char* attribute, const std::string& value) {
            out << "  attribute " << attribute << " of " << p.Name << " : signal is " << value << ";\n";
        };
        switch (p.Kind) {
        case ScanPinKind::TDI: signal("TAP_SCAN_IN", "true"), tap[0] = true; break;
        case ScanPinKind::TDO: signal("TAP_SCAN_OUT", "true"), tap[1] = true; break;
        case ScanPinKind::TMS: signal("TAP_SCAN_MODE", "true"), tap[2] = true; break;
        case ScanPinKind::TRST: signal("TAP_SCAN_RESET", "true"), tap[4] = true; break;
        case ScanPinKind::TCK:
            // TAP_SCAN_CLOCK carries both the frequency and the halt state, so a record lacking
            // either cannot produce it. The test !(x > 0) also refuses a NaN frequency.
            if (e.HaltMode == ScanClockHaltMode::None) Refuse("the TCK halt state is not known");
            if (!(e.ScanClockMaxSpeed > 0)) Refuse("the maximum TCK frequency is not known");
            signal("TAP_SCAN_CLOCK", "(" + RealLiteral(e.ScanClockMaxSpeed) + ", " +
                                         (e.HaltMode == ScanClockHaltMode::Low ? "LOW" : "BOTH") + ")");
            tap[3] = true;
            break;
        default: break;
        }
    }
    if (!tap[0] || !tap[1] || !tap[2] || !tap[3]) Refuse("a TAP port (TDI, TDO, TMS or TCK) is missing");
    out << "\n";

    if (!e.CompliancePattern.empty()) entityAttribute("COMPLIANCE_PATTERNS", Quoted(e.CompliancePattern));
    // Zero or a negative length has no BSDL form, and the importer rejects 0 as well.
    if (e.InstructionLength <= 0) Refuse("the instruction length is not known");
    entityAttribute("INSTRUCTION_LENGTH", std::to_string(e.InstructionLength));

    // Opcodes of one instruction stand together: "EXTEST (0000, 1111)".
    std::vector<std::string> opcodes;
    // Consecutive records with the same instruction name merge into one entry: EXTEST 0000
    // followed by EXTEST 1111 gives EXTEST (0000, 1111). The importer appends all opcodes of an
    // instruction together, so its records arrive adjacent.
    for (size_t i = 0; i < e.OpCodes.size();) {
        std::string entry = e.OpCodes[i].InstructionName + " (" + e.OpCodes[i].OpCodePattern;
        size_t j = i + 1;
        for (; j < e.OpCodes.size() && e.OpCodes[j].InstructionName == e.OpCodes[i].InstructionName; ++j)
            entry += ", " + e.OpCodes[j].OpCodePattern;
        opcodes.push_back(entry + ")");
        i = j;
    }
    if (opcodes.empty()) Refuse("the entity has no instructions");
    entityAttribute("INSTRUCTION_OPCODE", EntryList(opcodes, "    "));
    if (!e.InstructionCapture.empty()) entityAttribute("INSTRUCTION_CAPTURE", Quoted(e.InstructionCapture));
    if (!e.InstructionPrivate.empty()) {
        std::string list;
        // The names are joined into one text and split by Concatenated, because the private list
        // is a single string value, not one literal per entry.
        for (size_t i = 0; i < e.InstructionPrivate.size(); ++i)
            list += (i ? ", " : "") + e.InstructionPrivate[i];
        entityAttribute("INSTRUCTION_PRIVATE", Concatenated(list, "    "));
    }
    if (!e.IdCodeRegister.empty()) entityAttribute("IDCODE_REGISTER", Quoted(e.IdCodeRegister));
    if (!e.UserCodeRegister.empty()) entityAttribute("USERCODE_REGISTER", Quoted(e.UserCodeRegister));
    if (!e.RegisterAssociations.empty()) {
        std::vector<std::string> registers;
        for (const RegisterAssociationRecord& r : e.RegisterAssociations) {
            // Register names are written as stored, including any [length] suffix the importer
            // appended, so REGISTER_ACCESS reads back the same.
            std::string entry = r.RegisterName + " (";
            for (size_t i = 0; i < r.OpCodes.size(); ++i)
                entry += (i ? ", " : "") + r.OpCodes[i];
            registers.push_back(entry + ")");
        }
        entityAttribute("REGISTER_ACCESS", EntryList(registers, "    "));
    }
    out << "\n";

    entityAttribute("BOUNDARY_LENGTH", std::to_string(e.BoundaryLength));
    std::vector<std::string> cells;
    for (size_t i = 0; i < e.BoundaryCells.size(); ++i) {
        const BoundaryCellRecord& c = e.BoundaryCells[i];
        // Cells must be stored in ascending order from 0, as the importer leaves them, so the
        // written numbers run 0, 1, 2 without gaps.
        if (c.CellNumber != static_cast<int32_t>(i)) Refuse("cell " + std::to_string(i) + " is out of order");
        if (c.Function == CellFunction::Undefined) Refuse("cell " + std::to_string(i) + " has no function");
        if (c.SafeBit == BitValue::Undefined) Refuse("cell " + std::to_string(i) + " has no safe value");
        std::string entry = std::to_string(c.CellNumber) + " (" + CellName(c) + ", " + c.PortId + ", " +
                            std::string(CellFunctionName(c.Function)) + ", " +
                            std::string(BitValueName(c.SafeBit));
        // A negative control cell number means the cell has no control cell, and the three
        // optional fields are omitted.
        if (c.ControlCellNumber >= 0) {
            if (c.DisableValue != BitValue::Bit0 && c.DisableValue != BitValue::Bit1)
                Refuse("cell " + std::to_string(i) + " has no disable value");
            if (c.Result == DisableResult::Undefined)
                Refuse("cell " + std::to_string(i) + " has no disable result");
            entry += ", " + std::to_string(c.ControlCellNumber) + ", " +
                     std::string(BitValueName(c.DisableValue)) + ", " +
                     std::string(DisableResultName(c.Result));
        }
        cells.push_back(entry + ")");
    }
    // An empty register is refused even when BoundaryLength is 0, because the importer rejects a
    // BOUNDARY_LENGTH of 0.
    if (static_cast<int32_t>(cells.size()) != e.BoundaryLength || cells.empty())
        Refuse("the boundary register has " + std::to_string(cells.size()) + " cells, its length is " +
               std::to_string(e.BoundaryLength));
    entityAttribute("BOUNDARY_REGISTER", EntryList(cells, "    "));

    if (!e.DesignWarning.empty()) {
        out << "\n";
        // The leading line break puts the warning's first piece on its own indented line below the
        // attribute name.
        entityAttribute("DESIGN_WARNING", "\n    " + Concatenated(e.DesignWarning, "    "));
    }
    out << "\nend " << name << ";\n";
    return out.str();
}

} // namespace tvo::tools::bsdl
