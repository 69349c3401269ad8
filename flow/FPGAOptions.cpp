/*
 * Implements a set of typed build-tool options (boolean, string, enum, integer, real) and turns it
 * into script or command lines for a device and tool version. LoadOptions builds the list from an
 * XML definition file, LoadFromProject and SetParameters fill in values, GetLines picks the
 * options whose device and tool filters accept, joins their fragments with the head and tail
 * texts, expands macros and strips comments, and SaveToProject writes the explicit choices back.
 * Each option keeps a stored value, a default and an optional temporary layer (TemporaryActive,
 * TemporaryUnspecified, TemporaryValue) that GetValue, SetValue and IsExplicit consult. The set
 * owns its options; pointers that the Add functions return stay valid until ClearOptions,
 * LoadOptions or destruction.
 */
#include "flow/FPGAOptions.h"

#include "core/ParameterText.h"
#include "flow/FlowHost.h"
#include "flow/TextUtil.h"
#include "host/Dispids.h"
#include "platform/Dispatch.h"
#include "platform/Files.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <pugixml.hpp>
#include <set>
#include <stdexcept>

namespace tvo {

namespace {

using Kind = TFPGAOptionKind;

// Membership by SameText, the comparison used for every name, flag and filter item in this file.
bool ContainsSameText(const std::vector<std::string>& list, std::string_view value) {
    return std::any_of(list.begin(), list.end(),
                       [&](const std::string& item) { return SameText(item, value); });
}

// ---------------------------------------------------------------------------
// Filters.

// What the host's device manager says about a device; unknown without one.
struct DeviceFacts {
    // False when the host's device manager gave no answer; the four names are then empty and
    // FiltersAccept skips the device filters.
    bool Known = false;
    std::string Family, Base, Package, SpeedGrade;
};

DeviceFacts LookupDevice(const std::string& name) {
    const DispatchPtr info = HostDeviceInformation(name);
    // No device information: the default-built facts, Known false.
    if (!info) return {};
    namespace d = dispid::DeviceInformation;
    return {true, CallDispatch(info, d::GetFamilyName).ToString(),
            CallDispatch(info, d::GetBaseName).ToString(), CallDispatch(info, d::GetPackageName).ToString(),
            CallDispatch(info, d::GetSpeedGradeName).ToString()};
}

// A device filter: empty accepts; the first item equal to the value decides
// (an item with a leading ! rejects it); no match accepts only when every
// item is negated.
bool ListAccepts(const std::vector<std::string>& list, const std::string& value) {
    // A negated item is compared without its "!". Examples: {"!spartan3"} accepts "virtex4" (no
    // match, all negated) and rejects "spartan3"; {"virtex4", "!spartan3"} rejects "artix" because
    // not every item is negated.
    if (list.empty()) return true;
    bool allNegated = true;
    for (const auto& item : list) {
        const bool negated = !item.empty() && item[0] == '!';
        if (SameText(negated ? std::string_view(item).substr(1) : std::string_view(item), value))
            return !negated;
        // Any plain item makes the list a positive one, so a value it does not name is rejected.
        allNegated = allNegated && negated;
    }
    return allNegated;
}

// The tool filter: "!version" rejects, "version" accepts; a version not
// named is accepted only when the list excludes something.
bool ToolAccepts(const std::vector<std::string>& list, const std::string& tool) {
    // Unlike ListAccepts, a negation wins wherever it stands in the list, and a version that is
    // not named passes as soon as any item holds a "!". Examples: {"12.1"} rejects "13.2";
    // {"12.1", "!11.1"} accepts "13.2" and rejects "11.1".
    if (list.empty()) return true;
    if (ContainsSameText(list, "!" + tool)) return false;
    if (ContainsSameText(list, tool)) return true;
    // Tests for a "!" anywhere in an item, not only at its start.
    return std::any_of(list.begin(), list.end(),
                       [](const std::string& item) { return item.find('!') != std::string::npos; });
}

// Holds references only: the lists must outlive the Filters value, which in this file lives no
// longer than one call.
struct Filters {
    const std::vector<std::string>& Families;
    const std::vector<std::string>& Bases;
    const std::vector<std::string>& Packages;
    const std::vector<std::string>& SpeedGrades;
    const std::vector<std::string>& Tools;
};

// Without the device manager's word on the device the device filters are
// passed over; the tool filter holds either way, so that switches of another
// tool version never reach a tool.
bool FiltersAccept(const Filters& f, const DeviceFacts& device, const std::string& tool) {
    if (device.Known &&
        !(ListAccepts(f.Families, device.Family) && ListAccepts(f.Bases, device.Base) &&
          ListAccepts(f.Packages, device.Package) && ListAccepts(f.SpeedGrades, device.SpeedGrade)))
        return false;
    return ToolAccepts(f.Tools, tool);
}

bool OptionAccepts(const TFPGAOption_Abstract& o, const DeviceFacts& device, const std::string& tool) {
    return FiltersAccept(
        {o.ValidFamilies, o.ValidBaseDevices, o.ValidPackages, o.ValidSpeedGrades, o.ValidTools}, device,
        tool);
}

// ---------------------------------------------------------------------------
// Number checks.

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// An empty text passes. An optional sign, then either "$" and one to eight hex digits, or decimal
// digits within the 32-bit signed range; a sign alone fails.
bool IsInteger32(std::string_view s) {
    if (s.empty()) return true;
    bool negative = false;
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    uint64_t value = 0;
    // Hex texts are not range-checked beyond their length: "$FFFFFFFF" passes, as does "-$1".
    if (s[0] == '$') {
        s.remove_prefix(1);
        if (s.empty() || s.size() > 8 || !std::all_of(s.begin(), s.end(), IsHexDigit)) return false;
        return true; // up to 32 bits, read as their two's complement
    }
    if (!std::all_of(s.begin(), s.end(), IsDigit)) return false;
    // Stopping as soon as the value passes 2^31 also keeps a long run of digits from overflowing
    // the 64-bit sum.
    for (char c : s) {
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > 0x80000000ull) return false;
    }
    // 2^31 is allowed only with a minus: "-2147483648" passes, "2147483648" fails.
    return negative || value <= 0x7FFFFFFFull;
}

// An empty text passes. Accepts an optional sign, digits with an optional fraction, and an
// optional exponent; "5.", ".5" and "1e-3" pass, while ".", "1e" and "1.0x" fail.
bool IsReal(std::string_view s) {
    if (s.empty()) return true;
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-') ++i;
    size_t digits = 0;
    while (i < s.size() && IsDigit(s[i]))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++digits;
    }
    // At least one digit before or after the point.
    if (digits == 0) return false;
    // An exponent marker needs at least one digit after its optional sign.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t exponent = 0;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++exponent;
        if (exponent == 0) return false;
    }
    // Anything left over after the number makes the text invalid.
    return i == s.size();
}

