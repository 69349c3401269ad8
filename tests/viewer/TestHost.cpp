/*
 * Supplies the recording test host. Every object made by NewObject logs each call it receives,
 * except SupportsService, as label.dispid(args) into one shared log, and CallsOf filters that log
 * by label. The constructor installs a client as the reference host's client override and gives it
 * timer, panel, device and workspace managers. Views the plug-in adds are kept in a list, and
 * timers are kept in a map by id that FireTimer calls through. The host built last is the one
 * Current answers, and its destructor drops views and timers before the recorded objects
 * themselves go.
 */
#include "TestHost.h"

#include "refhost/ReferenceHost.h"

#include <algorithm>

namespace tvo::test {

namespace {
// The host that Current answers: set by the newest constructor, and cleared only by that host's
// destructor.
TestHost* CurrentHost = nullptr;
}

// Renders one argument for the log. By-reference values become &, and a dispatch becomes null, a
// recorder's label or "object". Anything else goes through Variant::ToString, with "?" when that
// throws DispatchError.
std::string DescribeArgument(const VARIANT& value) {
    if (value.vt & VT_BYREF) return "&";
    switch (value.vt) {
    case VT_EMPTY: return "empty";
    case VT_BOOL: return value.boolVal ? "true" : "false";
    case VT_DISPATCH:
        if (!value.pdispVal) return "null";
        if (auto* recorder = dynamic_cast<RecordingObject*>(value.pdispVal)) return recorder->Label();
        return "object";
    default: break;
    }
    try {
        return Variant::ToString(value);
    } catch (const DispatchError&) {
        return "?";
    }
}

// DISPPARAMS stores arguments last-first, so index count-1-i lists them in call order; for
// example, a call with (a, b) logs "label.id(a,b)". SupportsService is not logged, and every call
// still reaches the base handlers.
HRESULT RecordingObject::Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                                VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) {
    if (dispid != dispid::SupportsService) {
        std::string call = FLabel + "." + std::to_string(dispid) + "(";
        const uint32_t count = params ? params->cArgs : 0;
        for (uint32_t i = 0; i < count; ++i)
            call += (i ? "," : "") + DescribeArgument(params->rgvarg[count - 1 - i]);
        FLog.push_back(call + ")");
    }
    return DispatchObject::Invoke(dispid, iid, lcid, flags, params, result, excepInfo, argErr);
}

// Captures a copy of the value, so each call with this dispid answers it.
void RecordingObject::Answer(DISPID dispid, Variant value) {
    On(dispid, [value](const DispatchArgs&) { return value; });
}

// ---------------------------------------------------------------------------

TestHost::TestHost() {
    CurrentHost = this;
    Client = NewObject("client");
    // The reference host reaches this client through the override until the current host's
    // destructor clears it.
    refhost::SetClientOverride(Client.Get());
    Timers = NewObject("timers");
    Panels = NewObject("panels");
    DeviceManager = NewObject("devices");
    GenericDevices = NewObject("generic");
    Workspace = NewObject("workspace");

    namespace c = dispid::Client;
    Client->Answer(c::GetTimerManager, Variant(Timers.Get()));
    Client->Answer(c::GetPanelManager, Variant(Panels.Get()));
    Client->Answer(c::GetDeviceManager, Variant(DeviceManager.Get()));
    Client->Answer(c::GetWorkspace, Variant(Workspace.Get()));
    DeviceManager->Answer(dispid::DeviceManager::GetGenericDeviceManager, Variant(GenericDevices.Get()));
    // These answer empty, so their calls are only logged.
    for (DISPID silent : {c::RunCommonProcess, c::StartServer, c::SendWindowMessage, c::ShowMessage})
        Client->On(silent, [](const DispatchArgs&) { return Variant(); });
    Client->On(c::GetDisplayTextForPath,
               [](const DispatchArgs& a) { return Variant("display:" + a.Str(0)); });
    // AddView, GetViewByName and RemoveView keep FViews up to date; names are matched by calling
    // each view's GetName.
    Client->On(c::AddView, [this](const DispatchArgs& a) {
        FViews.push_back(a.Object(0));
        return Variant();
    });
    Client->On(c::GetViewByName, [this](const DispatchArgs& a) {
        for (const DispatchPtr& view : FViews)
            if (CallDispatch(view, dispid::ExternalForm::GetName).ToString() == a.Str(0))
                return Variant(view);
        return Variant(nullptr);
    });
    Client->On(c::RemoveView, [this](const DispatchArgs& a) {
        const DispatchPtr view = a.Object(0);
        // Erase-remove takes out every copy of the view, not just the first.
        FViews.erase(std::remove(FViews.begin(), FViews.end(), view), FViews.end());
        return Variant();
    });

    namespace t = dispid::TimerManager;
    // Ids come from FNextTimer in increasing order. Each new entry keeps the handler and the
    // second argument, and starts enabled.
    Timers->On(t::AddHandler, [this](const DispatchArgs& a) {
        const uint32_t id = FNextTimer++;
        FTimers[id] = {a.Object(0), a.Int(1), true};
        return Variant(id);
    });
    Timers->On(t::RemoveHandler, [this](const DispatchArgs& a) {
        // Removing or enabling an unknown id throws E_INVALIDARG, so a stale id shows up as a
        // failed call.
        if (!FTimers.erase(a.UInt(0))) ThrowStatus(E_INVALIDARG, "no such timer");
        return Variant();
    });
    Timers->On(t::Enable, [this](const DispatchArgs& a) {
        auto it = FTimers.find(a.UInt(0));
        if (it == FTimers.end()) ThrowStatus(E_INVALIDARG, "no such timer");
        it->second.Enabled = a.Bool(1);
        return Variant();
    });
    for (DISPID silent : {dispid::PanelManager::ShowPanel, dispid::PanelManager::SetPanelSize})
        Panels->On(silent, [](const DispatchArgs&) { return Variant(); });
    GenericDevices->On(dispid::GenericDeviceManager::ShowDeviceInformation,
                       [](const DispatchArgs&) { return Variant(); });
}

