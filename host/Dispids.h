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

// Served by the plug-in: the nodes of a process flow (IProcessFlow,
// 503705..503739 in order) and what the nodes ask each other
// (IProcessFlow_Internal).
namespace ProcessFlow {
constexpr DISPID StageName = 503705;
constexpr DISPID StageCaption = 503706;
constexpr DISPID StageDescription = 503707;
constexpr DISPID InputDescription = 503708;
constexpr DISPID OutputDescription = 503709;
constexpr DISPID CanRun = 503710;
constexpr DISPID IsCategory = 503711;
constexpr DISPID Run = 503712;             // (runner) -> result
constexpr DISPID RunIfOutOfDate = 503713;  // (runner) -> result
constexpr DISPID RunAll = 503714;          // (runner) -> result
constexpr DISPID RunWholeStage = 503715;   // (runner) -> result
constexpr DISPID Stop = 503716;
constexpr DISPID UpdateFlowState = 503717; // -> state changed
constexpr DISPID FlowState = 503718;
constexpr DISPID IsRunning = 503719;
constexpr DISPID RunningStage = 503720;
constexpr DISPID LastRunResult = 503721;
constexpr DISPID ClearLastRunResult = 503722;
constexpr DISPID ProjectChanged = 503723; // (project path)
constexpr DISPID SetBasePath = 503724;    // (path)
constexpr DISPID GetBasePath = 503725;
constexpr DISPID CanEditProperties = 503726;
constexpr DISPID EditProperties = 503727;
constexpr DISPID ReportCount = 503728;
constexpr DISPID ReportPath = 503729; // (index)
constexpr DISPID GetParentStage = 503730;
constexpr DISPID SetParentStage = 503731; // (node)
constexpr DISPID GetChildStageCount = 503732;
constexpr DISPID GetChildStage = 503733; // (index)
constexpr DISPID ClearChildren = 503734;
constexpr DISPID AddChildStage = 503735; // (node)
constexpr DISPID GetDependenciesCount = 503736;
constexpr DISPID GetDependency = 503737; // (index)
constexpr DISPID ClearDependencies = 503738;
constexpr DISPID AddDependency = 503739; // (node)
} // namespace ProcessFlow

namespace ProcessFlowInternal {
constexpr DISPID RunStage = 509011; // (force, whole stage, force dependencies, runner) -> result
constexpr DISPID BeginRunFromRoot = 509012;
constexpr DISPID EndRunFromRoot = 509013;
constexpr DISPID ResetRunResults = 509014;
constexpr DISPID EndRun = 509015;
constexpr DISPID SetLastRunResult = 509016; // (result)
constexpr DISPID ThisStage_OutputExists = 509017;
constexpr DISPID ThisStage_DateTimeUpdated = 509018; // -> days since 1899-12-30, local time; 0 = none
constexpr DISPID RunDependencies = 509019;           // (force, runner) -> result
constexpr DISPID DependenciesOutputExist = 509020;
constexpr DISPID DependenciesDateTimeUpdated = 509021;
constexpr DISPID DependenciesUpToDate = 509022;
constexpr DISPID BeforeStart = 509023;
} // namespace ProcessFlowInternal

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
// Assigned by this system for the build flow: the host's System folder (data
// files such as the message filters and version lists).
constexpr DISPID GetSystemFolder = 900201;
} // namespace Client

// A document open in the host's editor (client operation 491 answers it for a
// path). Assigned by this system: replace the editor's whole text.
namespace ServerDocument {
constexpr DISPID SetText = 900202; // (text)
}

namespace GUIManager {
constexpr DISPID SetStatusText = 164; // (text, panel index)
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
constexpr DISPID GetRelatedProject = 500134; // -> the project this one builds for, or none
} // namespace Project