// A new option whose value and default are AValue.
template <class T>
std::unique_ptr<T> NewOption(const std::string& ASection, const std::string& AName, const std::string& AFlag,
                             const std::string& AValue) {
    // Constructed with AValue as its value, then given the same text as its default, so that a
    // freshly made option is at its default.
    auto o = std::make_unique<T>(ASection, AName, AFlag, AValue);
    o->DefaultValue = AValue;
    return o;
}

} // namespace

// ---------------------------------------------------------------------------
// Options.

TFPGAOption_Abstract::TFPGAOption_Abstract(std::string ASection, std::string AName, std::string AFlag,
                                           std::string AValue, TFPGAOptionKind AKind)
    : Section(std::move(ASection)), Name(std::move(AName)), Flag(std::move(AFlag)), Kind(AKind),
      FValue(std::move(AValue)) {}

// Without the temporary layer the stored value; with it the temporary value, or the default when
// the temporary value is marked unspecified.
std::string TFPGAOption_Abstract::GetValue() const {
    if (!TemporaryActive) return FValue;
    if (TemporaryUnspecified) return GetDefaultValue();
    return TemporaryValue;
}

// The stored value always follows; when the temporary layer is active it is also set and marked
// specified, so IsExplicit turns true.
void TFPGAOption_Abstract::SetValue(const std::string& Value) {
    FValue = Value;
    if (TemporaryActive) {
        TemporaryUnspecified = false;
        TemporaryValue = Value;
    }
}

// The base kind makes no copy; each concrete kind returns a new option of its own class with this
// one's section, name, flag and current value (as value and default). Filters and other fields are
// left to CopyTo.
std::unique_ptr<TFPGAOption_Abstract> TFPGAOption_Abstract::Replicate() const {
    return nullptr;
}

// The target's own TemporaryActive and TemporaryUnspecified stay as they were and decide, through
// SetValue, whether the copied value also lands in its temporary layer.
void TFPGAOption_Abstract::CopyTo(TFPGAOption_Abstract& o) const {
    o.ValidFamilies = ValidFamilies;
    o.ValidBaseDevices = ValidBaseDevices;
    o.ValidPackages = ValidPackages;
    o.ValidSpeedGrades = ValidSpeedGrades;
    o.ValidTools = ValidTools;
    o.Section = Section;
    o.Name = Name;
    o.Flag = Flag;
    o.Kind = Kind;
    o.DefaultValue = DefaultValue;
    // Copied before SetValue, which overwrites it again when the target's temporary layer is
    // active.
    o.TemporaryValue = TemporaryValue;
    // GetValue is the virtual one, so a boolean passes on its mapped text rather than its raw
    // value.
    o.SetValue(GetValue());
    o.Position = Position;
    o.ToolTip = ToolTip;
    o.Advanced = Advanced;
    o.ValueOnly = ValueOnly;
    o.Enabled = Enabled;
    o.Data = Data;
    o.Conditions = Conditions;
}

// The base kind and strings accept any text; the other kinds override this.
bool TFPGAOption_Abstract::CheckValue(const std::string&) const {
    return true;
}

// The "Name=value" entry that GetParameters joins and SetParameters reads back.
std::string TFPGAOption_Abstract::Parameters() const {
    return Name + "=" + GetValue();
}

// Without the temporary layer an option is explicit only when LoadFromProject found a stored value
// for it; with the layer, when its temporary value is specified.
bool TFPGAOption_Abstract::IsExplicit() const {
    return (!TemporaryActive && WasLoaded) || (TemporaryActive && !TemporaryUnspecified);
}

bool TFPGAOption_Abstract::HasDefaultScript() const {
    return std::any_of(Scripts.begin(), Scripts.end(), [](const TFPGAScript& s) { return s.Default; });
}

bool TFPGAOption_Abstract::HasDefaultCommand() const {
    return std::any_of(Commands.begin(), Commands.end(), [](const TFPGAScript& s) { return s.Default; });
}

