// An owning VARIANT with the standard conversions between variant types.
#pragma once

#include "platform/Automation.h"
#include "platform/ComPtr.h"

#include <stdexcept>
#include <string>

namespace tvo {

// An error that carries the status it stands for. Inside the plug-in every
// failure is an exception; the dispatch layer turns it into this status
// (any other exception becomes 0x8000FFFF).
class DispatchError : public std::runtime_error {
public:
    DispatchError(HRESULT status, const std::string& message) : std::runtime_error(message), Status(status) {}
    HRESULT Status;
};

[[noreturn]] void ThrowStatus(HRESULT status, const std::string& message);

class Variant {
public:
    Variant() { VariantInit(&FValue); }
    Variant(int32_t value);
    Variant(uint32_t value); // VT_I4 holding the same 32 bits
    Variant(int64_t value);
    Variant(double value);
    Variant(bool value);
    Variant(std::string_view text);
    Variant(const char* text) : Variant(std::string_view(text)) {}
    Variant(const std::string& text) : Variant(std::string_view(text)) {}
    Variant(IDispatch* object); // takes a new reference
    Variant(const DispatchPtr& object) : Variant(object.Get()) {}
    Variant(std::nullptr_t) : Variant(static_cast<IDispatch*>(nullptr)) {}
    static Variant ByRef(VARIANT_BOOL* flag); // VT_BYREF|VT_BOOL
    // Output arguments of other types: the callee writes through them.
    static Variant ByRef(int32_t* value); // VT_BYREF|VT_I4
    static Variant ByRef(BSTR* text);     // VT_BYREF|VT_BSTR (the caller frees what it gets back)
    explicit Variant(const VARIANT& value) { // copies
        VariantInit(&FValue);
        VariantCopy(&FValue, &value);
    }
    Variant(const Variant& other) : Variant(other.FValue) {}
    Variant(Variant&& other) noexcept : FValue(other.FValue) { VariantInit(&other.FValue); }
    ~Variant() { VariantClear(&FValue); }
    Variant& operator=(Variant other) noexcept {
        std::swap(FValue, other.FValue);
        return *this;
    }

    // Takes ownership of what v holds and leaves v empty.
    static Variant Adopt(VARIANT& v) {
        Variant r;
        r.FValue = v;
        VariantInit(&v);
        return r;
    }
    // Moves the value into a caller's VARIANT (which must be empty).
    void Detach(VARIANT* target) {
        *target = FValue;
        VariantInit(&FValue);
    }

    VARTYPE Type() const { return FValue.vt; }
    bool IsEmpty() const { return FValue.vt == VT_EMPTY; }
    const VARIANT& Raw() const { return FValue; }
    VARIANT& Raw() { return FValue; }

    // Conversions. They throw DispatchError with DISP_E_TYPEMISMATCH when the
    // value cannot be converted and DISP_E_OVERFLOW when it does not fit.
    int32_t ToInt32() const { return ToInt32(FValue); }
    uint32_t ToUInt32() const { return static_cast<uint32_t>(ToInt32(FValue)); }
    int64_t ToInt64() const { return ToInt64(FValue); }
    double ToDouble() const { return ToDouble(FValue); }
    bool ToBool() const { return ToBool(FValue); }
    std::string ToString() const { return ToString(FValue); }
    DispatchPtr ToDispatch() const { return ToDispatch(FValue); }

    // An integer accepts every integer type whose value fits in 32 bits
    // signed or unsigned (an unsigned value keeps its bits), a double that
    // rounds into range, a Boolean (-1/0), empty (0) and decimal or 0x hex text.
    static int32_t ToInt32(const VARIANT& v);
    static int64_t ToInt64(const VARIANT& v);
    static double ToDouble(const VARIANT& v);
    static bool ToBool(const VARIANT& v);
    static std::string ToString(const VARIANT& v);
    // VT_DISPATCH, VT_UNKNOWN (asked for IDispatch), VT_EMPTY and VT_NULL (null).
    static DispatchPtr ToDispatch(const VARIANT& v);

    // "VT_I4:-1", "VT_BSTR:text", "VT_BOOL:true", "VT_DISPATCH:object".
    std::string Describe() const;

private:
    VARIANT FValue;
};

} // namespace tvo
