/*
 * Presents one driver's viewer, bound to a one-device SimulatedBoard, to the web page as a
 * WebModel. The constructor builds the board, package map, rack viewer, projects and option stages
 * in that order. Between requests the serving loop calls Advance to bring the host's event loop up
 * to real time, which also refreshes pin levels, and MillisecondsToNextTick to learn how long it
 * may wait. Work that must not run inside a request is queued with Post and run by RunPostedWork,
 * and RunModalForm pumps the serving loop until its form closes.
 */
#include "refhost/web/InstrumentSession.h"

#include "host/Dispids.h"
#include "platform/ui/Control.h"

#include <algorithm>
#include <stdexcept>

namespace tvo::refhost {

namespace {

namespace ef = dispid::ExternalForm;
namespace pf = dispid::ProcessFlow;

// The board flips its toggling pins at the pace the pins panel samples.
constexpr uint64_t TogglePeriodMs = 100;
// A ball that changed twice within this time counts as toggling.
constexpr uint64_t ToggleWindowMs = 600;

} // namespace

InstrumentSession::InstrumentSession(ReferenceHost& host, DispatchPtr driver, const SessionConfig& config)
    : FHost(host), FFlow(host), FViewer(host), FDriver(std::move(driver)),
      FStarted(std::chrono::steady_clock::now()) {
    // The board holds this one device at index 0, the index every board call in this file uses.
    FBoard = std::make_unique<SimulatedBoard>(std::vector<DeviceDescription>{DescribeDriver(FDriver.Get())});
    FBoard->BindDriver(0, FDriver);
    // The board's toggling pins change on the loop's clock, which the panel
    // samples by.
    FBoard->SetClock([this] { return FHost.Loop().Now(); });
    FEntity = CallDispatch(FDriver, dispid::DeviceInformation::GetBSDLEntity).ToDispatch();
    FPackage = ReadPackageMap(FDriver.Get(), FEntity.Get());

    // The viewer is fetched only after it is created; a null viewer makes the constructor throw
    // rather than leave a session without its main form.
    CallDispatch(FDriver, dispid::TarvoDriver::CreateRackViewer);
    FRackView = CallDispatch(FDriver, dispid::TarvoDriver::GetRackViewer).ToDispatch();
    if (!FRackView)
        throw std::runtime_error("the driver offers no viewer for " + FPackage->Device +
                                 " (it has no boundary-scan description)");

    // The board project is opened first; only the FPGA project's manifest path is passed to the
    // viewer, with the target, and only when one of them is set.
    if (!config.BoardFolder.empty()) FFlow.OpenProject(config.BoardFolder);
    std::string projectPath;
    if (!config.ProjectFolder.empty()) projectPath = FFlow.OpenProject(config.ProjectFolder).Manifest.Path;
    if (!projectPath.empty() || !config.Target.empty())
        CallDispatch(FRackView, dispid::InstrumentView::SetProjectDetails, {projectPath, config.Target});
    CallDispatch(FRackView, dispid::InstrumentView::RefreshView);
    // As a person opens it: the pins panel comes up beside the rack strip.
    CallDispatch(FRackView, ef::PerformControlEvent, {"Button_ShowPinsState", "click", ""});

    // The handler captures this, which is why the destructor unregisters it.
    host.ServeClient(dispid::Client::RunModalForm, [this](const DispatchArgs& a) {
        RunModalForm(a.Object(0));
        return Variant();
    });

    Variant flow;
    if (Succeeded(TryCallDispatch(FDriver.Get(), dispid::TarvoDriver::FlowStage_Build, {}, &flow)))
        FindOptionStages(flow.ToDispatch());
}

void InstrumentSession::RunPostedWork() {
    // Each item is moved out and popped before it runs, so work may post more work, which then
    // runs in this same call.
    while (!FWork.empty()) {
        auto work = std::move(FWork.front());
        FWork.pop_front();
        work();
    }
}

void InstrumentSession::RunModalForm(const DispatchPtr& view) {
    if (!view) ThrowStatus(E_INVALIDARG, "no form to run");
    // Without a pump nothing could serve the page while the dialog is up, and inside a request the
    // server cannot serve at all.
    if (!FPump || FAnswering) ThrowStatus(E_UNEXPECTED, "the host cannot show a dialog now");
    auto open = [&view] {
        Variant xml;
        // A form whose controls cannot be read or parsed counts as closed, so the loop ends
        // instead of spinning.
        if (Failed(TryCallDispatch(view.Get(), ef::GetControls, {std::string()}, &xml))) return false;
        try {
            const ui::Node form = ui::NodeFromXml(xml.ToString());
            return form.Value("visible") == "true" && form.Value("modalResult").empty();
        } catch (const std::runtime_error&) {
            return false;
        }
    };
    FModals.push_back(view);
    try {
        // Each pump turn serves the page, which can close the form; a false from the pump ends the
        // wait even while the form is open.
        while (open() && FPump()) {
        }
    } catch (...) {
        // The form is popped on both paths, so FModals lists only forms still waiting.
        FModals.pop_back();
        throw;
    }
    FModals.pop_back();
}

InstrumentSession::~InstrumentSession() {
    FHost.ClientObject().Off(dispid::Client::RunModalForm);
    // The viewer goes before the board and the services it calls.
    if (FBoard) FBoard->BindDriver(0, nullptr);
}

void InstrumentSession::FindOptionStages(const DispatchPtr& node) {
    if (!node) return;
    Variant editable;
    // Only stages with editable properties are listed; a repeated name keeps its first node, and
    // FStageNames keeps the order of discovery.
    if (Succeeded(TryCallDispatch(node.Get(), pf::CanEditProperties, {}, &editable)) && editable.ToBool()) {
        const std::string name = CallDispatch(node, pf::StageName).ToString();
        if (!FStages.count(name)) {
            FStages[name] = node;
            FStageNames.push_back(name);
        }
    }
    Variant count;
    if (Failed(TryCallDispatch(node.Get(), pf::GetChildStageCount, {}, &count))) return;
    for (int32_t i = 0; i < count.ToInt32(); ++i)
        FindOptionStages(CallDispatch(node, pf::GetChildStage, {i}).ToDispatch());
}

uint64_t InstrumentSession::ElapsedMs() const {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - FStarted).count());
}

