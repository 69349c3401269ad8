// The clock-core check and how the driver hands out its generators.
#include "NetlistCheck.h"
#include "host/Dispids.h"
#include "plugin/QuorinDriver.h"
#include "refhost/clockcore/ClockCoreObjects.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tvo {
namespace {

using refhost::ClockCoreObject;
using refhost::ClockModifier;

// Builds a throwaway driver and asks it, through dispatch, for a new clock-core generator. Because
// the returned pointer holds the generator's only reference, the generator outlives the local
// driver.
DispatchPtr NewCheck() {
    TQuorinDriver driver(TDeviceKind(0));
    return CallDispatch(static_cast<IDispatch*>(&driver), dispid::TarvoDriver::ClockCoreGenerator)
        .ToDispatch();
}

// Runs CheckClockCore on the given core with a freshly made generator and reads its Variant answer
// as a boolean.
bool Check(IDispatch* core) {
    return CallDispatch(NewCheck(), dispid::ClockCoreGenerator::CheckClockCore, {Variant(core)}).ToBool();
}

// Builds a reference-host clock core with a single output, CLKOUT0, whose modifier carries the
// given numerator, denominator and scale.
DispatchPtr CoreWithClkOut0(double numerator, double denominator, double scale) {
    auto core = DispatchObject::Make<ClockCoreObject>(
        std::map<std::string, ClockModifier>{{"CLKOUT0", {numerator, denominator, scale}}});
    return DispatchPtr(static_cast<IDispatch*>(core.Get()));
}

struct CheckCase {
    const char* what;
    double numerator, denominator, scale;
    bool answer;
};

TEST(ClockCoreCheck, WindowAndRatio) {
    // The cases expect a pass only when numerator × scale lies strictly between 600 and 1200, and
    // numerator / denominator lies between 2/106 and 64/1 and matches within about 1e-7. For
    // example, 7/3 at scale 100 gives a product of 700 and passes, while 645/10 = 64.5 fails. A
    // zero denominator and a NaN numerator must also give false.
    const CheckCase cases[] = {
        {"product exactly 600", 600, 300, 1, false},
        {"product exactly 1200", 1200, 600, 1, false},
        {"product 600.5, ratio 1 = 2/2", 600.5, 600.5, 1, true},
        {"product 1199.9, ratio 2", 1199.9, 599.95, 1, true},
        {"ratio 64 = 64/1", 640, 10, 1, true},
        {"ratio 64.5 needs a multiplier above 64", 645, 10, 1, false},
        {"smallest ratio 2/106", 1, 53, 1000, true},
        {"ratio 0.018 below 2/106", 0.9, 50, 1000, false},
        {"ratio 5/2 within 1e-7", 2.50000005, 1, 400, true},
        {"ratio 5/2 off by 5e-7", 2.5000005, 1, 400, false},
        {"ratio 7/3 from scaled data", 7, 3, 100, true},
        {"zero denominator", 1000, 0, 1, false},
        {"numerator not a number", std::nan(""), 1, 1, false},
    };
    for (const auto& c : cases) {
        // Tags any failure with the case text, since the loop's expectation is the same line for
        // every case.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Check(CoreWithClkOut0(c.numerator, c.denominator, c.scale).Get()), c.answer);
    }
}

TEST(ClockCoreCheck, AsksTheHostOnlyWhatItNeeds) {
    namespace d = dispid::ClockModifierData;
    // The expected logs show the order of host reads. Without CLKOUT0 the check stops after
    // ModifierData. Outside the window it stops after Numerator and Scale. Only inside the window
    // does it read Numerator again, together with Denominator.
    const DISPID modifierData = dispid::ClockCore::ModifierData;
    struct OrderCase {
        const char* what;
        std::map<std::string, ClockModifier> outputs;
        std::vector<DISPID> calls;
    } cases[] = {
        {"no CLKOUT0", {{"CLKOUT1", {1000, 10, 1}}}, {modifierData}},
        {"outside the window", {{"CLKOUT0", {100, 10, 1}}}, {modifierData, d::Numerator, d::Scale}},
        {"inside the window",
         {{"CLKOUT0", {1000, 10, 1}}},
         {modifierData, d::Numerator, d::Scale, d::Numerator, d::Denominator}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Uses a fresh log per case. The recorder shares it with every object it wraps, so calls
        // on the modifier data handed out by the core land in the same vector.
        auto log = std::make_shared<std::vector<DISPID>>();
        auto core = DispatchObject::Make<ClockCoreObject>(c.outputs);
        // The check's answer is ignored here; only the sequence of DISPIDs that reaches the host
        // is compared.
        Check(test::Recorder::Wrap(core.Get(), log).Get());
        EXPECT_EQ(*log, c.calls);
    }
}

TEST(ClockCoreCheck, FailingHostCallFailsTheCall) {
    // A core whose modifier data does not answer Scale.
    auto data = DispatchObject::Make<DispatchObject>();
    data->On(dispid::ClockModifierData::Numerator, [](const DispatchArgs&) { return Variant(1000.0); });
    auto core = DispatchObject::Make<DispatchObject>();
    core->On(dispid::ClockCore::ModifierData,
             [data](const DispatchArgs&) { return Variant(static_cast<IDispatch*>(data.Get())); });
    Variant result;
    // The missing member's status comes back from CheckClockCore itself, rather than as a false
    // answer, and result stays empty.
    EXPECT_EQ(TryCallDispatch(NewCheck().Get(), dispid::ClockCoreGenerator::CheckClockCore,
                              {Variant(static_cast<IDispatch*>(core.Get()))}, &result),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_TRUE(result.IsEmpty());
}

TEST(ClockCoreGenerators, NewCountedObjectOnEveryRequest) {
    TQuorinDriver driver(TDeviceKind(0));
    IDispatch* self = &driver;
    const struct {
        DISPID operation;
        const char* service;
    } generators[] = {{dispid::TarvoDriver::ClockCoreGenerator, "clockcoregenerator"},
                      {dispid::TarvoDriver::ClockCoreTemplateGenerator, "CLOCKCORETEMPLATEGENERATOR"},
                      {dispid::TarvoDriver::ClockGeneratorTargetCore, "TargetCoreGenerator"}};
    for (const auto& g : generators) {
        SCOPED_TRACE(g.service);
        // Two requests for the same generator must yield two distinct objects.
        DispatchPtr first = CallDispatch(self, g.operation).ToDispatch();
        DispatchPtr second = CallDispatch(self, g.operation).ToDispatch();
        ASSERT_TRUE(first && second);
        EXPECT_NE(first.Get(), second.Get());
        // Each generator must accept its own service name and none of the others'. The names are
        // written in differing case, and each spelling must still be accepted by its own
        // generator.
        for (const auto& other : generators)
            EXPECT_EQ(SupportsServiceByDispatch(first.Get(), other.service), &other == &g) << other.service;
        // No generator may claim the driver's own service.
        EXPECT_FALSE(SupportsServiceByDispatch(first.Get(), "TarvoDriver"));
        // The caller holds the only reference: releasing it frees the generator.
        EXPECT_EQ(first.Detach()->Release(), 0);
        Variant result;
        // DISPID 1 is expected to be answered with E_NOTIMPL, showing that second is still a live
        // object after first was freed.
        EXPECT_EQ(TryCallDispatch(second.Get(), 1, {}, &result), E_NOTIMPL);
    }
}

} // namespace
} // namespace tvo