// An empty value gives no fragment. With script or command fragments defined, the fragment list of
// the asked form decides; otherwise a boolean gives "-Flag" when on, and any other kind "-Flag
// value" when explicit.
std::string TFPGAOption_Abstract::GetValueFor(bool IsCmd) const {
    std::string result;
    const std::string value = GetValue();
    if (value.empty()) return result;
    const bool chosen = IsExplicit();
    // With any fragments defined, only the list of the asked form is used: asking for commands of
    // an option that has only scripts gives an empty text, and a command request never falls back
    // to flags.
    if (IsCmd || !Scripts.empty() || !Commands.empty()) {
        for (const auto& fragment : IsCmd ? Commands : Scripts) {
            // Not explicit: the last default fragment wins; other fragments are ignored.
            if (!chosen) {
                if (fragment.Default) result = fragment.Value;
            } else if (SameText(fragment.Id, value) || (fragment.Id.empty() && !fragment.Default)) {
                result += fragment.Value;
            } else if (fragment.Id.empty() && fragment.Default && result.empty()) {
                result = fragment.Value;
            }
        }
        return result;
    }
    // A boolean that is not explicit still gives its flag when its default reads as true.
    if (Kind == Kind::eFPGAOption_Boolean && !Flag.empty()) {
        // Relies on the rule that only a TFPGAOption_Boolean carries the boolean kind, which its
        // constructor and LoadOptions keep.
        const auto& b = static_cast<const TFPGAOption_Boolean&>(*this);
        const bool on = chosen ? b.IsTrue() : b.IsTrueText(DefaultValue);
        return on ? "-" + Flag : std::string();
    }
    // Example: flag "ol" with explicit value "high" gives "-ol high"; left at its default,
    // nothing.
    return chosen ? "-" + Flag + " " + value : std::string();
}

TFPGAOption_Boolean::TFPGAOption_Boolean(std::string ASection, std::string AName, std::string AFlag,
                                         std::string AValue)
    : TFPGAOption_Abstract(std::move(ASection), std::move(AName), std::move(AFlag), std::move(AValue),
                           Kind::eFPGAOption_Boolean) {}

// "True" in any case, or the second of the configured texts when there are at least two.
bool TFPGAOption_Boolean::IsTrueText(const std::string& text) const {
    return SameText(text, "True") || (BooleanValues.size() >= 2 && SameText(text, BooleanValues[1]));
}

// The value reads as one of the two texts. A value that already is the text
// for true stays true, so that a value read back from the project (where it
// was stored as that text) keeps its meaning.
std::string TFPGAOption_Boolean::GetValue() const {
    // Example: with BooleanValues {"off", "on"}, a stored "True" or "on" reads as "on", and
    // "False", "yes" or an empty text reads as "off"; with fewer than two texts the raw value is
    // returned.
    const std::string value = TFPGAOption_Abstract::GetValue();
    if (BooleanValues.size() < 2) return value;
    return IsTrueText(value) ? BooleanValues[1] : BooleanValues[0];
}

bool TFPGAOption_Boolean::IsTrue() const {
    // Goes through GetValue, so with two texts the test is against the mapped text.
    if (BooleanValues.size() < 2) return SameText(GetValue(), "True");
    return SameText(GetValue(), BooleanValues[1]);
}

std::unique_ptr<TFPGAOption_Abstract> TFPGAOption_Boolean::Replicate() const {
    return NewOption<TFPGAOption_Boolean>(Section, Name, Flag, GetValue());
}

// The texts are copied only into another boolean, checked by kind before the cast.
void TFPGAOption_Boolean::CopyTo(TFPGAOption_Abstract& o) const {
    if (o.Kind == Kind::eFPGAOption_Boolean)
        static_cast<TFPGAOption_Boolean&>(o).BooleanValues = BooleanValues;
    TFPGAOption_Abstract::CopyTo(o);
}

// Only the literal texts TRUE and FALSE (any case) are valid, not the configured BooleanValues.
bool TFPGAOption_Boolean::CheckValue(const std::string& v) const {
    return SameText(v, "TRUE") || SameText(v, "FALSE");
}
std::string TFPGAOption_Boolean::GetValues() const {
    return FormatCommaText(BooleanValues);
}
void TFPGAOption_Boolean::SetValues(const std::string& text) {
    BooleanValues = ParseCommaText(text);
}

TFPGAOption_String::TFPGAOption_String(std::string ASection, std::string AName, std::string AFlag,
                                       std::string AValue, TFPGAOptionKind AKind)
    : TFPGAOption_Abstract(std::move(ASection), std::move(AName), std::move(AFlag), std::move(AValue),
                           AKind) {}

std::unique_ptr<TFPGAOption_Abstract> TFPGAOption_String::Replicate() const {
    return NewOption<TFPGAOption_String>(Section, Name, Flag, GetValue());
}

TFPGAOption_Enum::TFPGAOption_Enum(std::string ASection, std::string AName, std::string AFlag,
                                   std::string AValue)
    : TFPGAOption_String(std::move(ASection), std::move(AName), std::move(AFlag), std::move(AValue),
                         Kind::eFPGAOption_Enum) {}

std::unique_ptr<TFPGAOption_Abstract> TFPGAOption_Enum::Replicate() const {
    return NewOption<TFPGAOption_Enum>(Section, Name, Flag, GetValue());
}

void TFPGAOption_Enum::CopyTo(TFPGAOption_Abstract& o) const {
    if (o.Kind == Kind::eFPGAOption_Enum) static_cast<TFPGAOption_Enum&>(o).DisplayValues = DisplayValues;
    TFPGAOption_String::CopyTo(o);
}

