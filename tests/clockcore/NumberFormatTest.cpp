// Number texts of templates and netlists, also under a locale whose decimal
// separator is a comma.
#include "clockcore/NumberFormat.h"
#include "host/Dispids.h"
#include "plugin/QuorinDriver.h"
#include "refhost/clockcore/ClockCoreObjects.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <stdexcept>

// GCC says so with __SANITIZE_ADDRESS__, clang with __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define TVO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TVO_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(TVO_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

namespace tvo {
namespace {

TEST(NumberFormat, CustomFormats) {
    const struct {
        double value;
        const char* format;
        const char* text;
    } cases[] = {
        {10, "0.0000", "10.0000"},
        {1e9 / (33.333 * 1e6), "0.0000", "30.0003"},
        {1e9 / (7.5 * 1e6), "0.0000", "133.3333"},
        {2.5, "0.0000", "2.5000"},
        {0.03125, "0.0000", "0.0313"}, // an exact half rounds away from zero
        {-0.03125, "0.0000", "-0.0313"},
        {2.00005, "0.0000", "2.0000"},  // the double lies just below the half
        {1.00005, "0.0000", "1.0001"},  // and this one just above it
        {9.99995, "0.0000", "10.0000"}, // the carry reaches the integer places
        {-0.00001, "0.0000", "0.0000"}, // no minus sign on a zero text
        {3, "####", "3"},
        {0, "####", ""},
        {0.4, "####", ""},
        {0.5, "####", "1"},
        {1234567, "####", "1234567"},
        {-7, "####", "-7"},
        {90, "##0", "90"},
        {0, "##0", "0"},
        {0.4, "##0", "0"},
        {2.5, "##0", "3"},
        {-2.5, "##0", "-3"},
        {7, "###0", "7"},
        {1e20, "###0", "100000000000000000000"},
        {1.25, "0.0#", "1.25"},
        {1.2, "0.0#", "1.2"},
        {0.25, "#.##", ".25"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.value, c.format), c.text) << c.value << " " << c.format;
    EXPECT_THROW(FormatFloat(1, "0,000"), std::invalid_argument);
    EXPECT_THROW(FormatFloat(NAN, "0.0000"), std::domain_error);
    EXPECT_THROW(FormatFloat(-INFINITY, "####"), std::domain_error);
}

TEST(NumberFormat, FloatText) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {10, "10"},
        {40.625, "40.625"},
        {44.375, "44.375"},
        {1000.0 / 27, "37.037037037037"},
        {2.0 / 3, "0.666666666666667"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {0, "0"},
        {-0.0, "0"},
        {1e13, "10000000000000"},
        {123456789012345, "123456789012345"},
        {999999999999999.9, "1E15"},
        {1e20, "1E20"},
        {0.00001, "0.00001"},
        {0.0000015, "1.5E-6"},
        {-1e-300, "-1E-300"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatText(c.value), c.text) << c.value;
    EXPECT_THROW(FloatText(NAN), std::domain_error);
    EXPECT_THROW(FloatText(INFINITY), std::domain_error);
}

// glibc keeps the LOCPATH search list that newlocale and setlocale build
// (argz) for good; leak checks are not to count it.
struct KeptByTheCLibrary {
#if defined(TVO_ADDRESS_SANITIZER)
    __lsan::ScopedDisabler Disabler;
#endif
};

// A locale with a comma as the decimal separator: one that is installed, or
// one generated with localedef into a temporary folder (found through
// LOCPATH). Empty when neither works.
std::string CommaLocale() {
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8", "de_DE"};
    const auto find = [&]() -> std::string {
        [[maybe_unused]] const KeptByTheCLibrary kept;
        for (const char* name : names)
            if (locale_t l = newlocale(LC_NUMERIC_MASK, name, locale_t(0))) {
                freelocale(l);
                return name;
            }
        return {};
    };
    if (std::string name = find(); !name.empty()) return name;
    const std::string folder = ::testing::TempDir() + "tvo-locales";
    const std::string command = "mkdir -p '" + folder + "' && localedef -i de_DE -f UTF-8 '" + folder +
                                "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return {};
    setenv("LOCPATH", folder.c_str(), 1);
    return find();
}

// Sets the process's C and C++ numeric locale.
void SetNumericLocale(const char* name) {
    [[maybe_unused]] const KeptByTheCLibrary kept;
    ASSERT_NE(std::setlocale(LC_NUMERIC, name), nullptr) << name;
    std::locale::global(std::locale(std::locale::classic(), name, std::locale::numeric));
}

// Everything the clock-core generators turn into text for one template and
// one netlist (the time stamp line left out).
std::vector<std::string> GeneratedTexts() {
    TQuorinDriver driver(TDeviceKind(0));
    IDispatch* self = &driver;
    std::vector<std::string> texts;

    const DispatchPtr filler =
        CallDispatch(self, dispid::TarvoDriver::ClockCoreTemplateGenerator).ToDispatch();
    auto tmpl = DispatchObject::Make<refhost::ClockCoreTemplateObject>(
        refhost::TemplateTarget{"CLKIN", 33.333}, std::vector<refhost::TemplateTarget>{{"SYS", 100}},
        std::vector<refhost::TemplateActual>{{"CLKDV", 0, 1, 2.5, 0}, {"CLK0", 0, 1.5, 2.5, 12.5}});
    CallDispatch(filler, dispid::ClockCoreTemplateGenerator::FillTemplate,
                 {Variant(static_cast<IDispatch*>(tmpl.Get()))});
    for (const auto& p : tmpl->Parameters())
        texts.push_back(p.Name + "=" + p.Value);

    const DispatchPtr writer = CallDispatch(self, dispid::TarvoDriver::ClockGeneratorTargetCore).ToDispatch();
    refhost::TargetCoreSettings settings;
    settings.InputFrequency = 27;
    settings.Outputs[0] = {2, 4, true};
    settings.Outputs[1] = {0, 22.5, true};
    auto file = DispatchObject::Make<refhost::TextFileObject>();
    auto core = DispatchObject::Make<refhost::TargetCoreObject>(settings);
    CallDispatch(
        writer, dispid::TargetCoreGenerator::GenerateTargetCore,
        {Variant(static_cast<IDispatch*>(file.Get())), Variant(static_cast<IDispatch*>(core.Get()))});
    for (const auto& line : file->Lines())
        if (line.find("timeStamp") == std::string::npos) texts.push_back(line);
    return texts;
}

TEST(NumberFormat, CommaLocaleLeavesTheTextsUnchanged) {
    const std::vector<std::string> expected = GeneratedTexts();
    EXPECT_NE(std::find(expected.begin(), expected.end(), "CLKDV_DIVIDE=2.5000"), expected.end());
    EXPECT_NE(std::find(expected.begin(), expected.end(), "      (property CLKOUT1_PHASE (string \"22.5\"))"),
              expected.end());

    const std::string name = CommaLocale();
    if (name.empty())
        GTEST_SKIP() << "no locale with a decimal comma is installed and localedef could not make one";
    SetNumericLocale(name.c_str());
    if (HasFatalFailure()) return;
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    const std::string probeText = probe;

    const std::vector<std::string> texts = GeneratedTexts();
    const std::string fixed = FormatFloat(2.5, "0.0000") + " " + FloatText(40.625);

    SetNumericLocale("C");
    ASSERT_EQ(probeText, "1,5") << "the locale " << name << " is not in force";
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(fixed, "2.5000 40.625");
}

} // namespace
} // namespace tvo
