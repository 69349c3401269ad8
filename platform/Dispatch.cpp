/*
 * Serves both sides of an automation call. DispatchArgs reads a DISPPARAMS array in operation
 * order and writes outputs back through by-reference entries. The StoreResult overloads fill a
 * caller's VARIANT, and StatusFromException turns whatever an operation threw into an HRESULT with
 * EXCEPINFO text. On the calling side, InvokeByDispatch reverses the arguments, calls Invoke and
 * takes ownership of the result. TryCallDispatch hands back the status and CallDispatch throws it.
 * ASCII case helpers close the file.
 */
#include "platform/Dispatch.h"

#include <algorithm>
#include <new>

namespace tvo {

DispatchArgs::DispatchArgs(const DISPPARAMS* params, int count) : FParams(params), FCount(count) {
    const uint32_t available = params ? params->cArgs : 0;
    // A negative count takes every entry the caller passed, so such a call never fails the count
    // check.
    if (FCount < 0) FCount = static_cast<int>(available);
    if (FCount > 0 && (!params || !params->rgvarg || available < static_cast<uint32_t>(FCount)))
        ThrowStatus(DISP_E_BADPARAMCOUNT, "too few arguments: expected " + std::to_string(FCount) + ", got " +
                                              std::to_string(available));
}

const VARIANT& DispatchArgs::Entry(int entry) const {
    // Checked against FCount, not cArgs, so entries beyond the declared count cannot be reached.
    if (entry < 0 || entry >= FCount) ThrowStatus(DISP_E_BADPARAMCOUNT, "argument entry out of range");
    return FParams->rgvarg[entry];
}

// Arguments are stored last-first: with 3 arguments, index 0 reads entry 2 and index 2 reads entry
// 0.
const VARIANT& DispatchArgs::Arg(int index) const { return Entry(FCount - 1 - index); }

VARIANT_BOOL* DispatchArgs::BoolRef(int index) const {
    const VARIANT& v = Arg(index);
    if (v.vt == (VT_BYREF | VT_BOOL)) return v.pboolVal;
    // A variant passed by reference that currently holds a Boolean also counts, and its boolVal is
    // written in place.
    if (v.vt == (VT_BYREF | VT_VARIANT) && v.pvarVal && v.pvarVal->vt == VT_BOOL) return &v.pvarVal->boolVal;
    return nullptr;
}

void DispatchArgs::SetOut(int index, const Variant& value) const {
    const VARIANT& entry = Arg(index);
    if (!(entry.vt & VT_BYREF) || !entry.byref)
        ThrowStatus(DISP_E_TYPEMISMATCH, "output argument " + std::to_string(index) + " is not passed by reference");
    switch (entry.vt & VT_TYPEMASK) {
    case VT_I4: *entry.plVal = value.ToInt32(); break;
    case VT_I8: *entry.pllVal = value.ToInt64(); break;
    case VT_R8: *entry.pdblVal = value.ToDouble(); break;
    case VT_BOOL: *entry.pboolVal = value.ToBool() ? VARIANT_TRUE : VARIANT_FALSE; break;
    case VT_BSTR: {
        // The new text is made before the old one is freed, so a throw from the conversion leaves
        // the caller's string as it was.
        BSTR text = BstrFromUtf8(value.ToString());
        SysFreeString(*entry.pbstrVal);
        *entry.pbstrVal = text;
        break;
    }
    // VariantCopy clears the earlier content of the caller's variant before copying into it.
    case VT_VARIANT: VariantCopy(entry.pvarVal, &value.Raw()); break;
    default:
        ThrowStatus(DISP_E_TYPEMISMATCH, std::string("cannot write an output argument of type ") +
                                             VarTypeName(entry.vt));
    }
}

void StoreResult(VARIANT& target, const std::string& value) {
    BSTR text = BstrFromUtf8(value);
    VariantInit(&target);
    target.vt = VT_BSTR;
    target.bstrVal = text;
}

void StoreResult(VARIANT& target, bool value) {
    VariantInit(&target);
    target.vt = VT_BOOL;
    target.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void StoreResult(VARIANT& target, int32_t value) {
    VariantInit(&target);
    target.vt = VT_I4;
    target.lVal = value;
}

// The bits are kept, so 0xFFFFFFFF is stored as VT_I4 -1.
void StoreResult(VARIANT& target, uint32_t value) { StoreResult(target, static_cast<int32_t>(value)); }
void StoreResult(VARIANT& target, uint8_t value) { StoreResult(target, static_cast<int32_t>(value)); }

void StoreResult(VARIANT& target, int64_t value) {
    VariantInit(&target);
    target.vt = VT_I8;
    target.llVal = value;
}

void StoreResult(VARIANT& target, double value) {
    VariantInit(&target);
    target.vt = VT_R8;
    target.dblVal = value;
}

void StoreResult(VARIANT& target, DispatchPtr value) {
    VariantInit(&target);
    target.vt = VT_DISPATCH;
    // Detach hands this reference over to the VARIANT, which from then on owns it.
    target.pdispVal = value.Detach();
}

void StoreResult(VARIANT& target, Variant value) { value.Detach(&target); }

HRESULT StatusFromException(std::exception_ptr error, EXCEPINFO* excepInfo, const char* source) {
    // Any exception other than a DispatchError keeps E_UNEXPECTED, but a std::exception still
    // supplies its message.
    HRESULT status = E_UNEXPECTED;
    std::string message = "unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const DispatchError& e) {
        status = e.Status;
        message = e.what();
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
    }
    if (excepInfo) {
        // Both strings are made before *excepInfo is overwritten; a failure here is swallowed so
        // the status is still returned.
        try {
            BSTR src = BstrFromUtf8(source);
            BSTR description = BstrFromUtf8(message);
            *excepInfo = EXCEPINFO{};
            excepInfo->bstrSource = src;
            excepInfo->bstrDescription = description;
            excepInfo->scode = status;
        } catch (...) {
        }
    }
    return status;
}

// Calls by dispatch; on failure `description` receives the callee's error
// text, when it gave one.
static HRESULT InvokeByDispatch(IDispatch* object, DISPID dispid, const std::vector<Variant>& args, Variant* result,
                                std::string* description) {
    if (!object) return E_POINTER;
    std::vector<VARIANT> reversed(args.size());
    // These are shallow copies: the entries of reversed are never cleared, so args keeps ownership
    // and must outlive the call.
    for (size_t i = 0; i < args.size(); ++i) reversed[args.size() - 1 - i] = args[i].Raw(); // borrowed
    DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<uint32_t>(args.size()),
                      0};
    VARIANT out;
    VariantInit(&out);
    EXCEPINFO info{};
    uint32_t argErr = 0;
    const HRESULT status = object->Invoke(dispid, IID_NULL, 0, DISPATCH_METHOD, &params, &out, &info, &argErr);
    if (description && Failed(status) && info.bstrDescription) *description = Utf8FromBstr(info.bstrDescription);
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
    // Adopting out frees the callee's result even when the caller passed no result pointer.
    Variant owned = Variant::Adopt(out);
    if (result) *result = std::move(owned);
    return status;
}

