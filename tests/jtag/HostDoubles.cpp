/*
 * Builds test doubles on DispatchObject's per-DISPID handlers. RecordingChannel routes every call
 * through one handler that logs it as text, keeps an open count, and then either passes the call
 * on to a real channel or answers it itself. TestClient answers cursor, progress and registry
 * requests with new dispatch objects whose handlers write into its public fields. ClientScope
 * makes a TestClient the reference host's client for as long as the scope lives, and FakeDriver
 * answers three driver calls.
 */
#include "HostDoubles.h"

#include "host/Dispids.h"
#include "refhost/ReferenceHost.h"

#include <map>

namespace tvo::test {

namespace {


// Names for the call log; a DISPID missing here is logged by its number. The map is built on first
// use.
const std::map<DISPID, std::string>& ChannelNames() {
    namespace id = dispid::JTagChannel;
    static const std::map<DISPID, std::string> names = {
        {id::Open, "Open"},
        {id::Close, "Close"},
        {id::GetJTagDevice, "GetJTagDevice"},
        {id::Reset, "Reset"},
        {id::ShiftBits, "ShiftBits"},
        {id::ShiftBitString, "ShiftBitString"},
        {id::WriteData, "WriteData"},
        {id::ExchangeData, "ExchangeData"},
        {id::ExchangeDataString, "ExchangeDataString"},
        {id::ShiftInstruction, "ShiftInstruction"},
        {id::ScanData, "ScanData"},
        {id::ScanInstruction, "ScanInstruction"},
        {id::ScanInstructionCapture, "ScanInstructionCapture"},
        {id::MoveState, "MoveState"},
        {id::GotoState, "GotoState"},
        {id::ClockTms, "ClockTms"},
        {id::GetPort, "GetPort"},
    };
    return names;
}

// Text of one argument: booleans as true or false, strings as UTF-8, any other type through
// Variant::ToInt64.
std::string Describe(const VARIANT& v) {
    switch (v.vt) {
    case VT_BOOL: return v.boolVal ? "true" : "false";
    case VT_BSTR: return Utf8FromBstr(v.bstrVal);
    default: return std::to_string(Variant::ToInt64(v));
    }
}

} // namespace

RecordingChannel::RecordingChannel(DispatchPtr target) : FTarget(std::move(target)) {
    OnOther([this](DISPID dispid, const DispatchArgs& args) {
        const auto name = ChannelNames().find(dispid);
        std::string call = name == ChannelNames().end() ? std::to_string(dispid) : name->second;
        call += "(";
        std::vector<Variant> forwarded;
        for (int i = 0; i < args.Count(); ++i) {
            call += (i ? "," : "") + Describe(args.Arg(i));
            // The arguments are copied into Variants so they can be passed on to the target.
            forwarded.push_back(Variant(args.Arg(i)));
        }
        // Logging comes before the failure and the forwarding, so a failed call still appears in
        // Calls.
        Calls.push_back(call + ")");
        if (dispid == dispid::JTagChannel::Open) ++OpenCount;
        if (dispid == dispid::JTagChannel::Close) --OpenCount;
        // 0x80004005 is E_FAIL; this fires before forwarding, so it applies with a target too.
        if (dispid == FailOn) ThrowStatus(static_cast<HRESULT>(0x80004005), "cable unplugged");
        // With a target, its answer is returned as it is; Capture and the true for Open apply only
        // when there is no target.
        if (FTarget) return CallDispatch(FTarget.Get(), dispid, forwarded);
        if (dispid == dispid::JTagChannel::ScanInstructionCapture) return Variant(Capture);
        if (dispid == dispid::JTagChannel::Open) return Variant(true);
        return Variant();
    });
}

std::vector<std::string> RecordingChannel::CallsOf(const std::string& name) const {
    std::vector<std::string> calls;
    for (const auto& call : Calls)
        if (call.rfind(name + "(", 0) == 0) calls.push_back(call);
    return calls;
}

TestClient::TestClient() {
    namespace client = dispid::Client;
    // The comma operator records the event and then returns an empty Variant.
    On(client::BusyCursor, [this](const DispatchArgs&) { return Events.push_back("BusyCursor"), Variant(); });
    On(client::RestoreCursor,
       [this](const DispatchArgs&) { return Events.push_back("RestoreCursor"), Variant(); });
    On(client::GetProgressIndicator, [this](const DispatchArgs&) {
        // With HasProgress false the plug-in is given no indicator.
        if (!HasProgress) return Variant(nullptr);
        // A new indicator for each request, its handlers writing into this client's Events and
        // Steps.
        auto indicator = DispatchObject::Make<DispatchObject>();
        namespace progress = dispid::ProgressIndicator;
        indicator->On(progress::Begin, [this](const DispatchArgs& a) {
            Events.push_back("Begin(" + a.Str(0) + "," + std::to_string(a.Int(1)) + ")");
            return Variant();
        });
        indicator->On(progress::Step, [this](const DispatchArgs& a) {
            Steps += a.Int(0);
            // Consecutive steps leave one "Step" entry while Steps adds their counts; steps of 3
            // and 4 log one entry and add 7.
            if (Events.empty() || Events.back() != "Step") Events.push_back("Step");
            return Variant();
        });
        indicator->On(progress::End,
                      [this](const DispatchArgs&) { return Events.push_back("End"), Variant(); });
        return Variant(DispatchPtr(indicator.Get()));
    });
    On(client::GetPluginsRegistry, [this](const DispatchArgs&) {
        auto registry = DispatchObject::Make<DispatchObject>();
        // Count and Item read Extensions when they are called, not when the registry is made, so
        // entries added later are still seen.
        registry->On(dispid::PluginsRegistry::Count, [this](const DispatchArgs&) {
            return Variant(static_cast<int32_t>(Extensions.size()));
        });
        registry->On(dispid::PluginsRegistry::Item, [this](const DispatchArgs& a) {
            // The entry is copied into the item's handlers; an index outside Extensions throws
            // std::out_of_range from at.
            const auto entry = Extensions.at(static_cast<size_t>(a.Int(0)));
            auto item = DispatchObject::Make<DispatchObject>();
            item->On(dispid::PluginItem::Folder,
                     [entry](const DispatchArgs&) { return Variant(entry.first); });
            item->On(dispid::PluginItem::State,
                     [entry](const DispatchArgs&) { return Variant(entry.second); });
            return Variant(DispatchPtr(item.Get()));
        });
        return Variant(DispatchPtr(registry.Get()));
    });
}

ClientScope::ClientScope() : FClient(DispatchObject::Make<TestClient>()) {
    refhost::SetClientOverride(FClient.Get());
}
ClientScope::~ClientScope() {
    // The override is cleared, not set back to an earlier client, so scopes must not overlap.
    refhost::SetClientOverride(nullptr);
}

FakeDriver::FakeDriver(DispatchPtr device, std::string family) {
    On(dispid::TarvoDriver::GetTarvoDevice, [device](const DispatchArgs&) { return Variant(device); });
    On(dispid::DeviceInformation::GetFamilyName, [family](const DispatchArgs&) { return Variant(family); });
    // State is read on every call, so a test may change it after the driver has been handed out;
    // device and family are fixed at construction.
    On(dispid::TarvoDriver::GetDeviceState, [this](const DispatchArgs&) { return Variant(State); });
}

} // namespace tvo::test

