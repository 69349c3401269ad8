/*
 * Implements the recording fakes. Each operation of the channel and the device is registered
 * through Record, which appends the call and its arguments to the shared CallLog before computing
 * the answer. Answers come from public queues and fields that a test fills beforehand; Next takes
 * the front of a queue, or a default once the queue is empty. The channel also tracks Open/Close
 * nesting and the device BeginAccess/EndAccess nesting. RecordingJtag wires one device to one
 * channel over a single log.
 */
#include "refhost/RecordingJtag.h"

#include "host/Dispids.h"

namespace tvo::refhost {

namespace {

// Formats one argument for RecordedCall::Text; types not listed use the Variant's string
// conversion and show "?" when that conversion throws.
std::string ArgText(const Variant& v) {
    switch (v.Type()) {
    case VT_BSTR: return "\"" + v.ToString() + "\"";
    case VT_BOOL: return v.ToBool() ? "true" : "false";
    case VT_DISPATCH:
    case VT_UNKNOWN: return v.Raw().punkVal ? "object" : "null";
    case VT_EMPTY: return "empty";
    default: try { return v.ToString();
        } catch (const DispatchError&) {
            return "?";
        }
    }
}

// Registers a recorded operation: the call goes to the log first, then the
// answer is computed.
template <class Answer>
void Record(DispatchObject& object, const std::shared_ptr<CallLog>& log, const char* objectName,
            DISPID dispid, const char* name, Answer answer) {
    // The lambda holds its own shared_ptr to the log, so the log lives as long as any registered
    // handler.
    object.On(dispid, [log, objectName, dispid, name, answer](const DispatchArgs& a) {
        RecordedCall call{objectName, name, dispid, {}};
        for (int i = 0; i < a.Count(); ++i)
            call.Args.push_back(Variant(a.Arg(i)));
        // Logging comes before the answer, so a call whose answer throws is still in the log.
        log->Add(std::move(call));
        return answer(a);
    });
}

// Takes the queue's front or, once the queue is empty, the fallback: with CapturedData holding
// {5}, two ScanData calls answer 5 and then 0.
template <class T> T Next(std::deque<T>& queue, T fallback) {
    if (queue.empty()) return fallback;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

} // namespace

std::string RecordedCall::Text() const {
    std::string text = Object + "." + Name + "(";
    for (size_t i = 0; i < Args.size(); ++i)
        text += (i ? ", " : "") + ArgText(Args[i]);
    return text + ")";
}

std::vector<std::string> CallLog::Texts(bool withQueries) const {
    std::vector<std::string> texts;
    for (const auto& call : FCalls) {
        // Only the device's GetChainIndex and GetJTagChannel calls are dropped; calls logged as
        // "channel" are kept even if they share a dispid.
        const bool query = call.Object == "device" && (call.Dispid == dispid::TarvoDevice::GetChainIndex ||
                                                       call.Dispid == dispid::TarvoDevice::GetJTagChannel);
        if (withQueries || !query) texts.push_back(call.Text());
    }
    return texts;
}

RecordingChannel::RecordingChannel(std::shared_ptr<CallLog> log) : FLog(std::move(log)) {
    AddService("JTagChannel");
    namespace c = dispid::JTagChannel;
    const auto none = [](const DispatchArgs&) { return Variant(); };
    const auto rec = [this](DISPID dispid, const char* name, auto answer) {
        Record(*this, FLog, "channel", dispid, name, answer);
    };
    rec(c::Open, "Open", [this](const DispatchArgs&) {
        // Each Open raises the depth and records the deepest nesting seen; OpenResult is answered
        // whatever the depth.
        FMaxOpenDepth = std::max(FMaxOpenDepth, ++FOpenDepth);
        return Variant(OpenResult);
    });
    rec(c::Close, "Close", [this](const DispatchArgs&) {
        // A Close at depth 0 is counted as unbalanced instead of taking the depth below zero.
        if (FOpenDepth > 0)
            --FOpenDepth;
        else
            ++FUnbalancedCloses;
        return Variant();
    });
    rec(c::Reset, "Reset", none);
    rec(c::GotoState, "GotoState", none);
    rec(c::MoveState, "MoveState", none);
    rec(c::ClockTms, "ClockTms", none);
    rec(c::ScanInstruction, "ScanInstruction", none);
    rec(c::ScanInstructionCapture, "ScanInstructionCapture",
        [this](const DispatchArgs&) { return Variant(Next<int32_t>(CapturedInstructions, 0)); });
    rec(c::ShiftInstruction, "ShiftInstruction", none);
    rec(c::ScanData, "ScanData",
        [this](const DispatchArgs&) { return Variant(Next<int32_t>(CapturedData, 0)); });
    rec(c::WriteData, "WriteData", none);
    rec(c::ExchangeData, "ExchangeData",
        [this](const DispatchArgs&) { return Variant(Next<int32_t>(CapturedData, 0)); });
    rec(c::ExchangeDataString, "ExchangeDataString", [this](const DispatchArgs& a) {
        // Without a scripted string, the answer is as many '0' characters as the shifted string
        // has: "1011" gives "0000".
        return Variant(Next<std::string>(CapturedStrings, std::string(a.Str(0).size(), '0')));
    });
    rec(c::ShiftBits, "ShiftBits", none);
    rec(c::ShiftBitString, "ShiftBitString", none);
    rec(c::GetJTagDevice, "GetJTagDevice", [this](const DispatchArgs& a) {
        auto it = JTagDevices.find(a.Int(0));
        // A chain index with no entry answers null.
        return it == JTagDevices.end() ? Variant(nullptr) : Variant(it->second);
    });
    rec(c::GetPort, "GetPort", [this](const DispatchArgs&) { return Variant(Port); });
}

RecordingDevice::RecordingDevice(std::shared_ptr<CallLog> log, int32_t chainIndex)
    : ChainIndex(chainIndex), FLog(std::move(log)) {
    AddService("TarvoDevice");
    namespace d = dispid::TarvoDevice;
    const auto rec = [this](DISPID dispid, const char* name, auto answer) {
        Record(*this, FLog, "device", dispid, name, answer);
    };
    rec(d::GetChainIndex, "GetChainIndex", [this](const DispatchArgs&) { return Variant(ChainIndex); });
    rec(d::GetJTagChannel, "GetJTagChannel", [this](const DispatchArgs&) { return Variant(Channel); });
    rec(d::ReadDebugRegister, "ReadDebugRegister", [this](const DispatchArgs& a) {
        const int32_t address = a.Int(0);
        // The fallback DebugRegisters[address] is evaluated even when a scripted value is used, so
        // any address that is read enters the map with 0 if it was not there.
        return Variant(Next<uint32_t>(DebugReads, DebugRegisters[address]));
    });
    rec(d::WriteDebugRegister, "WriteDebugRegister", [this](const DispatchArgs& a) {
        // Argument 1, the width, is not applied; the value is stored whole.
        DebugRegisters[a.Int(0)] = a.UInt(2);
        return Variant();
    });
    rec(d::BeginAccess, "BeginAccess", [this](const DispatchArgs&) {
        ++FAccessDepth;
        return Variant();
    });
    rec(d::EndAccess, "EndAccess", [this](const DispatchArgs&) {
        // An EndAccess with no open access leaves the depth at 0.
        if (FAccessDepth > 0) --FAccessDepth;
        return Variant();
    });
    rec(d::Reset, "Reset", [this](const DispatchArgs&) { return Variant(ResetResult); });
    rec(d::GetDeviceState, "GetDeviceState", [this](const DispatchArgs&) { return Variant(DeviceState); });
    rec(d::ProgramFromFile, "ProgramFromFile",
        [this](const DispatchArgs&) { return Variant(ProgramResult); });
    rec(d::GetDeviceName, "GetDeviceName", [this](const DispatchArgs&) { return Variant(DeviceName); });
    rec(d::GetDeviceDescription, "GetDeviceDescription",
        [this](const DispatchArgs&) { return Variant(DeviceDescription); });
}

RecordingJtag::RecordingJtag(int32_t chainIndex)
    : Log(std::make_shared<CallLog>()), Channel(DispatchObject::Make<RecordingChannel>(Log)),
      Device(DispatchObject::Make<RecordingDevice>(Log, chainIndex)) {
    // Links the device to its channel, so GetJTagChannel on Device answers Channel and both record
    // into the same Log.
    Device->Channel = DispatchPtr(Channel.Get());
}

} // namespace tvo::refhost
