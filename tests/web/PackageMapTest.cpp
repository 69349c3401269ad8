// The package's ball map, read through dispatch from stand-ins for a
// driver's package pins and a boundary-scan entity.
#include "refhost/web/PackageMap.h"

#include "host/Dispids.h"
#include "platform/DispatchObject.h"

#include <gtest/gtest.h>

namespace tvo::refhost {
namespace {

namespace dp = dispid::DevicePin;
namespace sp = dispid::ScanPin;

// One package pin's answers: its ball number, its I/O bank and its four role flags.
struct PinRow {
    const char* Number;
    const char* Bank;
    bool IO, Clock, VRef, Special;
};

// One boundary-scan pin's answers. Kind is passed through as a plain integer.
struct ScanRow {
    const char* Number;
    const char* Name;
    int32_t Kind; // TScanPinKind
    int32_t Value;
};

// Stand builds a driver and an entity that answer by dispid from the two tables. The objects
// vector holds the package pins first and the scan pins after them, and GetPin offsets its index
// by firstScan. The handlers capture this, so a Stand must stay where it was built.
struct Stand {
    std::vector<ComPtr<DispatchObject>> objects;
    ComPtr<DispatchObject> driver = DispatchObject::Make<DispatchObject>();
    ComPtr<DispatchObject> entity = DispatchObject::Make<DispatchObject>();

