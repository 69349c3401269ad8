// The boundary-scan enumerations shared by the model, the compiled-in tables
// and the pins panel. Their ordinals travel through dispatch, so the order of
// the values is part of the interface.
#pragma once

#include <cstdint>

namespace tvo {

enum class TScanPinKind : int32_t {
    eScanPinKind_Normal,
    eScanPinKind_TRST,
    eScanPinKind_TCK,
    eScanPinKind_TDO,
    eScanPinKind_TDI,
    eScanPinKind_TMS,
    eScanPinKind_Power,
    eScanPinKind_Ground
};

// eCellKind_BC_0 .. eCellKind_BC_10: the standard cells of IEEE 1149.1 (ordinals 1 to 11).
enum class TCellKind : uint8_t {
    eCellKind_Undefined,
    eCellKind_BC_0,
    eCellKind_BC_1,
    eCellKind_BC_2,
    eCellKind_BC_3,
    eCellKind_BC_4,
    eCellKind_BC_5,
    eCellKind_BC_6,
    eCellKind_BC_7,
    eCellKind_BC_8,
    eCellKind_BC_9,
    eCellKind_BC_10
};

enum class TCellFunction : uint8_t {
    eCellFunction_Undefined,
    eCellFunction_Input,
    eCellFunction_Clock,
    eCellFunction_Output2,
    eCellFunction_Output3,
    eCellFunction_Control,
    eCellFunction_ControlR,
    eCellFunction_Internal,
    eCellFunction_BiDir,
    eCellFunction_ObserveOnly
};

enum class TBitValue : uint8_t { eBit_Undefined, eBit_0, eBit_1, eBit_X };

enum class TDisableResult : uint8_t {
    eDisableResult_Undefined,
    eDisableResult_HiZ,
    eDisableResult_Weak0,
    eDisableResult_Weak1,
    eDisableResult_Pull0,
    eDisableResult_Pull1,
    eDisableResult_Keeper
};

enum class TScanClockHaltMode : int32_t {
    eScanClockHaltMode_None,
    eScanClockHaltMode_Low,
    eScanClockHaltMode_Both
};

enum class TPinElectrical : int32_t {
    eElectricInput,
    eElectricIO,
    eElectricOutput,
    eElectricOpenCollector,
    eElectricPassive,
    eElectricHiZ,
    eElectricOpenEmitter,
    eElectricPower
};

} // namespace tvo
