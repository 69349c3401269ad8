// The generic device driver: every operation of the host's driver interface
// with a neutral answer, and the machinery all drivers share (binding to the
// host device, process flows, rack viewer, device picture, constraint-file
// search, the capability query and processor debug control).
#pragma once

#include "core/AbstractDriver.h"
#include "host/HostObjects.h"
#include "platform/Bitmap.h"
#include "platform/Files.h"
#include "viewer/RackViewer.h"

#include <memory>
#include <string>

namespace tvo {

// Serves both the driver interface and IDriverMemoryAccess. QueryOtherInterface hands out the
// second one.
class TTarvoDriver : public TAbstractTarvoDriver, public IDriverMemoryAccess {
public:
    explicit TTarvoDriver(std::string coreExt);
    ~TTarvoDriver() override;

    // Drivers are not counted: the host's releases never free them.
    int32_t AddRef() override { return -1; }
    // Neither call frees the object, so whoever created the driver owns its lifetime.
    int32_t Release() override { return -1; }
    HRESULT QueryInterface(const GUID& iid, void** object) override {
        return TAbstractTarvoDriver::QueryInterface(iid, object);
    }

    // IDriverMemoryAccess: five arguments the base ignores; the result is 0.
    HRESULT MemoryRead(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t* result) override;
    HRESULT MemoryWrite(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t* result) override;

    // Device information block.
    uint32_t GetIdCode() override { return 0; }
    // Reused by the description and the display name, and tried first by the constraint-file
    // search.
    std::string GetDeviceName() override { return "Generic Tarvo Device"; }
    std::string GetDeviceDescription() override { return GetDeviceName(); }
    std::string GetFamilyName() override { return {}; }
    std::string GetFamilyDescription() override { return {}; }
    std::string GetLibraryName() override { return {}; }
    std::string GetVendorPrimitiveLibraryName() override { return {}; }
    std::string GetBaseName() override { return {}; }
    int32_t GetEquivalentGatesForBase() override { return -1; }
    int32_t GetMaxIOForBase() override { return -1; }
    std::string GetPackageTypeId() override { return "Generic"; }
    std::string GetPackageTypeName() override { return "Generic"; }
    std::string GetPackageTypeDescription() override { return "Un-Classified Packages"; }
    std::string GetPackageId() override { return {}; }
    std::string GetPackageName() override { return {}; }
    std::string GetPackageDescription() override { return {}; }
    std::string GetPackageDimensions() override { return "? x ? mm"; }
    std::string GetTemperatureGradeId() override { return {}; }
    std::string GetTemperatureGradeName() override { return {}; }
    std::string GetTemperatureGradeDescription() override { return {}; }
    std::string GetSpeedGradeId() override { return {}; }
    std::string GetSpeedGradeName() override { return {}; }
    std::string GetSpeedGradeDescription() override { return {}; }
    std::string GetOptionDesignatorId() override { return {}; }
    std::string GetOptionDesignatorName() override { return {}; }
    std::string GetOptionDesignatorDescription() override { return {}; }
    std::string GetBSDLFilename() override { return {}; }
    DispatchPtr GetBSDLEntity() override { return {}; }
    std::string GetVendorName() override { return {}; }
    // Four instruction bits unless a driver says otherwise.
    int32_t GetInstructionLength() override { return 4; }
    // The pin count and the I/O standard count are 0 rather than -1, so loops over them run zero
    // times.
    int32_t GetDevicePinCount() override { return 0; }
    int32_t GetDeviceIOCount() override { return -1; }
    DispatchPtr GetDevicePin(int32_t) override { return {}; }
    std::string GetDownloadFileExtensions() override { return {}; }
    int32_t GetDSPMultiplierCount() override { return -1; }
    int32_t GetClockManagerCount() override { return -1; }
    int32_t GetMemorySize() override { return -1; }
    bool GetTerminationSupport() override { return false; }
    int32_t GetGlobalClockCount() override { return -1; }
    int32_t GetConfigMemorySize() override { return -1; }
    int32_t GetDiffPairCount() override { return -1; }
    int32_t GetHighSpeedDiffPairCount() override { return -1; }
    int32_t GetIOStandardCount() override { return 0; }
    DispatchPtr GetIOStandard(int32_t) override { return {}; }
    std::string GetDeviceDisplayName() override { return GetDeviceName(); }
    std::string GetDeviceParameter(const std::string&) override { return {}; }