void InstrumentSession::Advance() {
    const uint64_t elapsed = ElapsedMs();
    EventLoop& loop = FHost.Loop();
    // The loop runs for the gap between real time and loop time: 1250 ms elapsed with the loop at
    // 1000 gives RunFor(250), and a loop already ahead runs for 0. Levels are reread only when
    // RunFor returns more than 0.
    if (loop.RunFor(elapsed > loop.Now() ? elapsed - loop.Now() : 0) > 0) ReadLevels();
}

int InstrumentSession::MillisecondsToNextTick(int limit) const {
    const uint64_t elapsed = ElapsedMs();
    const auto due = FHost.Loop().NextDueTime();
    // With no timer pending the whole limit may be waited, a negative limit counting as 0;
    // otherwise due 1300, elapsed 1250 and limit 1000 give 50.
    if (!due) return std::max(limit, 0);
    if (*due <= elapsed) return 0;
    return static_cast<int>(std::min<uint64_t>(*due - elapsed, static_cast<uint64_t>(std::max(limit, 0))));
}

std::vector<WebForm> InstrumentSession::Forms() {
    // The rack comes first and is always flagged shown; a viewer view is flagged only when its
    // panel is Shown, and of the modals, named modal1, modal2 and so on, only the innermost is.
    std::vector<WebForm> forms{{"rack", FRackView, true, false}};
    for (const DispatchPtr& view : FViewer.Views()) {
        const std::string name = CallDispatch(view, ef::GetName).ToString();
        const auto panel = FViewer.Panels().find(name);
        forms.push_back({name, view, panel != FViewer.Panels().end() && panel->second.Shown, false});
    }
    for (size_t i = 0; i < FModals.size(); ++i)
        forms.push_back({"modal" + std::to_string(i + 1), FModals[i], i + 1 == FModals.size(), true});
    return forms;
}

