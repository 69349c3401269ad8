// Every device kind through Invoke against the device tables: name, code,
// instruction length, package, grades, boundary-scan file, pin-set counts and
// resources; and the device-information answers around them.
#include "CatalogueTestSupport.h"

#include "catalogue/DeviceData.h"
#include "host/Dispids.h"

#include <map>
#include <sstream>

namespace tvo {
namespace {

using testing::Ask;
using testing::NewDriver;
namespace di = dispid::DeviceInformation;

// Kinds that share die, package, code, instruction length, boundary-scan file
// and tables; the grades give speed and temperature of each kind in order.
struct KindGroup {
    // Inclusive range of kind numbers that share this row.
    int First, Last;
    const char* Die;
    // Package without the option letter; the package ID inserts G after the two-letter type, as in
    // FH1761 to FHG1761.
    const char* Package; // "FH1761"
    uint32_t IdCode;
    int32_t InstructionLength;
    const char* BSDL;
    // Comma-separated grades, one per kind from First to Last; each is a speed followed by a
    // one-letter temperature, as in 2LE: speed 2L, temperature E.
    const char* Grades;
};

// Rows run over kinds 0 to 156 without gaps; EveryKindAnswersItsTables counts the kinds it visits
// against DeviceKindCount. Kinds 10 to 12 and 19 to 21 share die, package and file and differ only
// in grades.
const KindGroup KindGroups[] = {
    {0, 4, "XC7V2000T", "FH1761", 0x036B3093, 24, "XC7V2000T_FHG1761.bsd", "1C, 2C, 2LE, 2GE, 1I"},
    {5, 9, "XC7V2000T", "FL1925", 0x036B3093, 24, "XC7V2000T_FLG1925.bsd", "1C, 2C, 2LE, 2GE, 1I"},
    {10, 12, "XC7V585T", "FF1157", 0x03671093, 6, "XC7V585T_FFG1157.bsd", "1I, 3E, 2I"},
    {13, 18, "XC7V585T", "FF1761", 0x03671093, 6, "XC7V585T_FFG1761.bsd", "1C, 2C, 2LE, 3E, 1I, 2I"},
    {19, 21, "XC7V585T", "FF1157", 0x03671093, 6, "XC7V585T_FFG1157.bsd", "1C, 2C, 2LE"},
    // The table lists 6 for this group; the four-die device has a 24-bit
    // instruction register in every package.
    {22, 26, "XC7VX1140T", "FL1926", 0x036D5093, 24, "XC7VX1140T_FLG1926.bsd", "1C, 2C, 2LE, 2GE, 1I"},
    {27, 31, "XC7VX1140T", "FL1928", 0x036D5093, 24, "XC7VX1140T_FLG1928.bsd", "1C, 2C, 2LE, 2GE, 1I"},
    {32, 36, "XC7VX1140T", "FL1930", 0x036D5093, 24, "XC7VX1140T_FLG1930.bsd", "1C, 2C, 2LE, 2GE, 1I"},
    {37, 42, "XC7VX330T", "FF1157", 0x03667093, 6, "XC7VX330T_FFG1157.bsd", "1C, 2C, 2LE, 3E, 1I, 2I"},
    {43, 48, "XC7VX330T", "FF1761", 0x03667093, 6, "XC7VX330T_FFG1761.bsd", "1C, 2C, 2LE, 3E, 1I, 2I"},
    {49, 54, "XC7VX415T", "FF1157", 0x03682093, 6, "XC7VX415T_FFG1157.bsd", "1C, 2C, 2LE, 3E, 1I, 2I"},
    {55, 60, "XC7VX415T", "FF1158", 0x03682093, 6, "XC7VX415T_FFG1158.bsd", "1C, 2C, 2LE, 3E, 1I, 2I"},
    {61, 66, "XC7VX415T", "FF1927", 0x03682093, 6, "XC7VX415T_FFG1927.bsd", "1C, 2C, 2LE, 3E, 1I, 2I"},
    {67, 72, "XC7VX485T", "FF1158", 0x03687093, 6, "XC7VX485T_FFG1158.bsd", "1C, 2C, 2LE, 3E, 1I, 2I"},
    {73, 78, "XC7VX485T", "FF1927", 0x03687093, 6, "XC7VX485T_FFG1927.bsd", "1C, 2C, 2LE, 3E, 1I, 2I"},
    {79, 84, "XC7VX485T", "FF1157", 0x03687093, 6, "XC7VX485T_FFG1157.bsd", "1C, 2C, 2LE, 3E, 1I, 2I"},
    {85, 90, "XC7VX485T", "FF1930", 0x03687093, 6, "XC7VX485T_FFG1930.bsd", "1C, 2C, 2LE, 3E, 1I, 2I"},
    {91, 96, "XC7VX485T", "FF1761", 0x03687093, 6, "XC7VX485T_FFG1761.bsd", "1C, 2C, 2LE, 3E, 1I, 2I"},
    {97, 102, "XC7VX550T", "FF1158", 0x03692093, 6, "XC7VX550T_FFG1158.bsd", "1C, 2C, 2LE, 3E, 1I, 2I"},
    {103, 108, "XC7VX550T", "FF1927", 0x03692093, 6, "XC7VX550T_FFG1927.bsd", "1C, 2C, 1E, 2E, 2LI, 3I"},
    {109, 114, "XC7VX690T", "FF1157", 0x03691093, 6, "XC7VX690T_FFG1157.bsd", "1C, 2C, 2LE, 3E, 1I, 2I"},
    {115, 120, "XC7VX690T", "FF1761", 0x03691093, 6, "XC7VX690T_FFG1761.bsd", "1C, 2C, 2LE, 3E, 1I, 2I"},
    {121, 126, "XC7VX690T", "FF1158", 0x03691093, 6, "XC7VX690T_FFG1158.bsd", "1C, 2C, 2LE, 3E, 1I, 2I"},
    {127, 132, "XC7VX690T", "FF1926", 0x03691093, 6, "XC7VX690T_FFG1926.bsd", "1C, 2C, 2LE, 3E, 1I, 2I"},
    {133, 138, "XC7VX690T", "FF1927", 0x03691093, 6, "XC7VX690T_FFG1927.bsd", "1C, 2C, 2LE, 3E, 1I, 2I"},
    {139, 144, "XC7VX690T", "FF1930", 0x03691093, 6, "XC7VX690T_FFG1930.bsd", "1C, 2C, 2LC, 3C, 1E, 2E"},
    {145, 148, "XC7VX980T", "FF1926", 0x03696093, 6, "XC7VX980T_FFG1926.bsd", "1C, 2C, 2LE, 1E"},
    {149, 152, "XC7VX980T", "FF1928", 0x03696093, 6, "XC7VX980T_FFG1928.bsd", "1C, 2C, 2LE, 1I"},
    {153, 156, "XC7VX980T", "FF1930", 0x03696093, 6, "XC7VX980T_FFG1930.bsd", "1C, 2C, 2LE, 1I"},
};

// Values the driver reports for the base die, whatever the package.
struct Die {
    int32_t Gates, MaxIO;
};
// Keyed by the die name used in KindGroups; at() throws if a group names a die missing here.
const std::map<std::string, Die> Dies = {
    {"XC7V585T", {582720, 850}},   {"XC7V2000T", {1954560, 1200}}, {"XC7VX330T", {326400, 700}},
    {"XC7VX415T", {412160, 600}},  {"XC7VX485T", {485760, 700}},   {"XC7VX550T", {554240, 600}},
    {"XC7VX690T", {693120, 1000}}, {"XC7VX980T", {979200, 880}},   {"XC7VX1140T", {1139200, 1100}},
};

// Per die and package: pin-set counts, number of I/O standards, and the
// resources (DSP multipliers, clock managers, memory size, global clocks,
// configuration memory size; termination is supported everywhere).
struct DiePackage {
    // Pins, I/O, differential pairs, high-speed differential pairs and I/O standard count, in the
    // order of the matching answers.
    int32_t Pins, IO, Diff, HSpeedDiff, Standards;
    int32_t Dsp, ClockManagers, Memory, GlobalClocks, ConfigMemory;
};
// Keyed by die name followed by package, as built in the loop: XC7V585T plus FF1157 gives
// XC7V585TFF1157.
const std::map<std::string, DiePackage> DiePackages = {
    {"XC7V585TFF1157", {1156, 600, 328, 0, 63, 1260, 18, 28620, 32, 161398880}},
    {"XC7V585TFF1761", {1760, 850, 480, 0, 79, 1260, 18, 28620, 32, 161398880}},
    {"XC7V2000TFH1761", {1760, 850, 480, 0, 63, 2160, 24, 46512, 32, 447337216}},
    {"XC7V2000TFL1925", {1924, 1200, 608, 0, 63, 2160, 24, 46512, 32, 447337216}},
    {"XC7VX330TFF1157", {1156, 600, 328, 0, 63, 1120, 14, 27000, 32, 111238240}},
    {"XC7VX330TFF1761", {1760, 700, 392, 0, 79, 1120, 14, 27000, 32, 111238240}},
    {"XC7VX415TFF1157", {1156, 600, 328, 0, 63, 2160, 12, 31680, 32, 137934560}},
    {"XC7VX415TFF1158", {1156, 350, 264, 0, 63, 2160, 12, 31680, 32, 137934560}},
    {"XC7VX415TFF1927", {1924, 600, 336, 0, 63, 2160, 12, 31680, 32, 137934560}},
    {"XC7VX485TFF1158", {1156, 350, 264, 0, 63, 2880, 14, 37080, 32, 162187488}},
    {"XC7VX485TFF1927", {1924, 600, 400, 0, 63, 2880, 14, 37080, 32, 162187488}},
    {"XC7VX485TFF1157", {1156, 600, 328, 0, 63, 2880, 14, 37080, 32, 162187488}},
    {"XC7VX485TFF1930", {1924, 700, 384, 0, 63, 2880, 14, 37080, 32, 162187488}},
    {"XC7VX485TFF1761", {1760, 700, 392, 0, 63, 2880, 14, 37080, 32, 162187488}},
    {"XC7VX550TFF1158", {1156, 350, 264, 0, 63, 2880, 20, 42480, 32, 229878496}},
    {"XC7VX550TFF1927", {1924, 600, 448, 0, 63, 2880, 20, 42480, 32, 229878496}},
    {"XC7VX690TFF1157", {1156, 600, 328, 0, 63, 3600, 20, 52920, 32, 229878496}},
    {"XC7VX690TFF1761", {1760, 850, 480, 0, 63, 3600, 20, 52920, 32, 229878496}},
    {"XC7VX690TFF1158", {1156, 350, 264, 0, 63, 3600, 20, 52920, 32, 229878496}},
    {"XC7VX690TFF1926", {1924, 720, 473, 0, 63, 3600, 20, 52920, 32, 229878496}},
    {"XC7VX690TFF1927", {1924, 600, 448, 0, 63, 3600, 20, 52920, 32, 229878496}},
    {"XC7VX690TFF1930", {1924, 1000, 528, 0, 63, 3600, 20, 52920, 32, 229878496}},
    {"XC7VX980TFF1926", {1924, 720, 473, 0, 63, 3600, 18, 54000, 32, 282521312}},
    {"XC7VX980TFF1928", {1924, 480, 374, 0, 63, 3600, 18, 54000, 32, 282521312}},
    {"XC7VX980TFF1930", {1924, 900, 480, 0, 63, 3600, 18, 54000, 32, 282521312}},
    {"XC7VX1140TFL1926", {1924, 720, 473, 0, 63, 3360, 24, 67680, 32, 385127680}},
    {"XC7VX1140TFL1928", {1924, 480, 422, 0, 63, 3360, 24, 67680, 32, 385127680}},
    {"XC7VX1140TFL1930", {1924, 1099, 576, 0, 63, 3360, 24, 67680, 32, 385127680}},
};

// Splits at commas and drops the leading spaces of each part: "1I, 3E, 2I" gives 1I, 3E and 2I.
std::vector<std::string> SplitGrades(const std::string& text) {
    std::vector<std::string> grades;
    std::istringstream in(text);
    std::string grade;
    while (std::getline(in, grade, ','))
        grades.push_back(grade.substr(grade.find_first_not_of(' ')));
    return grades;
}

TEST(DeviceKinds, EveryKindAnswersItsTables) {
    int kinds = 0;
    for (const auto& group : KindGroups) {
        const auto grades = SplitGrades(group.Grades);
        // Checks that the grades line up with the kind range before indexing them by kind - First.
        ASSERT_EQ(static_cast<int>(grades.size()), group.Last - group.First + 1) << group.First;
        const std::string package = group.Package;
        const std::string packageId = package.substr(0, 2) + "G" + package.substr(2); // FH1761 -> FHG1761
        const Die& die = Dies.at(group.Die);
        const DiePackage& row = DiePackages.at(group.Die + package);
        for (int kind = group.First; kind <= group.Last; ++kind, ++kinds) {
            SCOPED_TRACE("kind " + std::to_string(kind));
            // Grade for this kind: for kind 141 (group 139 to 144, index 2) it is 2LC.
            const std::string& grade = grades[static_cast<size_t>(kind - group.First)];
            // The last character is the temperature and the rest the speed: 2LC gives speed 2L and
            // temperature C, so kind 141 is named XC7VX690T-2LFFG1930C.
            const std::string speed = grade.substr(0, grade.size() - 1);
            const std::string temperature = grade.substr(grade.size() - 1);
            const DispatchPtr driver = NewDriver(kind);
            ASSERT_TRUE(driver);
            // Each answer is asked by DISPID through Invoke, as the host asks it.
            EXPECT_EQ(Ask(driver, di::GetDeviceName).ToString(),
                      std::string(group.Die) + "-" + speed + packageId + temperature);
            EXPECT_EQ(Ask(driver, di::GetIdCode).ToUInt32(), group.IdCode);
            EXPECT_EQ(Ask(driver, di::GetInstructionLength).ToInt32(), group.InstructionLength);
            EXPECT_EQ(Ask(driver, di::GetBSDLFilename).ToString(), group.BSDL);
            EXPECT_EQ(Ask(driver, di::GetBaseName).ToString(), group.Die);
            EXPECT_EQ(Ask(driver, di::GetEquivalentGatesForBase).ToInt32(), die.Gates);
            EXPECT_EQ(Ask(driver, di::GetMaxIOForBase).ToInt32(), die.MaxIO);
            EXPECT_EQ(Ask(driver, di::GetPackageId).ToString(), packageId);
            // The package name equals the package ID.
            EXPECT_EQ(Ask(driver, di::GetPackageName).ToString(), packageId);
            // The package type ID is the package's first two letters, as in FF from FF1157.
            EXPECT_EQ(Ask(driver, di::GetPackageTypeId).ToString(), package.substr(0, 2));
            EXPECT_EQ(Ask(driver, di::GetSpeedGradeId).ToString(), speed);
            EXPECT_EQ(Ask(driver, di::GetSpeedGradeDescription).ToString(), "Speed Grade " + speed);
            EXPECT_EQ(Ask(driver, di::GetTemperatureGradeId).ToString(), temperature);
            EXPECT_EQ(Ask(driver, di::GetOptionDesignatorId).ToString(), "G");
            EXPECT_EQ(Ask(driver, di::GetDevicePinCount).ToInt32(), row.Pins);
            EXPECT_EQ(Ask(driver, di::GetDeviceIOCount).ToInt32(), row.IO);
            EXPECT_EQ(Ask(driver, di::GetDiffPairCount).ToInt32(), row.Diff);
            EXPECT_EQ(Ask(driver, di::GetHighSpeedDiffPairCount).ToInt32(), row.HSpeedDiff);
            EXPECT_EQ(Ask(driver, di::GetIOStandardCount).ToInt32(), row.Standards);
            EXPECT_EQ(Ask(driver, di::GetDSPMultiplierCount).ToInt32(), row.Dsp);
            EXPECT_EQ(Ask(driver, di::GetClockManagerCount).ToInt32(), row.ClockManagers);
            EXPECT_EQ(Ask(driver, di::GetMemorySize).ToInt32(), row.Memory);
            // Describe checks the variant type as well as the value, so an integer 1 would not
            // pass.
            EXPECT_EQ(Ask(driver, di::GetTerminationSupport).Describe(), "VT_BOOL:true");
            EXPECT_EQ(Ask(driver, di::GetGlobalClockCount).ToInt32(), row.GlobalClocks);
            EXPECT_EQ(Ask(driver, di::GetConfigMemorySize).ToInt32(), row.ConfigMemory);
        }
    }
    // A gap or overlap between groups, or a change in the number of kinds, shows up here as a
    // count mismatch.
    EXPECT_EQ(kinds, DeviceKindCount);
}

TEST(DeviceKinds, DescriptiveStrings) {
    // Kind 0 is XC7V2000T-1FHG1761C, the first grade of the FH1761 group.
    const DispatchPtr first = NewDriver(0);
    EXPECT_EQ(Ask(first, di::GetPackageDimensions).ToString(), "45 x 45 mm");
    EXPECT_EQ(Ask(first, di::GetPackageDescription).ToString(),
              "1761-Ball Flip-Chip Fine-Pitch Ball Grid Array 1.0 mm Pitch (FH1761)");
    EXPECT_EQ(Ask(first, di::GetPackageTypeName).ToString(), "FHBGA");
    EXPECT_EQ(Ask(first, di::GetPackageTypeDescription).ToString(), "Flip-Chip Fine-Pitch Ball Grid Array");
    EXPECT_EQ(Ask(first, di::GetTemperatureGradeName).ToString(), "Commercial");
    EXPECT_EQ(Ask(first, di::GetTemperatureGradeDescription).ToString(), "Commercial Grade");
    EXPECT_EQ(Ask(first, di::GetOptionDesignatorName).ToString(), "G");
    EXPECT_EQ(Ask(first, di::GetOptionDesignatorDescription).ToString(), "Pb-Free");
    EXPECT_EQ(Ask(first, di::GetFamilyName).ToString(), "Virtex7");
    EXPECT_EQ(Ask(first, di::GetFamilyDescription).ToString(), "Virtex7 FPGA");
    EXPECT_EQ(Ask(first, di::GetLibraryName).ToString(), "Xilinx Virtex-7.IntLib");
    EXPECT_EQ(Ask(first, di::GetDeviceDisplayName).ToString(), "XC7V2000T-1FHG1761C");
    // Not answered by the catalogue: the generic driver's empty answers.
    EXPECT_EQ(Ask(first, di::GetVendorPrimitiveLibraryName).ToString(), "");
    EXPECT_EQ(Ask(first, di::GetDownloadFileExtensions).ToString(), "");
    EXPECT_EQ(Ask(first, di::GetDeviceParameter, {"ProcessorDeviceName"}).ToString(), "");
    // Kind 13 is the first of the XC7V585T FF1761 group, which has a different package size.
    EXPECT_EQ(Ask(NewDriver(13), di::GetPackageDimensions).ToString(), "42.5 x 42.5 mm");
    EXPECT_EQ(Ask(NewDriver(141), di::GetDeviceName).ToString(), "XC7VX690T-2LFFG1930C");
    EXPECT_EQ(Ask(NewDriver(156), di::GetTemperatureGradeName).ToString(), "Industrial");
    // Lower-case fpga is accepted; CPLD is not.
    EXPECT_TRUE(Ask(first, dispid::TarvoDriver::Supports, {"fpga"}).ToBool());
    EXPECT_FALSE(Ask(first, dispid::TarvoDriver::Supports, {"CPLD"}).ToBool());
}

// A driver whose registry knows no vendor for the family.
class DeviceWithoutVendor : public TDeviceData {
public:
    // A fixed kind whose vendor answer is overridden to be empty, so the description can be
    // checked with no vendor.
    DeviceWithoutVendor() : TDeviceData(TDeviceKind::eXC7V2000T_1FHG1761C) {}
    std::string GetVendorName() override { return ""; }
};

TEST(DeviceKinds, DescriptionJoinsVendorFamilyAndName) {
    // The plug-in's own declaration beside it registers the vendor.
    EXPECT_EQ(Ask(NewDriver(0), di::GetDeviceDescription).ToString(), "Xilinx Virtex7 XC7V2000T-1FHG1761C");
    DeviceWithoutVendor device;
    // Vendor, family and name are joined with single spaces, so an empty vendor still leaves the
    // leading space.
    EXPECT_EQ(device.GetDeviceDescription(), " Virtex7 XC7V2000T-1FHG1761C");
}

TEST(DeviceKinds, BoundaryScanDescriptionsAreLookedUpIgnoringCase) {
    TBSDLDataList list;
    // 27 entries: the 29 groups name 28 distinct files, since kinds 10 to 12 and 19 to 21 share
    // one, and FLG1926 of the XC7VX1140T has none.
    ASSERT_EQ(list.Entries().size(), 27u);
    EXPECT_EQ(list.Entries().front().Name, "XC7V2000T_FHG1761.bsd");
    EXPECT_EQ(list.Entries().back().Name, "XC7VX980T_FFG1930.bsd");
    // Find ignores case in both the name and the extension.
    ASSERT_NE(list.Find("xc7vx690t_ffg1930.BSD"), nullptr);
    EXPECT_EQ(list.Find("xc7vx690t_ffg1930.BSD")->Name, "XC7VX690T_FFG1930.bsd");
    // The XC7VX1140T in FLG1926 has no compiled-in description.
    EXPECT_EQ(list.Find("XC7VX1140T_FLG1926.bsd"), nullptr);
    // Kinds 22 and 26 are the first and last of the XC7VX1140T FL1926 group, which has no
    // description; kind 0 has one.
    for (int kind : {22, 26, 0}) {
        const Variant entity = Ask(NewDriver(kind), di::GetBSDLEntity);
        // The answer is always a dispatch variant; when there is no description, the object inside
        // is null.
        EXPECT_EQ(entity.Type(), VT_DISPATCH);
        EXPECT_EQ(static_cast<bool>(entity.ToDispatch()), kind == 0) << kind;
    }
}

} // namespace
} // namespace tvo