// Must be one of DisplayValues, by SameText; an empty list rejects every value, the empty text
// included.
bool TFPGAOption_Enum::CheckValue(const std::string& v) const {
    return ContainsSameText(DisplayValues, v);
}
std::string TFPGAOption_Enum::GetValues() const {
    return FormatCommaText(DisplayValues);
}
void TFPGAOption_Enum::SetValues(const std::string& text) {
    DisplayValues = ParseCommaText(text);
}

// Limits are copied only into an integer or real target, checked by kind before the cast.
void TFPGAOption_AbstractNumber::CopyTo(TFPGAOption_Abstract& o) const {
    if (o.Kind == Kind::eFPGAOption_Integer || o.Kind == Kind::eFPGAOption_Real) {
        auto& n = static_cast<TFPGAOption_AbstractNumber&>(o);
        n.MinValue = MinValue;
        n.MaxValue = MaxValue;
    }
    TFPGAOption_Abstract::CopyTo(o);
}

TFPGAOption_Integer::TFPGAOption_Integer(std::string ASection, std::string AName, std::string AFlag,
                                         std::string AValue)
    : TFPGAOption_AbstractNumber(std::move(ASection), std::move(AName), std::move(AFlag), std::move(AValue),
                                 Kind::eFPGAOption_Integer) {}

std::unique_ptr<TFPGAOption_Abstract> TFPGAOption_Integer::Replicate() const {
    return NewOption<TFPGAOption_Integer>(Section, Name, Flag, GetValue());
}

// Checks the form and the 32-bit range only; MinValue and MaxValue are not consulted here.
bool TFPGAOption_Integer::CheckValue(const std::string& v) const {
    return IsInteger32(v);
}

TFPGAOption_Real::TFPGAOption_Real(std::string ASection, std::string AName, std::string AFlag,
                                   std::string AValue)
    : TFPGAOption_AbstractNumber(std::move(ASection), std::move(AName), std::move(AFlag), std::move(AValue),
                                 Kind::eFPGAOption_Real) {}

std::unique_ptr<TFPGAOption_Abstract> TFPGAOption_Real::Replicate() const {
    return NewOption<TFPGAOption_Real>(Section, Name, Flag, GetValue());
}

bool TFPGAOption_Real::CheckValue(const std::string& v) const {
    return IsReal(v);
}

// ---------------------------------------------------------------------------
// Escaped texts.

std::string EscapeOptionText(const std::string& text) {
    // Bytes below 32 and "#" itself become "#" and two uppercase hex digits, so that line breaks
    // and the escape sign survive a one-line storage value. Examples: tab gives "#09", line feed
    // "#0A", "#" gives "#23"; bytes from 128 up are kept as they are.
    static const char hex[] = "0123456789ABCDEF";
    std::string r;
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 || c == '#') {
            r += '#';
            r += hex[b >> 4];
            r += hex[b & 15];
        } else {
            r += c;
        }
    }
    return r;
}

// Every "#" followed by two hex digits becomes one character; any other "#" stays as it is. Undoes
// EscapeOptionText, whose codes are all below 128.
std::string UnescapeOptionText(const std::string& text) {
    std::string r;
    for (size_t i = 0; i < text.size(); ++i) {
        // The bound makes sure both digit positions exist: "ab#4" at its end stays unchanged.
        if (text[i] == '#' && i + 2 < text.size() && IsHexDigit(text[i + 1]) && IsHexDigit(text[i + 2])) {
            // Codes from 0x80 up come out as a two-byte UTF-8 sequence, not as the raw byte: "#E9"
            // gives the two bytes of that character, "#41" gives "A".
            const auto code = static_cast<char32_t>(std::stoul(text.substr(i + 1, 2), nullptr, 16));
            // The character of that code, in UTF-8.
            r += Utf16ToUtf8(std::u16string(1, static_cast<char16_t>(code)));
            i += 2;
        } else {
            r += text[i];
        }
    }
    return r;
}

// ---------------------------------------------------------------------------
// The set.

TFPGAOptions::TFPGAOptions(std::string ADevice, std::string ATool)
    : FDevice(std::move(ADevice)), FTool(std::move(ATool)) {}

TFPGAOptions::~TFPGAOptions() {
    ClearOptions();
}

// Frees every option and empties the head, tail, comment, file-name and custom texts; AdvancedMode
// and the sort counter are left as they are.
void TFPGAOptions::ClearOptions() {
    FList.clear();
    for (std::string* text : {&Script_Head, &Script_Tail, &Commands_Head, &Commands_Tail, &Comment_Identifier,
                              &Commands_Filename, &CustomUser_Cmd, &CustomUser_Scr})
        text->clear();
}

TFPGAOption_Abstract* TFPGAOptions::AddOption(std::unique_ptr<TFPGAOption_Abstract> AOption) {
    // With Sorted set, options are numbered in the order they are added.
    if (Sorted) AOption->Position = FSortNumber++;
    FList.push_back(std::move(AOption));
    return FList.back().get();
}

template <class T> static T* AddNew(TFPGAOptions& set, std::unique_ptr<T> option) {
    // The pointer is taken before the move, because moving into AddOption empties the unique_ptr.
    T* raw = option.get();
    set.AddOption(std::move(option));
    return raw;
}