    // Driver block.
    DispatchPtr GetTarvoDevice() override { return FTarvoDevice; }
    bool SetTarvoDevice(IDispatch* device) override;
    bool Finalize() override { return false; }
    uint32_t GetBitmapHandle() override;
    bool SaveProcessorState() override { return false; }
    bool RestoreProcessorState() override { return false; }
    void CreateRackViewer() override;
    // Empty until CreateRackViewer succeeds, and again after ReleaseResources.
    DispatchPtr GetRackViewer() override { return FRackView; }
    bool Supports(const std::string& name) override;
    void ShowAboutDialog() override {}
    std::string VendorToolsDescriptor() override;
    bool VendorToolsPresent() override;
    bool VendorToolsUpToDate() override;
    bool SetProcessorRegisterValue(int32_t index, uint32_t value) override;
    uint32_t GetProcessorRegisterValue(int32_t index) override;
    // A width of 0 makes value transfers shift no bits and string transfers send an empty string.
    uint32_t GetProcessorRegisterWidth(int32_t) override { return 0; }
    std::string GetProcessorRegisterName(int32_t) override { return {}; }
    std::string GetProcessorRegisterShortName(int32_t index) override { return GetProcessorRegisterName(index); }
    // A count of 0 makes every register getter and setter refuse its index.
    int32_t GetProcessorRegisterCount() override { return 0; }
    // -1 means the register is absent; the program memory space uses the same convention.
    int32_t GetRegisterIndex_PC() override { return -1; }
    int32_t GetRegisterIndex_SP() override { return -1; }
    int32_t GetSoftBreakpointAddressByteAlign() override { return 1; }
    uint32_t GetMemorySpaceWidth(int32_t) override { return 0; }
    uint8_t GetMemorySpaceKind(int32_t) override { return 0; }
    uint32_t GetMemorySpaceBytesPerUnit(int32_t) override { return 1; }
    std::string GetMemorySpaceName(int32_t) override { return {}; }
    std::string GetMemorySpaceShortName(int32_t index) override { return GetMemorySpaceName(index); }
    int32_t GetMemorySpaceCount() override { return 0; }
    int32_t GetMemorySpace_Program() override { return -1; }
    // Download bracketing and diagnostics succeed without doing any work.
    bool InitDownload(int32_t) override { return true; }
    bool FinishDownload(int32_t) override { return true; }
    bool RunDiagnostic() override { return true; }
    bool LittleEndian() override { return false; }
    // Returning false here makes EPM_Download fail in the base driver.
    bool ResetDevice() override { return false; }
    uint8_t GetDeviceState() override { return 0; }
    int32_t ProgramDevice(const std::string&) override { return 0; }
    // Reports all 32 bits set.
    uint32_t ReadUserCode() override { return 0xFFFFFFFFu; }
    DispatchPtr FlowStage_Build() override;
    DispatchPtr FlowStage_Download() override;
    // Answers the extension given to the constructor.
    std::string CoreGen_OutputExtension() override { return FCoreExt; }
    void ResetTarvoRegisters() override;
    void SingleStepProcessor() override;
    void RunSingleStepInSubstitutionRegister() override;
    void ResetProcessor() override;
    void PauseProcessor() override;
    void ContinueProcessor() override;
    void RunSteps(int32_t count) override;
    bool ProcessorIsPaused() override;
    bool ProcessorIsReset() override;
    // Makes two separate register reads, each inside its own channel bracket. Throws when no
    // device is bound.
    bool ProcessorIsRunning() override { return !ProcessorIsReset() && !ProcessorIsPaused(); }
    bool ProcessorIsUsingReducedInstructionSet() override { return false; }
    bool Flash_Reset() override { return false; }
    int32_t Flash_Program(const std::string&) override { return 0; }
    void Flash_Configure() override {}
    bool SetProcessorRegisterWideValue(int32_t index, const std::string& value) override;
    std::string GetProcessorRegisterWideValue(int32_t index) override;
    bool ConfigureFpgaProject(IDispatch*) override { return false; }
    bool ShowConfiguration() override { return true; }
    void ShowCurrentSensePanel() override {}
    void ReleaseResources() override;
    bool InvalidateResources() override { return false; }
    void CustomAction_Execute(int32_t) override {}
    void CustomAction_GetState(int32_t index, bool& flagA, bool& flagB, bool& flagC, int32_t value1,
                               int32_t value2) override;
    bool EPM_Download(const std::string& text1, const std::string& fileName, const std::string& text3) override;
    bool EPM_InititateTest() override { return false; }
    int32_t EPM_GetTestResult(int32_t) override { return -1; }
    // Stored in FCallBack and replaced by each later call.
    void EPM_SetPercentCallBack(IDispatch* callback) override { FCallBack = DispatchPtr(callback); }
    // Defers to Flash_Reset, so an override of that method changes this answer too.
    bool Flash_ResetForBitStream() override { return Flash_Reset(); }
    std::string GetEmbeddedConstraintFile() override;
    // An empty name disables the custom lookup in GetEmbeddedConstraintFile.
    void SetEmbeddedConstraintFile(const std::string& fileName) override { FCustomConstraintFile = fileName; }
    uint32_t AddSoftBreakpoint(int32_t, int64_t) override { return 0; }
    bool RemoveSoftBreakpoint(int32_t, int64_t, uint32_t) override { return false; }
    int64_t GetMemorySpaceLength(int32_t) override { return 0; }
    std::string GetFolder_Library() override;
    DispatchPtr ClockCoreGenerator() override { return {}; }
    DispatchPtr ClockCoreTemplateGenerator() override { return {}; }
    DispatchPtr ClockGeneratorTargetCore() override { return {}; }
    DispatchPtr CustomCoreGenerator(int32_t) override { return {}; }

