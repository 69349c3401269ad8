// A host device (ITarvoDevice) and a JTAG channel (IJTagChannel) that record
// every call they receive, with its arguments, in one shared log, and answer
// from a script: debug-register reads, captured instruction and data bits,
// the download-stage answers. Tests assert the exact sequence a driver
// operation sends to the hardware; no TAP is simulated.
#pragma once

#include "platform/DispatchObject.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tvo::refhost {

struct RecordedCall {
    std::string Object; // "device" or "channel"
    std::string Name;   // the operation, e.g. "WriteDebugRegister"
    DISPID Dispid = 0;
    std::vector<Variant> Args; // in operation order

    // "device.WriteDebugRegister(64, 8, 20)": integers in decimal, strings
    // in double quotes, Booleans as true/false, objects as object/null.
    std::string Text() const;
};

class CallLog {
public:
    void Add(RecordedCall call) { FCalls.push_back(std::move(call)); }
    const std::vector<RecordedCall>& Calls() const { return FCalls; }
    void Clear() { FCalls.clear(); }
    // The calls as text; without the queries of the device's binding
    // (GetChainIndex, GetJTagChannel) unless asked for.
    std::vector<std::string> Texts(bool withQueries = false) const;

private:
    std::vector<RecordedCall> FCalls;
};

class RecordingChannel : public DispatchObject {
public:
    explicit RecordingChannel(std::shared_ptr<CallLog> log);

    // Scripted answers, used in order; when a queue runs dry: 0 for the
    // captured instruction and data bits, a string of '0' as long as the one
    // shifted in for ExchangeDataString.
    std::deque<int32_t> CapturedInstructions;   // ScanInstructionCapture
    std::deque<int32_t> CapturedData;           // ScanData, ExchangeData
    std::deque<std::string> CapturedStrings;    // ExchangeDataString
    std::map<int32_t, DispatchPtr> JTagDevices; // GetJTagDevice by chain index
    DispatchPtr Port;                           // GetPort
    bool OpenResult = true;

    // Open/Close nesting: the channel is held until the outermost Close.
    int OpenDepth() const { return FOpenDepth; }
    int MaxOpenDepth() const { return FMaxOpenDepth; }
    int UnbalancedCloses() const { return FUnbalancedCloses; }

private:
    std::shared_ptr<CallLog> FLog;
    int FOpenDepth = 0;
    int FMaxOpenDepth = 0;
    int FUnbalancedCloses = 0;
};

class RecordingDevice : public DispatchObject {
public:
    RecordingDevice(std::shared_ptr<CallLog> log, int32_t chainIndex);

    int32_t ChainIndex;
    DispatchPtr Channel; // GetJTagChannel (null: the device has no channel)

    // Debug registers by address: a read answers the next scripted value if
    // any, else the register's value; a write stores the value.
    std::deque<uint32_t> DebugReads;
    std::map<int32_t, uint32_t> DebugRegisters;

    // Download-stage answers and the device-information texts.
    bool ResetResult = true;
    int32_t DeviceState = 0;
    int32_t ProgramResult = 0;
    std::string DeviceName = "Recorded Device";
    std::string DeviceDescription = "Recorded Device";

    int AccessDepth() const { return FAccessDepth; }

private:
    std::shared_ptr<CallLog> FLog;
    int FAccessDepth = 0;
};

// A device at a chain index with its channel, sharing one log.
struct RecordingJtag {
    explicit RecordingJtag(int32_t chainIndex = 0);
    std::shared_ptr<CallLog> Log;
    ComPtr<RecordingChannel> Channel;
    ComPtr<RecordingDevice> Device;
};

} // namespace tvo::refhost