    Stand(std::vector<PinRow> pins, std::vector<ScanRow> scan) {
        namespace di = dispid::DeviceInformation;
        driver->On(di::GetDeviceName, [](const DispatchArgs&) { return Variant("XC7VTEST"); });
        driver->On(di::GetPackageName, [](const DispatchArgs&) { return Variant("FFG4"); });
        driver->On(di::GetDevicePinCount, [n = int32_t(pins.size())](const DispatchArgs&) { return Variant(n); });
        for (const PinRow& row : pins) {
            auto pin = DispatchObject::Make<DispatchObject>();
            pin->On(dp::GetPinNumber, [row](const DispatchArgs&) { return Variant(row.Number); });
            pin->On(dp::GetIOBank, [row](const DispatchArgs&) { return Variant(row.Bank); });
            pin->On(dp::GetIsIOPin, [row](const DispatchArgs&) { return Variant(row.IO); });
            pin->On(dp::GetIsCLKPin, [row](const DispatchArgs&) { return Variant(row.Clock); });
            pin->On(dp::GetIsVREFPin, [row](const DispatchArgs&) { return Variant(row.VRef); });
            pin->On(dp::GetIsSpecialPin, [row](const DispatchArgs&) { return Variant(row.Special); });
            objects.push_back(pin);
        }
        const size_t firstScan = objects.size();
        driver->On(di::GetDevicePin, [this](const DispatchArgs& a) {
            // at() throws for an index beyond the pins, so a bad index fails loudly.
            return Variant(static_cast<IDispatch*>(objects.at(static_cast<size_t>(a.Int(0))).Get()));
        });
        for (const ScanRow& row : scan) {
            auto pin = DispatchObject::Make<DispatchObject>();
            pin->On(sp::GetPinNumber, [row](const DispatchArgs&) { return Variant(row.Number); });
            pin->On(sp::GetPinName, [row](const DispatchArgs&) { return Variant(row.Name); });
            pin->On(sp::GetKind, [row](const DispatchArgs&) { return Variant(row.Kind); });
            pin->On(sp::GetCurrentValue, [row](const DispatchArgs&) { return Variant(row.Value); });
            objects.push_back(pin);
        }
        entity->On(dispid::BSDLEntity::GetPinCount, [n = int32_t(scan.size())](const DispatchArgs&) { return Variant(n); });
        entity->On(dispid::BSDLEntity::GetPin, [this, firstScan](const DispatchArgs& a) {
            return Variant(static_cast<IDispatch*>(objects.at(firstScan + static_cast<size_t>(a.Int(0))).Get()));
        });
    }
};

// A name splits into upper-cased row letters and a column from 1, as "bb42" becomes ("BB", 42).
// Too many letters, too many digits, a zero column, or characters after the digits are refused.
TEST(BallNames, SplitIntoRowAndColumn) {
    struct Case {
        const char* Name;
        const char* Row;
        int Column;
    };
    for (const Case& c : {Case{"A1", "A", 1}, Case{"bb42", "BB", 42}, Case{"AY7", "AY", 7}}) {
        const auto split = SplitBallName(c.Name);
        ASSERT_TRUE(split) << c.Name;
        EXPECT_EQ(split->first, c.Row);
        EXPECT_EQ(split->second, c.Column);
    }
    for (const char* bad : {"", "A", "12", "A0", "A1B", "P-3", "ABCD1", "A12345", "A 1"})
        EXPECT_FALSE(SplitBallName(bad)) << bad;
    // RowBefore puts shorter row names first and then orders them alphabetically, so "Y" comes
    // before "AA".
    std::vector<std::string> rows = {"BA", "AA", "B", "A", "Y"};
    std::sort(rows.begin(), rows.end(), RowBefore);
    EXPECT_EQ(rows, (std::vector<std::string>{"A", "B", "Y", "AA", "BA"}));
}

TEST(BallMap, RolesFromThePackagePinsAndTheEntity) {
    // A1 is listed twice, GTX is no ball name, and C3 and AA2 appear only in the entity. The map
    // still holds each ball once, and the entity's balls are included.
    Stand stand({{"B2", "14", true, false, false, false},
                 {"A1", "14", true, true, false, false},
                 {"A2", "15", true, false, true, false},
                 {"AA1", "0", false, false, false, true},
                 {"B1", "", false, false, false, false},
                 {"GTX", "", false, false, false, false},
                 {"A1", "14", true, false, false, false}},
                {{"A1", "IO_L1P_14", 0, 1},
                 {"B2", "IO_L2N_14", 0, 0},
                 {"B1", "GND", 7, 0},
                 {"C3", "VCCINT", 6, 1},
                 {"AA2", "TCK", 2, 0},
                 {"A2", "IO_VREF_15", 0, 3}});
    const PackageMap map = ReadPackageMap(stand.driver.Get(), stand.entity.Get());
    EXPECT_EQ(map.Device, "XC7VTEST");
    // Only rows in use are listed, in RowBefore order. Columns is the highest column number found,
    // here 3.
    EXPECT_EQ(map.RowNames, (std::vector<std::string>{"A", "B", "C", "AA"}));
    EXPECT_EQ(map.Columns, 3);
    std::vector<std::string> names;
    for (const Ball& ball : map.Balls)
        names.push_back(ball.Name + ":" + BallRoleName(ball.Role));
    EXPECT_EQ(names, (std::vector<std::string>{"A1:clock", "A2:vref", "B1:ground", "B2:io", "C3:power", "AA1:config",
                                               "AA2:jtag"}))
        << "in package order, each ball once, pins that are no balls left out";
    // Find ignores case. A ball the entity does not list has ScanPin -1.
    EXPECT_EQ(map.Find("b2")->PinName, "IO_L2N_14");
    EXPECT_EQ(map.Find("B2")->Bank, "14");
    EXPECT_EQ(map.Find("AA1")->ScanPin, -1);

    // Only values 0 and 1 become levels, so A2's 3 is dropped. A null entity gives no levels.
    const std::map<std::string, int> levels = ReadLevels(map, stand.entity.Get());
    EXPECT_EQ(levels, (std::map<std::string, int>{{"A1", 1}, {"AA2", 0}, {"B2", 0}}))
        << "power and ground have no level, nor a value other than 0 and 1";
    EXPECT_TRUE(ReadLevels(map, nullptr).empty());
}

TEST(BallMap, WithoutAnEntityTheRolesComeFromThePackageAlone) {
    Stand stand({{"A1", "14", true, false, false, false}, {"A2", "", false, false, false, false}}, {});
    const PackageMap map = ReadPackageMap(stand.driver.Get(), nullptr);
    ASSERT_EQ(map.Balls.size(), 2u);
    // Without an entity, A2 has no flag set and falls back to BallRole::Other.
    EXPECT_EQ(map.Balls[1].Role, BallRole::Other);
    EXPECT_EQ(map.Balls[0].ScanPin, -1);
}

} // namespace
} // namespace tvo::refhost
