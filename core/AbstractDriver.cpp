/*
 * Gives dispatch to the device-information interface and to the driver interface built on it.
 * TAbstractTarvoDriver::Invoke handles its own DISPIDs, then falls back to
 * TAbstractDeviceInformation::Invoke, which falls back to TAbstractSupportService. A driver
 * therefore also answers every device-information DISPID, and its SupportsService chain answers
 * "TarvoDriver", "DeviceInformation" and the base names. Arguments are read through DispatchArgs
 * accessors by position. Only CustomAction_GetState is written out by hand, because it writes
 * flags back into the caller's by-reference arguments.
 */
#include "core/AbstractDriver.h"

#include "core/DispatchTable.h"
#include "host/Dispids.h"

namespace tvo {

// Forty-six entries. Only GetDevicePin and GetIOStandard, both taking an integer index, and
// GetDeviceParameter, taking a string, read an argument.
HRESULT TAbstractDeviceInformation::Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags,
                                           DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                           uint32_t* argErr) {
    namespace d = dispid::DeviceInformation;
    switch (dispid) {
        TVO_OP(d::GetIdCode, 0, GetIdCode());
        TVO_OP(d::GetDeviceName, 0, GetDeviceName());
        TVO_OP(d::GetDeviceDescription, 0, GetDeviceDescription());
        TVO_OP(d::GetFamilyName, 0, GetFamilyName());
        TVO_OP(d::GetFamilyDescription, 0, GetFamilyDescription());
        TVO_OP(d::GetLibraryName, 0, GetLibraryName());
        TVO_OP(d::GetVendorPrimitiveLibraryName, 0, GetVendorPrimitiveLibraryName());
        TVO_OP(d::GetBaseName, 0, GetBaseName());
        TVO_OP(d::GetEquivalentGatesForBase, 0, GetEquivalentGatesForBase());
        TVO_OP(d::GetMaxIOForBase, 0, GetMaxIOForBase());
        TVO_OP(d::GetPackageTypeId, 0, GetPackageTypeId());
        TVO_OP(d::GetPackageTypeName, 0, GetPackageTypeName());
        TVO_OP(d::GetPackageTypeDescription, 0, GetPackageTypeDescription());
        TVO_OP(d::GetPackageId, 0, GetPackageId());
        TVO_OP(d::GetPackageName, 0, GetPackageName());
        TVO_OP(d::GetPackageDescription, 0, GetPackageDescription());
        TVO_OP(d::GetPackageDimensions, 0, GetPackageDimensions());
        TVO_OP(d::GetTemperatureGradeId, 0, GetTemperatureGradeId());
        TVO_OP(d::GetTemperatureGradeName, 0, GetTemperatureGradeName());
        TVO_OP(d::GetTemperatureGradeDescription, 0, GetTemperatureGradeDescription());
        TVO_OP(d::GetSpeedGradeId, 0, GetSpeedGradeId());
        TVO_OP(d::GetSpeedGradeName, 0, GetSpeedGradeName());
        TVO_OP(d::GetSpeedGradeDescription, 0, GetSpeedGradeDescription());
        TVO_OP(d::GetOptionDesignatorId, 0, GetOptionDesignatorId());
        TVO_OP(d::GetOptionDesignatorName, 0, GetOptionDesignatorName());
        TVO_OP(d::GetOptionDesignatorDescription, 0, GetOptionDesignatorDescription());
        TVO_OP(d::GetBSDLFilename, 0, GetBSDLFilename());
        TVO_OP(d::GetBSDLEntity, 0, GetBSDLEntity());
        TVO_OP(d::GetVendorName, 0, GetVendorName());
        TVO_OP(d::GetInstructionLength, 0, GetInstructionLength());
        TVO_OP(d::GetDevicePinCount, 0, GetDevicePinCount());
        TVO_OP(d::GetDeviceIOCount, 0, GetDeviceIOCount());
        TVO_OP(d::GetDevicePin, 1, GetDevicePin(a.Int(0)));
        TVO_OP(d::GetDownloadFileExtensions, 0, GetDownloadFileExtensions());
        TVO_OP(d::GetDSPMultiplierCount, 0, GetDSPMultiplierCount());
        TVO_OP(d::GetClockManagerCount, 0, GetClockManagerCount());
        TVO_OP(d::GetMemorySize, 0, GetMemorySize());
        TVO_OP(d::GetTerminationSupport, 0, GetTerminationSupport());
        TVO_OP(d::GetGlobalClockCount, 0, GetGlobalClockCount());
        TVO_OP(d::GetConfigMemorySize, 0, GetConfigMemorySize());
        TVO_OP(d::GetDiffPairCount, 0, GetDiffPairCount());
        TVO_OP(d::GetHighSpeedDiffPairCount, 0, GetHighSpeedDiffPairCount());
        TVO_OP(d::GetIOStandardCount, 0, GetIOStandardCount());
        TVO_OP(d::GetIOStandard, 1, GetIOStandard(a.Int(0)));
        TVO_OP(d::GetDeviceDisplayName, 0, GetDeviceDisplayName());
        TVO_OP(d::GetDeviceParameter, 1, GetDeviceParameter(a.Str(0)));
    default:
        return TAbstractSupportService::Invoke(dispid, iid, lcid, flags, params, result, excepInfo, argErr);
    }
}

