// The automation layer: text across the boundary and variant conversions.
#include "platform/Automation.h"
#include "platform/Variant.h"

#include <gtest/gtest.h>

#include <functional>

namespace tvo {
namespace {

// Covers empty text, one-, two-, three- and four-byte sequences and an embedded NUL; the explicit
// length 10 keeps the NUL and what follows it, which a plain C-string constructor would cut off.
TEST(Text, ValidUtf8RoundTrips) {
    for (const std::string& text : {std::string(""), std::string("plain"),
                                    std::string("Gr\xC3\xBC\xC3\x9F"
                                                "e"),
                                    std::string("\xE2\x82\xAC 5"), std::string("\xF0\x9F\x94\x8C plug"),
                                    std::string("nul\0inside", 10)}) {
        const BSTR wide = BstrFromUtf8(text);
        EXPECT_EQ(Utf8FromBstr(wide), text);
        // The BSTR from BstrFromUtf8 belongs to the caller and is freed with SysFreeString.
        SysFreeString(wide);
    }
    // A four-byte sequence becomes a UTF-16 surrogate pair.
    EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x94\x8C"), (std::u16string{0xD83D, 0xDD0C}));
}

TEST(Text, InvalidBytesAreKeptAsCharacters) {
    struct Case {
        std::string Utf8;
        std::u16string Utf16;
    };
    // Each byte that does not begin or continue a valid sequence becomes the character of the same
    // value, U+0000 to U+00FF, as in Latin-1; the bytes of a truncated, overlong, surrogate or
    // out-of-range form are each kept this way rather than replaced or dropped.
    const Case cases[] = {
        {"a\xFF"
         "b",
         u"a\u00FFb"},
        {"\xC3", u"\u00C3"},                               // truncated two-byte form
        {"\xE2\x82", u"\u00E2\u0082"},                     // truncated three-byte form
        {"\xC0\xAF", u"\u00C0\u00AF"},                     // overlong
        {"\xE0\x80\xAF", u"\u00E0\u0080\u00AF"},           // overlong
        {"\xED\xA0\x80", u"\u00ED\u00A0\u0080"},           // a surrogate
        {"\xF4\x90\x80\x80", u"\u00F4\u0090\u0080\u0080"}, // beyond U+10FFFF
        {"\xF8\x88\x80", u"\u00F8\u0088\u0080"},           // F5..FF never lead a sequence
        {"\xFE\x80\x80", u"\u00FE\u0080\u0080"},
        {"\x80"
         "x",
         u"\u0080x"}, // a lone continuation byte
    };
    for (const auto& c : cases) {
        const std::u16string wide = Utf8ToUtf16(c.Utf8);
        EXPECT_EQ(wide, c.Utf16) << c.Utf8;
        // Each kept byte comes back as its character: nothing is dropped.
        EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(wide)), wide);
    }
    // In the other direction an unpaired surrogate, high or low, becomes U+FFFD, the bytes EF BF
    // BD, one per lone unit.
    EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', 0xD800, u'b'}), "a\xEF\xBF\xBD"
                                                               "b");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDC00}), "\xEF\xBF\xBD");
}

// One conversion: its result as text, or "error 0x..." with the status.
std::string Convert(const std::function<std::string()>& conversion) {
    try {
        return conversion();
    } catch (const DispatchError& e) {
        // Formats the status as eight hex digits, such as 0x80020005 for a type mismatch.
        char text[32];
        std::snprintf(text, sizeof text, "error 0x%08X", static_cast<uint32_t>(e.Status));
        return text;
    }
}

// Sets the variant's type tag and union member directly, reaching states the constructors do not
// give, such as VT_UI4 with the top bit set or a VT_BYREF pointer; the auto parameter makes this a
// template on the setter.
Variant Raw(VARTYPE vt, auto setter) {
    Variant v;
    v.Raw().vt = vt;
    setter(v.Raw());
    return v;
}