void InstrumentSession::ReadLevels() {
    // Until the panel samples, the entity's values are no levels.
    if (!FPackage || FBoard->BoundaryCaptures(0) == 0) return;
    const uint64_t now = FHost.Loop().Now();
    const std::map<std::string, int> levels = refhost::ReadLevels(*FPackage, FEntity.Get());
    for (const auto& [ball, level] : levels) {
        auto previous = FLevels.find(ball);
        // A ball read for the first time, or unchanged, records nothing; each change stores the
        // loop time, and only the last two are kept.
        if (previous == FLevels.end() || previous->second == level) continue;
        std::deque<uint64_t>& changes = FChanges[ball];
        changes.push_back(now);
        if (changes.size() > 2) changes.pop_front();
    }
    FLevels = levels;
}

std::map<std::string, int> InstrumentSession::Levels() {
    std::map<std::string, int> levels = FLevels;
    const uint64_t now = FHost.Loop().Now();
    // Two changes with the older at most 600 ms back report the ball as 2: changes at 1000 and
    // 1100 give 2 at 1500, but the plain last level at 1700.
    for (const auto& [ball, changes] : FChanges)
        if (changes.size() == 2 && now - changes.front() <= ToggleWindowMs && levels.count(ball)) levels[ball] = 2;
    return levels;
}

std::map<std::string, std::string> InstrumentSession::Drives() {
    std::map<std::string, std::string> drives;
    // A toggling pin reports "toggle" whatever its level; board pin numbers become ball names
    // through BallOfScanPin.
    for (const auto& [pin, drive] : FBoard->PinDrives(0))
        drives[BallOfScanPin(pin)] = drive.ToggleMs != 0 ? "toggle" : drive.Level ? "high" : "low";
    return drives;
}

void InstrumentSession::Drive(const std::string& name, const std::string& drive) {
    const Ball* ball = FPackage ? FPackage->Find(name) : nullptr;
    if (!ball) throw WebError(404, "the package has no ball " + name);
    // Power, ground and unscanned balls are refused with 409 before the drive text is checked.
    if (ball->ScanPin < 0 || ball->Role == BallRole::Power || ball->Role == BallRole::Ground)
        throw WebError(409, "ball " + ball->Name + " is no pin the boundary scan samples: the board cannot drive it");
    if (drive != "off" && drive != "low" && drive != "high" && drive != "toggle")
        throw WebError(400, "a drive is low, high, toggle or off, not '" + drive + "'");
    // The board knows its pins by the numbers the entity gives them.
    const DispatchPtr pin = CallDispatch(FEntity, dispid::BSDLEntity::GetPin, {ball->ScanPin}).ToDispatch();
    const std::string number = pin ? CallDispatch(pin, dispid::ScanPin::GetPinNumber).ToString() : ball->Name;
    // "toggle" starts at level 0 with a 100 ms period.
    if (drive == "off")
        FBoard->ReleasePin(0, number);
    else
        FBoard->DrivePin(0, number, drive == "high" ? 1 : 0, drive == "toggle" ? TogglePeriodMs : 0);
}

void InstrumentSession::OpenOptions(const std::string& stage) {
    const auto it = FStages.find(stage);
    if (it == FStages.end()) throw WebError(404, "no flow stage with options named " + stage);
    // The node is copied into the posted work, so it stays held until the call runs; the call's
    // result is ignored.
    const DispatchPtr node = it->second;
    // The dialog is modal: it runs its own loop, which serves the page too,
    // so it may not start inside the request.
    Post([node] { TryCallDispatch(node.Get(), pf::EditProperties, {}, nullptr); });
}

} // namespace tvo::refhost
