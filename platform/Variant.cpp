/*
 * Implements the conversions of the Variant wrapper and the reasons they fail. Each static To*
 * first resolves a by-reference argument through Deref, then switches on the variant type. Text is
 * trimmed and parsed as an integer or a double, and doubles are rounded to integers. Several
 * conversions hand the cases they do not handle to ToInt64, so integer, Boolean and empty inputs
 * share one path. Every failure is a DispatchError from Mismatch (DISP_E_TYPEMISMATCH) or Overflow
 * (DISP_E_OVERFLOW).
 */
#include "platform/Variant.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace tvo {

// Every failure of the conversions below passes through here, so the status travels with the
// exception to the dispatch layer.
void ThrowStatus(HRESULT status, const std::string& message) { throw DispatchError(status, message); }

namespace {

[[noreturn]] void Mismatch(VARTYPE vt, const char* target) {
    ThrowStatus(DISP_E_TYPEMISMATCH, std::string("cannot convert ") + VarTypeName(vt) + " to " + target);
}

[[noreturn]] void Overflow(const char* target) {
    ThrowStatus(DISP_E_OVERFLOW, std::string("value out of range for ") + target);
}

// Resolves a by-reference variant to a plain one (a copy of the scalar, or a
// borrowed string or object). A null reference is a type mismatch.
VARIANT Deref(const VARIANT& v, const char* target) {
    if (!(v.vt & VT_BYREF)) return v;
    if (!v.byref) Mismatch(v.vt, target);
    VARIANT r;
    VariantInit(&r);
    const VARTYPE base = v.vt & VT_TYPEMASK;
    switch (base) {
    case VT_I2: r.iVal = *static_cast<int16_t*>(v.byref); break;
    case VT_I4:
    case VT_INT: r.lVal = *v.plVal; break;
    case VT_UI4:
    case VT_UINT: r.ulVal = *static_cast<uint32_t*>(v.byref); break;
    case VT_I8: r.llVal = *v.pllVal; break;
    case VT_UI8: r.ullVal = *static_cast<uint64_t*>(v.byref); break;
    case VT_R8: r.dblVal = *v.pdblVal; break;
    case VT_R4: r.fltVal = *static_cast<float*>(v.byref); break;
    case VT_BOOL: r.boolVal = *v.pboolVal; break;
    case VT_I1: r.cVal = *static_cast<int8_t*>(v.byref); break;
    case VT_UI1: r.bVal = *static_cast<uint8_t*>(v.byref); break;
    case VT_UI2: r.uiVal = *static_cast<uint16_t*>(v.byref); break;
    case VT_BSTR: r.bstrVal = *v.pbstrVal; break;
    case VT_DISPATCH: r.pdispVal = *v.ppdispVal; break;
    case VT_VARIANT:
        // The inner variant is returned as it is, so it may be any type, but it may not itself be
        // a reference.
        if (v.pvarVal->vt & VT_BYREF) Mismatch(v.vt, target); // one level only
        return *v.pvarVal;
    default: Mismatch(v.vt, target);
    }
    // A VT_INT reference stays VT_INT here, not VT_I4, so the callers' switches still match on the
    // base type.
    r.vt = base;
    return r;
}

// Only spaces and tabs are removed; other whitespace makes the parse fail.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The sign is handled here because from_chars into an unsigned type takes no sign, so "--5" fails.
// "0x1F", "$1F" and "31" all give 31.
bool ParseInteger(std::string_view s, int64_t& out) {
    s = Trim(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    // "0x" alone stays base 10; from_chars then stops after the "0", and the end check rejects it.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    } else if (!s.empty() && s[0] == '$') { // hexadecimal in the host's own notation
        base = 16;
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    if (negative) {
        // One more than INT64_MAX is allowed for a negative sign, so "-9223372036854775808" gives
        // INT64_MIN through the unsigned wrap of 0 - magnitude.
        if (magnitude > uint64_t(std::numeric_limits<int64_t>::max()) + 1) return false;
        out = static_cast<int64_t>(0 - magnitude);
    } else {
        if (magnitude > uint64_t(std::numeric_limits<int64_t>::max())) return false;
        out = static_cast<int64_t>(magnitude);
    }
    return true;
}

bool ParseDouble(std::string_view s, double& out) {
    s = Trim(s);
    if (s.empty()) return false;
    std::string copy(s);
    // A "." is the decimal separator whatever the process locale.
    auto [end, ec] = std::from_chars(copy.data(), copy.data() + copy.size(), out);
    // Values out of range fail in from_chars; isfinite also rejects "inf" and "nan", so only
    // finite numbers are accepted.
    return ec == std::errc() && end == copy.data() + copy.size() && std::isfinite(out);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// With the default rounding mode, 2.5 gives 2 and 3.5 gives 4.
int64_t RoundToInt64(double d, const char* target) {
    if (!std::isfinite(d)) Overflow(target);
    const double r = std::nearbyint(d); // round half to even, as the standard conversion does
    // The bounds are -2^63 and 2^63; -2^63 fits exactly, and 2^63 or more would overflow the cast.
    if (r < -9223372036854775808.0 || r >= 9223372036854775808.0) Overflow(target);
    return static_cast<int64_t>(r);
}

} // namespace

Variant::Variant(int32_t value) {
    VariantInit(&FValue);
    FValue.vt = VT_I4;
    FValue.lVal = value;
}

Variant::Variant(uint32_t value) : Variant(static_cast<int32_t>(value)) {}

Variant::Variant(int64_t value) {
    VariantInit(&FValue);
    FValue.vt = VT_I8;
    FValue.llVal = value;
}

Variant::Variant(double value) {
    VariantInit(&FValue);
    FValue.vt = VT_R8;
    FValue.dblVal = value;
}

Variant::Variant(bool value) {
    VariantInit(&FValue);
    FValue.vt = VT_BOOL;
    FValue.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

Variant::Variant(std::string_view text) {
    VariantInit(&FValue);
    FValue.bstrVal = BstrFromUtf8(text);
    FValue.vt = VT_BSTR;
}

Variant::Variant(IDispatch* object) {
    VariantInit(&FValue);
    FValue.vt = VT_DISPATCH;
    FValue.pdispVal = object;
    if (object) object->AddRef();
}

Variant Variant::ByRef(VARIANT_BOOL* flag) {
    Variant r;
    r.FValue.vt = VT_BYREF | VT_BOOL;
    r.FValue.pboolVal = flag;
    return r;
}

Variant Variant::ByRef(int32_t* value) {
    Variant r;
    r.FValue.vt = VT_BYREF | VT_I4;
    r.FValue.plVal = value;
    return r;
}

Variant Variant::ByRef(BSTR* text) {
    Variant r;
    r.FValue.vt = VT_BYREF | VT_BSTR;
    r.FValue.pbstrVal = text;
    return r;
}

int64_t Variant::ToInt64(const VARIANT& raw) {
    const VARIANT v = Deref(raw, "VT_I8");
    switch (v.vt) {
    case VT_EMPTY: return 0;
    case VT_I1: return v.cVal;
    case VT_UI1: return v.bVal;
    case VT_I2: return v.iVal;
    case VT_UI2: return v.uiVal;
    case VT_I4:
    case VT_INT: return v.lVal;
    case VT_UI4:
    case VT_UINT: return v.ulVal;
    case VT_I8: return v.llVal;
    case VT_UI8:
        if (v.ullVal > uint64_t(std::numeric_limits<int64_t>::max())) Overflow("VT_I8");
        return static_cast<int64_t>(v.ullVal);
    case VT_R4: return RoundToInt64(v.fltVal, "VT_I8");
    case VT_R8: return RoundToInt64(v.dblVal, "VT_I8");
    // A true Boolean is -1, as VARIANT_TRUE is.
    case VT_BOOL: return v.boolVal ? -1 : 0;
    case VT_BSTR: {
        const std::string text = Utf8FromBstr(v.bstrVal);
        int64_t value = 0;
        // Integer text is tried first so that large values keep full precision; "2.5" then falls
        // to the double parse and rounds to 2.
        if (ParseInteger(text, value)) return value;
        double d = 0;
        if (ParseDouble(text, d)) return RoundToInt64(d, "VT_I8");
        Mismatch(v.vt, "VT_I8");
    }
    default: Mismatch(v.vt, "VT_I8");
    }
}

int32_t Variant::ToInt32(const VARIANT& raw) {
    const VARIANT v = Deref(raw, "VT_I4");
    // An unsigned 32-bit value is returned with its bits unchanged, so 0xFFFFFFFF gives -1 without
    // passing through the range check.
    if (v.vt == VT_UI4 || v.vt == VT_UINT) return static_cast<int32_t>(v.ulVal);
    const int64_t value = ToInt64(v);
    // Unsigned 32-bit values keep their bits, as the host's unsigned results do.
    if (value < std::numeric_limits<int32_t>::min() || value > int64_t(std::numeric_limits<uint32_t>::max()))
        Overflow("VT_I4");
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

double Variant::ToDouble(const VARIANT& raw) {
    const VARIANT v = Deref(raw, "VT_R8");
    switch (v.vt) {
    case VT_R4: return v.fltVal;
    case VT_R8: return v.dblVal;
    // This is converted directly because values above INT64_MAX would overflow in ToInt64.
    case VT_UI8: return static_cast<double>(v.ullVal);
    case VT_BSTR: {
        double d = 0;
        // Only decimal text parses here, so "0x10" or "$10" is a mismatch, unlike in ToInt64.
        if (ParseDouble(Utf8FromBstr(v.bstrVal), d)) return d;
        Mismatch(v.vt, "VT_R8");
    }
    // Integers, Booleans (-1.0 / 0.0) and empty (0.0) go through ToInt64.
    default: return static_cast<double>(ToInt64(v));
    }
}

bool Variant::ToBool(const VARIANT& raw) {
    const VARIANT v = Deref(raw, "VT_BOOL");
    switch (v.vt) {
    case VT_BOOL: return v.boolVal != 0;
    case VT_R4: return v.fltVal != 0;
    case VT_R8: return v.dblVal != 0;
    case VT_BSTR: {
        // "True", " false " and "0" are accepted, but "1.5" is a mismatch, because only integer
        // text is tried after the words.
        const std::string text(Trim(Utf8FromBstr(v.bstrVal)));
        if (EqualsIgnoringCase(text, "true")) return true;
        if (EqualsIgnoringCase(text, "false")) return false;
        int64_t value = 0;
        if (ParseInteger(text, value)) return value != 0;
        Mismatch(v.vt, "VT_BOOL");
    }
    // Empty is false, and any nonzero integer is true.
    default: return ToInt64(v) != 0;
    }
}

std::string Variant::ToString(const VARIANT& raw) {
    const VARIANT v = Deref(raw, "VT_BSTR");
    char text[64];
    switch (v.vt) {
    case VT_EMPTY: return {};
    case VT_BSTR: return Utf8FromBstr(v.bstrVal);
    case VT_BOOL: return v.boolVal ? "True" : "False";
    case VT_R4:
    case VT_R8: {
        const double d = v.vt == VT_R4 ? v.fltVal : v.dblVal;
        auto [end, ec] = std::to_chars(text, text + sizeof text, d);
        // to_chars gives the shortest text that reads back to the same value. If it fails, the
        // result is empty.
        return std::string(text, ec == std::errc() ? end : text);
    }
    // This is kept apart from the other integers, which go through ToInt64, where values above
    // INT64_MAX would overflow.
    case VT_UI8: return std::to_string(v.ullVal);
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_INT:
    case VT_UI4:
    case VT_UINT:
    case VT_I8: return std::to_string(ToInt64(v));
    default: Mismatch(v.vt, "VT_BSTR");
    }
}

DispatchPtr Variant::ToDispatch(const VARIANT& raw) {
    const VARIANT v = Deref(raw, "VT_DISPATCH");
    switch (v.vt) {
    case VT_EMPTY:
    case VT_NULL: return {};
    case VT_DISPATCH: return DispatchPtr(v.pdispVal);
    case VT_UNKNOWN: {
        // A null unknown pointer gives a null result rather than a mismatch; a non-null one that
        // has no IDispatch is a mismatch.
        if (!v.punkVal) return {};
        DispatchPtr p = QueryDispatch(v.punkVal);
        if (!p) Mismatch(v.vt, "VT_DISPATCH");
        return p;
    }
    default: Mismatch(v.vt, "VT_DISPATCH");
    }
}

std::string Variant::Describe() const {
    std::string name = VarTypeName(FValue.vt);
    switch (FValue.vt) {
    case VT_EMPTY:
    case VT_NULL: return name + ":";
    case VT_BOOL: return name + (FValue.boolVal ? ":true" : ":false");
    case VT_DISPATCH:
    case VT_UNKNOWN: return name + (FValue.punkVal ? ":object" : ":null");
    // A Boolean reference is read here, so it prints lower-case true/false like VT_BOOL, and a
    // null pointer prints ":null" instead of failing in Deref.
    case VT_BYREF | VT_BOOL:
        return name + (FValue.pboolVal ? (*FValue.pboolVal ? ":true" : ":false") : ":null");
    default: break;
    }
    try {
        return name + ":" + ToString();
    } catch (const DispatchError&) {
        return name + ":?";
    }
}

} // namespace tvo
