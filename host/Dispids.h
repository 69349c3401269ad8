// Dispatch identifiers of the host's interfaces: those the host serves to the
// plug-in (JTAG chain, design services) and those the host declares for the
// plug-in's objects (driver, pins, I/O standards, ...). Plug-in and reference
// host both take them from here.
//
// Where the host's own identifier of an operation is not fixed by the host
// interface, this system assigns one from the range 900000 and up; such
// entries say so.
#pragma once

#include "platform/Automation.h"

namespace tvo::dispid {

// ---------------------------------------------------------------------------
// Every object handed across: the support-service query.
constexpr DISPID SupportsService = 1023;

// ---------------------------------------------------------------------------
// Served by the plug-in: IDispDeviceInformation (503379..503424, in order).
namespace DeviceInformation {
constexpr DISPID GetIdCode = 503379;
constexpr DISPID GetDeviceName = 503380;
constexpr DISPID GetDeviceDescription = 503381;
constexpr DISPID GetFamilyName = 503382;
constexpr DISPID GetFamilyDescription = 503383;
constexpr DISPID GetLibraryName = 503384;
constexpr DISPID GetVendorPrimitiveLibraryName = 503385;
constexpr DISPID GetBaseName = 503386;
constexpr DISPID GetEquivalentGatesForBase = 503387;
constexpr DISPID GetMaxIOForBase = 503388;
constexpr DISPID GetPackageTypeId = 503389;
constexpr DISPID GetPackageTypeName = 503390;
constexpr DISPID GetPackageTypeDescription = 503391;
constexpr DISPID GetPackageId = 503392;
constexpr DISPID GetPackageName = 503393;
constexpr DISPID GetPackageDescription = 503394;
constexpr DISPID GetPackageDimensions = 503395;
constexpr DISPID GetTemperatureGradeId = 503396;
constexpr DISPID GetTemperatureGradeName = 503397;
constexpr DISPID GetTemperatureGradeDescription = 503398;
constexpr DISPID GetSpeedGradeId = 503399;
constexpr DISPID GetSpeedGradeName = 503400;
constexpr DISPID GetSpeedGradeDescription = 503401;
constexpr DISPID GetOptionDesignatorId = 503402;
constexpr DISPID GetOptionDesignatorName = 503403;
constexpr DISPID GetOptionDesignatorDescription = 503404;
constexpr DISPID GetBSDLFilename = 503405;
constexpr DISPID GetBSDLEntity = 503406;
constexpr DISPID GetVendorName = 503407;
constexpr DISPID GetInstructionLength = 503408;
constexpr DISPID GetDevicePinCount = 503409;
constexpr DISPID GetDeviceIOCount = 503410;
constexpr DISPID GetDevicePin = 503411;
constexpr DISPID GetDownloadFileExtensions = 503412;
constexpr DISPID GetDSPMultiplierCount = 503413;
constexpr DISPID GetClockManagerCount = 503414;
constexpr DISPID GetMemorySize = 503415;
constexpr DISPID GetTerminationSupport = 503416;
constexpr DISPID GetGlobalClockCount = 503417;
constexpr DISPID GetConfigMemorySize = 503418;
constexpr DISPID GetDiffPairCount = 503419;
constexpr DISPID GetHighSpeedDiffPairCount = 503420;
constexpr DISPID GetIOStandardCount = 503421;
constexpr DISPID GetIOStandard = 503422;
constexpr DISPID GetDeviceDisplayName = 503423;
constexpr DISPID GetDeviceParameter = 503424;
constexpr DISPID First = GetIdCode;
constexpr DISPID Last = GetDeviceParameter;
} // namespace DeviceInformation

// Served by the plug-in: IDispTarvoDriver (503753..503822 in order, then eight more).
namespace TarvoDriver {
constexpr DISPID GetTarvoDevice = 503753;
constexpr DISPID SetTarvoDevice = 503754;
constexpr DISPID Finalize = 503755;
constexpr DISPID GetBitmapHandle = 503756;
constexpr DISPID SaveProcessorState = 503757;
constexpr DISPID RestoreProcessorState = 503758;
constexpr DISPID CreateRackViewer = 503759;
constexpr DISPID GetRackViewer = 503760;
constexpr DISPID Supports = 503761;
constexpr DISPID ShowAboutDialog = 503762;
constexpr DISPID VendorToolsDescriptor = 503763;
constexpr DISPID VendorToolsPresent = 503764;
constexpr DISPID VendorToolsUpToDate = 503765;
constexpr DISPID SetProcessorRegisterValue = 503766;
constexpr DISPID GetProcessorRegisterValue = 503767;
constexpr DISPID GetProcessorRegisterWidth = 503768;
constexpr DISPID GetProcessorRegisterName = 503769;
constexpr DISPID GetProcessorRegisterShortName = 503770;
constexpr DISPID GetProcessorRegisterCount = 503771;
constexpr DISPID GetRegisterIndex_PC = 503772;
constexpr DISPID GetRegisterIndex_SP = 503773;
constexpr DISPID GetSoftBreakpointAddressByteAlign = 503774;
constexpr DISPID GetMemorySpaceWidth = 503775;
constexpr DISPID GetMemorySpaceKind = 503776;
constexpr DISPID GetMemorySpaceBytesPerUnit = 503777;
constexpr DISPID GetMemorySpaceName = 503778;
constexpr DISPID GetMemorySpaceShortName = 503779;
constexpr DISPID GetMemorySpaceCount = 503780;
constexpr DISPID GetMemorySpace_Program = 503781;
constexpr DISPID InitDownload = 503782;
constexpr DISPID FinishDownload = 503783;
constexpr DISPID RunDiagnostic = 503784;
constexpr DISPID LittleEndian = 503785;
constexpr DISPID ResetDevice = 503786;
constexpr DISPID GetDeviceState = 503787;
constexpr DISPID ProgramDevice = 503788;
constexpr DISPID ReadUserCode = 503789;
constexpr DISPID FlowStage_Build = 503790;
constexpr DISPID FlowStage_Download = 503791;
constexpr DISPID CoreGen_OutputExtension = 503792;
constexpr DISPID ResetTarvoRegisters = 503793;
constexpr DISPID SingleStepProcessor = 503794;
constexpr DISPID RunSingleStepInSubstitutionRegister = 503795;
constexpr DISPID ResetProcessor = 503796;
constexpr DISPID PauseProcessor = 503797;
constexpr DISPID ContinueProcessor = 503798;
constexpr DISPID RunSteps = 503799;
constexpr DISPID ProcessorIsPaused = 503800;
constexpr DISPID ProcessorIsReset = 503801;
constexpr DISPID ProcessorIsRunning = 503802;
constexpr DISPID ProcessorIsUsingReducedInstructionSet = 503803;
constexpr DISPID Flash_Reset = 503804;
constexpr DISPID Flash_Program = 503805;
constexpr DISPID Flash_Configure = 503806;
constexpr DISPID SetProcessorRegisterWideValue = 503807;
constexpr DISPID GetProcessorRegisterWideValue = 503808;
constexpr DISPID ConfigureFpgaProject = 503809;
constexpr DISPID ShowConfiguration = 503810;
constexpr DISPID ShowCurrentSensePanel = 503811;
constexpr DISPID ReleaseResources = 503812;
constexpr DISPID InvalidateResources = 503813;
constexpr DISPID CustomAction_Execute = 503814;
constexpr DISPID CustomAction_GetState = 503815;
constexpr DISPID EPM_Download = 503816;
constexpr DISPID EPM_InititateTest = 503817;
constexpr DISPID EPM_GetTestResult = 503818;
constexpr DISPID EPM_SetPercentCallBack = 503819;
constexpr DISPID Flash_ResetForBitStream = 503820;
constexpr DISPID GetEmbeddedConstraintFile = 503821;
constexpr DISPID SetEmbeddedConstraintFile = 503822;
constexpr DISPID AddSoftBreakpoint = 508552;
constexpr DISPID RemoveSoftBreakpoint = 508553;
constexpr DISPID GetMemorySpaceLength = 508554;
constexpr DISPID GetFolder_Library = 509312;
constexpr DISPID ClockCoreGenerator = 509376;
constexpr DISPID ClockCoreTemplateGenerator = 509427;
constexpr DISPID ClockGeneratorTargetCore = 509470;
constexpr DISPID CustomCoreGenerator = 509981;
} // namespace TarvoDriver

// Served by the plug-in: IDispDevicePin (503525..503549 in order).
namespace DevicePin {
constexpr DISPID GetPinNumber = 503525;
constexpr DISPID GetIOBank = 503526;
constexpr DISPID GetIsIOPin = 503527;
constexpr DISPID GetIsCLKPin = 503528;
constexpr DISPID GetIsVREFPin = 503529;
constexpr DISPID GetIsSpecialPin = 503530;
constexpr DISPID GetIOStandardCount = 503531;
constexpr DISPID GetIOStandard = 503532;
constexpr DISPID GetIsInputOnlyPin = 503533;
constexpr DISPID GetIsDCIP_Pin = 503534;
constexpr DISPID GetIsDCIN_Pin = 503535;
constexpr DISPID GetIsDiffP_Pin = 503536;
constexpr DISPID GetIsDiffN_Pin = 503537;
constexpr DISPID GetIsHDiffP_Pin = 503538;
constexpr DISPID GetIsHDiffN_Pin = 503539;
constexpr DISPID GetIsTransmitDiffPin = 503540;
constexpr DISPID GetIsReceiveDiffPin = 503541;
constexpr DISPID GetIsClkDiffP_Pin = 503542;
constexpr DISPID GetIsClkDiffN_Pin = 503543;
constexpr DISPID GetIsDLLPin = 503544;
constexpr DISPID GetDifferentialId = 503545;
constexpr DISPID GetClkDifferentialId = 503546;
constexpr DISPID GetUniqueDifferentialID = 503547;
constexpr DISPID GetIsPosPinOfDiffPair = 503548;
constexpr DISPID GetIsNegPinOfDiffPair = 503549;
} // namespace DevicePin

// Served by the plug-in: IDispDeviceIOStandard (503519..503524 in order).
namespace DeviceIOStandard {
constexpr DISPID GetDisplayName = 503519;
constexpr DISPID GetParamName = 503520;
constexpr DISPID GetSlewCount = 503521;
constexpr DISPID GetSlewValue = 503522;
constexpr DISPID GetDriveCount = 503523;
constexpr DISPID GetDriveStrength = 503524;
} // namespace DeviceIOStandard

// Served by the plug-in: the boundary-scan objects (IBSDLEntity and the
// objects it hands out). Every model object answers the three BSDLObject
// operations; scan pins and boundary cells also take SetCurrentValue
// (BSDLValueHolder, below with the host's JTAG device).
namespace BSDLObject {
constexpr DISPID GetDescription = 503427;
constexpr DISPID GetShortDescription = 503428;
constexpr DISPID GetEntity = 503429;
} // namespace BSDLObject

namespace BSDLEntity {
constexpr DISPID GetName = 503458;
constexpr DISPID GetInstructionLength = 503459;
constexpr DISPID GetIdCode = 503460;
constexpr DISPID GetBoundaryLength = 503461;
constexpr DISPID GetPin = 503462;
constexpr DISPID GetPinMapping = 503463;
constexpr DISPID GetBoundaryCell = 503464;
constexpr DISPID GetInstructionOpcode = 503465;
constexpr DISPID GetRegisterAssociation = 503466;
constexpr DISPID GetPinCount = 503467;
constexpr DISPID GetPinMappingCount = 503468;
constexpr DISPID GetBoundaryCellCount = 503469;
constexpr DISPID GetInstructionOpcodeCount = 503470;
constexpr DISPID GetRegisterAssociationCount = 503471;
constexpr DISPID GetPin_TDI = 503472;
constexpr DISPID GetPin_TDO = 503473;
constexpr DISPID GetPin_TMS = 503474;
constexpr DISPID GetPin_TCK = 503475;
constexpr DISPID GetPin_TRST = 503476;
constexpr DISPID GetInstruction_BYPASS = 503477;
constexpr DISPID GetInstruction_EXTEST = 503478;
constexpr DISPID GetInstruction_SAMPLE = 503479;
constexpr DISPID GetInstruction_IDCODE = 503480;
constexpr DISPID GetInstruction_USERCODE = 503481;
constexpr DISPID GetInstruction_CLAMP = 503482;
constexpr DISPID GetInstruction_HIGHZ = 503483;
constexpr DISPID GetScanClockMaxSpeed = 503484;
constexpr DISPID GetScanClockHaltMode = 503485;
constexpr DISPID GetConformanceStatement = 503486;
constexpr DISPID GetCompliancePattern = 503487;
constexpr DISPID GetDesignWarning = 503488;
constexpr DISPID GetFilename = 503489;
// Assigned by this system: the vendor files an entity's scan pins and
// boundary cells were taken from, "" when it has none from a file.
constexpr DISPID GetPinsSource = 900401;
constexpr DISPID GetCellsSource = 900402;
} // namespace BSDLEntity

namespace ScanPin {
constexpr DISPID GetDirection = 503490;
constexpr DISPID GetPinName = 503491;
constexpr DISPID GetPinNumber = 503492;
constexpr DISPID GetKind = 503493;
constexpr DISPID GetPinMapping = 503494;
constexpr DISPID GetBoundaryCellCount = 503495;
constexpr DISPID GetBoundaryCell = 503496;
constexpr DISPID GetCurrentValue = 503497;
} // namespace ScanPin

namespace PinMapping {
constexpr DISPID GetPinName = 503498;
constexpr DISPID GetPinNumber = 503499;
constexpr DISPID GetScanPin = 503500;
} // namespace PinMapping

namespace BoundaryCell {
constexpr DISPID GetCellNumber = 503501;
constexpr DISPID GetCellKind = 503502;
constexpr DISPID GetPortId = 503503;
constexpr DISPID GetCellFunction = 503504;
constexpr DISPID GetSafeBit = 503505;
constexpr DISPID GetControlCellNumber = 503506;
constexpr DISPID GetDisableValue = 503507;
constexpr DISPID GetDisableResult = 503508;
constexpr DISPID GetPin = 503509;
constexpr DISPID GetControlCell = 503510;
constexpr DISPID GetTargetCell = 503511;
constexpr DISPID GetCurrentValue = 503512;
} // namespace BoundaryCell

namespace InstructionOpCode {
constexpr DISPID GetInstructionName = 503513;
constexpr DISPID GetOpCodePattern = 503514;
} // namespace InstructionOpCode

namespace RegisterAssociation {
constexpr DISPID GetRegisterName = 503515;
constexpr DISPID GetRegisterLength = 503516;
constexpr DISPID GetInstructionOpcodeCount = 503517;
constexpr DISPID GetInstructionOpcode = 503518;
} // namespace RegisterAssociation

// Served by the plug-in: selection listeners, notification and timer callbacks.
namespace ComponentPinSelectionListener {
constexpr DISPID PinsSelected = 502787;
}
namespace ModelEditorSelectionListener {
constexpr DISPID SelectionChanged = 503256;
}
namespace NotificationHandler {
constexpr DISPID HandleNotification = 266;
}
namespace TimerHandler {
constexpr DISPID HandleTimer = 267;
}

// Served by the plug-in: the clock-core generators, one operation each.
namespace ClockCoreGenerator {
constexpr DISPID CheckClockCore = 509375; // (clock core) -> Boolean
}
namespace ClockCoreTemplateGenerator {
constexpr DISPID FillTemplate = 509426; // (template) -> Boolean
}
namespace TargetCoreGenerator {
constexpr DISPID GenerateTargetCore = 509469; // (text file, target core)
}

// ---------------------------------------------------------------------------
// Served by the host: the device in a JTAG chain (ITarvoDevice).
namespace TarvoDevice {
constexpr DISPID GetDeviceDescription = 503381; // answers like the driver's device information
constexpr DISPID GetDeviceName = 503380;
constexpr DISPID GetChainIndex = 503629;
constexpr DISPID GetJTagChannel = 503630;
constexpr DISPID GetDriver = 503635;
constexpr DISPID Reset = 503636;
constexpr DISPID GetDeviceState = 503637;
constexpr DISPID ProgramFromFile = 503638;
constexpr DISPID GetProcessorRegister = 503661;
constexpr DISPID ReadDebugRegister = 503666;
constexpr DISPID WriteDebugRegister = 503667;
constexpr DISPID BeginAccess = 503675;
constexpr DISPID EndAccess = 503676;
} // namespace TarvoDevice

// Served by the host: the JTAG channel of a chain (IJTagChannel).
namespace JTagChannel {
constexpr DISPID Open = 503425;
constexpr DISPID Close = 503426;
constexpr DISPID GetJTagDevice = 503579;
constexpr DISPID Reset = 503581;
constexpr DISPID ShiftBits = 503583;
constexpr DISPID ShiftBitString = 503585;
constexpr DISPID WriteData = 503588;
constexpr DISPID ExchangeData = 503589;
constexpr DISPID ExchangeDataString = 503591;
constexpr DISPID ShiftInstruction = 503593;
constexpr DISPID ScanData = 503599;
constexpr DISPID ScanInstruction = 503601;
constexpr DISPID ScanInstructionCapture = 503602;
constexpr DISPID MoveState = 503605;
constexpr DISPID GotoState = 503607;
constexpr DISPID ClockTms = 503608;
constexpr DISPID GetPort = 503611;
} // namespace JTagChannel

// TAP states as the channel numbers them.
namespace TapState {
constexpr int32_t RunTestIdle = 2;
constexpr int32_t ShiftDR = 5;
constexpr int32_t Exit1DR = 6;
constexpr int32_t ShiftIR = 12;
constexpr int32_t Exit1IR = 13;
} // namespace TapState

// Served by the host: a device of a chain as the chain sees it (IJTagDevice).
namespace JTagDevice {
constexpr DISPID GetBSDLEntity = 503550;
constexpr DISPID GetDeviceInformation = 503551;
constexpr DISPID GetManagerValue1 = 503552; // first integer for the host's device manager
constexpr DISPID GetManagerValue2 = 503556; // second integer for the host's device manager
constexpr DISPID GetDisplayName = 503558;
constexpr DISPID SampleBoundary = 503566;
constexpr DISPID RefreshEntity = 503572;
} // namespace JTagDevice

// Served by the plug-in's scan pins and boundary cells ("BSDLValueHolder").
namespace BSDLValueHolder {
constexpr DISPID SetCurrentValue = 509024;
}

// ---------------------------------------------------------------------------
// Served by the host: the client and what hangs off it.
namespace Client {
constexpr DISPID GetMainWindowHandle = 486;
constexpr DISPID GetServerDocumentForPath = 491;
constexpr DISPID GetGUIManager = 494;
constexpr DISPID GetServerModuleByName = 496;
constexpr DISPID StartServer = 507;
constexpr DISPID GetProjectKind = 509; // kind text for a project path
constexpr DISPID AddView = 513;
constexpr DISPID RunCommonProcess = 625;
constexpr DISPID BusyCursor = 791;
constexpr DISPID RestoreCursor = 792;
constexpr DISPID GetDisplayTextForPath = 844;
// The host's client interface.
constexpr DISPID GetBaseFolder = 787;
// Assigned by this system: the embedded-toolchain extension folder, the
// plug-ins registry, the timer manager, the options store, the progress
// indicator and the workspace.
constexpr DISPID GetEmbeddedToolchainFolder = 900001;
constexpr DISPID GetPluginsRegistry = 900002;
constexpr DISPID GetTimerManager = 900003;
constexpr DISPID GetOptionsManager = 900004;
constexpr DISPID GetProgressIndicator = 900005;
constexpr DISPID GetWorkspace = 900006;
constexpr DISPID GetDeviceManager = 900007;
constexpr DISPID ShowMessage = 900008;      // (text): a modal message to the user
constexpr DISPID ShowErrorDialog = 900009;  // (text): a modal error dialog
constexpr DISPID ProcessMessages = 900010;  // runs the host's pending user-interface work
} // namespace Client

namespace GUIManager {
constexpr DISPID SetStatusText = 164;
}

namespace PluginsRegistry {
constexpr DISPID Count = 2017;
constexpr DISPID Item = 2018;
} // namespace PluginsRegistry

namespace PluginItem {
constexpr DISPID Folder = 2009;
constexpr DISPID State = 2010;
} // namespace PluginItem

namespace TimerManager {
constexpr DISPID AddHandler = 268;    // (handler, interval ms) -> identifier
constexpr DISPID RemoveHandler = 269; // (identifier)
constexpr DISPID Enable = 271;        // (identifier, enabled)
} // namespace TimerManager

namespace OptionsManager {
constexpr DISPID GetOptionsReader = 285; // (section) -> reader
constexpr DISPID GetOptionsWriter = 286; // (section) -> writer
} // namespace OptionsManager

namespace OptionsReader {
constexpr DISPID ReadBoolean = 273; // (group, key, default) -> Boolean
}
namespace OptionsWriter {
constexpr DISPID WriteBoolean = 281; // (group, key, value)
}

// Assigned by this system: the progress indicator.
namespace ProgressIndicator {
constexpr DISPID Begin = 900101; // (caption, total)
constexpr DISPID Step = 900102;  // (amount)
constexpr DISPID End = 900103;
} // namespace ProgressIndicator

namespace Workspace {
constexpr DISPID GetProject = 501402;       // (index)
constexpr DISPID GetProjectCount = 501404;
constexpr DISPID GetDocumentByPath = 501412; // (path)
constexpr DISPID GetProjectByPath = 501413;  // (path)
constexpr DISPID AppendOutputLine = 501423;  // (text)
constexpr DISPID GetOutputLineCount = 501447;
constexpr DISPID GetMessagesManager = 508377;
} // namespace Workspace

namespace MessagesManager {
// (class, text, source, document, callback process, callback parameters,
// image index); the arguments after the text may be left out.
constexpr DISPID AddMessage = 439;
constexpr DISPID AddMessageParametric = 440; // (parameter text, callback parameters)
constexpr DISPID BeginUpdate = 445;
constexpr DISPID EndUpdate = 446;
} // namespace MessagesManager

namespace Project {
constexpr DISPID GetDocument = 500039; // (index)
constexpr DISPID GetDocumentCount = 500047;
constexpr DISPID GetFullPath = 500062;
constexpr DISPID GetName = 500063;
constexpr DISPID GetOptionStorage = 500094;
} // namespace Project

namespace OptionStorage {
constexpr DISPID Write = 378;  // (section, key, value)
constexpr DISPID Read = 380;   // (section, key) -> text
constexpr DISPID Remove = 381; // (section, key)
} // namespace OptionStorage

namespace Document {
constexpr DISPID GetFullPath = 500331;
constexpr DISPID GetKind = 500335;
} // namespace Document

namespace DeviceManager {
constexpr DISPID GetDeviceInformationByName = 504002;
constexpr DISPID GetFamilyManager = 504014;
constexpr DISPID GetGenericDeviceManager = 504015;
} // namespace DeviceManager

namespace VendorToolManager {
constexpr DISPID GetDescriptor = 509001;
constexpr DISPID GetInstalled = 509002;
constexpr DISPID GetUpToDate = 509003;
constexpr DISPID GetToolPath = 509004;
constexpr DISPID GetVersionText = 509005;
constexpr DISPID GetVersionNumber = 509006;
constexpr DISPID GetToolFolder = 509007;
constexpr DISPID GetAdditionalFolder = 509008;
} // namespace VendorToolManager

namespace FlowRunner {
constexpr DISPID StageStarting = 503740;
constexpr DISPID AddStatistics = 503741;
constexpr DISPID RunStarted = 503743;
constexpr DISPID RunFinished = 503744;
} // namespace FlowRunner

// ---------------------------------------------------------------------------
// Served by the host: the clock-core objects that the generators read and fill.
namespace ClockCore {
constexpr DISPID ModifierData = 509438; // (output name) -> modifier data or null
}

namespace ClockModifierData {
constexpr DISPID Numerator = 509430;
constexpr DISPID Denominator = 509431;
constexpr DISPID Scale = 509433;
} // namespace ClockModifierData

namespace ClockCoreTemplate {
constexpr DISPID SetParameter = 509455; // (name, flag, value)
constexpr DISPID Input = 509457;        // (index) -> modifier target
constexpr DISPID TargetCount = 509458;
constexpr DISPID Target = 509459; // (index) -> modifier target
constexpr DISPID ActualCount = 509460;
constexpr DISPID Actual = 509461; // (index) -> output actual
constexpr DISPID Prepare = 509462;
} // namespace ClockCoreTemplate

namespace ClockModifierTarget {
constexpr DISPID Name = 509439;
constexpr DISPID Frequency = 509441; // MHz
} // namespace ClockModifierTarget

namespace ClockOutputActual {
constexpr DISPID Name = 509449;
constexpr DISPID Multiply = 509450;
constexpr DISPID Divide = 509451;
constexpr DISPID Phase = 509452;
constexpr DISPID TargetIndex = 509454;
} // namespace ClockOutputActual

namespace TextFile {
constexpr DISPID AddLine = 509468; // (text)
}

// Outputs are named by a character code passed as an integer (65..68 for A..D).
namespace TargetCore {
constexpr DISPID InputFrequency = 509938; // MHz
constexpr DISPID OutputMode = 509940;     // (code) -> 0 phase shift, 1 divide, 2 multiply
constexpr DISPID OutputValue = 509941;    // (code)
constexpr DISPID OutputEnabled = 509942;  // (code)
constexpr DISPID OutputLabel = 509943;    // (code)
constexpr DISPID CoreName = 509950;
constexpr DISPID CommandLine = 509954;
constexpr DISPID Parameter = 509956; // (name)
constexpr DISPID ReportError = 509960; // (text)
} // namespace TargetCore

} // namespace tvo::dispid
