// Typed views of the host's objects. Each wraps the object's IDispatch and
// calls its operations by DISPID; a failing call throws DispatchError with the
// host's status. A view over a null object is allowed: IsNull() tells.
#pragma once

#include "host/Dispids.h"
#include "platform/Dispatch.h"

#include <string>

namespace tvo::host {

// Base of every typed view: it holds one DispatchPtr and sends each operation through
// CallDispatch. The derived views only choose the DISPID and convert the Variant result, so a new
// host operation needs just one more wrapper of the same shape.
class HostObject {
public:
    // A default-built view is null: IsNull() is true and the bool conversion is false, which is
    // what the static GetClient() returns when the host has no client.
    HostObject() = default;
    explicit HostObject(DispatchPtr object) : FObject(std::move(object)) {}
    bool IsNull() const { return !FObject; }
    // Explicit, so checks read as "if (!channel)", the way GetDriverChannel, TProgress and
    // TBusyCursor test for a missing host object.
    explicit operator bool() const { return bool(FObject); }
    const DispatchPtr& Object() const { return FObject; }
    // The raw interface pointer; TBitBatchSender keeps this pointer to call Invoke directly,
    // bypassing Call.
    IDispatch* Get() const { return FObject.Get(); }

    // Arguments go to CallDispatch in the order written here, so each wrapper lists them in the
    // host operation's parameter order.
    Variant Call(DISPID dispid, std::initializer_list<Variant> args = {}) const {
        return CallDispatch(FObject.Get(), dispid, args);
    }

private:
    DispatchPtr FObject;
};

// The host's JTAG channel of one chain.
class JTagChannel : public HostObject {
public:
    using HostObject::HostObject;
    bool Open() const { return Call(dispid::JTagChannel::Open).ToBool(); }
    void Close() const { Call(dispid::JTagChannel::Close); }
    void Reset() const { Call(dispid::JTagChannel::Reset); }
    // The state is one of the dispid::TapState values, for example RunTestIdle as
    // ReadDataRegister32 passes.
    void GotoState(int32_t state) const { Call(dispid::JTagChannel::GotoState, {state}); }
    // The host moves the TAP from the given current state to the target one; StartDevice uses it
    // from RunTestIdle to ShiftIR, and from Exit1IR to ShiftDR.
    void MoveState(int32_t from, int32_t to) const { Call(dispid::JTagChannel::MoveState, {from, to}); }
    void ClockTms(int32_t tms) const { Call(dispid::JTagChannel::ClockTms, {tms}); }
    // The index is the device's chain index, as TarvoDevice::GetChainIndex reports it and
    // ReadDataRegister32 passes it.
    void ScanInstruction(int32_t instruction, int32_t index) const {
        Call(dispid::JTagChannel::ScanInstruction, {instruction, index});
    }
    int32_t ScanInstructionCapture(int32_t instruction, int32_t index) const {
        return Call(dispid::JTagChannel::ScanInstructionCapture, {instruction, index}).ToInt32();
    }
    // Unlike ScanInstruction, StartDevice relies on this one leaving the TAP in Exit1-IR.
    void ShiftInstruction(int32_t instruction, int32_t index) const {
        Call(dispid::JTagChannel::ShiftInstruction, {instruction, index});
    }
    // Shifts length bits of value and returns what was captured; ReadDataRegister32 shifts 32 zero
    // bits to read a whole register.
    int32_t ScanData(int32_t value, int32_t length, int32_t index) const {
        return Call(dispid::JTagChannel::ScanData, {value, length, index}).ToInt32();
    }
    void WriteData(int32_t value, int32_t length, int32_t index) const {
        Call(dispid::JTagChannel::WriteData, {value, length, index});
    }
    int32_t ExchangeData(int32_t value, int32_t length, int32_t index) const {
        return Call(dispid::JTagChannel::ExchangeData, {value, length, index}).ToInt32();
    }
    std::string ExchangeDataString(const std::string& bits, int32_t index) const {
        return Call(dispid::JTagChannel::ExchangeDataString, {bits, index}).ToString();
    }
    // Clocks count bits of value; with exit false the TAP stays in its shift state, which is how
    // the lead-in and trail pads are sent.
    void ShiftBits(int32_t value, int32_t count, bool exit) const {
        Call(dispid::JTagChannel::ShiftBits, {value, count, exit});
    }
    // The host shifts the last character of bits first, so the batch text built by TBitBatchSender
    // puts later bytes in front.
    void ShiftBitString(const std::string& bits, bool exit) const {
        Call(dispid::JTagChannel::ShiftBitString, {bits, exit});
    }
    // Returns the bare interface; wrap it in JTagDevice to use its operations.
    DispatchPtr GetJTagDevice(int32_t index) const {
        return Call(dispid::JTagChannel::GetJTagDevice, {index}).ToDispatch();
    }
    DispatchPtr GetPort() const { return Call(dispid::JTagChannel::GetPort).ToDispatch(); }
};

// The host's device in a chain, to which a driver is bound.
class TarvoDevice : public HostObject {
public:
    using HostObject::HostObject;
    int32_t GetChainIndex() const { return Call(dispid::TarvoDevice::GetChainIndex).ToInt32(); }
    // Wrapped as a JTagChannel view; a null result from the host gives a null view.
    JTagChannel GetJTagChannel() const {
        return JTagChannel(Call(dispid::TarvoDevice::GetJTagChannel).ToDispatch());
    }
    DispatchPtr GetDriver() const { return Call(dispid::TarvoDevice::GetDriver).ToDispatch(); }
    std::string GetDeviceName() const { return Call(dispid::TarvoDevice::GetDeviceName).ToString(); }
    std::string GetDeviceDescription() const {
        return Call(dispid::TarvoDevice::GetDeviceDescription).ToString();
    }
    bool Reset() const { return Call(dispid::TarvoDevice::Reset).ToBool(); }
    int32_t GetDeviceState() const { return Call(dispid::TarvoDevice::GetDeviceState).ToInt32(); }
    int32_t ProgramFromFile(const std::string& path) const {
        return Call(dispid::TarvoDevice::ProgramFromFile, {path}).ToInt32();
    }
    // Converted as unsigned, so a register with bit 31 set does not come back negative.
    uint32_t ReadDebugRegister(int32_t address, int32_t width) const {
        return Call(dispid::TarvoDevice::ReadDebugRegister, {address, width}).ToUInt32();
    }
    void WriteDebugRegister(int32_t address, int32_t width, uint32_t value) const {
        Call(dispid::TarvoDevice::WriteDebugRegister, {address, width, value});
    }
    // The view does not pair BeginAccess with EndAccess; any bracketing is up to the caller.
    void BeginAccess() const { Call(dispid::TarvoDevice::BeginAccess); }
    void EndAccess() const { Call(dispid::TarvoDevice::EndAccess); }
};

// A device of a chain as the chain sees it.
class JTagDevice : public HostObject {
public:
    using HostObject::HostObject;
    DispatchPtr GetBSDLEntity() const { return Call(dispid::JTagDevice::GetBSDLEntity).ToDispatch(); }
    DispatchPtr GetDeviceInformation() const {
        return Call(dispid::JTagDevice::GetDeviceInformation).ToDispatch();
    }
    std::string GetDisplayName() const { return Call(dispid::JTagDevice::GetDisplayName).ToString(); }
    // The entity travels as an IDispatch Variant.
    bool SampleBoundary(IDispatch* entity) const {
        return Call(dispid::JTagDevice::SampleBoundary, {Variant(entity)}).ToBool();
    }
    void RefreshEntity() const { Call(dispid::JTagDevice::RefreshEntity); }
};

// The host's client: the root of the design services. GetClient() answers
// the client of the process that loaded the plug-in, or a null view when the
// host offers none.
class Client : public HostObject {
public:
    using HostObject::HostObject;
    // Defined in HostObjects.cpp: the host entry point is looked up once and cached in a
    // function-local static, so the result of that first lookup holds for the whole process.
    static Client GetClient();

