/*
 * Implements the helpers that work on the records: element names of vector ports, opcode patterns
 * as numbers, the ordering of package pins, and the BSDL spelling of each enumeration. OpCodeValue
 * finds an instruction in the entity's OpCodes and turns its pattern into a number through
 * PatternValue. ComparePinNumbers splits each pin with SplitPin before comparing the parts.
 * Nothing here keeps state between calls.
 */
#include "tools/bsdl/BsdlRecords.h"

#include <cctype>

namespace tvo::tools::bsdl {

std::string PortRecord::ElementName(int32_t i) const {
    // For a downto vector with First 7 and Last 0, element 2 is IndexAt(2) = 5, so the name is
    // "D(5)".
    return IsVector ? Name + "(" + std::to_string(IndexAt(i)) + ")" : Name;
}

uint32_t PatternValue(std::string_view pattern) {
    uint32_t value = 0;
    for (char c : pattern)
        value = (value << 1) | (c == '1' ? 1u : 0u);
    return value;
}

uint32_t OpCodeValue(const EntityRecord& entity, std::string_view instruction) {
    for (const OpCodeRecord& op : entity.OpCodes) {
        const std::string& name = op.InstructionName;
        // Names of different lengths can't match, and this check also keeps the character loop
        // within both strings.
        if (name.size() != instruction.size()) continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i)
            same = std::toupper(static_cast<unsigned char>(name[i])) ==
                   std::toupper(static_cast<unsigned char>(instruction[i]));
        // The names are compared case-insensitively, and the first match in file order wins, so
        // any later opcode for the same instruction is ignored.
        if (same) return PatternValue(op.OpCodePattern);
    }
    return 0xFFFFFFFF;
}

namespace {

struct PinKey {
    std::string_view Letters;
    std::string_view Digits; // without leading zeros
    std::string_view Rest;
};

PinKey SplitPin(std::string_view pin) {
    size_t i = 0;
    while (i < pin.size() && std::isalpha(static_cast<unsigned char>(pin[i])))
        ++i;
    const size_t digitsStart = i;
    while (i < pin.size() && std::isdigit(static_cast<unsigned char>(pin[i])))
        ++i;
    std::string_view digits = pin.substr(digitsStart, i - digitsStart);
    // Leading zeros go but one digit stays, so "A007" and "A7" both give "7", while "A0" keeps
    // "0".
    while (digits.size() > 1 && digits.front() == '0')
        digits.remove_prefix(1);
    // For example, "AB12C" splits into "AB", "12" and "C", and a pin that starts with a digit has
    // empty Letters.
    return {pin.substr(0, digitsStart), digits, pin.substr(i)};
}

} // namespace

bool ComparePinNumbers(std::string_view a, std::string_view b) {
    const PinKey x = SplitPin(a), y = SplitPin(b);
    if (x.Letters != y.Letters) return x.Letters < y.Letters;
    // Numbers of any length compare by length first, then digit by digit.
    if (x.Digits.size() != y.Digits.size()) return x.Digits.size() < y.Digits.size();
    // Digit strings of equal length sort the same as text and as numbers.
    if (x.Digits != y.Digits) return x.Digits < y.Digits;
    if (x.Rest != y.Rest) return x.Rest < y.Rest;
    // This last test makes the order strict, so sorting stays well defined.
    return a < b; // "A01" and "A1": any fixed order
}

std::string_view PortModeName(PortMode mode) {
    switch (mode) {
    case PortMode::In: return "in";
    case PortMode::Out: return "out";
    case PortMode::InOut: return "inout";
    case PortMode::Buffer: return "buffer";
    case PortMode::Linkage: return "linkage";
    }
    return "linkage";
}

std::string_view CellFunctionName(CellFunction function) {
    switch (function) {
    case CellFunction::Undefined: return "";
    case CellFunction::Input: return "INPUT";
    case CellFunction::Clock: return "CLOCK";
    case CellFunction::Output2: return "OUTPUT2";
    case CellFunction::Output3: return "OUTPUT3";
    case CellFunction::Control: return "CONTROL";
    case CellFunction::ControlR: return "CONTROLR";
    case CellFunction::Internal: return "INTERNAL";
    case CellFunction::BiDir: return "BIDIR";
    case CellFunction::ObserveOnly: return "OBSERVE_ONLY";
    }
    return "";
}

std::string_view DisableResultName(DisableResult result) {
    switch (result) {
    case DisableResult::Undefined: return "";
    case DisableResult::HiZ: return "Z";
    case DisableResult::Weak0: return "WEAK0";
    case DisableResult::Weak1: return "WEAK1";
    case DisableResult::Pull0: return "PULL0";
    case DisableResult::Pull1: return "PULL1";
    case DisableResult::Keeper: return "KEEPER";
    }
    return "";
}

std::string_view BitValueName(BitValue value) {
    switch (value) {
    case BitValue::Undefined: return "";
    case BitValue::Bit0: return "0";
    case BitValue::Bit1: return "1";
    case BitValue::X: return "X";
    }
    return "";
}

} // namespace tvo::tools::bsdl
