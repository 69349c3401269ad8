// Host objects for the plug-in's JTAG tests: a channel that records every
// call (and passes it on to a real channel when it has one), a test client
// with a progress indicator, busy cursor and extension list, and a stand-in
// driver view.
#pragma once

#include "platform/DispatchObject.h"

#include <string>
#include <utility>
#include <vector>

namespace tvo::test {

class RecordingChannel : public DispatchObject {
public:
    // Without a target every call answers empty, ScanInstructionCapture
    // answers Capture, and `FailOn` (a DISPID) fails with E_FAIL.
    explicit RecordingChannel(DispatchPtr target = {});
    std::vector<std::string> Calls; // "ShiftBits(0,29,false)", "ShiftBitString(0101...,false)"
    int32_t Capture = 0;
    DISPID FailOn = 0;
    int OpenCount = 0;
    // Only the calls of one operation, by name ("ShiftBitString").
    std::vector<std::string> CallsOf(const std::string& name) const;

private:
    DispatchPtr FTarget;
};

// The client the plug-in finds through TarvoHost_GetClient while a test
// holds it.
class TestClient : public DispatchObject {
public:
    TestClient();
    std::vector<std::string> Events; // BusyCursor, RestoreCursor, Begin(caption,total), Step(n), End
    int64_t Steps = 0;
    std::vector<std::pair<std::string, int32_t>> Extensions; // folder, host flag
    bool HasProgress = true;
};

// Installs a fresh client for the length of a test.
class ClientScope {
public:
    ClientScope();
    ~ClientScope();
    TestClient& operator*() { return *FClient; }
    TestClient* operator->() { return FClient.Get(); }

private:
    ComPtr<TestClient> FClient;
};

// A driver as seen through dispatch: its device and family name, and the
// state that ClearConfiguration asks for.
class FakeDriver : public DispatchObject {
public:
    FakeDriver(DispatchPtr device, std::string family);
    int32_t State = 1;
};

} // namespace tvo::test