// Because the driver's SupportsService ends here, a driver object also reports
// "DeviceInformation".
bool TAbstractDeviceInformation::SupportsService(std::string_view name) {
    return SameText(name, "DeviceInformation") || TAbstractSupportService::SupportsService(name);
}

namespace {

// A value that the driver interface passes through untouched: its low 32 bits.
int32_t RawInt32(const VARIANT& v) { return v.lVal; }

} // namespace

// Driver DISPIDs are tried first. Anything unmatched reaches the device-information table through
// the default case.
HRESULT TAbstractTarvoDriver::Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                     uint32_t* argErr) {
    namespace d = dispid::TarvoDriver;
    switch (dispid) {
        TVO_OP(d::GetTarvoDevice, 0, GetTarvoDevice());
        // The device object arrives as a borrowed raw IDispatch pointer.
        TVO_OP(d::SetTarvoDevice, 1, SetTarvoDevice(a.Object(0).Get()));
        TVO_OP(d::Finalize, 0, Finalize());
        TVO_OP(d::GetBitmapHandle, 0, GetBitmapHandle());
        TVO_OP(d::SaveProcessorState, 0, SaveProcessorState());
        TVO_OP(d::RestoreProcessorState, 0, RestoreProcessorState());
        TVO_OP(d::CreateRackViewer, 0, CreateRackViewer());
        TVO_OP(d::GetRackViewer, 0, GetRackViewer());
        TVO_OP(d::Supports, 1, Supports(a.Str(0)));
        TVO_OP(d::ShowAboutDialog, 0, ShowAboutDialog());
        TVO_OP(d::VendorToolsDescriptor, 0, VendorToolsDescriptor());
        TVO_OP(d::VendorToolsPresent, 0, VendorToolsPresent());
        TVO_OP(d::VendorToolsUpToDate, 0, VendorToolsUpToDate());
        // The value travels as 64 bits and is cut to its low 32.
        TVO_OP(d::SetProcessorRegisterValue, 2,
               SetProcessorRegisterValue(a.Int(0), static_cast<uint32_t>(a.Int64(1))));
        TVO_OP(d::GetProcessorRegisterValue, 1, GetProcessorRegisterValue(a.Int(0)));
        TVO_OP(d::GetProcessorRegisterWidth, 1, GetProcessorRegisterWidth(a.Int(0)));
        TVO_OP(d::GetProcessorRegisterName, 1, GetProcessorRegisterName(a.Int(0)));
        TVO_OP(d::GetProcessorRegisterShortName, 1, GetProcessorRegisterShortName(a.Int(0)));
        TVO_OP(d::GetProcessorRegisterCount, 0, GetProcessorRegisterCount());
        TVO_OP(d::GetRegisterIndex_PC, 0, GetRegisterIndex_PC());
        TVO_OP(d::GetRegisterIndex_SP, 0, GetRegisterIndex_SP());
        TVO_OP(d::GetSoftBreakpointAddressByteAlign, 0, GetSoftBreakpointAddressByteAlign());
        TVO_OP(d::GetMemorySpaceWidth, 1, GetMemorySpaceWidth(a.Int(0)));
        TVO_OP(d::GetMemorySpaceKind, 1, GetMemorySpaceKind(a.Int(0)));
        TVO_OP(d::GetMemorySpaceBytesPerUnit, 1, GetMemorySpaceBytesPerUnit(a.Int(0)));
        TVO_OP(d::GetMemorySpaceName, 1, GetMemorySpaceName(a.Int(0)));
        TVO_OP(d::GetMemorySpaceShortName, 1, GetMemorySpaceShortName(a.Int(0)));
        TVO_OP(d::GetMemorySpaceCount, 0, GetMemorySpaceCount());
        TVO_OP(d::GetMemorySpace_Program, 0, GetMemorySpace_Program());
        // Download start and finish each take one integer argument, which is passed on unchanged.
        TVO_OP(d::InitDownload, 1, InitDownload(a.Int(0)));
        TVO_OP(d::FinishDownload, 1, FinishDownload(a.Int(0)));
        TVO_OP(d::RunDiagnostic, 0, RunDiagnostic());
        TVO_OP(d::LittleEndian, 0, LittleEndian());
        TVO_OP(d::ResetDevice, 0, ResetDevice());
        TVO_OP(d::GetDeviceState, 0, GetDeviceState());
        TVO_OP(d::ProgramDevice, 1, ProgramDevice(a.Str(0)));
        TVO_OP(d::ReadUserCode, 0, ReadUserCode());
        TVO_OP(d::FlowStage_Build, 0, FlowStage_Build());
        TVO_OP(d::FlowStage_Download, 0, FlowStage_Download());
        TVO_OP(d::CoreGen_OutputExtension, 0, CoreGen_OutputExtension());
        TVO_OP(d::ResetTarvoRegisters, 0, ResetTarvoRegisters());
        TVO_OP(d::SingleStepProcessor, 0, SingleStepProcessor());
        TVO_OP(d::RunSingleStepInSubstitutionRegister, 0, RunSingleStepInSubstitutionRegister());
        TVO_OP(d::ResetProcessor, 0, ResetProcessor());
        TVO_OP(d::PauseProcessor, 0, PauseProcessor());
        TVO_OP(d::ContinueProcessor, 0, ContinueProcessor());
        TVO_OP(d::RunSteps, 1, RunSteps(a.Int(0)));
        TVO_OP(d::ProcessorIsPaused, 0, ProcessorIsPaused());
        TVO_OP(d::ProcessorIsReset, 0, ProcessorIsReset());
        TVO_OP(d::ProcessorIsRunning, 0, ProcessorIsRunning());
        TVO_OP(d::ProcessorIsUsingReducedInstructionSet, 0, ProcessorIsUsingReducedInstructionSet());
        TVO_OP(d::Flash_Reset, 0, Flash_Reset());
        TVO_OP(d::Flash_Program, 1, Flash_Program(a.Str(0)));
        TVO_OP(d::Flash_Configure, 0, Flash_Configure());
        // The wide register value travels as a string, so it is not limited to the 32 bits that
        // SetProcessorRegisterValue keeps.
        TVO_OP(d::SetProcessorRegisterWideValue, 2, SetProcessorRegisterWideValue(a.Int(0), a.Str(1)));
        TVO_OP(d::GetProcessorRegisterWideValue, 1, GetProcessorRegisterWideValue(a.Int(0)));
        TVO_OP(d::ConfigureFpgaProject, 1, ConfigureFpgaProject(a.Object(0).Get()));
        TVO_OP(d::ShowConfiguration, 0, ShowConfiguration());
        TVO_OP(d::ShowCurrentSensePanel, 0, ShowCurrentSensePanel());
        TVO_OP(d::ReleaseResources, 0, ReleaseResources());
        TVO_OP(d::InvalidateResources, 0, InvalidateResources());
        TVO_OP(d::CustomAction_Execute, 1, CustomAction_Execute(a.Int(0)));
    case d::CustomAction_GetState:
        // Index, three flags by reference (read before the call, written back
        // after it as -1/0), and two values passed through.
        return InvokeOperation(params, 6, result, excepInfo, [&](const DispatchArgs& a) {
            // BoolRef gives null when that argument was not passed by reference. The flag is then
            // read by value, and nothing is written back for it.
            VARIANT_BOOL* refs[3] = {a.BoolRef(1), a.BoolRef(2), a.BoolRef(3)};
            bool values[3];
            // Any nonzero VARIANT_BOOL counts as true, for example VARIANT_TRUE (-1) becomes true.
            for (int i = 0; i < 3; ++i) values[i] = refs[i] ? *refs[i] != 0 : a.Bool(i + 1);
            // Arguments 4 and 5 go through RawInt32, which reads lVal without checking the
            // VARIANT's type tag.
            CustomAction_GetState(a.Int(0), values[0], values[1], values[2], RawInt32(a.Arg(4)),
                                  RawInt32(a.Arg(5)));
            // This runs after CustomAction_GetState returns, so the caller sees whatever the
            // operation left in values.
            for (int i = 0; i < 3; ++i)
                if (refs[i]) *refs[i] = values[i] ? VARIANT_TRUE : VARIANT_FALSE;
        });
        TVO_OP(d::EPM_Download, 3, EPM_Download(a.Str(0), a.Str(1), a.Str(2)));
        TVO_OP(d::EPM_InititateTest, 0, EPM_InititateTest());
        TVO_OP(d::EPM_GetTestResult, 1, EPM_GetTestResult(a.Int(0)));
        TVO_OP(d::EPM_SetPercentCallBack, 1, EPM_SetPercentCallBack(a.Object(0).Get()));
        TVO_OP(d::Flash_ResetForBitStream, 0, Flash_ResetForBitStream());
        TVO_OP(d::GetEmbeddedConstraintFile, 0, GetEmbeddedConstraintFile());
        TVO_OP(d::SetEmbeddedConstraintFile, 1, SetEmbeddedConstraintFile(a.Str(0)));
        // The address is read as a full 64-bit integer.
        TVO_OP(d::AddSoftBreakpoint, 2, AddSoftBreakpoint(a.Int(0), a.Int64(1)));
        // The third argument is cut to 32 bits: 4294967301 (0x100000005) arrives as 5. The address
        // keeps all 64 bits.
        TVO_OP(d::RemoveSoftBreakpoint, 3,
               RemoveSoftBreakpoint(a.Int(0), a.Int64(1), static_cast<uint32_t>(a.Int64(2))));
        TVO_OP(d::GetMemorySpaceLength, 1, GetMemorySpaceLength(a.Int(0)));
        TVO_OP(d::GetFolder_Library, 0, GetFolder_Library());
        TVO_OP(d::ClockCoreGenerator, 0, ClockCoreGenerator());
        TVO_OP(d::ClockCoreTemplateGenerator, 0, ClockCoreTemplateGenerator());
        TVO_OP(d::ClockGeneratorTargetCore, 0, ClockGeneratorTargetCore());
        // Takes an integer argument, unlike the three fixed generator getters above.
        TVO_OP(d::CustomCoreGenerator, 1, CustomCoreGenerator(a.Int(0)));
    default:
        // Driver DISPIDs not listed here continue to the device-information table, and from there
        // to the support-service base.
        return TAbstractDeviceInformation::Invoke(dispid, iid, lcid, flags, params, result, excepInfo, argErr);
    }
}

// Checks "TarvoDriver" first, then the full device-information chain.
bool TAbstractTarvoDriver::SupportsService(std::string_view name) {
    return SameText(name, "TarvoDriver") || TAbstractDeviceInformation::SupportsService(name);
}

} // namespace tvo
