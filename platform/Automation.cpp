/*
 * BSTR storage, UTF-8/UTF-16 conversion and VARIANT ownership for the automation boundary. A BSTR
 * is a malloc block that starts with a 4-byte byte count; callers hold a pointer past that count.
 * SysFreeString and SysStringLen step back over the count, so they must only get strings made by
 * SysAllocStringLen. BstrFromUtf8 and Utf8FromBstr join the two converters to that allocator.
 * VariantClear and VariantCopy free or duplicate the BSTR and interface references a VARIANT holds
 * by value.
 */
#include "platform/Automation.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace tvo {

std::string GuidToString(const GUID& g) {
    char text[40];
    // At most 38 characters plus the terminator, so the 40-byte buffer always suffices.
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2,
                  g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
                  g.Data4[7]);
    return text;
}

BSTR SysAllocStringLen(const char16_t* text, uint32_t length) {
    // The limit keeps the byte count, its 4-byte prefix and the terminator within 32 bits; longer
    // requests give nullptr, which reads as the empty string, while a failed allocation throws.
    if (length > (UINT32_MAX - 6) / 2) return nullptr;
    const size_t bytes = size_t(length) * 2;
    auto* block = static_cast<unsigned char*>(std::malloc(4 + bytes + 2));
    if (!block) throw std::bad_alloc();
    // The prefix holds bytes, not characters: a length of 3 stores 6.
    const uint32_t prefix = static_cast<uint32_t>(bytes);
    std::memcpy(block, &prefix, 4);
    auto* chars = reinterpret_cast<char16_t*>(block + 4);
    if (text)
        std::memcpy(chars, text, bytes);
    else
        std::memset(chars, 0, bytes);
    // The terminator is not counted in the prefix, so the result can also be read as
    // NUL-terminated text.
    chars[length] = 0;
    return chars;
}

BSTR SysAllocString(const char16_t* text) {
    if (!text) return nullptr;
    uint32_t n = 0;
    while (text[n]) ++n;
    return SysAllocStringLen(text, n);
}

void SysFreeString(BSTR text) {
    if (text) std::free(reinterpret_cast<unsigned char*>(text) - 4);
}

uint32_t SysStringLen(BSTR text) {
    if (!text) return 0;
    uint32_t bytes;
    std::memcpy(&bytes, reinterpret_cast<unsigned char*>(text) - 4, 4);
    // Converts the stored byte count back to UTF-16 units: 6 gives 3.
    return bytes / 2;
}

std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    // Each UTF-8 byte yields at most one UTF-16 unit (four bytes give a pair), so the input size
    // is an upper bound.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        char32_t cp = b0;
        size_t len = 1;
        if (b0 >= 0x80) {
            size_t need = b0 >= 0xF0 && b0 <= 0xF4   ? 4
                          : b0 >= 0xE0 && b0 <= 0xEF ? 3
                          : b0 >= 0xC2 && b0 <= 0xDF ? 2
                                                     : 0; // C0, C1, F5..FF never lead
            // A sequence cut off by the end of the input counts as invalid.
            bool ok = need != 0 && i + need <= s.size();
            if (ok) {
                cp = need == 2 ? b0 & 0x1F : need == 3 ? b0 & 0x0F : b0 & 0x07;
                for (size_t k = 1; k < need; ++k) {
                    const auto b = static_cast<unsigned char>(s[i + k]);
                    if ((b & 0xC0) != 0x80) {
                        ok = false;
                        break;
                    }
                    cp = (cp << 6) | (b & 0x3F);
                }
                // Reject overlong forms, surrogates and values beyond U+10FFFF.
                if (ok && ((need == 3 && cp < 0x800) || (need == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                           (cp >= 0xD800 && cp <= 0xDFFF)))
                    ok = false;
            }
            if (ok)
                len = need;
            else
                cp = b0; // keep the byte as the character of the same value
        }
        // U+1F600 minus 10000h is F600h; its high 10 bits give D83D and its low 10 bits give DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

static void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Utf16ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        // A high surrogate combines only with an immediately following low one, and the extra ++i
        // consumes that low one.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // A lone surrogate becomes U+FFFD, which is written as EF BF BD.
            cp = 0xFFFD;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

BSTR BstrFromUtf8(std::string_view text) {
    const std::u16string wide = Utf8ToUtf16(text);
    // An input too long for SysAllocStringLen yields nullptr.
    return SysAllocStringLen(wide.data(), static_cast<uint32_t>(wide.size()));
}

std::string Utf8FromBstr(const char16_t* text) {
    if (!text) return {};
    // The length comes from the prefix rather than a terminator, so embedded NULs survive; the
    // pointer must come from SysAllocStringLen.
    return Utf16ToUtf8(std::u16string_view(text, SysStringLen(const_cast<BSTR>(text))));
}

void VariantInit(VARIANT* v) {
    std::memset(v, 0, sizeof *v);
    v->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* v) {
    if (!v) return E_INVALIDARG;
    // By-reference values are not owned, so only the pointer is dropped.
    if (!(v->vt & VT_BYREF)) {
        switch (v->vt) {
        case VT_BSTR: SysFreeString(v->bstrVal); break;
        case VT_DISPATCH:
        case VT_UNKNOWN:
            if (v->punkVal) v->punkVal->Release();
            break;
        default: break;
        }
    }
    // The variant is left as VT_EMPTY with a null union, so clearing it a second time frees
    // nothing.
    VariantInit(v);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* source) {
    if (!dest || !source) return E_INVALIDARG;
    // Without this check, clearing dest would free the string or reference that source still
    // holds.
    if (dest == source) return S_OK;
    VariantClear(dest);
    *dest = *source;
    if (!(source->vt & VT_BYREF)) {
        switch (source->vt) {
        case VT_BSTR:
            // The string is duplicated by length, so embedded NULs are kept.
            dest->bstrVal = source->bstrVal ? SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal))
                                            : nullptr;
            break;
        case VT_DISPATCH:
        case VT_UNKNOWN:
            if (dest->punkVal) dest->punkVal->AddRef();
            break;
        default: break;
        }
    }
    return S_OK;
}

const char* VarTypeName(VARTYPE vt) {
    switch (vt) {
    case VT_EMPTY: return "VT_EMPTY";
    case VT_NULL: return "VT_NULL";
    case VT_I2: return "VT_I2";
    case VT_I4: return "VT_I4";
    case VT_R4: return "VT_R4";
    case VT_R8: return "VT_R8";
    case VT_BSTR: return "VT_BSTR";
    case VT_DISPATCH: return "VT_DISPATCH";
    case VT_ERROR: return "VT_ERROR";
    case VT_BOOL: return "VT_BOOL";
    case VT_VARIANT: return "VT_VARIANT";
    case VT_UNKNOWN: return "VT_UNKNOWN";
    case VT_I1: return "VT_I1";
    case VT_UI1: return "VT_UI1";
    case VT_UI2: return "VT_UI2";
    case VT_UI4: return "VT_UI4";
    case VT_I8: return "VT_I8";
    case VT_UI8: return "VT_UI8";
    case VT_INT: return "VT_INT";
    case VT_UINT: return "VT_UINT";
    // VT_BYREF|VT_BOOL is the only by-reference type with a name here; any other combination gets
    // the fallback.
    case VT_BYREF | VT_BOOL: return "VT_BYREF|VT_BOOL";
    default: return "VT_UNKNOWN_TYPE";
    }
}

} // namespace tvo