namespace OptionStorage {
constexpr DISPID Write = 378;  // (section, key, value)
constexpr DISPID Read = 380;   // (section, key, default) -> text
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

// The host's "FPGAFlow" server module (client operation 496 by name).
namespace FPGAFlowModule {
constexpr DISPID GetVendorToolManager = 509009;
}

// Vendors are passed by name: "Altera", "Xilinx", "Actel", "Lattice".
namespace VendorToolManager {
constexpr DISPID GetDescriptor = 509001;       // (vendor) -> text
constexpr DISPID GetInstalled = 509002;        // (vendor) -> Boolean
constexpr DISPID GetUpToDate = 509003;         // (vendor) -> Boolean
constexpr DISPID GetToolPath = 509004;         // (vendor, tool key) -> path
constexpr DISPID GetVersionText = 509005;      // (vendor) -> text
constexpr DISPID GetVersionNumber = 509006;    // (vendor) -> double
constexpr DISPID GetToolFolder = 509007;       // (vendor) -> folder
constexpr DISPID GetAdditionalFolder = 509008; // (vendor, index) -> folder
} // namespace VendorToolManager

// The runner the host passes when it starts a flow run.
namespace FlowRunner {
constexpr DISPID StageStarting = 503740; // (node)
constexpr DISPID AddStatistics = 503741; // (four texts)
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

// ---------------------------------------------------------------------------
// The hard device viewer: instrument views, panels, previews and the host
// services they call.

// Served by both sides: a form that one party embeds in the windows of the
// other (IExternalForm, 49..59). The plug-in's instrument and panel views
// serve it to the host; the host's editor views serve it to the previews.
namespace ExternalForm {
constexpr DISPID GetName = 49;         // -> the view's name, by which the host finds it
constexpr DISPID GetHandle = 50;       // -> the form's window handle
constexpr DISPID GetCaption = 51;      // -> the form's caption
constexpr DISPID SetParentWindow = 52; // (window handle): embeds the form in that window
constexpr DISPID SetHolder = 53;       // (holder): the host object that holds the form
constexpr DISPID Show = 54;
constexpr DISPID Hide = 55;
constexpr DISPID GetHelpKeyword = 56; // -> the form's help keyword
constexpr DISPID Close = 57;          // closes the form (its close action: hide, or free)
// For renderers without the platform's windows: the state of the form's
// controls as a tree, and events raised on them by name.
constexpr DISPID GetControls = 58;         // (control name, "" for the form) -> XML of the control tree
constexpr DISPID PerformControlEvent = 59; // (control name, event, argument) -> Boolean
} // namespace ExternalForm

// Served by the host: the window that holds an external form.
namespace ExternalFormHolder {
constexpr DISPID GetWindowHandle = 69;
}

// Served by the plug-in: the instrument view of a device in the host's rack.
namespace InstrumentView {
constexpr DISPID RefreshView = 503697;
constexpr DISPID GetProjectDetails = 503698; // (out project path, out target)
constexpr DISPID SetProjectDetails = 503699; // (project path, target)
constexpr DISPID GetBounds = 503700;         // (out left, out top, out width, out height)
constexpr DISPID SetBounds = 503701;         // (left, top, width, height)
constexpr DISPID LiveUpdateNet = 503702;     // (net, enabled) -> Boolean
constexpr DISPID ReceiveNotification = 503703; // (notification)
constexpr DISPID Hidden = 503704;
} // namespace InstrumentView

// Served by the plug-in: a server panel view listed under a category.
namespace CategorizedServerView {
constexpr DISPID GetCategory = 577;
constexpr DISPID GetSubCategory = 578;
} // namespace CategorizedServerView

namespace Client {
constexpr DISPID GetViewByName = 514; // (name) -> view or null
constexpr DISPID RemoveView = 532;    // (view)
// Assigned by this system.
constexpr DISPID SendWindowMessage = 900701; // (window handle, message, first parameter, second parameter)
constexpr DISPID GetPanelManager = 900702;
constexpr DISPID GetWorkbench = 900703;
constexpr DISPID GetModelTypeManager = 900704;
} // namespace Client

// Window messages the instruments send to the host's windows.
namespace WindowMessage {
constexpr int32_t LeftButtonDown = 513;
constexpr int32_t RightButtonDown = 516;
} // namespace WindowMessage

namespace PanelManager {
constexpr DISPID ShowPanel = 167;    // (panel name, visible)
constexpr DISPID SetPanelSize = 171; // (panel name, width, height)
} // namespace PanelManager

// Served by the host: a processor register of a device (ITarvoDevice 503661).
namespace ProcessorRegister {
constexpr DISPID GetValue = 503839;
constexpr DISPID SetValue = 503844; // (value)
} // namespace ProcessorRegister

// Served by the host: the port of a JTAG channel (IJTagChannel 503611).
namespace JTagPort {
constexpr DISPID GetPortNumber = 900711; // assigned by this system
}

// Served by the host: the workbench of soft cores placed in devices.
namespace Workbench {
constexpr DISPID GetCoreForDevice = 504032; // (device) -> core or null
}
namespace WorkbenchCore {
constexpr DISPID GetName = 504043;
constexpr DISPID GetSecondName = 504046;
} // namespace WorkbenchCore

namespace GenericDeviceManager {
constexpr DISPID ShowDeviceInformation = 504001;          // (device name, parameter text)
constexpr DISPID AreLibraryReferencesEquivalent = 504007; // (reference, reference) -> Boolean
} // namespace GenericDeviceManager

// Served by the host: the schematic server and its symbol views.
namespace SchServer {
constexpr DISPID GetLibraryComponent = 502826;        // (component name, library path) -> component or null
constexpr DISPID CreateComponentPainterView = 502830; // -> view (an external form)
constexpr DISPID ReleaseContainer = 507078;           // (container)
} // namespace SchServer
namespace SchLibComponent {
constexpr DISPID GetPartCount = 502385;
constexpr DISPID GetContainer = 900712; // assigned by this system; null when the component has none
} // namespace SchLibComponent
namespace ComponentPainterView {
constexpr DISPID ShowComponent = 502137;         // (component name, library path, 1, part number)
constexpr DISPID HighlightPins = 502139;         // (pin list, 255, 0)
constexpr DISPID ShowSpecifiedPinsOnly = 502140; // (pin list)
constexpr DISPID ShowAllPins = 502141;
constexpr DISPID RenameSpecifiedPins = 502142; // (parameter text of pin number = name)
constexpr DISPID ShowPinsAsSelected = 502144;  // (pin list)
constexpr DISPID SetSelectionListener = 502145; // (listener)
} // namespace ComponentPainterView

// Served by the host: model types, their servers and editors (footprints).
namespace ModelTypeManager {
constexpr DISPID GetModelType = 503269; // (model type name) -> model type or null
}
namespace ModelType {
constexpr DISPID GetEditor = 503262;
constexpr DISPID GetServerName = 508239;
} // namespace ModelType
namespace ModelEditor {
constexpr DISPID CreateView = 503176;                   // -> view (an external form)
constexpr DISPID ShowModel = 503177;                    // (view, footprint name, data file path)
constexpr DISPID HighlightPins = 503257;                // (view, pin list, 0, 255)
constexpr DISPID ShowSpecifiedPinsOnly = 503258;        // (view, pin list)
constexpr DISPID ShowPinsAsSelected = 503259;           // (view, pin list)
constexpr DISPID RegisterSelectionListener = 503261;    // (view, listener)
} // namespace ModelEditor

// Projects, documents and components of the design as the previews' PCB
// component list reads them.
namespace Project {
constexpr DISPID LoadDocument = 500067; // (document path)
constexpr DISPID GetTopLevelDocument = 500069;
constexpr DISPID Compile = 500088;
} // namespace Project
namespace Document {
constexpr DISPID GetComponent = 500354; // (index)
constexpr DISPID GetComponentCount = 500375;
} // namespace Document
namespace Component {
constexpr DISPID GetLinkedFPGAProjectPath = 500162;
constexpr DISPID GetDesignator = 500164;
constexpr DISPID GetLibraryReference = 500178;
} // namespace Component

} // namespace tvo::dispid