HRESULT TryCallDispatch(IDispatch* object, DISPID dispid, const std::vector<Variant>& args, Variant* result) {
    return InvokeByDispatch(object, dispid, args, result, nullptr);
}

Variant CallDispatch(IDispatch* object, DISPID dispid, const std::vector<Variant>& args) {
    Variant result;
    std::string description;
    const HRESULT status = InvokeByDispatch(object, dispid, args, &result, &description);
    if (Failed(status)) {
        // The callee's own error text, when it gave one, travels on.
        if (!description.empty()) ThrowStatus(status, description);
        // Without callee text, the message gives the DISPID in decimal and the status as eight hex
        // digits.
        char text[80];
        std::snprintf(text, sizeof text, "dispatch call %d failed with status 0x%08X", dispid,
                      static_cast<uint32_t>(status));
        ThrowStatus(status, text);
    }
    return result;
}

Variant CallDispatch(IDispatch* object, DISPID dispid, std::initializer_list<Variant> args) {
    return CallDispatch(object, dispid, std::vector<Variant>(args));
}

bool SupportsServiceByDispatch(IDispatch* object, std::string_view name) {
    Variant result;
    // A failed call and a result that cannot convert to a Boolean both give false.
    if (Failed(TryCallDispatch(object, 1023, {Variant(name)}, &result))) return false;
    try {
        return result.ToBool();
    } catch (const DispatchError&) {
        return false;
    }
}

bool SameText(std::string_view a, std::string_view b) {
    // Sizes are compared first. Each byte goes through std::tolower as an unsigned value, so bytes
    // above 127 are passed safely to the library call.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

} // namespace tvo