template <class T>
static T* AddNumber(TFPGAOptions& set, const std::string& ASection, const std::string& AName,
                    const std::string& AFlag, const std::string& AValue, const std::string& AMinValue,
                    const std::string& AMaxValue) {
    auto o = NewOption<T>(ASection, AName, AFlag, AValue);
    o->MinValue = AMinValue;
    o->MaxValue = AMaxValue;
    return AddNew(set, std::move(o));
}

TFPGAOption_Boolean* TFPGAOptions::AddBooleanOption(const std::string& ASection, const std::string& AName,
                                                    const std::string& AFlag, const std::string& AValue,
                                                    const std::string& AValues) {
    auto o = NewOption<TFPGAOption_Boolean>(ASection, AName, AFlag, AValue);
    o->SetValues(AValues);
    return AddNew(*this, std::move(o));
}

TFPGAOption_String* TFPGAOptions::AddStringOption(const std::string& ASection, const std::string& AName,
                                                  const std::string& AFlag, const std::string& AValue) {
    return AddNew(*this, NewOption<TFPGAOption_String>(ASection, AName, AFlag, AValue));
}

TFPGAOption_Enum* TFPGAOptions::AddEnumOption(const std::string& ASection, const std::string& AName,
                                              const std::string& AFlag, const std::string& AValue,
                                              const std::string& AValues) {
    auto o = NewOption<TFPGAOption_Enum>(ASection, AName, AFlag, AValue);
    o->SetValues(AValues);
    return AddNew(*this, std::move(o));
}

TFPGAOption_Integer* TFPGAOptions::AddIntegerOption(const std::string& ASection, const std::string& AName,
                                                    const std::string& AFlag, const std::string& AValue,
                                                    const std::string& AMinValue,
                                                    const std::string& aMaxValue) {
    return AddNumber<TFPGAOption_Integer>(*this, ASection, AName, AFlag, AValue, AMinValue, aMaxValue);
}

TFPGAOption_Real* TFPGAOptions::AddRealOption(const std::string& ASection, const std::string& AName,
                                              const std::string& AFlag, const std::string& AValue,
                                              const std::string& AMinValue, const std::string& aMaxValue) {
    return AddNumber<TFPGAOption_Real>(*this, ASection, AName, AFlag, AValue, AMinValue, aMaxValue);
}

TFPGAOption_Abstract* TFPGAOptions::GetOptionAt(int32_t AIndex) const {
    // A bad index throws instead of answering null.
    if (AIndex < 0 || AIndex >= GetOptionCount()) throw std::out_of_range("option index out of range");
    return FList[static_cast<size_t>(AIndex)].get();
}

// The first option whose name matches by SameText, or null when none does.
TFPGAOption_Abstract* TFPGAOptions::GetOption(const std::string& AName) const {
    for (const auto& o : FList)
        if (SameText(o->Name, AName)) return o.get();
    return nullptr;
}

// The first option with that flag; an empty text both for no match and for an empty value.
std::string TFPGAOptions::GetValueByFlag(const std::string& AFlag) const {
    for (const auto& o : FList)
        if (SameText(o->Flag, AFlag)) return o->GetValue();
    return {};
}

// Goes through SetValue, so with the temporary layer active every option becomes specified
// (explicit) at its default.
void TFPGAOptions::SetDefaults() {
    for (const auto& o : FList)
        o->SetValue(o->DefaultValue);
}

// Each option adds "|Name=value": options A and B give "|A=1|B=x".
std::string TFPGAOptions::GetParameters() const {
    std::string r;
    for (const auto& o : FList)
        r += "|" + o->Parameters();
    return r;
}

// Options the text does not name keep their current value.
void TFPGAOptions::SetParameters(const std::string& Parameters) {
    const TParameterList list(Parameters);
    for (const auto& o : FList)
        if (auto value = list.Find(o->Name)) o->SetValue(*value);
}

bool TFPGAOptions::Applies(const TFPGAOption_Abstract& AOption, const std::string& ADevice,
                           const std::string& ATool) const {
    return OptionAccepts(AOption, LookupDevice(ADevice), ATool);
}

