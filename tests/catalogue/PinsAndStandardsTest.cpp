// Package pins and I/O standards as the host reaches them through Invoke,
// and the generated pin rows against the pin-set table.
#include "CatalogueTestSupport.h"

#include "catalogue/DeviceIOStandardData.h"
#include "catalogue/PinSetRows.h"
#include "host/Dispids.h"

#include <map>
#include <set>

namespace tvo {
namespace {

using testing::Ask;
using testing::NewDriver;
namespace di = dispid::DeviceInformation;
namespace dp = dispid::DevicePin;
namespace ds = dispid::DeviceIOStandard;

// Driver kinds passed to NewDriver, each with the part it stands for.
constexpr int KindOfPinSet0 = 10;          // XC7V585T-1FFG1157I
constexpr int KindAllStandards = 13;       // XC7V585T-1FFG1761C: high-range banks, all 79 standards
constexpr int KindWithoutVendorData = 156; // XC7VX980T-1FFG1930I

// The role flags in bit order with the query that answers each.
const std::pair<const char*, DISPID> FlagQueries[] = {
    {"IO", dp::GetIsIOPin},
    {"VREF", dp::GetIsVREFPin},
    {"CLK", dp::GetIsCLKPin},
    {"Special", dp::GetIsSpecialPin},
    {"InputOnly", dp::GetIsInputOnlyPin},
    {"DCIP", dp::GetIsDCIP_Pin},
    {"DCIN", dp::GetIsDCIN_Pin},
    {"DiffP", dp::GetIsDiffP_Pin},
    {"DiffN", dp::GetIsDiffN_Pin},
    {"HDiffP", dp::GetIsHDiffP_Pin},
    {"HDiffN", dp::GetIsHDiffN_Pin},
    {"TransmitDiff", dp::GetIsTransmitDiffPin},
    {"ReceiveDiff", dp::GetIsReceiveDiffPin},
    {"ClkDiffP", dp::GetIsClkDiffP_Pin},
    {"ClkDiffN", dp::GetIsClkDiffN_Pin},
    {"DLL", dp::GetIsDLLPin},
};

// One pin's expected answers. Flags is a set, so query order does not matter. Standards is the
// count that GetIOStandardCount must report.
struct ExpectedRow {
    int32_t Index;
    const char* Ball;
    const char* Bank;
    const char* DiffId;
    const char* ClkDiffId;
    std::set<std::string> Flags;
    int32_t Standards;
    const char* FirstStandard; // parameter name of GetIOStandard(0), "" for none
};

// Rows of XC7V585T in FFG1157 whose every field the pin model fixes.
const ExpectedRow ExpectedRows[] = {
    {0, "AF25", "14", "", "", {"IO"}, 36, "HSLV15_DCI"},
    {1, "AN33", "14", "1", "", {"IO", "Special", "DCIP", "DiffP"}, 63, "DHSTLI"},
    {2, "AN34", "14", "1", "", {"IO", "Special", "DCIN", "DiffN"}, 63, "DHSTLI"},
    {6, "AP33", "14", "3", "", {"IO", "CLK", "Special", "DCIN", "DiffN"}, 63, "DHSTLI"},
    {401, "AN24", "36", "1", "", {"IO", "DCIP", "DiffP"}, 63, "DHSTLI"},
    {21, "AL31", "14", "11", "1", {"IO", "CLK", "DCIP", "DiffP", "ClkDiffP", "DLL"}, 63, "DHSTLI"},
    {600, "W16", "0", "", "", {}, 0, ""},
    {621, "AK2", "114", "3_114T", "", {"DiffP", "TransmitDiff"}, 0, ""},
    {624, "AJ3", "114", "3_114R", "", {"DiffN", "ReceiveDiff"}, 0, ""},
    {628, "AH6", "114", "", "0_114", {"ClkDiffP"}, 0, ""},
    {723, "AA18", "", "", "", {}, 0, ""},
};

// A null dispatch comes back for an index with no row.
DispatchPtr Pin(const DispatchPtr& driver, int32_t index) {
    return Ask(driver, di::GetDevicePin, {index}).ToDispatch();
}

// For each expected row, asks every field through Invoke. The flags are collected by asking all 16
// role queries, so a missing or an extra flag both show up as a set difference.
TEST(Pins, RowsOfTheFirstPinSet) {
    const DispatchPtr driver = NewDriver(KindOfPinSet0);
    for (const auto& row : ExpectedRows) {
        SCOPED_TRACE("pin " + std::to_string(row.Index));
        const DispatchPtr pin = Pin(driver, row.Index);
        ASSERT_TRUE(pin);
        EXPECT_EQ(Ask(pin, dp::GetPinNumber).ToString(), row.Ball);
        EXPECT_EQ(Ask(pin, dp::GetIOBank).ToString(), row.Bank);
        EXPECT_EQ(Ask(pin, dp::GetDifferentialId).ToString(), row.DiffId);
        EXPECT_EQ(Ask(pin, dp::GetClkDifferentialId).ToString(), row.ClkDiffId);
        std::set<std::string> flags;
        for (const auto& [name, query] : FlagQueries)
            if (Ask(pin, query).ToBool()) flags.insert(name);
        EXPECT_EQ(flags, row.Flags);
        EXPECT_EQ(Ask(pin, dp::GetIOStandardCount).ToInt32(), row.Standards);
        // A pin with no standards gives a null object for index 0, which is compared as "".
        const DispatchPtr first = Ask(pin, dp::GetIOStandard, {0}).ToDispatch();
        EXPECT_EQ(first ? Ask(first, ds::GetParamName).ToString() : "", row.FirstStandard);
    }
}

// GetUniqueDifferentialID joins bank, DiffId and ClkDiffId with '|'. Pin 21 (bank 14, DiffId 11,
// ClkDiffId 1) gives "14|11|1", and the bank-less pin 723 gives "||". Pin 628 carries only
// ClkDiffP yet answers positive, so the positive query also reflects ClkDiffP.
TEST(Pins, PairQueriesFollowTheFlags) {
    const DispatchPtr driver = NewDriver(KindOfPinSet0);
    struct Case {
        int32_t Index;
        const char* Unique;
        bool Positive, Negative;
    };
    for (const Case& c : {Case{1, "14|1|", true, false}, Case{2, "14|1|", false, true},
                          Case{0, "14||", false, false}, Case{21, "14|11|1", true, false},
                          Case{628, "114||0_114", true, false}, Case{723, "||", false, false}}) {
        SCOPED_TRACE("pin " + std::to_string(c.Index));
        const DispatchPtr pin = Pin(driver, c.Index);
        EXPECT_EQ(Ask(pin, dp::GetUniqueDifferentialID).ToString(), c.Unique);
        EXPECT_EQ(Ask(pin, dp::GetIsPosPinOfDiffPair).ToBool(), c.Positive);
        EXPECT_EQ(Ask(pin, dp::GetIsNegPinOfDiffPair).ToBool(), c.Negative);
    }
}

// An index of -1, 1156 or INT32_MAX still returns a VT_DISPATCH variant, but holding null rather
// than an error.
TEST(Pins, ObjectsAndIndexesOutsideTheRows) {
    const DispatchPtr driver = NewDriver(KindOfPinSet0);
    for (int32_t index : {-1, 1156, INT32_MAX}) {
        const Variant pin = Ask(driver, di::GetDevicePin, {index});
        EXPECT_EQ(pin.Type(), VT_DISPATCH);
        EXPECT_FALSE(pin.ToDispatch()) << index;
    }
    const DispatchPtr pin = Pin(driver, 5);
    // The same driver and index give the same object, while another driver gives its own.
    EXPECT_EQ(pin.Get(), Pin(driver, 5).Get());
    EXPECT_NE(pin.Get(), Pin(NewDriver(KindOfPinSet0), 5).Get());
    // Pins belong to their driver: the host's releases count nothing.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pin->Release(), -1);
    // After three releases that each return -1, the pin still answers.
    EXPECT_EQ(Ask(pin, dp::GetPinNumber).ToString(), "AP32");
    // The pin answers to "devicepin" only. A standard's dispid asked of a pin returns E_NOTIMPL.
    EXPECT_TRUE(SupportsServiceByDispatch(pin.Get(), "devicepin"));
    EXPECT_FALSE(SupportsServiceByDispatch(pin.Get(), "DeviceIOStandard"));
    EXPECT_EQ(TryCallDispatch(pin.Get(), dispid::DeviceIOStandard::GetDisplayName, {}, nullptr), E_NOTIMPL);

    // A pin set without vendor data has no rows, whatever its count says.
    const DispatchPtr other = NewDriver(KindWithoutVendorData);
    // The reported count comes from the table, here 1924, while index 0 still has no object.
    EXPECT_EQ(Ask(other, di::GetDevicePinCount).ToInt32(), 1924);
    EXPECT_FALSE(Pin(other, 0));
}

// query decides whether owner is a driver (di) or a pin (dp).
DispatchPtr Standard(const DispatchPtr& owner, DISPID query, int32_t index) {
    return Ask(owner, query, {index}).ToDispatch();
}

// Kind 13 lists 79 standards, the last (78) being TMDS33. Kind 0 lists 63, from DHSTLI at 0 to
// SSTL18IIT_DCI at 62, and -1 or 63 give null objects.
TEST(IOStandards, DeviceSetsAndIndexes) {
    const DispatchPtr all = NewDriver(KindAllStandards);
    EXPECT_EQ(Ask(all, di::GetIOStandardCount).ToInt32(), 79);
    EXPECT_EQ(Ask(Standard(all, di::GetIOStandard, 78), ds::GetParamName).ToString(), "TMDS33");
    const DispatchPtr s63 = NewDriver(0);
    EXPECT_EQ(Ask(s63, di::GetIOStandardCount).ToInt32(), 63);
    // BLVDS25 is not among the 63: the first member is DHSTLI.
    EXPECT_EQ(Ask(Standard(s63, di::GetIOStandard, 0), ds::GetParamName).ToString(), "DHSTLI");
    EXPECT_EQ(Ask(Standard(s63, di::GetIOStandard, 62), ds::GetParamName).ToString(), "SSTL18IIT_DCI");
    for (int32_t index : {-1, 63}) {
        const Variant none = Ask(s63, di::GetIOStandard, {index});
        EXPECT_EQ(none.Type(), VT_DISPATCH);
        EXPECT_FALSE(none.ToDispatch());
    }
}

// Index 47 of the 79 is LVCMOS18, with seven strengths and two slews. An index past either list
// gives "" rather than a failure. LVDS has neither list.
TEST(IOStandards, SlewRatesAndDriveStrengths) {
    const DispatchPtr driver = NewDriver(KindAllStandards);
    const DispatchPtr lvcmos18 = Standard(driver, di::GetIOStandard, 47);
    EXPECT_EQ(Ask(lvcmos18, ds::GetDisplayName).ToString(), "LVCMOS 1.8V");
    EXPECT_EQ(Ask(lvcmos18, ds::GetParamName).ToString(), "LVCMOS18");
    EXPECT_EQ(Ask(lvcmos18, ds::GetDriveCount).ToInt32(), 7);
    std::vector<std::string> drives;
    for (int32_t i = 0; i < 7; ++i)
        drives.push_back(Ask(lvcmos18, ds::GetDriveStrength, {i}).ToString());
    EXPECT_EQ(drives, (std::vector<std::string>{"2mA", "4mA", "6mA", "8mA", "12mA", "16mA", "24mA"}));
    EXPECT_EQ(Ask(lvcmos18, ds::GetDriveStrength, {7}).ToString(), "");
    EXPECT_EQ(Ask(lvcmos18, ds::GetDriveStrength, {-1}).ToString(), "");
    EXPECT_EQ(Ask(lvcmos18, ds::GetSlewCount).ToInt32(), 2);
    EXPECT_EQ(Ask(lvcmos18, ds::GetSlewValue, {0}).ToString(), "SLOW");
    EXPECT_EQ(Ask(lvcmos18, ds::GetSlewValue, {1}).ToString(), "FAST");
    EXPECT_EQ(Ask(lvcmos18, ds::GetSlewValue, {2}).ToString(), "");

    const DispatchPtr lvds = Standard(driver, di::GetIOStandard, 55);
    EXPECT_EQ(Ask(lvds, ds::GetParamName).ToString(), "LVDS");
    EXPECT_EQ(Ask(lvds, ds::GetSlewCount).ToInt32(), 0);
    EXPECT_EQ(Ask(lvds, ds::GetDriveCount).ToInt32(), 0);
    EXPECT_EQ(Ask(lvds, ds::GetSlewValue, {0}).ToString(), "");
    // LVTTL's strengths are not in table order: 24mA (bit 13) comes last.
    EXPECT_EQ(Ask(Standard(driver, di::GetIOStandard, 59), ds::GetDriveStrength, {4}).ToString(), "24mA");
}

// Standard objects are shared: the same object comes back whichever driver's list or pin's list
// (pin 1's member 5) it is reached through.
TEST(IOStandards, ObjectsAreSharedAndSurviveReleases) {
    // DHSTL18II (ID 6) is member 5 of the 63 and member 6 of all 79.
    const DispatchPtr fromS63 = Standard(NewDriver(0), di::GetIOStandard, 5);
    const DispatchPtr fromAll = Standard(NewDriver(KindAllStandards), di::GetIOStandard, 6);
    EXPECT_EQ(fromS63.Get(), fromAll.Get());
    const DispatchPtr fromPin = Standard(Pin(NewDriver(KindOfPinSet0), 1), dp::GetIOStandard, 5);
    EXPECT_EQ(fromPin.Get(), fromS63.Get());
    EXPECT_TRUE(SupportsServiceByDispatch(fromPin.Get(), "DeviceIOStandard"));

    // A host that releases more often than it took references cannot free it.
    for (int i = 0; i < 100; ++i)
        fromPin->Release();
    // After 100 releases the shared object still holds a reference and answers its name.
    EXPECT_GE(SharedIOStandard(TDeviceIOStandardID::sDHSTL18II).RefCount(), 1);
    EXPECT_EQ(Ask(fromPin, ds::GetParamName).ToString(), "DHSTL18II");
}

// The generated rows of every pin set that has vendor data, against the
// pin-set table. Where the vendor's files and the table disagree, the table's
// counts are what the driver reports; the rows are the vendor's.
TEST(PinSetRows, MatchThePinSetTable) {
    // Overrides for the two pin sets whose vendor rows disagree with the table's counts. All
    // others must match table.IOCount and table.DiffCount.
    const std::map<TDevicePinSet, std::pair<int32_t, int32_t>> vendorCounts = {
        // 48 transceivers, 96 transceiver pairs: the table counts 48 pairs.
        {TDevicePinSet::ePinSet_XC7VX415TFF1927, {600, 384}},
        // 22 banks of 50 user I/O: the table counts one fewer.
        {TDevicePinSet::ePinSet_XC7VX1140TFL1930, {1100, 576}},
    };
    // Counts the pin sets that have rows, checked against 16 at the end.
    int32_t withRows = 0;
    for (int32_t set = 0; set < DevicePinSetCount; ++set) {
        const auto pinSet = static_cast<TDevicePinSet>(set);
        SCOPED_TRACE("pin set " + std::to_string(set));
        const TPinSetParameters& table = PinSetParameters[static_cast<size_t>(set)];
        const auto rows = PinSetRows(pinSet);
        // Pin sets without vendor data are skipped.
        if (rows.empty()) continue;
        ++withRows;
        EXPECT_EQ(static_cast<int32_t>(rows.size()), table.PinCount);
        int32_t io = 0, pairs = 0;
        TDeviceIOStandardSet standards;
        for (const auto& row : rows) {
            io += HasOption(row.Options, TPinOption::IO);
            // Pairs are counted by their DiffP pin only, so each pair counts once, transceiver
            // pairs included.
            pairs += HasOption(row.Options, TPinOption::DiffP);
            // The union of all rows' standards must equal the table's set.
            standards = standards | row.Standards;
            // A row's set must be empty, S63 or HPSingle. HRPair and HRSingle are allowed only in
            // pin sets 1 and 5.
            const bool known = row.Standards == TDeviceIOStandardSet{} || row.Standards == StdSet::S63 ||
                               row.Standards == StdSet::HPSingle ||
                               ((set == 1 || set == 5) &&
                                (row.Standards == StdSet::HRPair || row.Standards == StdSet::HRSingle));
            EXPECT_TRUE(known) << row.PinNumber;
            // No generated row carries InputOnly, HDiffP or HDiffN.
            EXPECT_FALSE(HasOption(row.Options, TPinOption::InputOnly) ||
                         HasOption(row.Options, TPinOption::HDiffP) ||
                         HasOption(row.Options, TPinOption::HDiffN))
                << row.PinNumber;
        }
        const auto expected =
            vendorCounts.count(pinSet) ? vendorCounts.at(pinSet) : std::pair{table.IOCount, table.DiffCount};
        EXPECT_EQ(io, expected.first);
        EXPECT_EQ(pairs, expected.second);
        EXPECT_EQ(standards, table.Standards);
    }
    // The number of pin sets with rows must equal VendorPinSetCount, and both must be 16.
    EXPECT_EQ(withRows, 16);
    EXPECT_EQ(VendorPinSetCount, 16);
}

} // namespace
} // namespace tvo
