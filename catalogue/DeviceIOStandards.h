// The I/O standards of the family: their identifiers, the table of names,
// slew rates and drive strengths, and sets of standards as the pins and the
// devices offer them.
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <optional>

namespace tvo {

enum class TDeviceIOStandardID : int32_t {
    sBLVDS25,
    sDHSTLI,
    sDHSTL18I,
    sDHSTLI_DCI,
    sDHSTL18I_DCI,
    sDHSTLII,
    sDHSTL18II,
    sDHSTLII_DCI,
    sDHSTL18II_DCI,
    sDHSTLIIT_DCI,
    sDHSTL18IIT_DCI,
    sDHSUL12,
    sDHSUL12_DCI,
    sDMOBILE_DDR,
    sDSSTL12,
    sDSSTL12_DCI,
    sDSSTL12T_DCI,
    sDSSTL135,
    sDSSTL135_R,
    sDSSTL135_DCI,
    sDSSTL135T_DCI,
    sDSSTL15,
    sDSSTL15_R,
    sDSSTL15_DCI,
    sDSSTL15T_DCI,
    sDSSTL18I,
    sDSSTL18I_DCI,
    sDSSTL18II,
    sDSSTL18II_DCI,
    sDSSTL18IIT_DCI,
    sHSLV15_DCI,
    sHSLV18_DCI,
    sHSTLI,
    sHSTLI_12,
    sHSTLI_18,
    sHSTLI_DCI,
    sHSTLI_18_DCI,
    sHSTLII,
    sHSTLII_18,
    sHSTLII_DCI,
    sHSTLII_18_DCI,
    sHSTLIIT_DCI,
    sHSTL18IIT_DCI,
    sHSUL12,
    sHSUL12_DCI,
    sLVCMOS12,
    sLVCMOS15,
    sLVCMOS18,
    sLVCMOS25,
    sLVCMOS33,
    sLVCMOS15_DCI,
    sLVCMOS18_DCI,
    sLVCMOS15_DCI_DV2,
    sLVCMOS18_DCI_DV2,
    sLVDS18,
    sLVDS,
    sSSTL12,
    sSSTL12_DCI,
    sSSTL12T_DCI,
    sLVTTL33,
    sMiniLVDS25,
    sMOBILE_DDR,
    sPCI33_3,
    sPPDS25,
    sRSDS25,
    sSSTL135,
    sSSTL135_R,
    sSSTL135_DCI,
    sSSTL135T_DCI,
    sSSTL15,
    sSSTL15_R,
    sSSTL15_DCI,
    sSSTL15T_DCI,
    sSSTL18I,
    sSSTL18I_DCI,
    sSSTL18II,
    sSSTL18II_DCI,
    sSSTL18IIT_DCI,
    sTMDS33,
};
constexpr int32_t DeviceIOStandardCount = 79;

// The position of the index-th set bit among the lowest `width` bits, in
// ascending order; nullopt when the index is negative or not below the number
// of set bits.
constexpr std::optional<int32_t> NthMember(uint64_t bits, int32_t width, int32_t index) {
    if (index < 0) return std::nullopt;
    for (int32_t bit = 0; bit < width; ++bit) {
        if (!((bits >> bit) & 1)) continue;
        if (index-- == 0) return bit;
    }
    return std::nullopt;
}

// A set of I/O standards (79 bits).
class TDeviceIOStandardSet {
public:
    constexpr TDeviceIOStandardSet() = default;
    constexpr TDeviceIOStandardSet(std::initializer_list<TDeviceIOStandardID> ids) {
        for (TDeviceIOStandardID id : ids)
            Include(id);
    }
    static constexpr TDeviceIOStandardSet All() {
        TDeviceIOStandardSet s;
        for (int32_t i = 0; i < DeviceIOStandardCount; ++i)
            s.Include(static_cast<TDeviceIOStandardID>(i));
        return s;
    }

    constexpr bool Contains(TDeviceIOStandardID id) const {
        const auto i = static_cast<uint32_t>(id);
        return i < 64 ? (FLow >> i) & 1 : i < 128 && (FHigh >> (i - 64)) & 1;
    }
    constexpr int32_t Count() const { return std::popcount(FLow) + std::popcount(FHigh); }
    // The index-th member in ascending ID order.
    constexpr std::optional<TDeviceIOStandardID> Member(int32_t index) const {
        if (index < 0) return std::nullopt;
        const int32_t low = std::popcount(FLow);
        const auto bit = index < low ? NthMember(FLow, 64, index) : NthMember(FHigh, 64, index - low);
        if (!bit) return std::nullopt;
        return static_cast<TDeviceIOStandardID>(index < low ? *bit : *bit + 64);
    }