    // A 64-bit integer, so a pointer-sized window handle fits.
    int64_t GetMainWindowHandle() const { return Call(dispid::Client::GetMainWindowHandle).ToInt64(); }
    std::string GetBaseFolder() const { return Call(dispid::Client::GetBaseFolder).ToString(); }
    std::string GetEmbeddedToolchainFolder() const {
        return Call(dispid::Client::GetEmbeddedToolchainFolder).ToString();
    }
    DispatchPtr GetPluginsRegistry() const { return Call(dispid::Client::GetPluginsRegistry).ToDispatch(); }
    DispatchPtr GetWorkspace() const { return Call(dispid::Client::GetWorkspace).ToDispatch(); }
    DispatchPtr GetTimerManager() const { return Call(dispid::Client::GetTimerManager).ToDispatch(); }
    DispatchPtr GetOptionsManager() const { return Call(dispid::Client::GetOptionsManager).ToDispatch(); }
    DispatchPtr GetProgressIndicator() const {
        return Call(dispid::Client::GetProgressIndicator).ToDispatch();
    }
    DispatchPtr GetServerModuleByName(const std::string& name) const {
        return Call(dispid::Client::GetServerModuleByName, {name}).ToDispatch();
    }
    void ShowMessage(const std::string& text) const { Call(dispid::Client::ShowMessage, {text}); }
    void ShowErrorDialog(const std::string& text) const { Call(dispid::Client::ShowErrorDialog, {text}); }
    void ProcessMessages() const { Call(dispid::Client::ProcessMessages); }
    // TBusyCursor calls this in its constructor and RestoreCursor in its destructor.
    void BusyCursor() const { Call(dispid::Client::BusyCursor); }
    void RestoreCursor() const { Call(dispid::Client::RestoreCursor); }
    void RunCommonProcess(const std::string& process, const std::string& parameters) const {
        Call(dispid::Client::RunCommonProcess, {process, parameters});
    }
};

// The host's workspace: the output panel and the messages panel.
class MessagesManager : public HostObject {
public:
    using HostObject::HostObject;
    // A message from the "Class=...|Text=...|..." parameter text.
    void AddMessageParametric(const std::string& parameters, const std::string& callBackParameters) const {
        Call(dispid::MessagesManager::AddMessageParametric, {parameters, callBackParameters});
    }
    void AddMessage(const std::string& messageClass, const std::string& text, const std::string& source,
                    const std::string& document, const std::string& callBackProcess,
                    const std::string& callBackParameters, int32_t imageIndex) const {
        // The seven arguments reach the host in this order; imageIndex is the only non-text one.
        Call(dispid::MessagesManager::AddMessage,
             {messageClass, text, source, document, callBackProcess, callBackParameters, imageIndex});
    }
    // Bracket a run of AddMessage calls; nothing here matches a BeginUpdate with its EndUpdate.
    void BeginUpdate() const { Call(dispid::MessagesManager::BeginUpdate); }
    void EndUpdate() const { Call(dispid::MessagesManager::EndUpdate); }
};

// A view of the object from Client::GetWorkspace, which returns it bare, so callers wrap it here.
class Workspace : public HostObject {
public:
    using HostObject::HostObject;
    void AppendOutputLine(const std::string& text) const { Call(dispid::Workspace::AppendOutputLine, {text}); }
    int32_t GetOutputLineCount() const { return Call(dispid::Workspace::GetOutputLineCount).ToInt32(); }
    // Wrapped as a MessagesManager view, null if the host returns none.
    MessagesManager GetMessagesManager() const {
        return MessagesManager(Call(dispid::Workspace::GetMessagesManager).ToDispatch());
    }
};

// Host timers: the handler's 267 is called with the timer's identifier.
class TimerManager : public HostObject {
public:
    using HostObject::HostObject;
    // The returned identifier is the key for RemoveHandler and Enable.
    uint32_t AddHandler(IDispatch* handler, int32_t intervalMs) const {
        return Call(dispid::TimerManager::AddHandler, {Variant(handler), intervalMs}).ToUInt32();
    }
    void RemoveHandler(uint32_t id) const { Call(dispid::TimerManager::RemoveHandler, {id}); }
    void Enable(uint32_t id, bool enabled) const { Call(dispid::TimerManager::Enable, {id, enabled}); }
};

// The host's options store, one section at a time.
class OptionsManager : public HostObject {
public:
    using HostObject::HostObject;
    // Each read asks the host for a fresh reader of the section, then reads group and key; that is
    // two host calls per value. The fallback goes to the host reader unchanged.
    bool ReadBoolean(const std::string& section, const std::string& group, const std::string& key,
                     bool fallback) const {
        const DispatchPtr reader = Call(dispid::OptionsManager::GetOptionsReader, {section}).ToDispatch();
        return CallDispatch(reader, dispid::OptionsReader::ReadBoolean, {group, key, fallback}).ToBool();
    }
    // Like ReadBoolean, each write fetches its own writer for the section first.
    void WriteBoolean(const std::string& section, const std::string& group, const std::string& key,
                      bool value) const {
        const DispatchPtr writer = Call(dispid::OptionsManager::GetOptionsWriter, {section}).ToDispatch();
        CallDispatch(writer, dispid::OptionsWriter::WriteBoolean, {group, key, value});
    }
};

// TProgress calls the same DISPIDs on a bare DispatchPtr rather than through this view.
class ProgressIndicator : public HostObject {
public:
    using HostObject::HostObject;
    void Begin(const std::string& caption, int32_t total) const {
        Call(dispid::ProgressIndicator::Begin, {caption, total});
    }
    // The amount defaults to one; TProgress passes larger, collected amounts.
    void Step(int32_t amount = 1) const { Call(dispid::ProgressIndicator::Step, {amount}); }
    void End() const { Call(dispid::ProgressIndicator::End); }
};

} // namespace tvo::host

// The host publishes its client through this C entry point of its own
// program; a plug-in finds it at run time. Hosts that offer no client simply
// do not define it. The pointer is borrowed (null when there is no client):
// the caller takes its own reference.
extern "C" tvo::IDispatch* TarvoHost_GetClient();