TEST(VariantConversion, Table) {
    // These are the standard DISP_E_TYPEMISMATCH and DISP_E_OVERFLOW statuses.
    const std::string mismatch = "error 0x80020005", overflow = "error 0x8002000A";
    int32_t referenced = 77;
    // Each helper copies the variant into a deferred conversion, so the call and anything it
    // throws happen inside Convert.
    const auto toInt = [](const Variant& v) { return [v] { return std::to_string(v.ToInt32()); }; };
    const auto toInt64 = [](const Variant& v) { return [v] { return std::to_string(v.ToInt64()); }; };
    const auto toText = [](const Variant& v) { return [v] { return v.ToString(); }; };
    const auto toBool = [](const Variant& v) {
        return [v] { return std::string(v.ToBool() ? "true" : "false"); };
    };
    const auto toDouble = [](const Variant& v) { return [v] { return std::to_string(v.ToDouble()); }; };
    const std::pair<std::function<std::string()>, std::string> cases[] = {
        {toInt(Variant(5)), "5"},
        {toInt(Variant(uint32_t(0xFFFFFFFF))), "-1"},
        {toInt(Raw(VT_UI4, [](VARIANT& r) { r.ulVal = 0x80000000u; })), "-2147483648"},
        {toInt(Variant(int64_t(0x100000000))), overflow},
        {toInt(Variant(int64_t(-2147483649))), overflow},
        {toInt(Variant(2.5)), "2"},
        {toInt(Variant(3.5)), "4"},
        {toInt(Variant(1e300)), overflow},
        {toInt(Variant(true)), "-1"},
        {toInt(Variant()), "0"},
        {toInt(Variant("0x10")), "16"},
        {toInt(Variant("$1F")), "31"},
        {toInt(Variant(" -42 ")), "-42"},
        {toInt(Variant("12abc")), mismatch},
        {toInt(Variant("")), mismatch},
        {toInt(Variant(nullptr)), mismatch},
        {toInt(Raw(VT_BYREF | VT_I4, [&](VARIANT& r) { r.plVal = &referenced; })), "77"},
        {toInt(Raw(VT_BYREF | VT_I4, [](VARIANT& r) { r.plVal = nullptr; })), mismatch},
        {toInt(Raw(VT_ERROR, [](VARIANT& r) { r.scode = 0; })), mismatch},
        {toInt64(Variant("-9223372036854775808")), "-9223372036854775808"},
        {toInt64(Variant("9223372036854775808")), overflow},
        {toInt64(Raw(VT_UI8, [](VARIANT& r) { r.ullVal = ~0ull; })), overflow},
        {toText(Variant(true)), "True"},
        {toText(Variant(-3)), "-3"},
        {toText(Variant(1.5)), "1.5"},
        {toText(Variant(int64_t(1) << 40)), "1099511627776"},
        {toText(Variant(nullptr)), mismatch},
        {toBool(Variant("FALSE")), "false"},
        {toBool(Variant(" true ")), "true"},
        {toBool(Variant("0")), "false"},
        {toBool(Variant("maybe")), mismatch},
        {toBool(Variant(0.0)), "false"},
        {toDouble(Variant("1.25")), "1.250000"},
        {toDouble(Variant("1,25")), mismatch},
        {toDouble(Variant("nan")), mismatch},
    };
    for (const auto& [conversion, expected] : cases)
        EXPECT_EQ(Convert(conversion), expected);
}

// Describe writes the type tag, a colon and the value, keeping text verbatim with its newline, a
// null dispatch as null and an empty variant with nothing after the colon.
TEST(VariantConversion, Describe) {
    EXPECT_EQ(Variant(-1).Describe(), "VT_I4:-1");
    EXPECT_EQ(Variant(int64_t(-1)).Describe(), "VT_I8:-1");
    EXPECT_EQ(Variant("two\nlines").Describe(), "VT_BSTR:two\nlines");
    EXPECT_EQ(Variant(false).Describe(), "VT_BOOL:false");
    EXPECT_EQ(Variant(nullptr).Describe(), "VT_DISPATCH:null");
    EXPECT_EQ(Variant().Describe(), "VT_EMPTY:");
}

} // namespace
} // namespace tvo