// Answers whether any line is left. Head lines come first, then the fragments of the options that
// apply in list order, then the tail lines; macros are expanded and comments stripped afterwards,
// so head and tail texts may use macros too.
bool TFPGAOptions::GetLines(bool IsCmd, std::vector<std::string>& Strings, const std::string& ADevice,
                            const std::string& ATool) const {
    const std::string& head = IsCmd ? Commands_Head : Script_Head;
    const std::string& tail = IsCmd ? Commands_Tail : Script_Tail;
    // The head replaces whatever Strings held before.
    Strings = head.empty() ? std::vector<std::string>() : TextLines(head);

    const DeviceFacts device = LookupDevice(ADevice);
    std::vector<const TFPGAOption_Abstract*> applying;
    // The device is looked up once for all options; with no device information only the tool
    // filters decide.
    for (const auto& o : FList)
        if (OptionAccepts(*o, device, ATool)) applying.push_back(o.get());

    // ValueOnly options give no line of their own but still feed the macros below.
    for (const auto* o : applying) {
        if (o->ValueOnly) continue;
        std::string fragment = o->GetValueFor(IsCmd);
        if (!fragment.empty()) Strings.push_back(std::move(fragment));
    }
    if (!tail.empty())
        for (auto& line : TextLines(tail))
            Strings.push_back(std::move(line));

    // Macros: $flag.Value is the option's value, $flag.4Value its fragment. A
    // replacement may bring in another macro; passes repeat while something
    // changed, sixteen at most.
    struct Macro {
        std::string ValueName, Value, FragmentName, Fragment;
    };
    // Example: an option with flag "p" and value "xc3s200" turns "-p $p.Value" into "-p xc3s200".
    // Each option's value macro is replaced before its fragment macro.
    std::vector<Macro> macros;
    for (const auto* o : applying)
        macros.push_back(
            {"$" + o->Flag + ".Value", o->GetValue(), "$" + o->Flag + ".4Value", o->GetValueFor(IsCmd)});
    // The pass limit ends expansions that keep bringing macros back; anything left is kept as it
    // stands.
    for (int pass = 0; pass < 16; ++pass) {
        bool changed = false;
        for (auto& line : Strings) {
            if (line.find('$') == std::string::npos) continue;
            std::string expanded = line;
            for (const auto& m : macros) {
                expanded = ReplaceText(expanded, m.ValueName, m.Value);
                expanded = ReplaceText(expanded, m.FragmentName, m.Fragment);
            }
            // Compared ignoring case, so a replacement that changes only letter case does not
            // count as a change and does not cause another pass.
            if (UpperCase(expanded) != UpperCase(line)) changed = true;
            line = std::move(expanded);
        }
        if (!changed) break;
    }

    // Comments are cut off, and lines left empty go; other lines stay as
    // they are.
    for (size_t i = Strings.size(); i-- > 0;) {
        // Walked backwards, so erasing a line does not shift the lines not yet visited.
        std::string text = Trim(Strings[i]);
        bool hadComment = false;
        // Example with identifier "#": "  -intstyle ise # quiet" becomes "-intstyle ise". A line
        // without the identifier keeps its original spacing unless it is blank, and then it is
        // removed.
        if (!Comment_Identifier.empty()) {
            const size_t marker = text.find(Comment_Identifier);
            if (marker != std::string::npos) {
                text = Trim(std::string_view(text).substr(0, marker));
                hadComment = true;
            }
        }
        if (text.empty())
            Strings.erase(Strings.begin() + static_cast<std::ptrdiff_t>(i));
        else if (hadComment)
            Strings[i] = std::move(text);
    }
    // False when nothing, head and tail included, is left after comments and blank lines went.
    return !Strings.empty();
}

// ---------------------------------------------------------------------------
// Project storage.

void TFPGAOptions::SaveToProject(IDispatch* AProject, const std::string& ASection) {
    const ProjectOptionStorage storage(AProject);
    if (!storage) return;
    // Only values specified in the temporary layer are written; every other option's entry is
    // removed, so the project keeps explicit choices only and a later load sees the rest as unset.
    for (const auto& o : FList) {
        if (o->TemporaryActive && !o->TemporaryUnspecified)
            storage.Write(ASection, o->Name, o->GetValue());
        else
            storage.Remove(ASection, o->Name);
    }
    storage.Remove(ASection, "AdvancedOptionsEnabled");
    // Stored as the text "True" or "False", which LoadFromProject compares by SameText.
    storage.Write(ASection, "AdvancedOptionsEnabled", AdvancedMode ? "True" : "False");
    storage.Remove(ASection, "CustomOptionsUser_Cmd");
    storage.Remove(ASection, "CustomOptionsUser_Scr");
    // Escaped so that line breaks in the custom texts fit one stored value.
    storage.Write(ASection, "CustomOptionsUser_Cmd", EscapeOptionText(CustomUser_Cmd));
    storage.Write(ASection, "CustomOptionsUser_Scr", EscapeOptionText(CustomUser_Scr));
}

void TFPGAOptions::LoadFromProject(IDispatch* AProject, const std::string& ASection) {
    const ProjectOptionStorage storage(AProject);
    if (!storage) return;
    // An empty stored value cannot be told from a missing one: both leave the option at its
    // default and WasLoaded false.
    for (const auto& o : FList) {
        o->WasLoaded = false;
        const std::string value = storage.Read(ASection, o->Name);
        if (!value.empty()) {
            o->SetValue(value);
            o->WasLoaded = true;
        } else {
            o->SetValue(o->GetDefaultValue());
        }
        // The temporary value starts from the value just set; for a boolean that is the mapped
        // text.
        o->TemporaryValue = o->GetValue();
    }
    // Anything but "True" (any case), including a missing entry, turns advanced mode off.
    AdvancedMode = SameText(storage.Read(ASection, "AdvancedOptionsEnabled"), "True");
    CustomUser_Cmd = UnescapeOptionText(storage.Read(ASection, "CustomOptionsUser_Cmd"));
    CustomUser_Scr = UnescapeOptionText(storage.Read(ASection, "CustomOptionsUser_Scr"));
}

// ---------------------------------------------------------------------------
// Definition files.

