// Both sides of a dispatch call: unpacking the arguments and packing the
// result of an operation that is served (DispatchArgs, InvokeOperation), and
// calling an operation of another object by DISPID (CallDispatch).
#pragma once

#include "platform/Automation.h"
#include "platform/ComPtr.h"
#include "platform/Variant.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

namespace tvo {

// The arguments of one call. Arguments lie in the array in reverse order: of
// an operation with n arguments, argument i (in operation order) is entry
// n - 1 - i. A call that carries fewer than n entries, or a null array,
// fails with DISP_E_BADPARAMCOUNT before any entry is read; entries beyond
// n are not looked at.
class DispatchArgs {
public:
    // count < 0: the operation takes whatever the caller passed.
    DispatchArgs(const DISPPARAMS* params, int count);

    int Count() const { return FCount; }
    const VARIANT& Arg(int index) const;   // operation order
    const VARIANT& Entry(int entry) const; // array order

    int32_t Int(int index) const { return Variant::ToInt32(Arg(index)); }
    uint32_t UInt(int index) const { return static_cast<uint32_t>(Int(index)); }
    int64_t Int64(int index) const { return Variant::ToInt64(Arg(index)); }
    double Double(int index) const { return Variant::ToDouble(Arg(index)); }
    bool Bool(int index) const { return Variant::ToBool(Arg(index)); }
    std::string Str(int index) const { return Variant::ToString(Arg(index)); }
    DispatchPtr Object(int index) const { return Variant::ToDispatch(Arg(index)); }

    // A by-reference Boolean: the caller's variable, or null when the entry
    // is passed by value (then nothing is written back).
    VARIANT_BOOL* BoolRef(int index) const;

    // Writes an output argument through the caller's reference: VT_BYREF
    // with VT_I4, VT_I8, VT_R8, VT_BOOL, VT_BSTR (the old text is freed) or
    // VT_VARIANT (which then holds a copy of the value). Any other entry, or
    // a null reference, fails with DISP_E_TYPEMISMATCH.
    void SetOut(int index, const Variant& value) const;

private:
    const DISPPARAMS* FParams;
    int FCount;
};

// Packs an operation's result into the caller's VARIANT: strings as VT_BSTR,
// Booleans as VT_BOOL (-1/0), 8- and 32-bit integers as VT_I4 with the same
// bits, 64-bit integers as VT_I8, objects as VT_DISPATCH.
void StoreResult(VARIANT& target, const std::string& value);
void StoreResult(VARIANT& target, bool value);
void StoreResult(VARIANT& target, int32_t value);
void StoreResult(VARIANT& target, uint32_t value);
void StoreResult(VARIANT& target, uint8_t value);
void StoreResult(VARIANT& target, int64_t value);
void StoreResult(VARIANT& target, double value);
void StoreResult(VARIANT& target, DispatchPtr value);
void StoreResult(VARIANT& target, Variant value);

// The status that a caught exception stands for: a DispatchError's own
// status, 0x8000FFFF for anything else. Fills excepInfo when given.
HRESULT StatusFromException(std::exception_ptr error, EXCEPINFO* excepInfo, const char* source);

// Runs one served operation: unpacks `count` arguments, calls op, stores its
// result (unless it returns void or the caller gave no result VARIANT) and
// answers S_OK; any exception becomes the failing status and nothing is stored.
template <class Op>
HRESULT InvokeOperation(DISPPARAMS* params, int count, VARIANT* result, EXCEPINFO* excepInfo, Op&& op) {
    try {
        DispatchArgs args(params, count);
        if constexpr (std::is_void_v<std::invoke_result_t<Op, DispatchArgs&>>) {
            op(args);
        } else {
            auto value = op(args);
            if (result) StoreResult(*result, std::move(value));
        }
        return S_OK;
    } catch (...) {
        return StatusFromException(std::current_exception(), excepInfo, "Quorin.TVO");
    }
}

// Calls operation `dispid` of `object` with the arguments in operation order
// (they are passed in reverse, as dispatch requires). Throws DispatchError
// with the callee's status when it fails, or E_POINTER for a null object.
Variant CallDispatch(IDispatch* object, DISPID dispid, std::initializer_list<Variant> args = {});
Variant CallDispatch(IDispatch* object, DISPID dispid, const std::vector<Variant>& args);
inline Variant CallDispatch(const DispatchPtr& object, DISPID dispid, std::initializer_list<Variant> args = {}) {
    return CallDispatch(object.Get(), dispid, args);
}
// As CallDispatch, but answers the status instead of throwing.
HRESULT TryCallDispatch(IDispatch* object, DISPID dispid, const std::vector<Variant>& args, Variant* result);

// Asks an object's support-service query (DISPID 1023) by dispatch.
bool SupportsServiceByDispatch(IDispatch* object, std::string_view name);

bool SameText(std::string_view a, std::string_view b); // equal ignoring ASCII case
std::string UpperCase(std::string_view text);          // ASCII letters in upper case

} // namespace tvo
