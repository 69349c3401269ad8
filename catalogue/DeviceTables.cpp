/*
 * Holds the compiled-in catalogue of device kinds and the grade, package, resource and pin-set
 * tables that their fields point into. Each DeviceParameters row ties a kind to its ordering name,
 * a 32-bit ID code, a base name, a package and package type, temperature, speed and option grades,
 * a .bsd file name, a pin set, an instruction-register length and a device package. Rows sharing a
 * base name share one ID code, so the code alone cannot tell their package or grade apart. The
 * register length is 24 for the XC7V2000T and XC7VX1140T rows and 6 for every other row. In
 * PinSetParameters, the last field of each row chooses which standard set its pins may offer: S63
 * or All.
 */
#include "catalogue/DeviceTables.h"

namespace tvo {

namespace {
using K = TDeviceKind;
using B = TBaseNameId;
using P = TPackage;
using PT = TPackageType;
using T = TTemperatureGrade;
using S = TSpeedGrade;
using O = TOptionDesignator;
using PS = TDevicePinSet;
using DP = TDevicePackage;
} // namespace

// clang-format off
// The XC7VX1140T is four dies (super logic regions) in one package whatever
// the package: its instruction register is 4 x 6 = 24 bits long in FLG1926 as
// in FLG1928 and FLG1930 (kinds 22 to 26 carry 24, not 6; a host that took 6
// would mis-scan every chain holding the device).
const std::array<TDeviceParameters, DeviceKindCount> DeviceParameters = {{
    {K::eXC7V2000T_1FHG1761C, "XC7V2000T-1FHG1761C", 0x036B3093, B::eXC7V2000T, P::ePackage_FH1761, PT::ePackageType_FH, T::eTemperatureGrade_C, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7V2000T_FHG1761.bsd", PS::ePinSet_XC7V2000TFH1761, 24, DP::eDevPkg_XC7V2000TFH1761},
    {K::eXC7V2000T_2FHG1761C, "XC7V2000T-2FHG1761C", 0x036B3093, B::eXC7V2000T, P::ePackage_FH1761, PT::ePackageType_FH, T::eTemperatureGrade_C, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7V2000T_FHG1761.bsd", PS::ePinSet_XC7V2000TFH1761, 24, DP::eDevPkg_XC7V2000TFH1761},
    {K::eXC7V2000T_2LFHG1761E, "XC7V2000T-2LFHG1761E", 0x036B3093, B::eXC7V2000T, P::ePackage_FH1761, PT::ePackageType_FH, T::eTemperatureGrade_E, S::eSpeedGrade_2L, O::eOptionDesignator_G, "XC7V2000T_FHG1761.bsd", PS::ePinSet_XC7V2000TFH1761, 24, DP::eDevPkg_XC7V2000TFH1761},
    {K::eXC7V2000T_2GFHG1761E, "XC7V2000T-2GFHG1761E", 0x036B3093, B::eXC7V2000T, P::ePackage_FH1761, PT::ePackageType_FH, T::eTemperatureGrade_E, S::eSpeedGrade_2G, O::eOptionDesignator_G, "XC7V2000T_FHG1761.bsd", PS::ePinSet_XC7V2000TFH1761, 24, DP::eDevPkg_XC7V2000TFH1761},
    {K::eXC7V2000T_1FHG1761I, "XC7V2000T-1FHG1761I", 0x036B3093, B::eXC7V2000T, P::ePackage_FH1761, PT::ePackageType_FH, T::eTemperatureGrade_I, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7V2000T_FHG1761.bsd", PS::ePinSet_XC7V2000TFH1761, 24, DP::eDevPkg_XC7V2000TFH1761},
    {K::eXC7V2000T_1FLG1925C, "XC7V2000T-1FLG1925C", 0x036B3093, B::eXC7V2000T, P::ePackage_FL1925, PT::ePackageType_FL, T::eTemperatureGrade_C, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7V2000T_FLG1925.bsd", PS::ePinSet_XC7V2000TFL1925, 24, DP::eDevPkg_XC7V2000TFL1925},
    {K::eXC7V2000T_2FLG1925C, "XC7V2000T-2FLG1925C", 0x036B3093, B::eXC7V2000T, P::ePackage_FL1925, PT::ePackageType_FL, T::eTemperatureGrade_C, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7V2000T_FLG1925.bsd", PS::ePinSet_XC7V2000TFL1925, 24, DP::eDevPkg_XC7V2000TFL1925},
    {K::eXC7V2000T_2LFLG1925E, "XC7V2000T-2LFLG1925E", 0x036B3093, B::eXC7V2000T, P::ePackage_FL1925, PT::ePackageType_FL, T::eTemperatureGrade_E, S::eSpeedGrade_2L, O::eOptionDesignator_G, "XC7V2000T_FLG1925.bsd", PS::ePinSet_XC7V2000TFL1925, 24, DP::eDevPkg_XC7V2000TFL1925},
    {K::eXC7V2000T_2GFLG1925E, "XC7V2000T-2GFLG1925E", 0x036B3093, B::eXC7V2000T, P::ePackage_FL1925, PT::ePackageType_FL, T::eTemperatureGrade_E, S::eSpeedGrade_2G, O::eOptionDesignator_G, "XC7V2000T_FLG1925.bsd", PS::ePinSet_XC7V2000TFL1925, 24, DP::eDevPkg_XC7V2000TFL1925},
    {K::eXC7V2000T_1FLG1925I, "XC7V2000T-1FLG1925I", 0x036B3093, B::eXC7V2000T, P::ePackage_FL1925, PT::ePackageType_FL, T::eTemperatureGrade_I, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7V2000T_FLG1925.bsd", PS::ePinSet_XC7V2000TFL1925, 24, DP::eDevPkg_XC7V2000TFL1925},
    {K::eXC7V585T_1FFG1157I, "XC7V585T-1FFG1157I", 0x03671093, B::eXC7V585T, P::ePackage_FF1157, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7V585T_FFG1157.bsd", PS::ePinSet_XC7V585TFF1157, 6, DP::eDevPkg_XC7V585TFF1157},
    {K::eXC7V585T_3FFG1157E, "XC7V585T-3FFG1157E", 0x03671093, B::eXC7V585T, P::ePackage_FF1157, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_3, O::eOptionDesignator_G, "XC7V585T_FFG1157.bsd", PS::ePinSet_XC7V585TFF1157, 6, DP::eDevPkg_XC7V585TFF1157},
    {K::eXC7V585T_2FFG1157I, "XC7V585T-2FFG1157I", 0x03671093, B::eXC7V585T, P::ePackage_FF1157, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7V585T_FFG1157.bsd", PS::ePinSet_XC7V585TFF1157, 6, DP::eDevPkg_XC7V585TFF1157},
    {K::eXC7V585T_1FFG1761C, "XC7V585T-1FFG1761C", 0x03671093, B::eXC7V585T, P::ePackage_FF1761, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7V585T_FFG1761.bsd", PS::ePinSet_XC7V585TFF1761, 6, DP::eDevPkg_XC7V585TFF1761},
    {K::eXC7V585T_2FFG1761C, "XC7V585T-2FFG1761C", 0x03671093, B::eXC7V585T, P::ePackage_FF1761, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7V585T_FFG1761.bsd", PS::ePinSet_XC7V585TFF1761, 6, DP::eDevPkg_XC7V585TFF1761},
    {K::eXC7V585T_2LFFG1761E, "XC7V585T-2LFFG1761E", 0x03671093, B::eXC7V585T, P::ePackage_FF1761, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_2L, O::eOptionDesignator_G, "XC7V585T_FFG1761.bsd", PS::ePinSet_XC7V585TFF1761, 6, DP::eDevPkg_XC7V585TFF1761},
    {K::eXC7V585T_3FFG1761E, "XC7V585T-3FFG1761E", 0x03671093, B::eXC7V585T, P::ePackage_FF1761, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_3, O::eOptionDesignator_G, "XC7V585T_FFG1761.bsd", PS::ePinSet_XC7V585TFF1761, 6, DP::eDevPkg_XC7V585TFF1761},
    {K::eXC7V585T_1FFG1761I, "XC7V585T-1FFG1761I", 0x03671093, B::eXC7V585T, P::ePackage_FF1761, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7V585T_FFG1761.bsd", PS::ePinSet_XC7V585TFF1761, 6, DP::eDevPkg_XC7V585TFF1761},
    {K::eXC7V585T_2FFG1761I, "XC7V585T-2FFG1761I", 0x03671093, B::eXC7V585T, P::ePackage_FF1761, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7V585T_FFG1761.bsd", PS::ePinSet_XC7V585TFF1761, 6, DP::eDevPkg_XC7V585TFF1761},
    {K::eXC7V585T_1FFG1157C, "XC7V585T-1FFG1157C", 0x03671093, B::eXC7V585T, P::ePackage_FF1157, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7V585T_FFG1157.bsd", PS::ePinSet_XC7V585TFF1157, 6, DP::eDevPkg_XC7V585TFF1157},
    {K::eXC7V585T_2FFG1157C, "XC7V585T-2FFG1157C", 0x03671093, B::eXC7V585T, P::ePackage_FF1157, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7V585T_FFG1157.bsd", PS::ePinSet_XC7V585TFF1157, 6, DP::eDevPkg_XC7V585TFF1157},
    {K::eXC7V585T_2LFFG1157E, "XC7V585T-2LFFG1157E", 0x03671093, B::eXC7V585T, P::ePackage_FF1157, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_2L, O::eOptionDesignator_G, "XC7V585T_FFG1157.bsd", PS::ePinSet_XC7V585TFF1157, 6, DP::eDevPkg_XC7V585TFF1157},
    {K::eXC7VX1140T_1FLG1926C, "XC7VX1140T-1FLG1926C", 0x036D5093, B::eXC7VX1140T, P::ePackage_FL1926, PT::ePackageType_FL, T::eTemperatureGrade_C, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX1140T_FLG1926.bsd", PS::ePinSet_XC7VX1140TFL1926, 24, DP::eDevPkg_XC7VX1140TFL1926},
    {K::eXC7VX1140T_2FLG1926C, "XC7VX1140T-2FLG1926C", 0x036D5093, B::eXC7VX1140T, P::ePackage_FL1926, PT::ePackageType_FL, T::eTemperatureGrade_C, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX1140T_FLG1926.bsd", PS::ePinSet_XC7VX1140TFL1926, 24, DP::eDevPkg_XC7VX1140TFL1926},
    {K::eXC7VX1140T_2LFLG1926E, "XC7VX1140T-2LFLG1926E", 0x036D5093, B::eXC7VX1140T, P::ePackage_FL1926, PT::ePackageType_FL, T::eTemperatureGrade_E, S::eSpeedGrade_2L, O::eOptionDesignator_G, "XC7VX1140T_FLG1926.bsd", PS::ePinSet_XC7VX1140TFL1926, 24, DP::eDevPkg_XC7VX1140TFL1926},
    {K::eXC7VX1140T_2GFLG1926E, "XC7VX1140T-2GFLG1926E", 0x036D5093, B::eXC7VX1140T, P::ePackage_FL1926, PT::ePackageType_FL, T::eTemperatureGrade_E, S::eSpeedGrade_2G, O::eOptionDesignator_G, "XC7VX1140T_FLG1926.bsd", PS::ePinSet_XC7VX1140TFL1926, 24, DP::eDevPkg_XC7VX1140TFL1926},
    {K::eXC7VX1140T_1FLG1926I, "XC7VX1140T-1FLG1926I", 0x036D5093, B::eXC7VX1140T, P::ePackage_FL1926, PT::ePackageType_FL, T::eTemperatureGrade_I, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX1140T_FLG1926.bsd", PS::ePinSet_XC7VX1140TFL1926, 24, DP::eDevPkg_XC7VX1140TFL1926},
    {K::eXC7VX1140T_1FLG1928C, "XC7VX1140T-1FLG1928C", 0x036D5093, B::eXC7VX1140T, P::ePackage_FL1928, PT::ePackageType_FL, T::eTemperatureGrade_C, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX1140T_FLG1928.bsd", PS::ePinSet_XC7VX1140TFL1928, 24, DP::eDevPkg_XC7VX1140TFL1928},
    {K::eXC7VX1140T_2FLG1928C, "XC7VX1140T-2FLG1928C", 0x036D5093, B::eXC7VX1140T, P::ePackage_FL1928, PT::ePackageType_FL, T::eTemperatureGrade_C, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX1140T_FLG1928.bsd", PS::ePinSet_XC7VX1140TFL1928, 24, DP::eDevPkg_XC7VX1140TFL1928},
    {K::eXC7VX1140T_2LFLG1928E, "XC7VX1140T-2LFLG1928E", 0x036D5093, B::eXC7VX1140T, P::ePackage_FL1928, PT::ePackageType_FL, T::eTemperatureGrade_E, S::eSpeedGrade_2L, O::eOptionDesignator_G, "XC7VX1140T_FLG1928.bsd", PS::ePinSet_XC7VX1140TFL1928, 24, DP::eDevPkg_XC7VX1140TFL1928},
    {K::eXC7VX1140T_2GFLG1928E, "XC7VX1140T-2GFLG1928E", 0x036D5093, B::eXC7VX1140T, P::ePackage_FL1928, PT::ePackageType_FL, T::eTemperatureGrade_E, S::eSpeedGrade_2G, O::eOptionDesignator_G, "XC7VX1140T_FLG1928.bsd", PS::ePinSet_XC7VX1140TFL1928, 24, DP::eDevPkg_XC7VX1140TFL1928},
    {K::eXC7VX1140T_1FLG1928I, "XC7VX1140T-1FLG1928I", 0x036D5093, B::eXC7VX1140T, P::ePackage_FL1928, PT::ePackageType_FL, T::eTemperatureGrade_I, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX1140T_FLG1928.bsd", PS::ePinSet_XC7VX1140TFL1928, 24, DP::eDevPkg_XC7VX1140TFL1928},
    {K::eXC7VX1140T_1FLG1930C, "XC7VX1140T-1FLG1930C", 0x036D5093, B::eXC7VX1140T, P::ePackage_FL1930, PT::ePackageType_FL, T::eTemperatureGrade_C, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX1140T_FLG1930.bsd", PS::ePinSet_XC7VX1140TFL1930, 24, DP::eDevPkg_XC7VX1140TFL1930},
    {K::eXC7VX1140T_2FLG1930C, "XC7VX1140T-2FLG1930C", 0x036D5093, B::eXC7VX1140T, P::ePackage_FL1930, PT::ePackageType_FL, T::eTemperatureGrade_C, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX1140T_FLG1930.bsd", PS::ePinSet_XC7VX1140TFL1930, 24, DP::eDevPkg_XC7VX1140TFL1930},
    {K::eXC7VX1140T_2LFLG1930E, "XC7VX1140T-2LFLG1930E", 0x036D5093, B::eXC7VX1140T, P::ePackage_FL1930, PT::ePackageType_FL, T::eTemperatureGrade_E, S::eSpeedGrade_2L, O::eOptionDesignator_G, "XC7VX1140T_FLG1930.bsd", PS::ePinSet_XC7VX1140TFL1930, 24, DP::eDevPkg_XC7VX1140TFL1930},
    {K::eXC7VX1140T_2GFLG1930E, "XC7VX1140T-2GFLG1930E", 0x036D5093, B::eXC7VX1140T, P::ePackage_FL1930, PT::ePackageType_FL, T::eTemperatureGrade_E, S::eSpeedGrade_2G, O::eOptionDesignator_G, "XC7VX1140T_FLG1930.bsd", PS::ePinSet_XC7VX1140TFL1930, 24, DP::eDevPkg_XC7VX1140TFL1930},
    {K::eXC7VX1140T_1FLG1930I, "XC7VX1140T-1FLG1930I", 0x036D5093, B::eXC7VX1140T, P::ePackage_FL1930, PT::ePackageType_FL, T::eTemperatureGrade_I, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX1140T_FLG1930.bsd", PS::ePinSet_XC7VX1140TFL1930, 24, DP::eDevPkg_XC7VX1140TFL1930},
    {K::eXC7VX330T_1FFG1157C, "XC7VX330T-1FFG1157C", 0x03667093, B::eXC7VX330T, P::ePackage_FF1157, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX330T_FFG1157.bsd", PS::ePinSet_XC7VX330TFF1157, 6, DP::eDevPkg_XC7VX330TFF1157},
    {K::eXC7VX330T_2FFG1157C, "XC7VX330T-2FFG1157C", 0x03667093, B::eXC7VX330T, P::ePackage_FF1157, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX330T_FFG1157.bsd", PS::ePinSet_XC7VX330TFF1157, 6, DP::eDevPkg_XC7VX330TFF1157},
    {K::eXC7VX330T_2LFFG1157E, "XC7VX330T-2LFFG1157E", 0x03667093, B::eXC7VX330T, P::ePackage_FF1157, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_2L, O::eOptionDesignator_G, "XC7VX330T_FFG1157.bsd", PS::ePinSet_XC7VX330TFF1157, 6, DP::eDevPkg_XC7VX330TFF1157},
    {K::eXC7VX330T_3FFG1157E, "XC7VX330T-3FFG1157E", 0x03667093, B::eXC7VX330T, P::ePackage_FF1157, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_3, O::eOptionDesignator_G, "XC7VX330T_FFG1157.bsd", PS::ePinSet_XC7VX330TFF1157, 6, DP::eDevPkg_XC7VX330TFF1157},
    {K::eXC7VX330T_1FFG1157I, "XC7VX330T-1FFG1157I", 0x03667093, B::eXC7VX330T, P::ePackage_FF1157, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX330T_FFG1157.bsd", PS::ePinSet_XC7VX330TFF1157, 6, DP::eDevPkg_XC7VX330TFF1157},
    {K::eXC7VX330T_2FFG1157I, "XC7VX330T-2FFG1157I", 0x03667093, B::eXC7VX330T, P::ePackage_FF1157, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX330T_FFG1157.bsd", PS::ePinSet_XC7VX330TFF1157, 6, DP::eDevPkg_XC7VX330TFF1157},
    {K::eXC7VX330T_1FFG1761C, "XC7VX330T-1FFG1761C", 0x03667093, B::eXC7VX330T, P::ePackage_FF1761, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX330T_FFG1761.bsd", PS::ePinSet_XC7VX330TFF1761, 6, DP::eDevPkg_XC7VX330TFF1761},
    {K::eXC7VX330T_2FFG1761C, "XC7VX330T-2FFG1761C", 0x03667093, B::eXC7VX330T, P::ePackage_FF1761, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX330T_FFG1761.bsd", PS::ePinSet_XC7VX330TFF1761, 6, DP::eDevPkg_XC7VX330TFF1761},
    {K::eXC7VX330T_2LFFG1761E, "XC7VX330T-2LFFG1761E", 0x03667093, B::eXC7VX330T, P::ePackage_FF1761, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_2L, O::eOptionDesignator_G, "XC7VX330T_FFG1761.bsd", PS::ePinSet_XC7VX330TFF1761, 6, DP::eDevPkg_XC7VX330TFF1761},
    {K::eXC7VX330T_3FFG1761E, "XC7VX330T-3FFG1761E", 0x03667093, B::eXC7VX330T, P::ePackage_FF1761, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_3, O::eOptionDesignator_G, "XC7VX330T_FFG1761.bsd", PS::ePinSet_XC7VX330TFF1761, 6, DP::eDevPkg_XC7VX330TFF1761},
    {K::eXC7VX330T_1FFG1761I, "XC7VX330T-1FFG1761I", 0x03667093, B::eXC7VX330T, P::ePackage_FF1761, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX330T_FFG1761.bsd", PS::ePinSet_XC7VX330TFF1761, 6, DP::eDevPkg_XC7VX330TFF1761},
    {K::eXC7VX330T_2FFG1761I, "XC7VX330T-2FFG1761I", 0x03667093, B::eXC7VX330T, P::ePackage_FF1761, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX330T_FFG1761.bsd", PS::ePinSet_XC7VX330TFF1761, 6, DP::eDevPkg_XC7VX330TFF1761},
    {K::eXC7VX415T_1FFG1157C, "XC7VX415T-1FFG1157C", 0x03682093, B::eXC7VX415T, P::ePackage_FF1157, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX415T_FFG1157.bsd", PS::ePinSet_XC7VX415TFF1157, 6, DP::eDevPkg_XC7VX415TFF1157},
    {K::eXC7VX415T_2FFG1157C, "XC7VX415T-2FFG1157C", 0x03682093, B::eXC7VX415T, P::ePackage_FF1157, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX415T_FFG1157.bsd", PS::ePinSet_XC7VX415TFF1157, 6, DP::eDevPkg_XC7VX415TFF1157},
    {K::eXC7VX415T_2LFFG1157E, "XC7VX415T-2LFFG1157E", 0x03682093, B::eXC7VX415T, P::ePackage_FF1157, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_2L, O::eOptionDesignator_G, "XC7VX415T_FFG1157.bsd", PS::ePinSet_XC7VX415TFF1157, 6, DP::eDevPkg_XC7VX415TFF1157},
    {K::eXC7VX415T_3FFG1157E, "XC7VX415T-3FFG1157E", 0x03682093, B::eXC7VX415T, P::ePackage_FF1157, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_3, O::eOptionDesignator_G, "XC7VX415T_FFG1157.bsd", PS::ePinSet_XC7VX415TFF1157, 6, DP::eDevPkg_XC7VX415TFF1157},
    {K::eXC7VX415T_1FFG1157I, "XC7VX415T-1FFG1157I", 0x03682093, B::eXC7VX415T, P::ePackage_FF1157, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX415T_FFG1157.bsd", PS::ePinSet_XC7VX415TFF1157, 6, DP::eDevPkg_XC7VX415TFF1157},
    {K::eXC7VX415T_2FFG1157I, "XC7VX415T-2FFG1157I", 0x03682093, B::eXC7VX415T, P::ePackage_FF1157, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX415T_FFG1157.bsd", PS::ePinSet_XC7VX415TFF1157, 6, DP::eDevPkg_XC7VX415TFF1157},
    {K::eXC7VX415T_1FFG1158C, "XC7VX415T-1FFG1158C", 0x03682093, B::eXC7VX415T, P::ePackage_FF1158, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX415T_FFG1158.bsd", PS::ePinSet_XC7VX415TFF1158, 6, DP::eDevPkg_XC7VX415TFF1158},
    {K::eXC7VX415T_2FFG1158C, "XC7VX415T-2FFG1158C", 0x03682093, B::eXC7VX415T, P::ePackage_FF1158, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX415T_FFG1158.bsd", PS::ePinSet_XC7VX415TFF1158, 6, DP::eDevPkg_XC7VX415TFF1158},
    {K::eXC7VX415T_2LFFG1158E, "XC7VX415T-2LFFG1158E", 0x03682093, B::eXC7VX415T, P::ePackage_FF1158, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_2L, O::eOptionDesignator_G, "XC7VX415T_FFG1158.bsd", PS::ePinSet_XC7VX415TFF1158, 6, DP::eDevPkg_XC7VX415TFF1158},
    {K::eXC7VX415T_3FFG1158E, "XC7VX415T-3FFG1158E", 0x03682093, B::eXC7VX415T, P::ePackage_FF1158, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_3, O::eOptionDesignator_G, "XC7VX415T_FFG1158.bsd", PS::ePinSet_XC7VX415TFF1158, 6, DP::eDevPkg_XC7VX415TFF1158},
    {K::eXC7VX415T_1FFG1158I, "XC7VX415T-1FFG1158I", 0x03682093, B::eXC7VX415T, P::ePackage_FF1158, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX415T_FFG1158.bsd", PS::ePinSet_XC7VX415TFF1158, 6, DP::eDevPkg_XC7VX415TFF1158},
    {K::eXC7VX415T_2FFG1158I, "XC7VX415T-2FFG1158I", 0x03682093, B::eXC7VX415T, P::ePackage_FF1158, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX415T_FFG1158.bsd", PS::ePinSet_XC7VX415TFF1158, 6, DP::eDevPkg_XC7VX415TFF1158},
    {K::eXC7VX415T_1FFG1927C, "XC7VX415T-1FFG1927C", 0x03682093, B::eXC7VX415T, P::ePackage_FF1927, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX415T_FFG1927.bsd", PS::ePinSet_XC7VX415TFF1927, 6, DP::eDevPkg_XC7VX415TFF1927},
    {K::eXC7VX415T_2FFG1927C, "XC7VX415T-2FFG1927C", 0x03682093, B::eXC7VX415T, P::ePackage_FF1927, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX415T_FFG1927.bsd", PS::ePinSet_XC7VX415TFF1927, 6, DP::eDevPkg_XC7VX415TFF1927},
    {K::eXC7VX415T_2LFFG1927E, "XC7VX415T-2LFFG1927E", 0x03682093, B::eXC7VX415T, P::ePackage_FF1927, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_2L, O::eOptionDesignator_G, "XC7VX415T_FFG1927.bsd", PS::ePinSet_XC7VX415TFF1927, 6, DP::eDevPkg_XC7VX415TFF1927},
    {K::eXC7VX415T_3FFG1927E, "XC7VX415T-3FFG1927E", 0x03682093, B::eXC7VX415T, P::ePackage_FF1927, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_3, O::eOptionDesignator_G, "XC7VX415T_FFG1927.bsd", PS::ePinSet_XC7VX415TFF1927, 6, DP::eDevPkg_XC7VX415TFF1927},
    {K::eXC7VX415T_1FFG1927I, "XC7VX415T-1FFG1927I", 0x03682093, B::eXC7VX415T, P::ePackage_FF1927, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX415T_FFG1927.bsd", PS::ePinSet_XC7VX415TFF1927, 6, DP::eDevPkg_XC7VX415TFF1927},
    {K::eXC7VX415T_2FFG1927I, "XC7VX415T-2FFG1927I", 0x03682093, B::eXC7VX415T, P::ePackage_FF1927, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX415T_FFG1927.bsd", PS::ePinSet_XC7VX415TFF1927, 6, DP::eDevPkg_XC7VX415TFF1927},
    {K::eXC7VX485T_1FFG1158C, "XC7VX485T-1FFG1158C", 0x03687093, B::eXC7VX485T, P::ePackage_FF1158, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX485T_FFG1158.bsd", PS::ePinSet_XC7VX485TFF1158, 6, DP::eDevPkg_XC7VX485TFF1158},
    {K::eXC7VX485T_2FFG1158C, "XC7VX485T-2FFG1158C", 0x03687093, B::eXC7VX485T, P::ePackage_FF1158, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX485T_FFG1158.bsd", PS::ePinSet_XC7VX485TFF1158, 6, DP::eDevPkg_XC7VX485TFF1158},
    {K::eXC7VX485T_2LFFG1158E, "XC7VX485T-2LFFG1158E", 0x03687093, B::eXC7VX485T, P::ePackage_FF1158, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_2L, O::eOptionDesignator_G, "XC7VX485T_FFG1158.bsd", PS::ePinSet_XC7VX485TFF1158, 6, DP::eDevPkg_XC7VX485TFF1158},
    {K::eXC7VX485T_3FFG1158E, "XC7VX485T-3FFG1158E", 0x03687093, B::eXC7VX485T, P::ePackage_FF1158, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_3, O::eOptionDesignator_G, "XC7VX485T_FFG1158.bsd", PS::ePinSet_XC7VX485TFF1158, 6, DP::eDevPkg_XC7VX485TFF1158},
    {K::eXC7VX485T_1FFG1158I, "XC7VX485T-1FFG1158I", 0x03687093, B::eXC7VX485T, P::ePackage_FF1158, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX485T_FFG1158.bsd", PS::ePinSet_XC7VX485TFF1158, 6, DP::eDevPkg_XC7VX485TFF1158},
    {K::eXC7VX485T_2FFG1158I, "XC7VX485T-2FFG1158I", 0x03687093, B::eXC7VX485T, P::ePackage_FF1158, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX485T_FFG1158.bsd", PS::ePinSet_XC7VX485TFF1158, 6, DP::eDevPkg_XC7VX485TFF1158},
    {K::eXC7VX485T_1FFG1927C, "XC7VX485T-1FFG1927C", 0x03687093, B::eXC7VX485T, P::ePackage_FF1927, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX485T_FFG1927.bsd", PS::ePinSet_XC7VX485TFF1927, 6, DP::eDevPkg_XC7VX485TFF1927},
    {K::eXC7VX485T_2FFG1927C, "XC7VX485T-2FFG1927C", 0x03687093, B::eXC7VX485T, P::ePackage_FF1927, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX485T_FFG1927.bsd", PS::ePinSet_XC7VX485TFF1927, 6, DP::eDevPkg_XC7VX485TFF1927},
    {K::eXC7VX485T_2LFFG1927E, "XC7VX485T-2LFFG1927E", 0x03687093, B::eXC7VX485T, P::ePackage_FF1927, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_2L, O::eOptionDesignator_G, "XC7VX485T_FFG1927.bsd", PS::ePinSet_XC7VX485TFF1927, 6, DP::eDevPkg_XC7VX485TFF1927},
    {K::eXC7VX485T_3FFG1927E, "XC7VX485T-3FFG1927E", 0x03687093, B::eXC7VX485T, P::ePackage_FF1927, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_3, O::eOptionDesignator_G, "XC7VX485T_FFG1927.bsd", PS::ePinSet_XC7VX485TFF1927, 6, DP::eDevPkg_XC7VX485TFF1927},
    {K::eXC7VX485T_1FFG1927I, "XC7VX485T-1FFG1927I", 0x03687093, B::eXC7VX485T, P::ePackage_FF1927, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX485T_FFG1927.bsd", PS::ePinSet_XC7VX485TFF1927, 6, DP::eDevPkg_XC7VX485TFF1927},
    {K::eXC7VX485T_2FFG1927I, "XC7VX485T-2FFG1927I", 0x03687093, B::eXC7VX485T, P::ePackage_FF1927, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX485T_FFG1927.bsd", PS::ePinSet_XC7VX485TFF1927, 6, DP::eDevPkg_XC7VX485TFF1927},
    {K::eXC7VX485T_1FFG1157C, "XC7VX485T-1FFG1157C", 0x03687093, B::eXC7VX485T, P::ePackage_FF1157, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX485T_FFG1157.bsd", PS::ePinSet_XC7VX485TFF1157, 6, DP::eDevPkg_XC7VX485TFF1157},
    {K::eXC7VX485T_2FFG1157C, "XC7VX485T-2FFG1157C", 0x03687093, B::eXC7VX485T, P::ePackage_FF1157, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX485T_FFG1157.bsd", PS::ePinSet_XC7VX485TFF1157, 6, DP::eDevPkg_XC7VX485TFF1157},
    {K::eXC7VX485T_2LFFG1157E, "XC7VX485T-2LFFG1157E", 0x03687093, B::eXC7VX485T, P::ePackage_FF1157, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_2L, O::eOptionDesignator_G, "XC7VX485T_FFG1157.bsd", PS::ePinSet_XC7VX485TFF1157, 6, DP::eDevPkg_XC7VX485TFF1157},
    {K::eXC7VX485T_3FFG1157E, "XC7VX485T-3FFG1157E", 0x03687093, B::eXC7VX485T, P::ePackage_FF1157, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_3, O::eOptionDesignator_G, "XC7VX485T_FFG1157.bsd", PS::ePinSet_XC7VX485TFF1157, 6, DP::eDevPkg_XC7VX485TFF1157},
    {K::eXC7VX485T_1FFG1157I, "XC7VX485T-1FFG1157I", 0x03687093, B::eXC7VX485T, P::ePackage_FF1157, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX485T_FFG1157.bsd", PS::ePinSet_XC7VX485TFF1157, 6, DP::eDevPkg_XC7VX485TFF1157},
    {K::eXC7VX485T_2FFG1157I, "XC7VX485T-2FFG1157I", 0x03687093, B::eXC7VX485T, P::ePackage_FF1157, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX485T_FFG1157.bsd", PS::ePinSet_XC7VX485TFF1157, 6, DP::eDevPkg_XC7VX485TFF1157},
    {K::eXC7VX485T_1FFG1930C, "XC7VX485T-1FFG1930C", 0x03687093, B::eXC7VX485T, P::ePackage_FF1930, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX485T_FFG1930.bsd", PS::ePinSet_XC7VX485TFF1930, 6, DP::eDevPkg_XC7VX485TFF1930},
    {K::eXC7VX485T_2FFG1930C, "XC7VX485T-2FFG1930C", 0x03687093, B::eXC7VX485T, P::ePackage_FF1930, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX485T_FFG1930.bsd", PS::ePinSet_XC7VX485TFF1930, 6, DP::eDevPkg_XC7VX485TFF1930},
    {K::eXC7VX485T_2LFFG1930E, "XC7VX485T-2LFFG1930E", 0x03687093, B::eXC7VX485T, P::ePackage_FF1930, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_2L, O::eOptionDesignator_G, "XC7VX485T_FFG1930.bsd", PS::ePinSet_XC7VX485TFF1930, 6, DP::eDevPkg_XC7VX485TFF1930},
    {K::eXC7VX485T_3FFG1930E, "XC7VX485T-3FFG1930E", 0x03687093, B::eXC7VX485T, P::ePackage_FF1930, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_3, O::eOptionDesignator_G, "XC7VX485T_FFG1930.bsd", PS::ePinSet_XC7VX485TFF1930, 6, DP::eDevPkg_XC7VX485TFF1930},
    {K::eXC7VX485T_1FFG1930I, "XC7VX485T-1FFG1930I", 0x03687093, B::eXC7VX485T, P::ePackage_FF1930, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX485T_FFG1930.bsd", PS::ePinSet_XC7VX485TFF1930, 6, DP::eDevPkg_XC7VX485TFF1930},
    {K::eXC7VX485T_2FFG1930I, "XC7VX485T-2FFG1930I", 0x03687093, B::eXC7VX485T, P::ePackage_FF1930, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX485T_FFG1930.bsd", PS::ePinSet_XC7VX485TFF1930, 6, DP::eDevPkg_XC7VX485TFF1930},
    {K::eXC7VX485T_1FFG1761C, "XC7VX485T-1FFG1761C", 0x03687093, B::eXC7VX485T, P::ePackage_FF1761, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX485T_FFG1761.bsd", PS::ePinSet_XC7VX485TFF1761, 6, DP::eDevPkg_XC7VX485TFF1761},
    {K::eXC7VX485T_2FFG1761C, "XC7VX485T-2FFG1761C", 0x03687093, B::eXC7VX485T, P::ePackage_FF1761, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX485T_FFG1761.bsd", PS::ePinSet_XC7VX485TFF1761, 6, DP::eDevPkg_XC7VX485TFF1761},
    {K::eXC7VX485T_2LFFG1761E, "XC7VX485T-2LFFG1761E", 0x03687093, B::eXC7VX485T, P::ePackage_FF1761, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_2L, O::eOptionDesignator_G, "XC7VX485T_FFG1761.bsd", PS::ePinSet_XC7VX485TFF1761, 6, DP::eDevPkg_XC7VX485TFF1761},
    {K::eXC7VX485T_3FFG1761E, "XC7VX485T-3FFG1761E", 0x03687093, B::eXC7VX485T, P::ePackage_FF1761, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_3, O::eOptionDesignator_G, "XC7VX485T_FFG1761.bsd", PS::ePinSet_XC7VX485TFF1761, 6, DP::eDevPkg_XC7VX485TFF1761},
    {K::eXC7VX485T_1FFG1761I, "XC7VX485T-1FFG1761I", 0x03687093, B::eXC7VX485T, P::ePackage_FF1761, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX485T_FFG1761.bsd", PS::ePinSet_XC7VX485TFF1761, 6, DP::eDevPkg_XC7VX485TFF1761},
    {K::eXC7VX485T_2FFG1761I, "XC7VX485T-2FFG1761I", 0x03687093, B::eXC7VX485T, P::ePackage_FF1761, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX485T_FFG1761.bsd", PS::ePinSet_XC7VX485TFF1761, 6, DP::eDevPkg_XC7VX485TFF1761},
    {K::eXC7VX550T_1FFG1158C, "XC7VX550T-1FFG1158C", 0x03692093, B::eXC7VX550T, P::ePackage_FF1158, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX550T_FFG1158.bsd", PS::ePinSet_XC7VX550TFF1158, 6, DP::eDevPkg_XC7VX550TFF1158},
    {K::eXC7VX550T_2FFG1158C, "XC7VX550T-2FFG1158C", 0x03692093, B::eXC7VX550T, P::ePackage_FF1158, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX550T_FFG1158.bsd", PS::ePinSet_XC7VX550TFF1158, 6, DP::eDevPkg_XC7VX550TFF1158},
    {K::eXC7VX550T_2LFFG1158E, "XC7VX550T-2LFFG1158E", 0x03692093, B::eXC7VX550T, P::ePackage_FF1158, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_2L, O::eOptionDesignator_G, "XC7VX550T_FFG1158.bsd", PS::ePinSet_XC7VX550TFF1158, 6, DP::eDevPkg_XC7VX550TFF1158},
    {K::eXC7VX550T_3FFG1158E, "XC7VX550T-3FFG1158E", 0x03692093, B::eXC7VX550T, P::ePackage_FF1158, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_3, O::eOptionDesignator_G, "XC7VX550T_FFG1158.bsd", PS::ePinSet_XC7VX550TFF1158, 6, DP::eDevPkg_XC7VX550TFF1158},
    {K::eXC7VX550T_1FFG1158I, "XC7VX550T-1FFG1158I", 0x03692093, B::eXC7VX550T, P::ePackage_FF1158, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX550T_FFG1158.bsd", PS::ePinSet_XC7VX550TFF1158, 6, DP::eDevPkg_XC7VX550TFF1158},
    {K::eXC7VX550T_2FFG1158I, "XC7VX550T-2FFG1158I", 0x03692093, B::eXC7VX550T, P::ePackage_FF1158, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX550T_FFG1158.bsd", PS::ePinSet_XC7VX550TFF1158, 6, DP::eDevPkg_XC7VX550TFF1158},
    {K::eXC7VX550T_1FFG1927C, "XC7VX550T-1FFG1927C", 0x03692093, B::eXC7VX550T, P::ePackage_FF1927, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX550T_FFG1927.bsd", PS::ePinSet_XC7VX550TFF1927, 6, DP::eDevPkg_XC7VX550TFF1927},
    {K::eXC7VX550T_2FFG1927C, "XC7VX550T-2FFG1927C", 0x03692093, B::eXC7VX550T, P::ePackage_FF1927, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX550T_FFG1927.bsd", PS::ePinSet_XC7VX550TFF1927, 6, DP::eDevPkg_XC7VX550TFF1927},
    {K::eXC7VX550T_1FFG1927E, "XC7VX550T-1FFG1927E", 0x03692093, B::eXC7VX550T, P::ePackage_FF1927, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX550T_FFG1927.bsd", PS::ePinSet_XC7VX550TFF1927, 6, DP::eDevPkg_XC7VX550TFF1927},
    {K::eXC7VX550T_2FFG1927E, "XC7VX550T-2FFG1927E", 0x03692093, B::eXC7VX550T, P::ePackage_FF1927, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX550T_FFG1927.bsd", PS::ePinSet_XC7VX550TFF1927, 6, DP::eDevPkg_XC7VX550TFF1927},
    {K::eXC7VX550T_2LFFG1927I, "XC7VX550T-2LFFG1927I", 0x03692093, B::eXC7VX550T, P::ePackage_FF1927, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_2L, O::eOptionDesignator_G, "XC7VX550T_FFG1927.bsd", PS::ePinSet_XC7VX550TFF1927, 6, DP::eDevPkg_XC7VX550TFF1927},
    {K::eXC7VX550T_3FFG1927I, "XC7VX550T-3FFG1927I", 0x03692093, B::eXC7VX550T, P::ePackage_FF1927, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_3, O::eOptionDesignator_G, "XC7VX550T_FFG1927.bsd", PS::ePinSet_XC7VX550TFF1927, 6, DP::eDevPkg_XC7VX550TFF1927},
    {K::eXC7VX690T_1FFG1157C, "XC7VX690T-1FFG1157C", 0x03691093, B::eXC7VX690T, P::ePackage_FF1157, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX690T_FFG1157.bsd", PS::ePinSet_XC7VX690TFF1157, 6, DP::eDevPkg_XC7VX690TFF1157},
    {K::eXC7VX690T_2FFG1157C, "XC7VX690T-2FFG1157C", 0x03691093, B::eXC7VX690T, P::ePackage_FF1157, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX690T_FFG1157.bsd", PS::ePinSet_XC7VX690TFF1157, 6, DP::eDevPkg_XC7VX690TFF1157},
    {K::eXC7VX690T_2LFFG1157E, "XC7VX690T-2LFFG1157E", 0x03691093, B::eXC7VX690T, P::ePackage_FF1157, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_2L, O::eOptionDesignator_G, "XC7VX690T_FFG1157.bsd", PS::ePinSet_XC7VX690TFF1157, 6, DP::eDevPkg_XC7VX690TFF1157},
    {K::eXC7VX690T_3FFG1157E, "XC7VX690T-3FFG1157E", 0x03691093, B::eXC7VX690T, P::ePackage_FF1157, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_3, O::eOptionDesignator_G, "XC7VX690T_FFG1157.bsd", PS::ePinSet_XC7VX690TFF1157, 6, DP::eDevPkg_XC7VX690TFF1157},
    {K::eXC7VX690T_1FFG1157I, "XC7VX690T-1FFG1157I", 0x03691093, B::eXC7VX690T, P::ePackage_FF1157, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX690T_FFG1157.bsd", PS::ePinSet_XC7VX690TFF1157, 6, DP::eDevPkg_XC7VX690TFF1157},
    {K::eXC7VX690T_2FFG1157I, "XC7VX690T-2FFG1157I", 0x03691093, B::eXC7VX690T, P::ePackage_FF1157, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX690T_FFG1157.bsd", PS::ePinSet_XC7VX690TFF1157, 6, DP::eDevPkg_XC7VX690TFF1157},
    {K::eXC7VX690T_1FFG1761C, "XC7VX690T-1FFG1761C", 0x03691093, B::eXC7VX690T, P::ePackage_FF1761, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX690T_FFG1761.bsd", PS::ePinSet_XC7VX690TFF1761, 6, DP::eDevPkg_XC7VX690TFF1761},
    {K::eXC7VX690T_2FFG1761C, "XC7VX690T-2FFG1761C", 0x03691093, B::eXC7VX690T, P::ePackage_FF1761, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX690T_FFG1761.bsd", PS::ePinSet_XC7VX690TFF1761, 6, DP::eDevPkg_XC7VX690TFF1761},
    {K::eXC7VX690T_2LFFG1761E, "XC7VX690T-2LFFG1761E", 0x03691093, B::eXC7VX690T, P::ePackage_FF1761, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_2L, O::eOptionDesignator_G, "XC7VX690T_FFG1761.bsd", PS::ePinSet_XC7VX690TFF1761, 6, DP::eDevPkg_XC7VX690TFF1761},
    {K::eXC7VX690T_3FFG1761E, "XC7VX690T-3FFG1761E", 0x03691093, B::eXC7VX690T, P::ePackage_FF1761, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_3, O::eOptionDesignator_G, "XC7VX690T_FFG1761.bsd", PS::ePinSet_XC7VX690TFF1761, 6, DP::eDevPkg_XC7VX690TFF1761},
    {K::eXC7VX690T_1FFG1761I, "XC7VX690T-1FFG1761I", 0x03691093, B::eXC7VX690T, P::ePackage_FF1761, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX690T_FFG1761.bsd", PS::ePinSet_XC7VX690TFF1761, 6, DP::eDevPkg_XC7VX690TFF1761},
    {K::eXC7VX690T_2FFG1761I, "XC7VX690T-2FFG1761I", 0x03691093, B::eXC7VX690T, P::ePackage_FF1761, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX690T_FFG1761.bsd", PS::ePinSet_XC7VX690TFF1761, 6, DP::eDevPkg_XC7VX690TFF1761},
    {K::eXC7VX690T_1FFG1158C, "XC7VX690T-1FFG1158C", 0x03691093, B::eXC7VX690T, P::ePackage_FF1158, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX690T_FFG1158.bsd", PS::ePinSet_XC7VX690TFF1158, 6, DP::eDevPkg_XC7VX690TFF1158},
    {K::eXC7VX690T_2FFG1158C, "XC7VX690T-2FFG1158C", 0x03691093, B::eXC7VX690T, P::ePackage_FF1158, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX690T_FFG1158.bsd", PS::ePinSet_XC7VX690TFF1158, 6, DP::eDevPkg_XC7VX690TFF1158},
    {K::eXC7VX690T_2LFFG1158E, "XC7VX690T-2LFFG1158E", 0x03691093, B::eXC7VX690T, P::ePackage_FF1158, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_2L, O::eOptionDesignator_G, "XC7VX690T_FFG1158.bsd", PS::ePinSet_XC7VX690TFF1158, 6, DP::eDevPkg_XC7VX690TFF1158},
    {K::eXC7VX690T_3FFG1158E, "XC7VX690T-3FFG1158E", 0x03691093, B::eXC7VX690T, P::ePackage_FF1158, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_3, O::eOptionDesignator_G, "XC7VX690T_FFG1158.bsd", PS::ePinSet_XC7VX690TFF1158, 6, DP::eDevPkg_XC7VX690TFF1158},
    {K::eXC7VX690T_1FFG1158I, "XC7VX690T-1FFG1158I", 0x03691093, B::eXC7VX690T, P::ePackage_FF1158, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX690T_FFG1158.bsd", PS::ePinSet_XC7VX690TFF1158, 6, DP::eDevPkg_XC7VX690TFF1158},
    {K::eXC7VX690T_2FFG1158I, "XC7VX690T-2FFG1158I", 0x03691093, B::eXC7VX690T, P::ePackage_FF1158, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX690T_FFG1158.bsd", PS::ePinSet_XC7VX690TFF1158, 6, DP::eDevPkg_XC7VX690TFF1158},
    {K::eXC7VX690T_1FFG1926C, "XC7VX690T-1FFG1926C", 0x03691093, B::eXC7VX690T, P::ePackage_FF1926, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX690T_FFG1926.bsd", PS::ePinSet_XC7VX690TFF1926, 6, DP::eDevPkg_XC7VX690TFF1926},
    {K::eXC7VX690T_2FFG1926C, "XC7VX690T-2FFG1926C", 0x03691093, B::eXC7VX690T, P::ePackage_FF1926, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX690T_FFG1926.bsd", PS::ePinSet_XC7VX690TFF1926, 6, DP::eDevPkg_XC7VX690TFF1926},
    {K::eXC7VX690T_2LFFG1926E, "XC7VX690T-2LFFG1926E", 0x03691093, B::eXC7VX690T, P::ePackage_FF1926, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_2L, O::eOptionDesignator_G, "XC7VX690T_FFG1926.bsd", PS::ePinSet_XC7VX690TFF1926, 6, DP::eDevPkg_XC7VX690TFF1926},
    {K::eXC7VX690T_3FFG1926E, "XC7VX690T-3FFG1926E", 0x03691093, B::eXC7VX690T, P::ePackage_FF1926, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_3, O::eOptionDesignator_G, "XC7VX690T_FFG1926.bsd", PS::ePinSet_XC7VX690TFF1926, 6, DP::eDevPkg_XC7VX690TFF1926},
    {K::eXC7VX690T_1FFG1926I, "XC7VX690T-1FFG1926I", 0x03691093, B::eXC7VX690T, P::ePackage_FF1926, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX690T_FFG1926.bsd", PS::ePinSet_XC7VX690TFF1926, 6, DP::eDevPkg_XC7VX690TFF1926},
    {K::eXC7VX690T_2FFG1926I, "XC7VX690T-2FFG1926I", 0x03691093, B::eXC7VX690T, P::ePackage_FF1926, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX690T_FFG1926.bsd", PS::ePinSet_XC7VX690TFF1926, 6, DP::eDevPkg_XC7VX690TFF1926},
    {K::eXC7VX690T_1FFG1927C, "XC7VX690T-1FFG1927C", 0x03691093, B::eXC7VX690T, P::ePackage_FF1927, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX690T_FFG1927.bsd", PS::ePinSet_XC7VX690TFF1927, 6, DP::eDevPkg_XC7VX690TFF1927},
    {K::eXC7VX690T_2FFG1927C, "XC7VX690T-2FFG1927C", 0x03691093, B::eXC7VX690T, P::ePackage_FF1927, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX690T_FFG1927.bsd", PS::ePinSet_XC7VX690TFF1927, 6, DP::eDevPkg_XC7VX690TFF1927},
    {K::eXC7VX690T_2LFFG1927E, "XC7VX690T-2LFFG1927E", 0x03691093, B::eXC7VX690T, P::ePackage_FF1927, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_2L, O::eOptionDesignator_G, "XC7VX690T_FFG1927.bsd", PS::ePinSet_XC7VX690TFF1927, 6, DP::eDevPkg_XC7VX690TFF1927},
    {K::eXC7VX690T_3FFG1927E, "XC7VX690T-3FFG1927E", 0x03691093, B::eXC7VX690T, P::ePackage_FF1927, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_3, O::eOptionDesignator_G, "XC7VX690T_FFG1927.bsd", PS::ePinSet_XC7VX690TFF1927, 6, DP::eDevPkg_XC7VX690TFF1927},
    {K::eXC7VX690T_1FFG1927I, "XC7VX690T-1FFG1927I", 0x03691093, B::eXC7VX690T, P::ePackage_FF1927, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX690T_FFG1927.bsd", PS::ePinSet_XC7VX690TFF1927, 6, DP::eDevPkg_XC7VX690TFF1927},
    {K::eXC7VX690T_2FFG1927I, "XC7VX690T-2FFG1927I", 0x03691093, B::eXC7VX690T, P::ePackage_FF1927, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX690T_FFG1927.bsd", PS::ePinSet_XC7VX690TFF1927, 6, DP::eDevPkg_XC7VX690TFF1927},
    {K::eXC7VX690T_1FFG1930C, "XC7VX690T-1FFG1930C", 0x03691093, B::eXC7VX690T, P::ePackage_FF1930, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX690T_FFG1930.bsd", PS::ePinSet_XC7VX690TFF1930, 6, DP::eDevPkg_XC7VX690TFF1930},
    {K::eXC7VX690T_2FFG1930C, "XC7VX690T-2FFG1930C", 0x03691093, B::eXC7VX690T, P::ePackage_FF1930, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX690T_FFG1930.bsd", PS::ePinSet_XC7VX690TFF1930, 6, DP::eDevPkg_XC7VX690TFF1930},
    {K::eXC7VX690T_2LFFG1930C, "XC7VX690T-2LFFG1930C", 0x03691093, B::eXC7VX690T, P::ePackage_FF1930, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_2L, O::eOptionDesignator_G, "XC7VX690T_FFG1930.bsd", PS::ePinSet_XC7VX690TFF1930, 6, DP::eDevPkg_XC7VX690TFF1930},
    {K::eXC7VX690T_3FFG1930C, "XC7VX690T-3FFG1930C", 0x03691093, B::eXC7VX690T, P::ePackage_FF1930, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_3, O::eOptionDesignator_G, "XC7VX690T_FFG1930.bsd", PS::ePinSet_XC7VX690TFF1930, 6, DP::eDevPkg_XC7VX690TFF1930},
    {K::eXC7VX690T_1FFG1930E, "XC7VX690T-1FFG1930E", 0x03691093, B::eXC7VX690T, P::ePackage_FF1930, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX690T_FFG1930.bsd", PS::ePinSet_XC7VX690TFF1930, 6, DP::eDevPkg_XC7VX690TFF1930},
    {K::eXC7VX690T_2FFG1930E, "XC7VX690T-2FFG1930E", 0x03691093, B::eXC7VX690T, P::ePackage_FF1930, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX690T_FFG1930.bsd", PS::ePinSet_XC7VX690TFF1930, 6, DP::eDevPkg_XC7VX690TFF1930},
    {K::eXC7VX980T_1FFG1926C, "XC7VX980T-1FFG1926C", 0x03696093, B::eXC7VX980T, P::ePackage_FF1926, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX980T_FFG1926.bsd", PS::ePinSet_XC7VX980TFF1926, 6, DP::eDevPkg_XC7VX980TFF1926},
    {K::eXC7VX980T_2FFG1926C, "XC7VX980T-2FFG1926C", 0x03696093, B::eXC7VX980T, P::ePackage_FF1926, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX980T_FFG1926.bsd", PS::ePinSet_XC7VX980TFF1926, 6, DP::eDevPkg_XC7VX980TFF1926},
    {K::eXC7VX980T_2LFFG1926E, "XC7VX980T-2LFFG1926E", 0x03696093, B::eXC7VX980T, P::ePackage_FF1926, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_2L, O::eOptionDesignator_G, "XC7VX980T_FFG1926.bsd", PS::ePinSet_XC7VX980TFF1926, 6, DP::eDevPkg_XC7VX980TFF1926},
    {K::eXC7VX980T_1FFG1926E, "XC7VX980T-1FFG1926E", 0x03696093, B::eXC7VX980T, P::ePackage_FF1926, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX980T_FFG1926.bsd", PS::ePinSet_XC7VX980TFF1926, 6, DP::eDevPkg_XC7VX980TFF1926},
    {K::eXC7VX980T_1FFG1928C, "XC7VX980T-1FFG1928C", 0x03696093, B::eXC7VX980T, P::ePackage_FF1928, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX980T_FFG1928.bsd", PS::ePinSet_XC7VX980TFF1928, 6, DP::eDevPkg_XC7VX980TFF1928},
    {K::eXC7VX980T_2FFG1928C, "XC7VX980T-2FFG1928C", 0x03696093, B::eXC7VX980T, P::ePackage_FF1928, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX980T_FFG1928.bsd", PS::ePinSet_XC7VX980TFF1928, 6, DP::eDevPkg_XC7VX980TFF1928},
    {K::eXC7VX980T_2LFFG1928E, "XC7VX980T-2LFFG1928E", 0x03696093, B::eXC7VX980T, P::ePackage_FF1928, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_2L, O::eOptionDesignator_G, "XC7VX980T_FFG1928.bsd", PS::ePinSet_XC7VX980TFF1928, 6, DP::eDevPkg_XC7VX980TFF1928},
    {K::eXC7VX980T_1FFG1928I, "XC7VX980T-1FFG1928I", 0x03696093, B::eXC7VX980T, P::ePackage_FF1928, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX980T_FFG1928.bsd", PS::ePinSet_XC7VX980TFF1928, 6, DP::eDevPkg_XC7VX980TFF1928},
    {K::eXC7VX980T_1FFG1930C, "XC7VX980T-1FFG1930C", 0x03696093, B::eXC7VX980T, P::ePackage_FF1930, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX980T_FFG1930.bsd", PS::ePinSet_XC7VX980TFF1930, 6, DP::eDevPkg_XC7VX980TFF1930},
    {K::eXC7VX980T_2FFG1930C, "XC7VX980T-2FFG1930C", 0x03696093, B::eXC7VX980T, P::ePackage_FF1930, PT::ePackageType_FF, T::eTemperatureGrade_C, S::eSpeedGrade_2, O::eOptionDesignator_G, "XC7VX980T_FFG1930.bsd", PS::ePinSet_XC7VX980TFF1930, 6, DP::eDevPkg_XC7VX980TFF1930},
    {K::eXC7VX980T_2LFFG1930E, "XC7VX980T-2LFFG1930E", 0x03696093, B::eXC7VX980T, P::ePackage_FF1930, PT::ePackageType_FF, T::eTemperatureGrade_E, S::eSpeedGrade_2L, O::eOptionDesignator_G, "XC7VX980T_FFG1930.bsd", PS::ePinSet_XC7VX980TFF1930, 6, DP::eDevPkg_XC7VX980TFF1930},
    {K::eXC7VX980T_1FFG1930I, "XC7VX980T-1FFG1930I", 0x03696093, B::eXC7VX980T, P::ePackage_FF1930, PT::ePackageType_FF, T::eTemperatureGrade_I, S::eSpeedGrade_1, O::eOptionDesignator_G, "XC7VX980T_FFG1930.bsd", PS::ePinSet_XC7VX980TFF1930, 6, DP::eDevPkg_XC7VX980TFF1930},
}};
// clang-format on

const std::array<TBaseNameIdParameters, 9> BaseNameIdParameters = {{
    {"XC7V585T", 582720, 850},
    {"XC7V2000T", 1954560, 1200},
    {"XC7VX330T", 326400, 700},
    {"XC7VX415T", 412160, 600},
    {"XC7VX485T", 485760, 700},
    {"XC7VX550T", 554240, 600},
    {"XC7VX690T", 693120, 1000},
    {"XC7VX980T", 979200, 880},
    {"XC7VX1140T", 1139200, 1100},
}};

// clang-format off
const std::array<TPackageParameters, 12> PackageParameters = {{
    {"FFG1157", "FFG1157", "1157-Ball Flip-Chip Fine-Pitch Ball Grid Array 1.0 mm Pitch (FF1157)", "35 x 35 mm"},
    {"FFG1158", "FFG1158", "1158-Ball Flip-Chip Fine-Pitch Ball Grid Array 1.0 mm Pitch (FF1158)", "35 x 35 mm"},
    {"FFG1761", "FFG1761", "1761-Ball Flip-Chip Fine-Pitch Ball Grid Array 1.0 mm Pitch (FF1761)", "42.5 x 42.5 mm"},
    {"FFG1926", "FFG1926", "1926-Ball Flip-Chip Fine-Pitch Ball Grid Array 1.0 mm Pitch (FF1926)", "45 x 45 mm"},
    {"FFG1927", "FFG1927", "1927-Ball Flip-Chip Fine-Pitch Ball Grid Array 1.0 mm Pitch (FF1927)", "45 x 45 mm"},
    {"FFG1928", "FFG1928", "1928-Ball Flip-Chip Fine-Pitch Ball Grid Array 1.0 mm Pitch (FF1928)", "45 x 45 mm"},
    {"FFG1930", "FFG1930", "1930-Ball Flip-Chip Fine-Pitch Ball Grid Array 1.0 mm Pitch (FF1930)", "45 x 45 mm"},
    {"FHG1761", "FHG1761", "1761-Ball Flip-Chip Fine-Pitch Ball Grid Array 1.0 mm Pitch (FH1761)", "45 x 45 mm"},
    {"FLG1925", "FLG1925", "1925-Ball Flip-Chip Fine-Pitch Ball Grid Array 1.0 mm Pitch (FL1925)", "45 x 45 mm"},
    {"FLG1926", "FLG1926", "1926-Ball Flip-Chip Fine-Pitch Ball Grid Array 1.0 mm Pitch (FL1926)", "45 x 45 mm"},
    {"FLG1928", "FLG1928", "1928-Ball Flip-Chip Fine-Pitch Ball Grid Array 1.0 mm Pitch (FL1928)", "45 x 45 mm"},
    {"FLG1930", "FLG1930", "1930-Ball Flip-Chip Fine-Pitch Ball Grid Array 1.0 mm Pitch (FL1930)", "45 x 45 mm"},
}};
// clang-format on

const std::array<TGradeParameters, 3> PackageTypeParameters = {{
    {"FF", "FFBGA", "Flip-Chip Fine-Pitch Ball Grid Array"},
    {"FH", "FHBGA", "Flip-Chip Fine-Pitch Ball Grid Array"},
    {"FL", "FLBGA", "Flip-Chip Fine-Pitch Ball Grid Array"},
}};

// The first two strings are equal for every speed grade, and each matches the text between the
// dash and the package in the ordering names. Grade codes are one or two characters long: compare
// "-2LFHG1761E" with "-1FHG1761C".
const std::array<TGradeParameters, 5> SpeedGradeParameters = {{
    {"1", "1", "Speed Grade 1"},
    {"2", "2", "Speed Grade 2"},
    {"2G", "2G", "Speed Grade 2G"},
    {"2L", "2L", "Speed Grade 2L"},
    {"3", "3", "Speed Grade 3"},
}};

// Each one-letter code is the last character of an ordering name. For example,
// "XC7V2000T-1FHG1761C" uses the C entry and "XC7V2000T-2LFHG1761E" uses the E entry.
const std::array<TGradeParameters, 3> TemperatureGradeParameters = {{
    {"C", "Commercial", "Commercial Grade"},
    {"E", "Extended", "Extended Grade"},
    {"I", "Industrial", "Industrial Grade"},
}};

// Every DeviceParameters row uses the G entry. Its code is the letter that follows the package
// type in the ordering name, as in FF plus G in FFG1157.
const std::array<TGradeParameters, 2> OptionDesignatorParameters = {{
    {"G", "G", "Pb-Free"},
    {"None", "Standard", "Standard Configuration"},
}};

// DSP multipliers, clock managers, memory size, termination, global clocks,
// configuration memory size.
const std::array<TDevicePackageResources, 28> DevicePackageResources = {{
    {1260, 18, 28620, true, 32, 161398880}, // XC7V585T FF1157
    {1260, 18, 28620, true, 32, 161398880}, // XC7V585T FF1761
    {2160, 24, 46512, true, 32, 447337216}, // XC7V2000T FH1761
    {2160, 24, 46512, true, 32, 447337216}, // XC7V2000T FL1925
    {1120, 14, 27000, true, 32, 111238240}, // XC7VX330T FF1157
    {1120, 14, 27000, true, 32, 111238240}, // XC7VX330T FF1761
    {2160, 12, 31680, true, 32, 137934560}, // XC7VX415T FF1157
    {2160, 12, 31680, true, 32, 137934560}, // XC7VX415T FF1158
    {2160, 12, 31680, true, 32, 137934560}, // XC7VX415T FF1927
    {2880, 14, 37080, true, 32, 162187488}, // XC7VX485T FF1158
    {2880, 14, 37080, true, 32, 162187488}, // XC7VX485T FF1927
    {2880, 14, 37080, true, 32, 162187488}, // XC7VX485T FF1157
    {2880, 14, 37080, true, 32, 162187488}, // XC7VX485T FF1930
    {2880, 14, 37080, true, 32, 162187488}, // XC7VX485T FF1761
    {2880, 20, 42480, true, 32, 229878496}, // XC7VX550T FF1158
    {2880, 20, 42480, true, 32, 229878496}, // XC7VX550T FF1927
    {3600, 20, 52920, true, 32, 229878496}, // XC7VX690T FF1157
    {3600, 20, 52920, true, 32, 229878496}, // XC7VX690T FF1761
    {3600, 20, 52920, true, 32, 229878496}, // XC7VX690T FF1158
    {3600, 20, 52920, true, 32, 229878496}, // XC7VX690T FF1926
    {3600, 20, 52920, true, 32, 229878496}, // XC7VX690T FF1927
    {3600, 18, 54000, true, 32, 282521312}, // XC7VX980T FF1926
    {3600, 18, 54000, true, 32, 282521312}, // XC7VX980T FF1928
    {3600, 18, 54000, true, 32, 282521312}, // XC7VX980T FF1930
    {3360, 24, 67680, true, 32, 385127680}, // XC7VX1140T FL1926
    {3360, 24, 67680, true, 32, 385127680}, // XC7VX1140T FL1928
    {3360, 24, 67680, true, 32, 385127680}, // XC7VX1140T FL1930
    {3600, 20, 52920, true, 32, 229878496}, // XC7VX690T FF1930
}};

// Pins, user I/O, differential pairs, high-speed pairs, I/O standards.
const std::array<TPinSetParameters, DevicePinSetCount> PinSetParameters = {{
    {1156, 600, 328, 0, StdSet::S63},  // XC7V585T FF1157
    {1760, 850, 480, 0, StdSet::All},  // XC7V585T FF1761
    {1760, 850, 480, 0, StdSet::S63},  // XC7V2000T FH1761
    {1924, 1200, 608, 0, StdSet::S63}, // XC7V2000T FL1925
    {1156, 600, 328, 0, StdSet::S63},  // XC7VX330T FF1157
    {1760, 700, 392, 0, StdSet::All},  // XC7VX330T FF1761
    {1156, 600, 328, 0, StdSet::S63},  // XC7VX415T FF1157
    {1156, 350, 264, 0, StdSet::S63},  // XC7VX415T FF1158
    {1924, 600, 336, 0, StdSet::S63},  // XC7VX415T FF1927
    {1156, 350, 264, 0, StdSet::S63},  // XC7VX485T FF1158
    {1924, 600, 400, 0, StdSet::S63},  // XC7VX485T FF1927
    {1156, 600, 328, 0, StdSet::S63},  // XC7VX485T FF1157
    {1924, 700, 384, 0, StdSet::S63},  // XC7VX485T FF1930
    {1760, 700, 392, 0, StdSet::S63},  // XC7VX485T FF1761
    {1156, 350, 264, 0, StdSet::S63},  // XC7VX550T FF1158
    {1924, 600, 448, 0, StdSet::S63},  // XC7VX550T FF1927
    {1156, 600, 328, 0, StdSet::S63},  // XC7VX690T FF1157
    {1760, 850, 480, 0, StdSet::S63},  // XC7VX690T FF1761
    {1156, 350, 264, 0, StdSet::S63},  // XC7VX690T FF1158
    {1924, 720, 473, 0, StdSet::S63},  // XC7VX690T FF1926
    {1924, 600, 448, 0, StdSet::S63},  // XC7VX690T FF1927
    {1924, 1000, 528, 0, StdSet::S63}, // XC7VX690T FF1930
    {1924, 720, 473, 0, StdSet::S63},  // XC7VX980T FF1926
    {1924, 480, 374, 0, StdSet::S63},  // XC7VX980T FF1928
    {1924, 900, 480, 0, StdSet::S63},  // XC7VX980T FF1930
    {1924, 720, 473, 0, StdSet::S63},  // XC7VX1140T FL1926
    {1924, 480, 422, 0, StdSet::S63},  // XC7VX1140T FL1928
    {1924, 1099, 576, 0, StdSet::S63}, // XC7VX1140T FL1930
}};

} // namespace tvo
