// The compiled-in description of the Virtex-7 device kinds: every kind is one
// die in one package with one speed grade, temperature grade and option
// designator. The tables are indexed by the ordinals of their enumerations;
// nothing here is read from files or changes at run time.
#pragma once

#include "catalogue/DeviceIOStandards.h"

#include <array>
#include <cstdint>

namespace tvo {

// clang-format off
enum class TDeviceKind : int32_t {
    // Each ordinal is the row index into DeviceParameters, so these 157 entries must stay in the
    // table's order and DeviceKindCount must equal their number; inserting a kind in the middle
    // shifts every later kind onto the wrong row. Names join die, speed grade, package and
    // temperature grade, and the list is not sorted by any one of them.
    eXC7V2000T_1FHG1761C,
    eXC7V2000T_2FHG1761C,
    eXC7V2000T_2LFHG1761E,
    eXC7V2000T_2GFHG1761E,
    eXC7V2000T_1FHG1761I,
    eXC7V2000T_1FLG1925C,
    eXC7V2000T_2FLG1925C,
    eXC7V2000T_2LFLG1925E,
    eXC7V2000T_2GFLG1925E,
    eXC7V2000T_1FLG1925I,
    eXC7V585T_1FFG1157I,
    eXC7V585T_3FFG1157E,
    eXC7V585T_2FFG1157I,
    eXC7V585T_1FFG1761C,
    eXC7V585T_2FFG1761C,
    eXC7V585T_2LFFG1761E,
    eXC7V585T_3FFG1761E,
    eXC7V585T_1FFG1761I,
    eXC7V585T_2FFG1761I,
    eXC7V585T_1FFG1157C,
    eXC7V585T_2FFG1157C,
    eXC7V585T_2LFFG1157E,
    eXC7VX1140T_1FLG1926C,
    eXC7VX1140T_2FLG1926C,
    eXC7VX1140T_2LFLG1926E,
    eXC7VX1140T_2GFLG1926E,
    eXC7VX1140T_1FLG1926I,
    eXC7VX1140T_1FLG1928C,
    eXC7VX1140T_2FLG1928C,
    eXC7VX1140T_2LFLG1928E,
    eXC7VX1140T_2GFLG1928E,
    eXC7VX1140T_1FLG1928I,
    eXC7VX1140T_1FLG1930C,
    eXC7VX1140T_2FLG1930C,
    eXC7VX1140T_2LFLG1930E,
    eXC7VX1140T_2GFLG1930E,
    eXC7VX1140T_1FLG1930I,
    eXC7VX330T_1FFG1157C,
    eXC7VX330T_2FFG1157C,
    eXC7VX330T_2LFFG1157E,
    eXC7VX330T_3FFG1157E,
    eXC7VX330T_1FFG1157I,
    eXC7VX330T_2FFG1157I,
    eXC7VX330T_1FFG1761C,
    eXC7VX330T_2FFG1761C,
    eXC7VX330T_2LFFG1761E,
    eXC7VX330T_3FFG1761E,
    eXC7VX330T_1FFG1761I,
    eXC7VX330T_2FFG1761I,
    eXC7VX415T_1FFG1157C,
    eXC7VX415T_2FFG1157C,
    eXC7VX415T_2LFFG1157E,
    eXC7VX415T_3FFG1157E,
    eXC7VX415T_1FFG1157I,
    eXC7VX415T_2FFG1157I,
    eXC7VX415T_1FFG1158C,
    eXC7VX415T_2FFG1158C,
    eXC7VX415T_2LFFG1158E,
    eXC7VX415T_3FFG1158E,
    eXC7VX415T_1FFG1158I,
    eXC7VX415T_2FFG1158I,
    eXC7VX415T_1FFG1927C,
    eXC7VX415T_2FFG1927C,
    eXC7VX415T_2LFFG1927E,
    eXC7VX415T_3FFG1927E,
    eXC7VX415T_1FFG1927I,
    eXC7VX415T_2FFG1927I,
    eXC7VX485T_1FFG1158C,
    eXC7VX485T_2FFG1158C,
    eXC7VX485T_2LFFG1158E,
    eXC7VX485T_3FFG1158E,
    eXC7VX485T_1FFG1158I,
    eXC7VX485T_2FFG1158I,
    eXC7VX485T_1FFG1927C,
    eXC7VX485T_2FFG1927C,
    eXC7VX485T_2LFFG1927E,
    eXC7VX485T_3FFG1927E,
    eXC7VX485T_1FFG1927I,
    eXC7VX485T_2FFG1927I,
    eXC7VX485T_1FFG1157C,
    eXC7VX485T_2FFG1157C,
    eXC7VX485T_2LFFG1157E,
    eXC7VX485T_3FFG1157E,
    eXC7VX485T_1FFG1157I,
    eXC7VX485T_2FFG1157I,
    eXC7VX485T_1FFG1930C,
    eXC7VX485T_2FFG1930C,
    eXC7VX485T_2LFFG1930E,
    eXC7VX485T_3FFG1930E,
    eXC7VX485T_1FFG1930I,
    eXC7VX485T_2FFG1930I,
    eXC7VX485T_1FFG1761C,
    eXC7VX485T_2FFG1761C,
    eXC7VX485T_2LFFG1761E,
    eXC7VX485T_3FFG1761E,
    eXC7VX485T_1FFG1761I,
    eXC7VX485T_2FFG1761I,
    eXC7VX550T_1FFG1158C,
    eXC7VX550T_2FFG1158C,
    eXC7VX550T_2LFFG1158E,
    eXC7VX550T_3FFG1158E,
    eXC7VX550T_1FFG1158I,
    eXC7VX550T_2FFG1158I,
    eXC7VX550T_1FFG1927C,
    eXC7VX550T_2FFG1927C,
    eXC7VX550T_1FFG1927E,
    eXC7VX550T_2FFG1927E,
    eXC7VX550T_2LFFG1927I,
    eXC7VX550T_3FFG1927I,
    eXC7VX690T_1FFG1157C,
    eXC7VX690T_2FFG1157C,
    eXC7VX690T_2LFFG1157E,
    eXC7VX690T_3FFG1157E,
    eXC7VX690T_1FFG1157I,
    eXC7VX690T_2FFG1157I,
    eXC7VX690T_1FFG1761C,
    eXC7VX690T_2FFG1761C,
    eXC7VX690T_2LFFG1761E,
    eXC7VX690T_3FFG1761E,
    eXC7VX690T_1FFG1761I,
    eXC7VX690T_2FFG1761I,
    eXC7VX690T_1FFG1158C,
    eXC7VX690T_2FFG1158C,
    eXC7VX690T_2LFFG1158E,
    eXC7VX690T_3FFG1158E,
    eXC7VX690T_1FFG1158I,
    eXC7VX690T_2FFG1158I,
    eXC7VX690T_1FFG1926C,
    eXC7VX690T_2FFG1926C,
    eXC7VX690T_2LFFG1926E,
    eXC7VX690T_3FFG1926E,
    eXC7VX690T_1FFG1926I,
    eXC7VX690T_2FFG1926I,
    eXC7VX690T_1FFG1927C,
    eXC7VX690T_2FFG1927C,
    eXC7VX690T_2LFFG1927E,
    eXC7VX690T_3FFG1927E,
    eXC7VX690T_1FFG1927I,
    eXC7VX690T_2FFG1927I,
    eXC7VX690T_1FFG1930C,
    eXC7VX690T_2FFG1930C,
    eXC7VX690T_2LFFG1930C,
    eXC7VX690T_3FFG1930C,
    eXC7VX690T_1FFG1930E,
    eXC7VX690T_2FFG1930E,
    eXC7VX980T_1FFG1926C,
    eXC7VX980T_2FFG1926C,
    eXC7VX980T_2LFFG1926E,
    eXC7VX980T_1FFG1926E,
    eXC7VX980T_1FFG1928C,
    eXC7VX980T_2FFG1928C,
    eXC7VX980T_2LFFG1928E,
    eXC7VX980T_1FFG1928I,
    eXC7VX980T_1FFG1930C,
    eXC7VX980T_2FFG1930C,
    eXC7VX980T_2LFFG1930E,
    eXC7VX980T_1FFG1930I,
};
// clang-format on

constexpr int32_t DeviceKindCount = 157;

// Indexes BaseNameIdParameters, whose 9 rows match these 9 entries. This order (585T before 2000T)
// differs from the order in which TDeviceKind lists the dies, so read a kind's die from its
// BaseName field rather than inferring it from the kind's ordinal.
enum class TBaseNameId : int32_t {
    eXC7V585T,
    eXC7V2000T,
    eXC7VX330T,
    eXC7VX415T,
    eXC7VX485T,
    eXC7VX550T,
    eXC7VX690T,
    eXC7VX980T,
    eXC7VX1140T,
};

// Indexes PackageParameters, whose 12 rows match these 12 entries. A package here carries no die,
// so ePackage_FF1157 is shared by every die offered in it; the die-and-package pairs are
// TDevicePinSet and TDevicePackage.
enum class TPackage : int32_t {
    ePackage_FF1157,
    ePackage_FF1158,
    ePackage_FF1761,
    ePackage_FF1926,
    ePackage_FF1927,
    ePackage_FF1928,
    ePackage_FF1930,
    ePackage_FH1761,
    ePackage_FL1925,
    ePackage_FL1926,
    ePackage_FL1928,
    ePackage_FL1930,
};

// Each of these four enumerations indexes its own TGradeParameters table, sized 3, 5, 3 and 2 to
// match their entry counts.
enum class TPackageType : int32_t { ePackageType_FF, ePackageType_FH, ePackageType_FL };
enum class TSpeedGrade : int32_t {
    eSpeedGrade_1,
    eSpeedGrade_2,
    eSpeedGrade_2G,
    eSpeedGrade_2L,
    eSpeedGrade_3
};
enum class TTemperatureGrade : int32_t { eTemperatureGrade_C, eTemperatureGrade_E, eTemperatureGrade_I };
enum class TOptionDesignator : int32_t { eOptionDesignator_G, eOptionDesignator_None };

// The pin table of a die in a package.
enum class TDevicePinSet : int32_t {
    // Ordinals index PinSetParameters; PinSetRows instead searches the vendor rows by value, so
    // that lookup does not depend on this order.
    ePinSet_XC7V585TFF1157,
    ePinSet_XC7V585TFF1761,
    ePinSet_XC7V2000TFH1761,
    ePinSet_XC7V2000TFL1925,
    ePinSet_XC7VX330TFF1157,
    ePinSet_XC7VX330TFF1761,
    ePinSet_XC7VX415TFF1157,
    ePinSet_XC7VX415TFF1158,
    ePinSet_XC7VX415TFF1927,
    ePinSet_XC7VX485TFF1158,
    ePinSet_XC7VX485TFF1927,
    ePinSet_XC7VX485TFF1157,
    ePinSet_XC7VX485TFF1930,
    ePinSet_XC7VX485TFF1761,
    ePinSet_XC7VX550TFF1158,
    ePinSet_XC7VX550TFF1927,
    ePinSet_XC7VX690TFF1157,
    ePinSet_XC7VX690TFF1761,
    ePinSet_XC7VX690TFF1158,
    ePinSet_XC7VX690TFF1926,
    ePinSet_XC7VX690TFF1927,
    ePinSet_XC7VX690TFF1930,
    ePinSet_XC7VX980TFF1926,
    ePinSet_XC7VX980TFF1928,
    ePinSet_XC7VX980TFF1930,
    ePinSet_XC7VX1140TFL1926,
    ePinSet_XC7VX1140TFL1928,
    ePinSet_XC7VX1140TFL1930,
};
// Sizes PinSetParameters, so it must equal the 28 entries above; TDevicePackage has the same
// count, but its array is sized with a literal 28.
constexpr int32_t DevicePinSetCount = 28;

// The resource row of a die in a package (the same 28 pairs as the pin sets,
// in another order).
enum class TDevicePackage : int32_t {
    // Ordinals match TDevicePinSet for the first 21 entries (0..20, up to XC7VX690TFF1927) and
    // then part: XC7VX980TFF1926 is 21 here but 22 as a pin set, because XC7VX690TFF1930 comes
    // last here. Casting one enumeration to the other therefore picks the wrong row; take both
    // from the kind's PinSet and DevicePackage fields.
    eDevPkg_XC7V585TFF1157,
    eDevPkg_XC7V585TFF1761,
    eDevPkg_XC7V2000TFH1761,
    eDevPkg_XC7V2000TFL1925,
    eDevPkg_XC7VX330TFF1157,
    eDevPkg_XC7VX330TFF1761,
    eDevPkg_XC7VX415TFF1157,
    eDevPkg_XC7VX415TFF1158,
    eDevPkg_XC7VX415TFF1927,
    eDevPkg_XC7VX485TFF1158,
    eDevPkg_XC7VX485TFF1927,
    eDevPkg_XC7VX485TFF1157,
    eDevPkg_XC7VX485TFF1930,
    eDevPkg_XC7VX485TFF1761,
    eDevPkg_XC7VX550TFF1158,
    eDevPkg_XC7VX550TFF1927,
    eDevPkg_XC7VX690TFF1157,
    eDevPkg_XC7VX690TFF1761,
    eDevPkg_XC7VX690TFF1158,
    eDevPkg_XC7VX690TFF1926,
    eDevPkg_XC7VX690TFF1927,
    eDevPkg_XC7VX980TFF1926,
    eDevPkg_XC7VX980TFF1928,
    eDevPkg_XC7VX980TFF1930,
    eDevPkg_XC7VX1140TFL1926,
    eDevPkg_XC7VX1140TFL1928,
    eDevPkg_XC7VX1140TFL1930,
    eDevPkg_XC7VX690TFF1930,
};

// One device kind.
struct TDeviceParameters {
    // Lookups go by ordinal, so this field is only what the row states about itself; it lets code
    // holding a row reference recover the kind.
    TDeviceKind Kind; // the row's own kind
    const char* FullName;
    uint32_t IdCode;
    TBaseNameId BaseName;
    TPackage Package;
    TPackageType PackageType;
    TTemperatureGrade TemperatureGrade;
    TSpeedGrade SpeedGrade;
    TOptionDesignator OptionDesignator;
    const char* BSDL; // file name of the boundary-scan description
    // PinSet and DevicePackage name the same die-and-package pair through two enumerations with
    // different ordinals, each indexing its own table (PinSetParameters and
    // DevicePackageResources).
    TDevicePinSet PinSet;
    int32_t InstructionLength; // JTAG instruction register, in bits
    TDevicePackage DevicePackage;
};

// One row per die, indexed by TBaseNameId; every kind of that die, across packages and grades,
// shares it.
struct TBaseNameIdParameters {
    const char* Name;
    int32_t EquivalentGates;
    int32_t MaxIO;
};

// One row per package, indexed by TPackage; it holds text only, with no counts.
struct TPackageParameters {
    const char* Id;
    const char* Name;
    const char* Description;
    const char* Dimensions;
};

// Package types, speed grades, temperature grades and option designators
// each have an identifier, a name and a description.
struct TGradeParameters {
    const char* Id;
    const char* Name;
    const char* Description;
};

// One row per die-and-package pair, indexed by TDevicePackage rather than by TDevicePinSet.
struct TDevicePackageResources {
    int32_t DSPMultiplierCount;
    int32_t ClockManagerCount;
    int32_t MemorySize;
    bool TerminationSupport;
    int32_t GlobalClockCount;
    int32_t ConfigMemorySize;
};

// The counts and I/O standards of a pin set; its rows come from the vendor's
// package files (PinSetRows.h).
struct TPinSetParameters {
    // One row per TDevicePinSet ordinal, reached through PinSetParameters.
    int32_t PinCount;
    int32_t IOCount;
    int32_t DiffCount;
    int32_t HSpeedDiffCount;
    TDeviceIOStandardSet Standards;
};

// Each array is sized to its enumeration's entry count, so TableRow with any declared enumerator
// stays in bounds; a value cast from an out-of-range integer is not caught.
extern const std::array<TDeviceParameters, DeviceKindCount> DeviceParameters;
extern const std::array<TBaseNameIdParameters, 9> BaseNameIdParameters;
extern const std::array<TPackageParameters, 12> PackageParameters;
extern const std::array<TGradeParameters, 3> PackageTypeParameters;
extern const std::array<TGradeParameters, 5> SpeedGradeParameters;
extern const std::array<TGradeParameters, 3> TemperatureGradeParameters;
extern const std::array<TGradeParameters, 2> OptionDesignatorParameters;
extern const std::array<TDevicePackageResources, 28> DevicePackageResources;
extern const std::array<TPinSetParameters, DevicePinSetCount> PinSetParameters;

// Row lookups by enumeration value.
template <class Table, class Enum> constexpr const auto& TableRow(const Table& table, Enum value) {
    // Converts the enumerator to its ordinal and indexes with operator[], which does no bounds
    // check; for example TableRow(SpeedGradeParameters, TSpeedGrade::eSpeedGrade_2L) yields row 3.
    // The returned reference points into the table passed in, so for the extern tables above it
    // stays valid for the whole run.
    return table[static_cast<size_t>(value)];
}

} // namespace tvo
