/*
 * Fills the slew-rate and drive-strength name tables and one parameter row per I/O standard.
 * IOStandardRow indexes rows by the numeric value of TDeviceIOStandardID, so row order must follow
 * the enum order exactly; each row's trailing comment gives its index and enumerator. Slew and
 * drive fields are bit sets in which bit i selects name i of the matching name table. The
 * file-local TDriveBit numbers and the Drives helper build the drive sets, and NoSlew, Slow and
 * Fast build the slew sets.
 */
#include "catalogue/DeviceIOStandards.h"

namespace tvo {

// Position is the bit number: Slow (bit 0) reads "SLOW" and Fast (bit 1) reads "FAST". Reordering
// these names changes what every row's slew set means.
const char* const SlewRateNames[SlewRateCount] = {"SLOW", "FAST", "VERY_SLOW"};

// Not in numeric order: the table grew as standards were added.
const char* const DriveStrengthNames[DriveStrengthCount] = {
    "2mA",  "3mA",  "4mA",  "6mA",   "7mA", "8mA",  "10mA", "12mA", "14mA", "16mA", "17mA",
    "18mA", "20mA", "24mA", "3.5mA", "5mA", "15mA", "21mA", "25mA", "33mA", "35mA"};

namespace {

// Bit numbers in DriveStrengthNames.
enum TDriveBit : uint32_t {
    // Each enumerator must equal the position of its name in DriveStrengthNames, since Drives
    // turns it into the bit that GetDriveStrength maps back to a name. A new strength goes at the
    // end of both lists, with DriveStrengthCount raised to match, and must stay below bit 32 of
    // the uint32_t set.
    d2mA,
    d3mA,
    d4mA,
    d6mA,
    d7mA,
    d8mA,
    d10mA,
    d12mA,
    d14mA,
    d16mA,
    d17mA,
    d18mA,
    d20mA,
    d24mA,
    // Bit 14 holds "3.5mA", out of numeric order, matching its place after "24mA" in the names
    // table.
    d3_5mA,
    d5mA,
    d15mA,
    d21mA,
    d25mA,
    d33mA,
    // The highest bit, 20, is DriveStrengthCount minus 1, so NthMember's width of 21 covers every
    // strength.
    d35mA,
};
// Folds the listed bit numbers into one mask, starting from 0u, so an empty call yields 0.
// LVTTL33's d4mA, d8mA, d12mA, d16mA and d24mA are bits 2, 5, 7, 9 and 13, giving 4 + 32 + 128 +
// 512 + 8192 = 8868.
template <class... B> constexpr uint32_t Drives(B... bits) {
    return (0u | ... | (1u << bits));
}

// NoSlew gives a slew count of 0, so no slew value can be read for that standard.
constexpr uint8_t NoSlew = 0;
// Bits 0 and 1 line up with "SLOW" and "FAST" in SlewRateNames; Slow | Fast is 3 and gives a slew
// count of 2.
constexpr uint8_t Slow = 1 << 0;
constexpr uint8_t Fast = 1 << 1;

} // namespace

// Display name, parameter name, differential, slew rates, drive strengths.
// clang-format off
const TDeviceIOStandardParameters DeviceIOStandardParameters[DeviceIOStandardCount] = {
    {"Bus LVDS 2.5V", "BLVDS25", true, NoSlew, 0}, // 0 sBLVDS25
    {"DHSTL Class I", "DHSTLI", true, Slow | Fast, 0}, // 1 sDHSTLI
    {"DHSTL 1.8V Class I", "DHSTL18I", true, Slow | Fast, 0}, // 2 sDHSTL18I
    {"DHSTL Class I DCI", "DHSTLI_DCI", true, Slow | Fast, 0}, // 3 sDHSTLI_DCI
    {"DHSTL 1.8V Class I DCI", "DHSTL18I_DCI", true, Slow | Fast, 0}, // 4 sDHSTL18I_DCI
    {"DHSTL Class II", "DHSTLII", true, Slow | Fast, 0}, // 5 sDHSTLII
    {"DHSTL 1.8V Class II", "DHSTL18II", true, Slow | Fast, 0}, // 6 sDHSTL18II
    {"DHSTL Class II DCI", "DHSTLII_DCI", true, Slow | Fast, 0}, // 7 sDHSTLII_DCI
    {"DHSTL 1.8V Class II DCI", "DHSTL18II_DCI", true, Slow | Fast, 0}, // 8 sDHSTL18II_DCI
    {"DHSTL Class II T DCI", "DHSTLIIT_DCI", false, Slow | Fast, 0}, // 9 sDHSTLIIT_DCI
    {"Differential 1.8V HSTL II T DCI", "DHSTL18IIT_DCI", true, Slow | Fast, 0}, // 10 sDHSTL18IIT_DCI
    {"Differential 1.2-V HSUL", "DHSUL12", true, Slow | Fast, 0}, // 11 sDHSUL12
    {"Differential 1.2V HSUL DCI", "DHSUL12_DCI", true, Slow | Fast, 0}, // 12 sDHSUL12_DCI
    {"Differential Mobile DDR", "DMobile_DDR", false, Slow | Fast, 0}, // 13 sDMOBILE_DDR
    {"Differential 1.2-V SSTL", "DSSTL12", true, Slow | Fast, 0}, // 14 sDSSTL12
    {"Differential 1.2V SSTL DCI", "DSSTL12_DCI", true, Slow | Fast, 0}, // 15 sDSSTL12_DCI
    {"Differential 1.2V SSTL T DCI", "DSSTL12T_DCI", true, Slow | Fast, 0}, // 16 sDSSTL12T_DCI
    {"Differential 1.35-V SSTL", "DSSTL135", true, Slow | Fast, 0}, // 17 sDSSTL135
    {"Differential 1.35V SSTL R", "DSSTL135_R", true, Slow | Fast, 0}, // 18 sDSSTL135_R
    {"Differential 1.35V SSTL DCI", "DSSTL135_DCI", true, Slow | Fast, 0}, // 19 sDSSTL135_DCI
    {"Differential 1.35V SSTL T DCI", "DSSTL135T_DCI", true, Slow | Fast, 0}, // 20 sDSSTL135T_DCI
    {"DSSTL 1.5V", "DSSTL15", false, Slow | Fast, 0}, // 21 sDSSTL15
    {"Differential 1.5V SSTL R", "DSSTL15_R", true, Slow | Fast, 0}, // 22 sDSSTL15_R
    {"DSSTL 1.5V DCI", "DSSTL15_DCI", false, Slow | Fast, 0}, // 23 sDSSTL15_DCI
    {"DSSTL 1.5V T DCI", "DSSTL15T_DCI", false, Slow | Fast, 0}, // 24 sDSSTL15T_DCI
    {"Differential SSTL 1.8V Class I", "DSSTL18I", true, Slow | Fast, 0}, // 25 sDSSTL18I
    {"Differential SSTL 1.8V Class I DCI", "DSSTL18I_DCI", true, Slow | Fast, 0}, // 26 sDSSTL18I_DCI
    {"Differential SSTL 1.8V Class II", "DSSTL18II", true, Slow | Fast, 0}, // 27 sDSSTL18II
    {"Differential SSTL 1.8V Class II DCI", "DSSTL18II_DCI", true, Slow | Fast, 0}, // 28 sDSSTL18II_DCI
    {"DSSTL 1.8V Classs II T DCI", "DSSTL18IIT_DCI", false, Slow | Fast, 0}, // 29 sDSSTL18IIT_DCI
    {"HSLV 1.5V DCI", "HSLV15_DCI", false, NoSlew, 0}, // 30 sHSLV15_DCI
    {"HSLV 1.8V DCI", "HSLV18_DCI", false, NoSlew, 0}, // 31 sHSLV18_DCI
    {"HSTL Class I", "HSTLI", true, Slow | Fast, 0}, // 32 sHSTLI
    {"HSTL Class I 1.2V", "HSTLI_12", false, Slow | Fast, 0}, // 33 sHSTLI_12
    {"HSTL Class I 1.8V", "HSTLI_18", false, Slow | Fast, 0}, // 34 sHSTLI_18
    {"HSTL Class I DCI", "HSTLI_DCI", true, Slow | Fast, 0}, // 35 sHSTLI_DCI
    {"HSTL Class I 1.8V DCI", "HSTLI_18_DCI", false, Slow | Fast, 0}, // 36 sHSTLI_18_DCI
    {"HSTL Class II", "HSTLII", true, Slow | Fast, 0}, // 37 sHSTLII
    {"HSTL Class II 1.8V", "HSTLII_18", false, Slow | Fast, 0}, // 38 sHSTLII_18
    {"HSTL Class II DCI", "HSTLII_DCI", true, Slow | Fast, 0}, // 39 sHSTLII_DCI
    {"HSTL Class II 1.8V DCI", "HSTLII_18_DCI", false, Slow | Fast, 0}, // 40 sHSTLII_18_DCI
    {"HSTL Class II T DCI", "HSTLIIT_DCI", false, Slow | Fast, 0}, // 41 sHSTLIIT_DCI
    {"1.8V HSTL II T DCI", "HSTL18IIT_DCI", false, Slow | Fast, 0}, // 42 sHSTL18IIT_DCI
    {"1.2-V HSUL", "HSUL12", false, Slow | Fast, 0}, // 43 sHSUL12
    {"1.2V HSUL DCI", "HSUL12_DCI", false, Slow | Fast, 0}, // 44 sHSUL12_DCI
    {"LVCMOS 1.2V", "LVCMOS12", false, Slow | Fast, Drives(d2mA, d4mA, d6mA, d8mA, d12mA)}, // 45 sLVCMOS12
    {"LVCMOS 1.5V", "LVCMOS15", false, Slow | Fast, Drives(d2mA, d4mA, d6mA, d8mA, d12mA, d16mA)}, // 46 sLVCMOS15
    {"LVCMOS 1.8V", "LVCMOS18", false, Slow | Fast, Drives(d2mA, d4mA, d6mA, d8mA, d12mA, d16mA, d24mA)}, // 47 sLVCMOS18
    {"LVCMOS 2.5V", "LVCMOS25", false, Slow | Fast, Drives(d4mA, d8mA, d12mA, d16mA)}, // 48 sLVCMOS25
    {"LVCMOS 3.3V", "LVCMOS33", false, Slow | Fast, Drives(d4mA, d8mA, d12mA, d16mA)}, // 49 sLVCMOS33
    {"LVCMOS 1.5V DCI", "LVCMOS15_DCI", false, NoSlew, 0}, // 50 sLVCMOS15_DCI
    {"LVCMOS 1.8V DCI", "LVCMOS18_DCI", false, NoSlew, 0}, // 51 sLVCMOS18_DCI
    {"LVCMOS 1.5V DCI DIV2", "LVCMOS15_DCI_DV2", false, NoSlew, 0}, // 52 sLVCMOS15_DCI_DV2
    {"LVCMOS 1.8V DCI DIV2", "LVCMOS18_DCI_DV2", false, NoSlew, 0}, // 53 sLVCMOS18_DCI_DV2
    {"1.8V LVDS", "LVDS18", true, NoSlew, 0}, // 54 sLVDS18
    {"LVDS", "LVDS", true, NoSlew, 0}, // 55 sLVDS
    {"SSTL-12", "SSTL12", false, Slow | Fast, 0}, // 56 sSSTL12
    {"1.2V SSTL DCI", "SSTL12_DCI", false, Slow | Fast, 0}, // 57 sSSTL12_DCI
    {"1.2V SSTL T DCI", "SSTL12T_DCI", false, Slow | Fast, 0}, // 58 sSSTL12T_DCI
    {"LVTTL 3.3V", "LVTTL33", false, Slow | Fast, Drives(d4mA, d8mA, d12mA, d16mA, d24mA)}, // 59 sLVTTL33
    {"Mini LVDS 2.5V", "MiniLVDS25", true, NoSlew, 0}, // 60 sMiniLVDS25
    {"Mobile DDR", "Mobile_DDR", false, Slow | Fast, 0}, // 61 sMOBILE_DDR
    {"PCI 33Mhz 3.3V", "PCI33_3", false, NoSlew, 0}, // 62 sPCI33_3
    {"PPDS 2.5V", "PPDS25", true, NoSlew, 0}, // 63 sPPDS25
    {"RSDS 2.5V", "RSDS25", true, NoSlew, 0}, // 64 sRSDS25
    {"SSTL-135", "SSTL135", false, Slow | Fast, 0}, // 65 sSSTL135
    {"SSTL135_R", "SSTL135_R", false, Slow | Fast, 0}, // 66 sSSTL135_R
    {"1.35V SSTL DCI", "SSTL135_DCI", false, Slow | Fast, 0}, // 67 sSSTL135_DCI
    {"1.35V SSTL T DCI", "SSTL135T_DCI", false, Slow | Fast, 0}, // 68 sSSTL135T_DCI
    {"SSTL 1.5V", "SSTL15", false, Slow | Fast, 0}, // 69 sSSTL15
    {"SSTL15_R", "SSTL15_R", false, Slow | Fast, 0}, // 70 sSSTL15_R
    {"SSTL 1.5V DCI", "SSTL15_DCI", false, Slow | Fast, 0}, // 71 sSSTL15_DCI
    {"SSTL 1.5V T DCI", "SSTL15T_DCI", false, Slow | Fast, 0}, // 72 sSSTL15T_DCI
    {"SSTL18 Class I", "SSTL18I", false, Slow | Fast, 0}, // 73 sSSTL18I
    {"SSTL18 Class I DCI", "SSTL18I_DCI", false, Slow | Fast, 0}, // 74 sSSTL18I_DCI
    {"SSTL18 Class II", "SSTL18II", false, Slow | Fast, 0}, // 75 sSSTL18II
    {"SSTL18 Class II DCI", "SSTL18II_DCI", false, Slow | Fast, 0}, // 76 sSSTL18II_DCI
    {"SSTL18 Class II T DCI", "SSTL18IIT_DCI", false, Slow | Fast, 0}, // 77 sSSTL18IIT_DCI
    {"TMDS 3.3V", "TMDS33", true, NoSlew, 0}, // 78 sTMDS33
};
// clang-format on

} // namespace tvo