    // Internal block, not reachable through dispatch.
    virtual int32_t RegisterSelectInstruction() { return 3; }
    virtual int32_t RegisterDataInstruction() { return 4; }
    // The base version clears the pointer and answers false.
    virtual bool GetProcessorInformation(DispatchPtr& information);
    // Supports answers each kind name, "CPLD" to "GPROC", from one of these predicates, in this
    // order.
    virtual bool IsCPLD() { return false; }
    virtual bool IsFPGA() { return false; }
    virtual bool IsPROM() { return false; }
    virtual bool IsProcessor() { return false; }
    virtual bool IsSoftProcessor() { return false; }
    virtual bool IsGenericProcessor() { return false; }
    // Called with 0 for build and 1 for download; FlowStage_Build and FlowStage_Download cache the
    // result.
    virtual DispatchPtr CreateProcessFlow(int32_t index);
    // Factory that CreateRackViewer applies to the new form to obtain the view.
    virtual TRackViewClass RackViewClass() { return &CreateRackInstrumentView; }
    virtual TInstrumentForm* CreateRackForm();
    virtual TInstrumentForm* GetRackForm() { return FRackForm; }
    virtual void BeginDeviceAccess();
    virtual void EndDeviceAccess();
    virtual void WriteControlRegister();
    virtual void ReadControlRegister();
    // Both are no-ops without a channel; ChannelBracket pairs them around each debug sequence.
    virtual void OpenChannel();
    virtual void CloseChannel();
    // The folder of the host program, whose System folder holds the generic
    // device picture.
    virtual std::string HostProgramFolder() { return ProgramFolder(); }

    // The JTAG channel of the bound device (null view without a device or
    // channel), and the device's position in its chain (0 without a device).
    host::JTagChannel GetJTagChannel();
    int32_t GetChainIndex();

    // Locates a file by name: the name itself, then the plug-in's
    // Library/Embedded folder, the host's base folder and the host's
    // embedded-toolchain Library/Embedded folder. Empty when not found.
    std::string LocateFile(const std::string& name);

    // Debug control register flags (local copy; nothing reaches the device
    // until WriteControlRegister).
    enum TControlFlag : uint8_t {
        // Bit masks inside the 8-bit register. Bit 0x40 has no name, so SetControlFlag never
        // changes it and it stays as last read.
        DebuggerProgramSelect = 0x01,
        DebugStep = 0x02,
        DebugRequest = 0x04,
        DebugAcknowledge = 0x08,
        DebugEnable = 0x10,
        Reset = 0x20,
        StepCounterBreakpointEnable = 0x80,
    };
    bool GetControlFlag(TControlFlag flag) const { return (FControlRegister & flag) != 0; }
    // Example: 0x14 with DebugRequest cleared gives 0x10; the uint8_t cast keeps the result within
    // one byte.
    void SetControlFlag(TControlFlag flag, bool value) {
        FControlRegister = value ? uint8_t(FControlRegister | flag) : uint8_t(FControlRegister & ~flag);
    }
    uint8_t ControlRegister() const { return FControlRegister; }

protected:
    void* QueryOtherInterface(const GUID& iid) override;

    // Null while unbound; Device() wraps it, so callers check it first, directly or through
    // RequireDevice.
    DispatchPtr FTarvoDevice;
    // Built once by GetBitmapHandle and shared with the host through FDeviceImageHandle.
    std::unique_ptr<Bitmap> FDeviceImage;
    std::unique_ptr<Bitmap> FDeviceAboutImage;
    DispatchPtr FCallBack;
    std::string FCustomConstraintFile;
    // Cached by the flow-stage getters.
    DispatchPtr FBuildFlow;
    DispatchPtr FDownloadFlow;
    DispatchPtr FVerifyFlow;
    // Owned by the view while FRackView is set; otherwise ReleaseResources deletes it.
    TInstrumentForm* FRackForm = nullptr;
    DispatchPtr FRackView;
    // Holds the last value read from or prepared for the device.
    uint8_t FControlRegister = 0;
    std::string FCoreExt;

private:
    host::TarvoDevice Device() const { return host::TarvoDevice(FTarvoDevice); }
    void RequireDevice() const;
    // One transfer with processor register `index`; answers the captured bits.
    template <class Result, class Exchange>
    Result TransferRegister(int32_t index, bool write, Result none, Exchange&& exchange);
    uint32_t TransferRegisterValue(int32_t index, bool write, uint32_t value);
    std::string TransferRegisterString(int32_t index, bool write, const std::string& value);
    // Stays 0 until GetBitmapHandle registers an image.
    uint32_t FDeviceImageHandle = 0;
};

} // namespace tvo
