// The device-information side of a Virtex-7 driver: every descriptive answer
// read from the compiled-in tables by the driver's kind, the package pins
// and I/O standards, and the boundary-scan entities built for it.
#pragma once

#include "catalogue/DevicePinData.h"
#include "catalogue/DeviceTables.h"
#include "core/TarvoDriver.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tvo {

class TBSDLEntity;

// The compiled-in boundary-scan file names, each with the entity built for
// it (none until first asked), which the list owns. Names are looked up
// ignoring case.
class TBSDLDataList {
public:
    // Name keeps the spelling from the table. Entity stays null until TDeviceData::GetBSDLEntity
    // builds it.
    struct TEntry {
        std::string Name;
        std::unique_ptr<TBSDLEntity> Entity;
    };

    TBSDLDataList();
    // Declared here and defaulted in the .cpp file, where TBSDLEntity is complete, as unique_ptr's
    // deleter requires. That is why a forward declaration of the type suffices in this header.
    ~TBSDLDataList();
    TBSDLDataList(const TBSDLDataList&) = delete;
    TBSDLDataList& operator=(const TBSDLDataList&) = delete;
    // Lookup ignores case and returns null for an unknown name. The pointer stays valid for the
    // list's life, because entries are only added in the constructor.
    TEntry* Find(const std::string& name);
    // All entries in table order, whether or not their entity has been built yet.
    const std::vector<TEntry>& Entries() const { return FEntries; }

private:
    std::vector<TEntry> FEntries;
    std::unordered_map<std::string, size_t> FIndex; // lower-case name -> entry
};

// Each descriptive answer is read again from the compiled-in tables through FKind on every call,
// with no cached copies. Only the pin objects and the boundary-scan entities are built lazily and
// kept.
class TDeviceData : public TTarvoDriver {
public:
    // The kind must lie in 0..156; the exports guarantee it.
    explicit TDeviceData(TDeviceKind kind);
    ~TDeviceData() override;

    TDeviceKind Kind() const { return FKind; }
    // Every other table accessor starts from this row. Its fields index the die, package, grade,
    // resource and pin-set tables.
    const TDeviceParameters& Parameters() const { return TableRow(DeviceParameters, FKind); }

    uint32_t GetIdCode() override { return Parameters().IdCode; }
    std::string GetDeviceName() override { return Parameters().FullName; }
    std::string GetDeviceDescription() override;
    std::string GetFamilyName() override { return "Virtex7"; }
    std::string GetFamilyDescription() override { return "Virtex7 FPGA"; }
    std::string GetLibraryName() override { return "Xilinx Virtex-7.IntLib"; }
    std::string GetVendorName() override;
    // The base is the die row: its name, gate count and maximum I/O count.
    std::string GetBaseName() override { return Die().Name; }
    int32_t GetEquivalentGatesForBase() override { return Die().EquivalentGates; }
    int32_t GetMaxIOForBase() override { return Die().MaxIO; }
    std::string GetPackageId() override { return Package().Id; }
    std::string GetPackageName() override { return Package().Name; }
    std::string GetPackageDescription() override { return Package().Description; }
    std::string GetPackageDimensions() override { return Package().Dimensions; }
    std::string GetPackageTypeId() override { return PackageType().Id; }
    std::string GetPackageTypeName() override { return PackageType().Name; }
    std::string GetPackageTypeDescription() override { return PackageType().Description; }
    std::string GetTemperatureGradeId() override { return TemperatureGrade().Id; }
    std::string GetTemperatureGradeName() override { return TemperatureGrade().Name; }
    std::string GetTemperatureGradeDescription() override { return TemperatureGrade().Description; }
    std::string GetSpeedGradeId() override { return SpeedGrade().Id; }
    std::string GetSpeedGradeName() override { return SpeedGrade().Name; }
    std::string GetSpeedGradeDescription() override { return SpeedGrade().Description; }
    std::string GetOptionDesignatorId() override { return OptionDesignator().Id; }
    std::string GetOptionDesignatorName() override { return OptionDesignator().Name; }
    std::string GetOptionDesignatorDescription() override { return OptionDesignator().Description; }
    // GetBSDLEntity looks up this same name in BSDLDataList, so a name that is not compiled in
    // gives a null entity.
    std::string GetBSDLFilename() override { return Parameters().BSDL; }
    DispatchPtr GetBSDLEntity() override;
    int32_t GetInstructionLength() override { return Parameters().InstructionLength; }
    // These counts come from the pin-set table. They can exceed the number of pin objects
    // GetDevicePin returns, which is also limited by the vendor rows.
    int32_t GetDevicePinCount() override { return PinSet().PinCount; }
    int32_t GetDeviceIOCount() override { return PinSet().IOCount; }
    int32_t GetDiffPairCount() override { return PinSet().DiffCount; }
    int32_t GetHighSpeedDiffPairCount() override { return PinSet().HSpeedDiffCount; }
    // A null pin, with success, for an index outside the rows: pin sets
    // without vendor data have no rows at all.
    DispatchPtr GetDevicePin(int32_t index) override;
    int32_t GetIOStandardCount() override { return PinSet().Standards.Count(); }
    DispatchPtr GetIOStandard(int32_t index) override;
    int32_t GetDSPMultiplierCount() override { return Resources().DSPMultiplierCount; }
    int32_t GetClockManagerCount() override { return Resources().ClockManagerCount; }
    int32_t GetMemorySize() override { return Resources().MemorySize; }
    bool GetTerminationSupport() override { return Resources().TerminationSupport; }
    int32_t GetGlobalClockCount() override { return Resources().GlobalClockCount; }
    int32_t GetConfigMemorySize() override { return Resources().ConfigMemorySize; }

    bool IsFPGA() override { return true; }

protected:
    TDeviceKind FKind;
    // FPinsBuilt, not emptiness, marks this as built. A pin set without rows leaves the vector
    // empty for good, and it is not rebuilt on each call.
    std::vector<std::unique_ptr<TDevicePinData>> Pins; // built on the first GetDevicePin
    // Each driver has its own list, so two drivers with the same BSDL name each build and own a
    // separate entity.
    TBSDLDataList BSDLDataList;

private:
    const TBaseNameIdParameters& Die() const { return TableRow(BaseNameIdParameters, Parameters().BaseName); }
    const TPackageParameters& Package() const { return TableRow(PackageParameters, Parameters().Package); }
    const TGradeParameters& PackageType() const {
        return TableRow(PackageTypeParameters, Parameters().PackageType);
    }
    const TGradeParameters& TemperatureGrade() const {
        return TableRow(TemperatureGradeParameters, Parameters().TemperatureGrade);
    }
    const TGradeParameters& SpeedGrade() const {
        return TableRow(SpeedGradeParameters, Parameters().SpeedGrade);
    }
    const TGradeParameters& OptionDesignator() const {
        return TableRow(OptionDesignatorParameters, Parameters().OptionDesignator);
    }
    const TDevicePackageResources& Resources() const {
        return TableRow(DevicePackageResources, Parameters().DevicePackage);
    }
    const TPinSetParameters& PinSet() const { return TableRow(PinSetParameters, Parameters().PinSet); }

    bool FPinsBuilt = false;
};

} // namespace tvo