TestHost::~TestHost() {
    // Views the plug-in left with the host go before the host's objects.
    FViews.clear();
    // Timers go too, so no timer handler is held beyond the host's lifetime.
    FTimers.clear();
    if (CurrentHost == this) {
        CurrentHost = nullptr;
        refhost::SetClientOverride(nullptr);
    }
}

TestHost* TestHost::Current() {
    return CurrentHost;
}

Recorder TestHost::NewObject(std::string label) {
    Recorder object = DispatchObject::Make<RecordingObject>(FLog, std::move(label));
    FObjects.push_back(object);
    return object;
}

// Keeps the calls that start with the label followed by '.' or '('. So "sch.507078" matches
// "sch.507078(container)", and "view1" does not match "view10.50()".
std::vector<std::string> TestHost::CallsOf(const std::string& label) const {
    std::vector<std::string> calls;
    for (const auto& call : FLog)
        if (call.size() > label.size() && call.compare(0, label.size(), label) == 0 &&
            (call[label.size()] == '.' || call[label.size()] == '('))
            calls.push_back(call);
    return calls;
}

// Answers false for an unknown or disabled id. Otherwise it calls HandleTimer with the id and
// answers whether that succeeded; the handler is copied first so it stays alive even if the call
// removes its timer.
bool TestHost::FireTimer(uint32_t id) {
    auto it = FTimers.find(id);
    if (it == FTimers.end() || !it->second.Enabled) return false;
    const DispatchPtr handler = it->second.Handler;
    return Succeeded(
        TryCallDispatch(handler.Get(), dispid::TimerHandler::HandleTimer, {Variant(id)}, nullptr));
}

bool TestHost::TimerEnabled(uint32_t id) const {
    auto it = FTimers.find(id);
    return it != FTimers.end() && it->second.Enabled;
}

// ---------------------------------------------------------------------------

FakeDevice::FakeDevice(std::vector<std::string>& log, int32_t chainIndex, std::string name, int32_t state)
    : State(state) {
    // Both objects log into the caller's log. GetDeviceState reads State at each call, so a test
    // can change it later.
    Device = DispatchObject::Make<RecordingObject>(log, "device");
    Driver = DispatchObject::Make<RecordingObject>(log, "driver");
    Device->Answer(dispid::TarvoDevice::GetChainIndex, Variant(chainIndex));
    Device->Answer(dispid::TarvoDevice::GetDeviceName, Variant(name));
    Device->Answer(dispid::TarvoDevice::GetDriver, Variant(Driver.Get()));
    Device->Answer(dispid::TarvoDevice::GetJTagChannel, Variant(nullptr));
    Driver->On(dispid::TarvoDriver::GetDeviceState, [this](const DispatchArgs&) { return Variant(State); });
}

} // namespace tvo::test
