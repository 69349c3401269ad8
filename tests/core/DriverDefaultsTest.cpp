// The generic driver as the host sees it through Invoke: every default, the
// delegations that honour overrides, the capability query and the by-reference
// flags of CustomAction_GetState.
#include "TestSupport.h"

#include "host/Dispids.h"

#include <set>

namespace tvo {
namespace {

using test::Answer;
using test::Ask;
using test::Fails;
using test::Ok;

// One row of the default table: the DISPID, the arguments it is given and the answer the generic
// driver must give.
struct DefaultCase {
    DISPID Dispid;
    std::vector<Variant> Args;
    Answer Expected;
};

// Every operation of the generic driver with its default answer. Void operations answer VT_EMPTY.
// Run control without a bound device fails with E_UNEXPECTED. The later additions include a
// library path built from ModuleFolder().
std::vector<DefaultCase> DefaultCases() {
    const auto str = [](std::string text) { return Ok("VT_BSTR:" + text); };
    const auto i4 = [](int32_t v) { return Ok("VT_I4:" + std::to_string(v)); };
    const Answer empty = str(""), no = Ok("VT_BOOL:false"), yes = Ok("VT_BOOL:true"),
                 none = Ok("VT_DISPATCH:null"), nothing = Ok("VT_EMPTY:"), noDevice = Fails(E_UNEXPECTED);
    // Null object argument for operations that take an IDispatch.
    const Variant nullObject(nullptr);
    return {
        // Device information, 503379..503424.
        {503379, {}, i4(0)},
        {503380, {}, str("Generic Tarvo Device")},
        {503381, {}, str("Generic Tarvo Device")},
        {503382, {}, empty},
        {503383, {}, empty},
        {503384, {}, empty},
        {503385, {}, empty},
        {503386, {}, empty},
        {503387, {}, i4(-1)},
        {503388, {}, i4(-1)},
        {503389, {}, str("Generic")},
        {503390, {}, str("Generic")},
        {503391, {}, str("Un-Classified Packages")},
        {503392, {}, empty},
        {503393, {}, empty},
        {503394, {}, empty},
        {503395, {}, str("? x ? mm")},
        {503396, {}, empty},
        {503397, {}, empty},
        {503398, {}, empty},
        {503399, {}, empty},
        {503400, {}, empty},
        {503401, {}, empty},
        {503402, {}, empty},
        {503403, {}, empty},
        {503404, {}, empty},
        {503405, {}, empty},
        {503406, {}, none},
        {503407, {}, empty},
        {503408, {}, i4(4)},
        {503409, {}, i4(0)},
        {503410, {}, i4(-1)},
        {503411, {0}, none},
        {503412, {}, empty},
        {503413, {}, i4(-1)},
        {503414, {}, i4(-1)},
        {503415, {}, i4(-1)},
        {503416, {}, no},
        {503417, {}, i4(-1)},
        {503418, {}, i4(-1)},
        {503419, {}, i4(-1)},
        {503420, {}, i4(-1)},
        {503421, {}, i4(0)},
        {503422, {0}, none},
        {503423, {}, str("Generic Tarvo Device")},
        {503424, {"ProcessorDeviceName"}, empty},
        // Driver, 503753..503822.
        {503753, {}, none},
        {503754, {nullObject}, yes},
        {503755, {}, no},
        {503756, {}, i4(0)},
        {503757, {}, no},
        {503758, {}, no},
        {503759, {}, nothing},
        {503760, {}, none},
        {503761, {"None"}, yes},
        {503762, {}, nothing},
        {503763, {}, empty},
        {503764, {}, yes},
        {503765, {}, yes},
        {503766, {0, int64_t(5)}, no},
        {503767, {0}, i4(0)},
        {503768, {0}, i4(0)},
        {503769, {0}, empty},
        {503770, {0}, empty},
        {503771, {}, i4(0)},
        {503772, {}, i4(-1)},
        {503773, {}, i4(-1)},
        {503774, {}, i4(1)},
        {503775, {0}, i4(0)},
        {503776, {0}, i4(0)},
        {503777, {0}, i4(1)},
        {503778, {0}, empty},
        {503779, {0}, empty},
        {503780, {}, i4(0)},
        {503781, {}, i4(-1)},
        {503782, {0}, yes},
        {503783, {0}, yes},
        {503784, {}, yes},
        {503785, {}, no},
        {503786, {}, no},
        {503787, {}, i4(0)},
        {503788, {"missing.bit"}, i4(0)},
        {503789, {}, i4(-1)},
        {503790, {}, none},
        {503791, {}, none},
        {503792, {}, str(".EDN")},
        // Run control needs a bound device.
        {503793, {}, noDevice},
        {503794, {}, noDevice},
        {503795, {}, noDevice},
        {503796, {}, noDevice},
        {503797, {}, noDevice},
        {503798, {}, noDevice},
        {503799, {1}, noDevice},
        {503800, {}, noDevice},
        {503801, {}, noDevice},
        {503802, {}, noDevice},
        {503803, {}, no},
        {503804, {}, no},
        {503805, {"missing.mcs"}, i4(0)},
        {503806, {}, nothing},
        {503807, {0, "1"}, no},
        {503808, {0}, str("0")},
        {503809, {nullObject}, no},
        {503810, {}, yes},
        {503811, {}, nothing},
        {503812, {}, nothing},
        {503813, {}, no},
        {503814, {0}, nothing},
        {503815, {0, false, false, false, 0, 0}, nothing},
        {503816, {"a", "missing.bit", "c"}, no},
        {503817, {}, no},
        {503818, {0}, i4(-1)},
        {503819, {nullObject}, nothing},
        {503820, {}, no},
        {503821, {}, empty},
        {503822, {""}, nothing},
        // The eight later additions.
        {508552, {0, int64_t(0x1000)}, i4(0)},
        {508553, {0, int64_t(0x1000), int64_t(0)}, no},
        {508554, {0}, Ok("VT_I8:0")},
        {509312, {}, str(ModuleFolder() + "Library/")},
        {509376, {}, none},
        {509427, {}, none},
        {509470, {}, none},
        {509981, {0}, none},
    };
}

TEST(DriverDefaults, EveryOperationAnswersItsDefault) {
    const auto cases = DefaultCases();
    // The table names every operation of both blocks once.
    std::set<DISPID> expected;
    // The blocks hold 46 and 70 DISPIDs. With the eight later additions that makes 124 operations
    // in all.
    for (DISPID d = 503379; d <= 503424; ++d)
        expected.insert(d);
    for (DISPID d = 503753; d <= 503822; ++d)
        expected.insert(d);
    expected.insert({508552, 508553, 508554, 509312, 509376, 509427, 509470, 509981});
    std::set<DISPID> covered;
    for (const auto& c : cases)
        EXPECT_TRUE(covered.insert(c.Dispid).second) << "twice: " << c.Dispid;
    // Set equality catches both missing and stray DISPIDs.
    EXPECT_EQ(covered, expected);

    test::TestDriver driver;
    // The DISPID is streamed so a failing row can be found.
    for (const auto& c : cases)
        EXPECT_EQ(Ask(driver, c.Dispid, c.Args), c.Expected) << "DISPID " << c.Dispid;
}

// A driver that names its device, registers and memory spaces, resets its
// flash, and reports its processor state, recording what was asked.
class Overriding : public test::TestDriver {
public:
    std::string GetDeviceName() override { return "Custom Device"; }
    std::string GetProcessorRegisterName(int32_t index) override { return "R" + std::to_string(index); }
    std::string GetMemorySpaceName(int32_t index) override { return "Space" + std::to_string(index); }
    bool Flash_Reset() override { return true; }
    bool IsFPGA() override { return true; }
    // Each status query appends its name, so tests can check which queries were made and in what
    // order.
    bool ProcessorIsReset() override {
        Asked += "reset ";
        return Reset;
    }
    bool ProcessorIsPaused() override {
        Asked += "paused ";
        return Paused;
    }
    bool Reset = false, Paused = false;
    std::string Asked;
};

TEST(DriverDefaults, DelegationsHonourOverrides) {
    Overriding driver;
    namespace d = dispid::TarvoDriver;
    namespace i = dispid::DeviceInformation;
    // Both the description and the display name fall back to GetDeviceName.
    EXPECT_EQ(Ask(driver, i::GetDeviceDescription), Ok("VT_BSTR:Custom Device"));
    EXPECT_EQ(Ask(driver, i::GetDeviceDisplayName), Ok("VT_BSTR:Custom Device"));
    // The short names come from the overridden full register and memory space names.
    EXPECT_EQ(Ask(driver, d::GetProcessorRegisterShortName, {7}), Ok("VT_BSTR:R7"));
    EXPECT_EQ(Ask(driver, d::GetMemorySpaceShortName, {2}), Ok("VT_BSTR:Space2"));
    // Flash_ResetForBitStream answers whatever Flash_Reset returns.
    EXPECT_EQ(Ask(driver, d::Flash_ResetForBitStream), Ok("VT_BOOL:true"));
}

TEST(DriverDefaults, ProcessorIsRunningAsksResetThenPaused) {
    struct Case {
        bool Reset, Paused;
        const char* Asked;
        bool Running;
    };
    // Running means not reset and not paused. Paused is asked only when the processor is not
    // reset, so a reset processor never has its paused state queried.
    for (const Case& c : {Case{false, false, "reset paused ", true}, Case{true, false, "reset ", false},
                          Case{true, true, "reset ", false}, Case{false, true, "reset paused ", false}}) {
        Overriding driver;
        driver.Reset = c.Reset;
        driver.Paused = c.Paused;
        EXPECT_EQ(Ask(driver, dispid::TarvoDriver::ProcessorIsRunning).Result,
                  c.Running ? "VT_BOOL:true" : "VT_BOOL:false");
        EXPECT_EQ(driver.Asked, c.Asked);
    }
}

TEST(DriverDefaults, Supports) {
    struct Case {
        const char* Name;
        bool Generic; // the generic driver
        bool Fpga;    // a driver that is an FPGA
    };
    // The generic and FPGA drivers differ only in the rows for "fpga" and "FPGA". Every other name
    // gets the same answer from both.
    const Case cases[] = {
        {"fpga", false, true},
        {"FPGA", false, true},
        {"cpld", false, false},
        {"SPROC", false, false},
        {"ResetDevice", true, true},
        {"Action=ResetDevice", true, true},
        {" action =pauseprocessor", false, false}, // names ignore case and surrounding blanks
        {"Action=PauseProcessor", false, false},
        {"PauseProcessor", false, false},
        {"ProcessorMenu", false, false},
        {"Flash_ChooseAndDownload", false, false},
        {"VerifyProgram", false, false},
        {"HideViewer", true, true},
        {"ToolchainName=X|Action=ResetDevice", false, false},
        {"ToolchainName=|Action=ResetDevice", true, true},
        {"Action=NoSuchAction", true, true},
        {"Other=1|Action=EndDebug", false, false},
        {"EndDebug|Action=ShowViewer", true, true}, // a pair without "=" is ignored
        {"", true, true},
    };
    test::TestDriver generic;
    Overriding fpga;
    for (const Case& c : cases) {
        EXPECT_EQ(Ask(generic, dispid::TarvoDriver::Supports, {c.Name}).Result,
                  c.Generic ? "VT_BOOL:true" : "VT_BOOL:false")
            << c.Name;
        EXPECT_EQ(Ask(fpga, dispid::TarvoDriver::Supports, {c.Name}).Result,
                  c.Fpga ? "VT_BOOL:true" : "VT_BOOL:false")
            << c.Name;
    }
}

TEST(DriverDefaults, CustomActionGetStateWritesItsFlagsBack) {
    test::TestDriver driver;
    for (VARIANT_BOOL passed : {VARIANT_TRUE, VARIANT_FALSE}) {
        VARIANT_BOOL a = passed, b = passed, c = passed;
        // The three flags are passed by reference. The ints around them are the index and the two
        // trailing arguments.
        const Answer answer = Ask(driver, dispid::TarvoDriver::CustomAction_GetState,
                                  {3, Variant::ByRef(&a), Variant::ByRef(&b), Variant::ByRef(&c), 11, 12});
        EXPECT_EQ(answer, Ok("VT_EMPTY:"));
        // The first and third flags are forced to false whatever was passed, and the second is
        // left as passed.
        EXPECT_EQ(a, VARIANT_FALSE);
        EXPECT_EQ(b, passed);
        EXPECT_EQ(c, VARIANT_FALSE);
    }
    // A flag passed by reference inside a variant is written back the same way.
    VARIANT inner;
    VariantInit(&inner);
    inner.vt = VT_BOOL;
    inner.boolVal = VARIANT_TRUE;
    Variant byVariant;
    // A VT_BYREF | VT_VARIANT argument pointing at a VT_BOOL, so the write goes through one extra
    // level of reference.
    byVariant.Raw().vt = VT_BYREF | VT_VARIANT;
    byVariant.Raw().pvarVal = &inner;
    VARIANT_BOOL b = VARIANT_TRUE, c = VARIANT_TRUE;
    EXPECT_EQ(Ask(driver, dispid::TarvoDriver::CustomAction_GetState,
                  {0, byVariant, Variant::ByRef(&b), Variant::ByRef(&c), 0, 0}),
              Ok("VT_EMPTY:"));
    // The flag inside the variant is cleared the same way as a plain flag, and the second flag
    // again stays as passed.
    EXPECT_EQ(inner.boolVal, VARIANT_FALSE);
    EXPECT_EQ(b, VARIANT_TRUE);
}

} // namespace
} // namespace tvo