    constexpr TDeviceIOStandardSet operator|(const TDeviceIOStandardSet& o) const {
        return Bits(FLow | o.FLow, FHigh | o.FHigh);
    }
    constexpr TDeviceIOStandardSet operator&(const TDeviceIOStandardSet& o) const {
        return Bits(FLow & o.FLow, FHigh & o.FHigh);
    }
    constexpr TDeviceIOStandardSet operator-(const TDeviceIOStandardSet& o) const {
        return Bits(FLow & ~o.FLow, FHigh & ~o.FHigh);
    }
    friend constexpr bool operator==(const TDeviceIOStandardSet&, const TDeviceIOStandardSet&) = default;

private:
    static constexpr TDeviceIOStandardSet Bits(uint64_t low, uint64_t high) {
        TDeviceIOStandardSet s;
        s.FLow = low;
        s.FHigh = high;
        return s;
    }
    constexpr void Include(TDeviceIOStandardID id) {
        const auto i = static_cast<uint32_t>(id);
        if (i < 64)
            FLow |= uint64_t(1) << i;
        else if (i < uint32_t(DeviceIOStandardCount))
            FHigh |= uint64_t(1) << (i - 64);
    }
    uint64_t FLow = 0;
    uint64_t FHigh = 0;
};

// One I/O standard. Slew rates and drive strengths are bit sets over the
// name tables below (bit i = name i).
struct TDeviceIOStandardParameters {
    const char* DisplayName;
    const char* ParamName;
    bool Differential; // kept with each standard; nothing reads it
    uint8_t SlewRates;
    uint32_t DriveStrengths;
};

constexpr int32_t SlewRateCount = 3;
constexpr int32_t DriveStrengthCount = 21;
extern const char* const SlewRateNames[SlewRateCount];
extern const char* const DriveStrengthNames[DriveStrengthCount];
extern const TDeviceIOStandardParameters DeviceIOStandardParameters[DeviceIOStandardCount];

inline const TDeviceIOStandardParameters& IOStandardRow(TDeviceIOStandardID id) {
    return DeviceIOStandardParameters[static_cast<size_t>(id)];
}

// The standards by signalling and by bank type, after the SelectIO user guide
// (UG471, "Supported I/O standards" of the high-performance and high-range
// banks). A differential standard needs both pins of a pair; a single-ended
// one runs on any user I/O pin of a bank that offers it.
namespace StdSet {
using enum TDeviceIOStandardID;

inline constexpr TDeviceIOStandardSet Differential{
    sBLVDS25,      sDHSTLI,       sDHSTL18I,      sDHSTLI_DCI,   sDHSTL18I_DCI,   sDHSTLII,
    sDHSTL18II,    sDHSTLII_DCI,  sDHSTL18II_DCI, sDHSTLIIT_DCI, sDHSTL18IIT_DCI, sDHSUL12,
    sDHSUL12_DCI,  sDMOBILE_DDR,  sDSSTL12,       sDSSTL12_DCI,  sDSSTL12T_DCI,   sDSSTL135,
    sDSSTL135_R,   sDSSTL135_DCI, sDSSTL135T_DCI, sDSSTL15,      sDSSTL15_R,      sDSSTL15_DCI,
    sDSSTL15T_DCI, sDSSTL18I,     sDSSTL18I_DCI,  sDSSTL18II,    sDSSTL18II_DCI,  sDSSTL18IIT_DCI,
    sLVDS18,       sLVDS,         sMiniLVDS25,    sPPDS25,       sRSDS25,         sTMDS33};

// Standards that need the 2.5 V / 3.3 V drivers or the termination variants
// of the high-range banks: the high-performance banks do without them.
inline constexpr TDeviceIOStandardSet HighRangeOnly{
    sBLVDS25,    sDMOBILE_DDR, sDSSTL135_R, sDSSTL15_R, sLVCMOS25, sLVCMOS33,  sLVDS,     sLVTTL33,
    sMiniLVDS25, sMOBILE_DDR,  sPCI33_3,    sPPDS25,    sRSDS25,   sSSTL135_R, sSSTL15_R, sTMDS33};

// Standards of the high-performance banks that the high-range banks also
// offer: no DCI, no 1.2 V SSTL/HSTL, no 1.8 V LVDS.
inline constexpr TDeviceIOStandardSet HighPerformanceAndRange{
    sDHSTLI,   sDHSTL18I,  sDHSTLII,  sDHSTL18II, sDHSUL12, sDSSTL135,  sDSSTL15,
    sDSSTL18I, sDSSTL18II, sHSTLI,    sHSTLI_18,  sHSTLII,  sHSTLII_18, sHSUL12,
    sLVCMOS12, sLVCMOS15,  sLVCMOS18, sSSTL135,   sSSTL15,  sSSTL18I,   sSSTL18II};

inline constexpr TDeviceIOStandardSet All = TDeviceIOStandardSet::All();
// A pair of a high-performance bank ("S63").
inline constexpr TDeviceIOStandardSet S63 = All - HighRangeOnly;
// A single pin of a high-performance bank (36 standards).
inline constexpr TDeviceIOStandardSet HPSingle = S63 - Differential;
// A pair of a high-range bank (37 standards).
inline constexpr TDeviceIOStandardSet HRPair = HighRangeOnly | HighPerformanceAndRange;
// A single pin of a high-range bank (19 standards).
inline constexpr TDeviceIOStandardSet HRSingle = HRPair - Differential;

static_assert(S63.Count() == 63 && HPSingle.Count() == 36 && HRPair.Count() == 37 && HRSingle.Count() == 19);
static_assert((S63 | HRPair) == All);
} // namespace StdSet

} // namespace tvo
