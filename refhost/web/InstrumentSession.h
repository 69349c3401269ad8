// The hard device viewer of one simulated device, as `tvo-host serve` shows
// it on a web page: the host's viewer and flow services, a simulated board
// with the device, the driver bound to it with its rack viewer created, the
// projects named on the command line opened, and the pins panel shown. The
// session runs the host's event loop in real time between the page's
// requests, reads the sampled pin levels after each timer tick, and drives
// the board's pins the page asks for.
#pragma once

#include "refhost/ReferenceHost.h"
#include "refhost/SimulatedBoard.h"
#include "refhost/flow/FlowServices.h"
#include "refhost/viewer/ViewerServices.h"
#include "refhost/web/WebApp.h"

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace tvo::refhost {

struct SessionConfig {
    std::string ProjectFolder; // the FPGA project ("" = none)
    std::string BoardFolder;   // the board project ("" = none)
    std::string Target;        // the project's configuration, as the status line names it
};

class InstrumentSession : public WebModel {
public:
    // Binds the driver to a fresh simulated board and opens its viewer.
    // Throws std::runtime_error when the driver offers no viewer (a device
    // without boundary-scan data) or a project folder does not read.
    InstrumentSession(ReferenceHost& host, DispatchPtr driver, const SessionConfig& config);
    ~InstrumentSession() override;

    SimulatedBoard& Board() { return *FBoard; }
    const DispatchPtr& RackView() const { return FRackView; }

    // Runs the host's event loop up to the present: timers that fell due
    // since the last call fire, then the board's toggling pins flip and the
    // levels are read again.
    void Advance();
    // Milliseconds until the next host timer or pin toggle falls due (at
    // most `limit`).
    int MillisecondsToNextTick(int limit) const;

    // Work the page asked for that must not run inside a request (a modal
    // dialog runs a loop of its own): run by the serving loop, outside the
    // host's event loop.
    void Post(std::function<void()> work) { FWork.push_back(std::move(work)); }
    void RunPostedWork();

    // One turn of the serving loop (serve requests, advance the clock);
    // false when serving is to stop. A modal dialog runs it until it closes.
    void SetPump(std::function<bool()> pump) { FPump = std::move(pump); }

    // Runs a modal form of the plug-in: listed to the page as a modal form
    // until it has a modal result or is hidden (or serving stops). Not
    // while a request is being answered: the server cannot serve from
    // inside one of its answers, so such a dialog counts as cancelled.
    void RunModalForm(const DispatchPtr& view);
    void SetAnsweringRequest(bool answering) { FAnswering = answering; }

    // WebModel
    std::vector<WebForm> Forms() override;
    const PackageMap* Package() override { return FPackage ? &*FPackage : nullptr; }
    std::map<std::string, int> Levels() override;
    std::map<std::string, std::string> Drives() override;
    void Drive(const std::string& ball, const std::string& drive) override;
    std::vector<std::string> OptionStages() override { return FStageNames; }
    void OpenOptions(const std::string& stage) override;

private:
    // Milliseconds since the session started, on the monotonic clock.
    uint64_t ElapsedMs() const;
    void ReadLevels();
    void FindOptionStages(const DispatchPtr& node);

    ReferenceHost& FHost;
    FlowServices FFlow;         // projects of the workspace
    ViewerServices FViewer;     // views, panels and processes of the viewer
    std::unique_ptr<SimulatedBoard> FBoard;
    DispatchPtr FDriver;
    DispatchPtr FEntity;
    DispatchPtr FRackView;
    std::optional<PackageMap> FPackage;
    // Levels as last read, and when each ball last changed (loop time).
    std::map<std::string, int> FLevels;
    std::map<std::string, std::deque<uint64_t>> FChanges;
    std::vector<std::string> FStageNames;
    std::map<std::string, DispatchPtr> FStages;
    std::chrono::steady_clock::time_point FStarted;
    std::deque<std::function<void()>> FWork;
    std::function<bool()> FPump;
    std::vector<DispatchPtr> FModals; // innermost last
    bool FAnswering = false;
};

} // namespace tvo::refhost
