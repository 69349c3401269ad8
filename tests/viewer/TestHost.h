// A small recording host for the viewer's tests: host objects that log
// every call made to them ("label.DISPID(arguments)") in one shared log and
// answer from handlers the tests install, and a client published to the
// plug-in code in place of the reference host's own.
#pragma once

#include "host/Dispids.h"
#include "platform/DispatchObject.h"

#include <map>
#include <string>
#include <vector>

namespace tvo::test {

class RecordingObject : public DispatchObject {
public:
    RecordingObject(std::vector<std::string>& log, std::string label) : FLog(log), FLabel(std::move(label)) {}
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override;
    const std::string& Label() const { return FLabel; }
    // The operation answers this value whatever its arguments.
    void Answer(DISPID dispid, Variant value);

private:
    std::vector<std::string>& FLog;
    std::string FLabel;
};

using Recorder = ComPtr<RecordingObject>;

// An argument as the log shows it: text and numbers as they are, Booleans as
// true/false, objects by their label ("null" when absent), by-reference
// arguments as "&".
std::string DescribeArgument(const VARIANT& value);

class TestHost {
public:
    TestHost();
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    static TestHost* Current();

    Recorder NewObject(std::string label);
    // The calls logged since the last Clear, and those of one object
    // ("client") or of one operation ("client.625").
    std::vector<std::string>& Log() { return FLog; }
    std::vector<std::string> CallsOf(const std::string& label) const;
    void ClearLog() { FLog.clear(); }

    // Fires a timer as the host's event loop would; false when there is no
    // such timer or it is disabled.
    bool FireTimer(uint32_t id);
    bool TimerEnabled(uint32_t id) const;
    size_t TimerCount() const { return FTimers.size(); }
    // Views added to the client (513) and not removed (532).
    const std::vector<DispatchPtr>& Views() const { return FViews; }

    Recorder Client;
    Recorder Timers;
    Recorder Panels;
    Recorder DeviceManager;
    Recorder GenericDevices;
    Recorder Workspace;

private:
    struct Timer {
        DispatchPtr Handler;
        int32_t Interval;
        bool Enabled;
    };
    std::vector<std::string> FLog;
    std::vector<Recorder> FObjects;
    std::map<uint32_t, Timer> FTimers;
    uint32_t FNextTimer = 1;
    std::vector<DispatchPtr> FViews;
};

// A host device (ITarvoDevice) at a chain index, named, without a channel,
// whose driver reports a device state; both log their calls.
struct FakeDevice {
    FakeDevice(std::vector<std::string>& log, int32_t chainIndex, std::string name, int32_t state = 0);
    FakeDevice(TestHost& host, int32_t chainIndex, std::string name, int32_t state = 0)
        : FakeDevice(host.Log(), chainIndex, std::move(name), state) {}
    Recorder Device;
    Recorder Driver;
    int32_t State;
};

} // namespace tvo::test
