// Filling clock-core templates.
#include "host/Dispids.h"
#include "plugin/QuorinDriver.h"
#include "refhost/clockcore/ClockCoreObjects.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tvo {
namespace {

using refhost::ClockCoreTemplateObject;
using refhost::TemplateActual;
using refhost::TemplateParameter;
using refhost::TemplateTarget;

// Everything one fill leaves behind: the call status, the answer, the parameters in the order they
// were written, and how often the template was prepared.
struct FillResult {
    HRESULT Status;
    Variant Answer;
    std::vector<std::string> Parameters; // "NAME [flag] = VALUE"
    // Count the template object kept of its preparation. The tests expect one after a successful
    // fill and zero when the generator declines.
    int PrepareCount;
};

// Gets the generator from a driver of kind 0 through its dispatch member. Builds a template whose
// input target is "CLKIN" at inputMHz, and passes that template as the only argument of
// FillTemplate. The parameters are read back even when the call fails, so a test can see what was
// written before the failure.
FillResult Fill(double inputMHz, std::vector<TemplateTarget> targets, std::vector<TemplateActual> actuals) {
    TQuorinDriver driver(TDeviceKind(0));
    const DispatchPtr generator =
        CallDispatch(static_cast<IDispatch*>(&driver), dispid::TarvoDriver::ClockCoreTemplateGenerator)
            .ToDispatch();
    auto tmpl = DispatchObject::Make<ClockCoreTemplateObject>(TemplateTarget{"CLKIN", inputMHz},
                                                              std::move(targets), std::move(actuals));
    FillResult r;
    r.Status = TryCallDispatch(generator.Get(), dispid::ClockCoreTemplateGenerator::FillTemplate,
                               {Variant(static_cast<IDispatch*>(tmpl.Get()))}, &r.Answer);
    for (const TemplateParameter& p : tmpl->Parameters())
        r.Parameters.push_back(p.Name + (p.Flag ? " [true] = " : " [false] = ") + p.Value);
    r.PrepareCount = tmpl->PrepareCount();
    return r;
}

// An actual reads as name, target index, multiply, divide, phase. For example, {"CLKFX", 0, 7, 3,
// 0} maps to SYS and gives divide 3 and multiply 7.
TEST(ClockCoreTemplate, WritesEveryParameterInOrder) {
    const FillResult r = Fill(100, {{"SYS", 100}, {"MEM", 200}, {"IO", 25}},
                              {
                                  {"CLKFX", 0, 7, 3, 0},
                                  {"CLKDV", 1, 0, 2.5, 45},
                                  {"CLK90", 3, 1, 1, 90},   // index = target count: drives nothing
                                  {"clkfx", -1, 1, 0.4, 0}, // lower case: the general branch
                                  {"CLK0", 2, 2.5, 2.5, 359.5},
                              });
    ASSERT_EQ(r.Status, S_OK);
    EXPECT_EQ(r.Answer.Describe(), "VT_BOOL:true");
    EXPECT_EQ(r.PrepareCount, 1);
    // Outputs are lettered by the position of their target, not by its name. CLKFX writes no
    // phase, and CLKDV writes only a map and a four-decimal divide. Other names are rounded to
    // whole numbers: 2.5 gives 3, 359.5 gives 360 and 0.4 gives 0. An index of -1, or one equal to
    // the target count, writes "open" with the flag false.
    const std::vector<std::string> expected = {
        "FACTORY_JF [true] = F0F0",
        "CLKIN_PERIOD [true] = 10.0000",
        "CLKA [true] = ",
        "CLKB [true] = ",
        "CLKC [true] = ",
        "CLKFX_MAP [true] = SYS_BUF",
        "CLKFX_DIVIDE [true] = 3",
        "CLKFX_MULTIPLY [true] = 7",
        "CLKDV_MAP [true] = MEM_BUF",
        "CLKDV_DIVIDE [true] = 2.5000",
        "CLK90_MAP [false] = open",
        "CLK90_DIVIDE [true] = 1",
        "CLK90_MULTIPLY [true] = 1",
        "CLK90_PHASE [true] = 90",
        "clkfx_MAP [false] = open",
        "clkfx_DIVIDE [true] = 0",
        "clkfx_MULTIPLY [true] = 1",
        "clkfx_PHASE [true] = 0",
        "CLK0_MAP [true] = IO_BUF",
        "CLK0_DIVIDE [true] = 3",
        "CLK0_MULTIPLY [true] = 3",
        "CLK0_PHASE [true] = 360",
    };
    EXPECT_EQ(r.Parameters, expected);
}

TEST(ClockCoreTemplate, InputPeriodAndZeroValues) {
    const struct {
        double input;
        const char* period;
    } periods[] = {
        {100, "10.0000"}, {33.333, "30.0003"}, {7.5, "133.3333"}, {1000, "1.0000"}, {0.001, "1000000.0000"}};
    for (const auto& p : periods) {
        const FillResult r = Fill(p.input, {{"SYS", 1}}, {});
        ASSERT_EQ(r.Status, S_OK);
        // With one target and no actuals, the template holds FACTORY_JF, CLKIN_PERIOD and CLKA.
        ASSERT_EQ(r.Parameters.size(), 3u);
        EXPECT_EQ(r.Parameters[1], std::string("CLKIN_PERIOD [true] = ") + p.period);
    }
    // A zero divide or multiply of CLKFX gives empty texts.
    const FillResult r = Fill(100, {{"SYS", 1}}, {{"CLKFX", 0, 0, 0, 0}});
    // The three base parameters, then the map, divide and multiply of CLKFX.
    ASSERT_EQ(r.Parameters.size(), 6u);
    EXPECT_EQ(r.Parameters[4], "CLKFX_DIVIDE [true] = ");
    EXPECT_EQ(r.Parameters[5], "CLKFX_MULTIPLY [true] = ");
}

TEST(ClockCoreTemplate, TargetsWithoutOutputsAndNoTargets) {
    // Each target without an output still gets its lettered entry, left empty.
    FillResult r = Fill(50, {{"A", 1}, {"B", 2}}, {});
    EXPECT_EQ(r.Answer.Describe(), "VT_BOOL:true");
    EXPECT_EQ(r.Parameters,
              (std::vector<std::string>{"FACTORY_JF [true] = F0F0", "CLKIN_PERIOD [true] = 20.0000",
                                        "CLKA [true] = ", "CLKB [true] = "}));
    // Without targets the call still succeeds but answers false. Nothing is written and nothing is
    // prepared, so the generator declines before touching the template.
    r = Fill(50, {}, {{"CLKFX", 0, 2, 1, 0}});
    EXPECT_EQ(r.Status, S_OK);
    EXPECT_EQ(r.Answer.Describe(), "VT_BOOL:false");
    EXPECT_TRUE(r.Parameters.empty());
    EXPECT_EQ(r.PrepareCount, 0);
}

TEST(ClockCoreTemplate, UnusableValuesFailTheCallAndKeepWhatWasWritten) {
    // A zero input frequency would make the period a division by zero.
    for (double input : {0.0, -10.0, std::nan(""), HUGE_VAL}) {
        SCOPED_TRACE(input);
        const FillResult r = Fill(input, {{"SYS", 1}}, {});
        EXPECT_EQ(r.Status, E_UNEXPECTED);
        EXPECT_TRUE(r.Answer.IsEmpty());
        // Only FACTORY_JF is written before the input is checked.
        EXPECT_EQ(r.Parameters, std::vector<std::string>{"FACTORY_JF [true] = F0F0"});
    }
    // A value that is not a number is never written as text.
    const FillResult r = Fill(100, {{"SYS", 1}}, {{"CLK0", 0, 1, std::nan(""), 0}});
    EXPECT_EQ(r.Status, E_UNEXPECTED);
    // Here the three base parameters and the map are written, and the fill stops at the NaN
    // divide.
    EXPECT_EQ(r.Parameters.size(), 4u);
    EXPECT_EQ(r.Parameters.back(), "CLK0_MAP [true] = SYS_BUF");
}

} // namespace
} // namespace tvo