namespace {

bool Named(const pugi::xml_node& node, const char* name) {
    return SameText(node.name(), name);
}

// Attribute names are matched by SameText; the first match wins, and a missing attribute gives an
// empty text.
std::string AttributeOf(const pugi::xml_node& node, const char* name) {
    for (const auto& a : node.attributes())
        if (SameText(a.name(), name)) return a.value();
    return {};
}

// The text an element holds directly, trimmed.
std::string TextOf(const pugi::xml_node& node) {
    // Direct text and CDATA children only; the text of nested elements is not included.
    std::string text;
    for (const auto& child : node.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    return Trim(text);
}

bool HasElements(const pugi::xml_node& node) {
    for (const auto& child : node.children())
        if (child.type() == pugi::node_element) return true;
    return false;
}

enum class OptionElement {
    Unknown,
    Kind,
    Advanced,
    ValueOnly,
    Flag,
    DefaultValue,
    Defaults,
    MinValue,
    MaxValue,
    Values,
    DeviceFamily,
    DeviceBaseName,
    DevicePackage,
    DeviceSpeedGrade,
    ToolVersion,
    ToolTip,
    OptionIf,
    Script,
    ScriptDefault,
    Command,
    CommandDefault,
};

OptionElement ElementOf(const pugi::xml_node& node) {
    // Indexed by OptionElement: the order and count (21) must match the enum, since the index is
    // cast back to it. Entry 0 is never matched.
    static const std::array<const char*, 21> names = {"unknown",        "kind",
                                                      "advanced",       "valueonly",
                                                      "flag",           "default_value",
                                                      "defaults",       "min_value",
                                                      "max_value",      "values",
                                                      "device_family",  "device_base_name",
                                                      "device_package", "device_speedgrade",
                                                      "tool_version",   "tooltip",
                                                      "option_if",      "script",
                                                      "script_default", "command",
                                                      "command_default"};
    // Starts at 1 so that a real element named "unknown" is still OptionElement::Unknown.
    for (size_t i = 1; i < names.size(); ++i)
        if (Named(node, names[i])) return static_cast<OptionElement>(i);
    return OptionElement::Unknown;
}

// Any other text, an empty one included, makes a string option. An option without a kind element
// stays boolean, the default LoadOptions sets.
Kind KindOf(const std::string& text) {
    if (SameText(text, "boolean")) return Kind::eFPGAOption_Boolean;
    if (SameText(text, "integer")) return Kind::eFPGAOption_Integer;
    if (SameText(text, "enum")) return Kind::eFPGAOption_Enum;
    if (SameText(text, "real")) return Kind::eFPGAOption_Real;
    return Kind::eFPGAOption_String;
}

size_t LineOfOffset(const std::string& bytes, ptrdiff_t offset) {
    const auto end = bytes.begin() + std::clamp<ptrdiff_t>(offset, 0, static_cast<ptrdiff_t>(bytes.size()));
    return 1 + static_cast<size_t>(std::count(bytes.begin(), end, '\n'));
}

} // namespace

void TFPGAOptions::LoadOptions(const std::string& AFileName) {
    // A missing file is not an error: the set is left as it was.
    if (!FileExists(AFileName)) return;
    const auto bytes = ReadFileBytes(AFileName);
    // An existing file that cannot be read throws, again before anything changes.
    if (!bytes) throw std::runtime_error("Cannot read the option file " + AFileName);
    // Parse first: a file that is not well-formed leaves the set untouched.
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(bytes->data(), bytes->size());
    if (!parsed)
        throw std::runtime_error("Malformed option file " + AFileName + ", line " +
                                 std::to_string(LineOfOffset(*bytes, parsed.offset)) + ": " +
                                 parsed.description());
    const pugi::xml_node root = doc.document_element();
    // Options are stored and found by their ids (ignoring case): an option
    // without one, with one the parameter text cannot name ("|", "="), or a
    // second one of the same id, could not keep its value.
    std::set<std::string> ids;
    // A validation pass over every option of every section, before the set is cleared, so that a
    // bad id leaves the set untouched.
    for (const auto& section : root.children())
        for (const auto& optionNode : section.children()) {
            if (!Named(section, "section") || !Named(optionNode, "option")) continue;
            const std::string id = AttributeOf(optionNode, "id");
            const std::string where =
                AFileName + ", line " + std::to_string(LineOfOffset(*bytes, optionNode.offset_debug()));
            if (id.empty()) throw std::runtime_error("Option without an id in " + where);
            if (id.find_first_of("|=") != std::string::npos)
                throw std::runtime_error("Option id " + id + " holds \"|\" or \"=\" in " + where);
            // Ids are kept uppercased, so "Opt" and "OPT" count as the same id.
            if (!ids.insert(UpperCase(id)).second)
                throw std::runtime_error("Option " + id + " given twice in " + where);
        }
    // Looked up once; used only to choose among default variants.
    const DeviceFacts device = LookupDevice(FDevice);

    // From here on the old options are gone, even if building the new ones fails.
    ClearOptions();
    for (const auto& node : root.children()) {
        if (node.type() != pugi::node_element) continue;
        // Read for every top-level element; only script and command use it, matched by SameText,
        // and a pos other than head or tail is ignored.
        const std::string pos = AttributeOf(node, "pos");
        if (Named(node, "comment")) {
            Comment_Identifier = TextOf(node);
        } else if (Named(node, "command_filename")) {
            Commands_Filename = TextOf(node);
        } else if (Named(node, "script")) {
            // A later element with the same pos replaces an earlier one.
            if (SameText(pos, "head")) Script_Head = TextOf(node);
            if (SameText(pos, "tail")) Script_Tail = TextOf(node);
        } else if (Named(node, "command")) {
            if (SameText(pos, "head")) Commands_Head = TextOf(node);
            if (SameText(pos, "tail")) Commands_Tail = TextOf(node);
        } else if (Named(node, "section")) {
            // Matched by SameText, so an attribute written "id" is found too.
            const std::string section = AttributeOf(node, "Id");
            for (const auto& optionNode : node.children()) {
                if (optionNode.type() != pugi::node_element || !Named(optionNode, "option")) continue;
                // Defaults for elements an option leaves out: boolean kind, limits "0", no
                // filters.
                Kind kind = Kind::eFPGAOption_Boolean;
                bool advanced = false, valueOnly = false;
                std::string flag, defaultValue, minValue = "0", maxValue = "0", values, toolTip;
                std::vector<std::string> families, bases, packages, speedGrades, tools, conditions;
                std::vector<TFPGAScript> scripts, commands;
                // Single-valued elements overwrite one another, so the last one counts; option_if,
                // script and command elements accumulate in document order. A present advanced or
                // valueonly element sets its flag whatever its text.
                for (const auto& e : optionNode.children()) {
                    if (e.type() != pugi::node_element) continue;
                    switch (ElementOf(e)) {
                    case OptionElement::Unknown: break;
                    case OptionElement::Kind: kind = KindOf(TextOf(e)); break;
                    case OptionElement::Advanced: advanced = true; break;
                    case OptionElement::ValueOnly: valueOnly = true; break;
                    case OptionElement::Flag: flag = TextOf(e); break;
                    case OptionElement::DefaultValue:
                    case OptionElement::Defaults:
                        // Plain text is the default itself; an element with child elements holds
                        // variants.
                        if (!HasElements(e)) {
                            defaultValue = TextOf(e);
                            break;
                        }
                        {
                            // Variants: the first whose family and tool filters
                            // accept this set's device and tool gives the
                            // default. A variant keeps the filters of the one
                            // before it unless it names its own.
                            std::vector<std::string> vFamilies, vTools, none;
                            // Kept across variants too: a variant without its own default_value
                            // offers the one before it.
                            std::string candidate;
                            for (const auto& variant : e.children()) {
                                if (variant.type() != pugi::node_element) continue;
                                for (const auto& v : variant.children()) {
                                    if (v.type() != pugi::node_element) continue;
                                    if (Named(v, "default_value")) candidate = TextOf(v);
                                    if (Named(v, "device_family")) vFamilies = ParseCommaText(TextOf(v));
                                    if (Named(v, "tool_version")) vTools = ParseCommaText(TextOf(v));
                                }
                                // Only family and tool filters are tested; base, package and speed
                                // grade always pass here. Without device information the first
                                // variant whose tool filter accepts wins; when none accepts, the
                                // default stays as it was.
                                if (FiltersAccept({vFamilies, none, none, none, vTools}, device, FTool)) {
                                    defaultValue = candidate;
                                    break;
                                }
                            }
                        }
                        break;
                    case OptionElement::MinValue: minValue = TextOf(e); break;
                    case OptionElement::MaxValue: maxValue = TextOf(e); break;
                    case OptionElement::Values: values = TextOf(e); break;
                    case OptionElement::DeviceFamily: families = ParseCommaText(TextOf(e)); break;
                    case OptionElement::DeviceBaseName: bases = ParseCommaText(TextOf(e)); break;
                    case OptionElement::DevicePackage: packages = ParseCommaText(TextOf(e)); break;
                    case OptionElement::DeviceSpeedGrade: speedGrades = ParseCommaText(TextOf(e)); break;
                    case OptionElement::ToolVersion: tools = ParseCommaText(TextOf(e)); break;
                    case OptionElement::ToolTip: toolTip = TextOf(e); break;
                    // Each option_if adds one condition, in document order.
                    case OptionElement::OptionIf: conditions.push_back(TextOf(e)); break;
                    case OptionElement::Script:
                        scripts.emplace_back(AttributeOf(e, "id"), TextOf(e), false);
                        break;
                    case OptionElement::ScriptDefault:
                        scripts.emplace_back(AttributeOf(e, "id"), TextOf(e), true);
                        break;
                    case OptionElement::Command:
                        commands.emplace_back(AttributeOf(e, "id"), TextOf(e), false);
                        break;
                    case OptionElement::CommandDefault:
                        commands.emplace_back(AttributeOf(e, "id"), TextOf(e), true);
                        break;
                    }
                }
                // The same id the validation pass checked, so it is non-empty, unique and free of
                // "|" and "=".
                const std::string name = AttributeOf(optionNode, "id");
                TFPGAOption_Abstract* option = nullptr;
                // Every kind that KindOf can give has a case, so option is set afterwards.
                switch (kind) {
                case Kind::eFPGAOption_Boolean:
                    option = AddBooleanOption(section, name, flag, defaultValue, values);
                    break;
                case Kind::eFPGAOption_Enum:
                    option = AddEnumOption(section, name, flag, defaultValue, values);
                    break;
                case Kind::eFPGAOption_Integer:
                    option = AddIntegerOption(section, name, flag, defaultValue, minValue, maxValue);
                    break;
                case Kind::eFPGAOption_Real:
                    option = AddRealOption(section, name, flag, defaultValue, minValue, maxValue);
                    break;
                case Kind::eFPGAOption_String:
                    option = AddStringOption(section, name, flag, defaultValue);
                    break;
                }
                option->ValidFamilies = std::move(families);
                option->ValidBaseDevices = std::move(bases);
                option->ValidPackages = std::move(packages);
                option->ValidSpeedGrades = std::move(speedGrades);
                option->ValidTools = std::move(tools);
                option->Conditions = std::move(conditions);
                option->Scripts = std::move(scripts);
                option->Commands = std::move(commands);
                option->Advanced = advanced;
                option->ValueOnly = valueOnly;
                option->ToolTip = std::move(toolTip);
                // The temporary value starts equal to the default the option was built with.
                option->TemporaryValue = option->GetValue();
            }
        }
    }
}

} // namespace tvo
