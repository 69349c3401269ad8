/*
 * Implements the nodes of a process flow: a tree of categories and stages in which any node can
 * also depend on other nodes, run, and report its state. ProcessFlowNode wraps a node held behind
 * an IDispatch pointer, so nodes reach each other only through dispatch ids, and Invoke routes the
 * internal ids back into the methods here. A run enters at RunFromEntry, resets results at the
 * root, runs a node's dependencies before the node, lets a category run its children in dependency
 * order, copies each result up the parent chain, and ends by failing nodes still marked running.
 * Flow states come from comparing output dates, kept as fractional days counted from 1899-12-30,
 * with the dates of dependencies. Reports go to the host's output window, messages panel and
 * status bar.
 */
#include "flow/ProcessFlow.h"

#include "core/DispatchTable.h"
#include "flow/FlowHost.h"
#include "flow/VendorTools.h"
#include "host/Dispids.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <set>
#include <stdexcept>
#include <sys/stat.h>

namespace tvo {

using R = TFlowRunResult;
using S = TProcessFlowState;

// ---------------------------------------------------------------------------
// Date-times.

namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Treats January and February as months 13 and 14 of the year before, so that the leap day
    // falls at the end of the shifted year; then counts 400-year eras of 146097 days. Tracing
    // 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 -
    // 719468 gives 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Returns whole days since 1899-12-30 in local time plus the fraction of the day elapsed.
// DaysFromCivil(1899, 12, 30) is -25569, so local midnight on 1970-01-01 gives 25569.0, and noon
// on 1899-12-31 gives 1.5.
double LocalDateTime(time_t seconds, long nanoseconds) {
    struct tm local {};
    localtime_r(&seconds, &local);
    const int64_t days = DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                       static_cast<unsigned>(local.tm_mday)) -
                         DaysFromCivil(1899, 12, 30);
    const double secondOfDay =
        local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + nanoseconds / 1e9;
    return static_cast<double>(days) + secondOfDay / 86400.0;
}

} // namespace

// Reads the wall clock with nanosecond precision, so that a running dependency stamped with this
// value compares as later than an output file written just before it.
double NowDateTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return LocalDateTime(now.tv_sec, now.tv_nsec);
}

// A value of 0 means "no date": it is returned for an empty path or when stat fails (a missing
// file, for instance), and LaterDateTime treats 0 as absent.
double FileDateTime(const std::string& path) {
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0) return 0;
    return LocalDateTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
}

// Picks the later date while treating 0 as missing. (0, 5) gives 5, (5, 0) gives 5, (3, 2) gives
// 3, and (0, 0) gives 0.
double LaterDateTime(double a, double b) {
    return b != 0 && (a == 0 || b >= a) ? b : a;
}

// ---------------------------------------------------------------------------
// Another node, through dispatch.

namespace {

namespace pf = dispid::ProcessFlow;
namespace pi = dispid::ProcessFlowInternal;

// Accepts only ordinals from 0 up to that of eFlowRun_Success, which is the highest valid result.
// Anything else a remote node returns throws instead of being cast into an undefined enum value.
R ToResult(const Variant& v) {
    const int32_t r = v.ToInt32();
    if (r < 0 || r > static_cast<int32_t>(R::eFlowRun_Success))
        throw std::runtime_error("invalid run result");
    return static_cast<R>(r);
}

// Narrows a result to its ordinal so it can be passed through dispatch as an integer. ToResult
// reverses this on the other side.
uint8_t Ordinal(R r) {
    return static_cast<uint8_t>(r);
}

} // namespace

// Each wrapper below forwards one call to the wrapped node by dispatch id and converts the
// returned Variant. FlowState checks its range in the same way that ToResult does.
std::string ProcessFlowNode::StageName() const {
    return Call(pf::StageName).ToString();
}
bool ProcessFlowNode::CanRun() const {
    return Call(pf::CanRun).ToBool();
}
bool ProcessFlowNode::IsRunning() const {
    return Call(pf::IsRunning).ToBool();
}
DispatchPtr ProcessFlowNode::RunningStage() const {
    return Call(pf::RunningStage).ToDispatch();
}
R ProcessFlowNode::LastRunResult() const {
    return ToResult(Call(pf::LastRunResult));
}
S ProcessFlowNode::FlowState() const {
    const int32_t s = Call(pf::FlowState).ToInt32();
    if (s < 0 || s > static_cast<int32_t>(S::eFlowState_None)) throw std::runtime_error("invalid flow state");
    return static_cast<S>(s);
}
bool ProcessFlowNode::UpdateFlowState() const {
    return Call(pf::UpdateFlowState).ToBool();
}
void ProcessFlowNode::Stop() const {
    Call(pf::Stop);
}
void ProcessFlowNode::ClearLastRunResult() const {
    Call(pf::ClearLastRunResult);
}
void ProcessFlowNode::ProjectChanged(const std::string& path) const {
    Call(pf::ProjectChanged, {path});
}
void ProcessFlowNode::SetBasePath(const std::string& path) const {
    Call(pf::SetBasePath, {path});
}
void ProcessFlowNode::SetParentStage(IDispatch* parent) const {
    Call(pf::SetParentStage, {Variant(parent)});
}
DispatchPtr ProcessFlowNode::GetParentStage() const {
    return Call(pf::GetParentStage).ToDispatch();
}
int32_t ProcessFlowNode::ReportCount() const {
    return Call(pf::ReportCount).ToInt32();
}

// Builds the list by first asking for the count and then fetching each index in turn. This takes
// count + 1 dispatch calls and assumes the list does not change in between.
std::vector<DispatchPtr> ProcessFlowNode::Dependencies() const {
    std::vector<DispatchPtr> nodes;
    const int32_t count = Call(pf::GetDependenciesCount).ToInt32();
    for (int32_t i = 0; i < count; ++i)
        nodes.push_back(Call(pf::GetDependency, {i}).ToDispatch());
    return nodes;
}

// Passes the flags in RunStage's own order (force, wholeStage, forceDependencies) and converts the
// returned ordinal back through ToResult, which throws on an out-of-range value.
R ProcessFlowNode::RunStage(bool force, bool wholeStage, bool forceDependencies, IDispatch* runner) const {
    return ToResult(Call(pi::RunStage, {force, wholeStage, forceDependencies, Variant(runner)}));
}
void ProcessFlowNode::BeginRunFromRoot() const {
    Call(pi::BeginRunFromRoot);
}
void ProcessFlowNode::EndRunFromRoot() const {
    Call(pi::EndRunFromRoot);
}
void ProcessFlowNode::EndRun() const {
    Call(pi::EndRun);
}
void ProcessFlowNode::SetLastRunResult(R result) const {
    Call(pi::SetLastRunResult, {int32_t(Ordinal(result))});
}
bool ProcessFlowNode::ThisStage_OutputExists() const {
    return Call(pi::ThisStage_OutputExists).ToBool();
}
double ProcessFlowNode::ThisStage_DateTimeUpdated() const {
    return Call(pi::ThisStage_DateTimeUpdated).ToDouble();
}
R ProcessFlowNode::RunDependencies(bool force, IDispatch* runner) const {
    return ToResult(Call(pi::RunDependencies, {force, Variant(runner)}));
}
bool ProcessFlowNode::DependenciesOutputExist() const {
    return Call(pi::DependenciesOutputExist).ToBool();
}
double ProcessFlowNode::DependenciesDateTimeUpdated() const {
    return Call(pi::DependenciesDateTimeUpdated).ToDouble();
}
bool ProcessFlowNode::DependenciesUpToDate() const {
    return Call(pi::DependenciesUpToDate).ToBool();
}
void ProcessFlowNode::BeforeStart() const {
    Call(pi::BeforeStart);
}

// ---------------------------------------------------------------------------
// The base of every node.

namespace {

// Marks a node as busy for the length of a call that must not come back to
// it (it would, were the nodes' dependencies to form a circle).
class CycleGuard {
public:
    CycleGuard(bool& busy, const std::string& stage) : FBusy(busy) {
        if (FBusy)
            throw std::runtime_error("The stages of the flow depend on each other in a circle: " + stage);
        FBusy = true;
    }
    ~CycleGuard() { FBusy = false; }
    CycleGuard(const CycleGuard&) = delete;
    CycleGuard& operator=(const CycleGuard&) = delete;

private:
    bool& FBusy;
};

class FlowRunnerView : public host::HostObject {
public:
    using HostObject::HostObject;
    void StageStarting(IDispatch* node) const { Call(dispid::FlowRunner::StageStarting, {Variant(node)}); }
    void RunStarted() const { Call(dispid::FlowRunner::RunStarted); }
    void RunFinished() const { Call(dispid::FlowRunner::RunFinished); }
};

} // namespace

// Only the name, caption and description are set here. Dependencies, parent, run state and results
// start at the values given by their member declarations.
TTarvoAbstractProcessFlow::TTarvoAbstractProcessFlow(std::string AName, std::string ACaption,
                                                     std::string ADescription)
    : FStageName(std::move(AName)), FStageCaption(std::move(ACaption)),
      FStageDescription(std::move(ADescription)) {}

// Releases the dependency references held in FDependencies.
TTarvoAbstractProcessFlow::~TTarvoAbstractProcessFlow() {
    FDependencies.clear();
}

// Handles the internal dispatch ids that the ProcessFlowNode wrappers call.
HRESULT TTarvoAbstractProcessFlow::Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags,
                                          DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                          uint32_t* argErr) {
    // Each TVO_OP line pairs an internal dispid with its argument count and the member call that
    // serves it. Run results are returned as their Ordinal, and SetLastRunResult checks its
    // argument with ToResult. Every other dispid falls through to TAbstractProcessFlow::Invoke.
    switch (dispid) {
        TVO_OP(pi::RunStage, 4, Ordinal(RunStage(a.Bool(0), a.Bool(1), a.Bool(2), a.Object(3).Get())));
        TVO_OP(pi::BeginRunFromRoot, 0, BeginRunFromRoot());
        TVO_OP(pi::EndRunFromRoot, 0, EndRunFromRoot());
        TVO_OP(pi::ResetRunResults, 0, ResetRunResults());
        TVO_OP(pi::EndRun, 0, EndRun());
        TVO_OP(pi::SetLastRunResult, 1, SetLastRunResult(ToResult(Variant(a.Arg(0)))));
        TVO_OP(pi::ThisStage_OutputExists, 0, ThisStage_OutputExists());
        TVO_OP(pi::ThisStage_DateTimeUpdated, 0, ThisStage_DateTimeUpdated());
        TVO_OP(pi::RunDependencies, 2, Ordinal(RunDependencies(a.Bool(0), a.Object(1).Get())));
        TVO_OP(pi::DependenciesOutputExist, 0, DependenciesOutputExist());
        TVO_OP(pi::DependenciesDateTimeUpdated, 0, DependenciesDateTimeUpdated());
        TVO_OP(pi::DependenciesUpToDate, 0, DependenciesUpToDate());
        TVO_OP(pi::BeforeStart, 0, BeforeStart());
    default: return TAbstractProcessFlow::Invoke(dispid, iid, lcid, flags, params, result, excepInfo, argErr);
    }
}

// Adds two service names to those of the base class. BeforeStart on a category checks for
// ProcessFlow_CustomEventsOnly before it forwards the call to a child.
bool TTarvoAbstractProcessFlow::SupportsService(std::string_view name) {
    return SameText(name, "ProcessFlow_Internal") || SameText(name, "ProcessFlow_CustomEventsOnly") ||
           TAbstractProcessFlow::SupportsService(name);
}

// Rejects negative indices and indices at or past the count, so callers iterating from 0 to
// GetDependenciesCount() - 1 never throw.
DispatchPtr TTarvoAbstractProcessFlow::GetDependency(int32_t AIndex) {
    if (AIndex < 0 || AIndex >= GetDependenciesCount())
        throw std::out_of_range("dependency index out of range");
    return FDependencies[static_cast<size_t>(AIndex)];
}

// A null dependency is refused here because every dependency walk dereferences each entry through
// ProcessFlowNode. Duplicates are not checked.
void TTarvoAbstractProcessFlow::AddDependency(IDispatch* AStage) {
    if (!AStage) throw std::invalid_argument("a dependency must be a node");
    FDependencies.emplace_back(AStage);
}

// Also clears the cancel flag, so a stopped node can run again after its result is cleared.
void TTarvoAbstractProcessFlow::ClearLastRunResult() {
    FCancelled = false;
    FLastResult = R::eFlowRun_DidNotRun;
}

// A plain node can only be its own running stage. Categories override this method to descend into
// their children.
DispatchPtr TTarvoAbstractProcessFlow::RunningStage() {
    return IsRunning() ? Self() : DispatchPtr();
}

DispatchPtr TTarvoAbstractProcessFlow::GetProject() {
    return HostProjectByPath(FProjectPath);
}

namespace {

// Whether `node` is `start` or one of its ancestors. A chain of parents
// deeper than any flow (or a cycle some other node made) counts as yes.
bool IsSelfOrAncestor(IDispatch* node, const DispatchPtr& start) {
    DispatchPtr up = start;
    for (int depth = 0; up && depth < 64; ++depth) {
        if (up.Get() == node) return true;
        up = ProcessFlowNode(up).GetParentStage();
    }
    // `up` is still set here only if the loop stopped at the depth limit, so an over-deep or
    // circular chain of parents is reported as a match.
    return up != nullptr;
}

} // namespace

// Rejects a parent that is this node or one of its descendants, since the node would then be its
// own ancestor. A null parent is allowed and detaches the node.
void TTarvoAbstractProcessFlow::SetParentStage(IDispatch* AStage) {
    if (AStage && IsSelfOrAncestor(Self().Get(), DispatchPtr(AStage)))
        throw std::invalid_argument("a node cannot be placed below itself");
    FParent = AStage;
}

// Climbs at most 64 parents to the topmost node. A category's IsRunning looks through all of its
// children, so asking the root covers the whole tree.
bool TTarvoAbstractProcessFlow::TreeIsRunning() {
    DispatchPtr root = Self();
    for (int depth = 0; depth < 64; ++depth) {
        DispatchPtr up = ProcessFlowNode(root).GetParentStage();
        if (!up) break;
        root = up;
    }
    return ProcessFlowNode(root).IsRunning();
}

// The four entry points differ only in the flags (force, wholeStage, forceDependencies): Run
// forces this node only, RunIfOutOfDate forces nothing, RunAll forces everything, and
// RunWholeStage sets only wholeStage.
TFlowRunResult TTarvoAbstractProcessFlow::Run(IDispatch* ARunner) {
    return RunFromEntry(ARunner, true, false, false);
}
TFlowRunResult TTarvoAbstractProcessFlow::RunIfOutOfDate(IDispatch* ARunner) {
    return RunFromEntry(ARunner, false, false, false);
}
TFlowRunResult TTarvoAbstractProcessFlow::RunAll(IDispatch* ARunner) {
    return RunFromEntry(ARunner, true, true, true);
}
TFlowRunResult TTarvoAbstractProcessFlow::RunWholeStage(IDispatch* ARunner) {
    return RunFromEntry(ARunner, false, true, false);
}

TFlowRunResult TTarvoAbstractProcessFlow::RunFromEntry(IDispatch* ARunner, bool AForce, bool AWholeStage,
                                                       bool AForceDependencies) {
    // A second run of the same tree while one is on the stack (started from
    // the host's event loop) would reset the first one's results under it.
    if (TreeIsRunning()) throw std::runtime_error("A run of the flow \"" + FStageName + "\" is in progress");
    // Every runner notification is skipped when no runner object was passed.
    const FlowRunnerView runner{DispatchPtr(ARunner)};
    if (runner) runner.RunStarted();
    // Resets the results of the whole tree at the root before running, so that RunDependencies and
    // DoRunStage see every node as not yet run.
    BeginRunFromRoot();
    TFlowRunResult result;
    // If a node's DoRunStage throws, its FRunning stays true. EndRunFromRoot then records Failure
    // for that node before the exception is rethrown to the caller.
    try {
        result = RunStage(AForce, AWholeStage, AForceDependencies, ARunner);
    } catch (...) {
        // The run ends all the same: nodes still marked running fail.
        try {
            // Failures during this cleanup are swallowed, so the caller sees the original
            // exception and not one raised while ending the run.
            EndRunFromRoot();
            if (runner) runner.RunFinished();
        } catch (...) {
        }
        throw;
    }
    // Any node still marked running once the stage returns is recorded as failed before the runner
    // hears that the run has finished.
    EndRunFromRoot();
    if (runner) runner.RunFinished();
    return result;
}

// Forwards up to the topmost parent, and only that root resets the results, so one reset covers
// every node below it.
void TTarvoAbstractProcessFlow::BeginRunFromRoot() {
    if (FParent)
        Parent().BeginRunFromRoot();
    else
        ResetRunResults();
}

// Like BeginRunFromRoot, this ends the run at the root only; a category's EndRun then walks down
// through all of its children.
void TTarvoAbstractProcessFlow::EndRunFromRoot() {
    if (FParent)
        Parent().EndRunFromRoot();
    else
        EndRun();
}

// A node still flagged running at the end of a run did not finish, so it is recorded as failed.
void TTarvoAbstractProcessFlow::EndRun() {
    if (FRunning) FLastResult = R::eFlowRun_Failure;
    FRunning = false;
}

// Copies the result up every parent in turn, so each ancestor's last result is the latest result
// reported by any node below it.
void TTarvoAbstractProcessFlow::SetLastRunResult(TFlowRunResult AResult) {
    FLastResult = AResult;
    if (FParent) Parent().SetLastRunResult(AResult);
}

// Runs this node after its dependencies, or skips the node when it is already up to date and
// nothing is forced.
TFlowRunResult TTarvoAbstractProcessFlow::RunStage(bool AForce, bool AWholeStage, bool AForceDependencies,
                                                   IDispatch* ARunner) {
    // Throws if this node's RunStage is already on the stack. Nodes that depend on each other in a
    // circle would otherwise recurse forever.
    const CycleGuard guard(FInRunStage, FStageName);
    // Only a run with no forcing flags may skip. The skip still records Success up the parent
    // chain, so the callers' loops treat this node as done.
    if (!AForce && !AWholeStage && !AForceDependencies && FlowState() == S::eFlowState_UpToDate) {
        FLastResult = R::eFlowRun_Success;
        if (FParent) Parent().SetLastRunResult(R::eFlowRun_Success);
        return R::eFlowRun_Success;
    }
    // When the dependencies do not all succeed, the failing result is returned without being
    // recorded on this node, which keeps its reset result.
    TFlowRunResult result = RunDependencies(AForceDependencies, ARunner);
    if (result != R::eFlowRun_Success) return result;
    // A node cancelled before its turn reports Cancelled without doing any work, and that result
    // is recorded like any other.
    if (FCancelled) {
        result = R::eFlowRun_Cancelled;
    } else {
        // FRunning is set only around DoRunStage, so IsRunning and DependenciesDateTimeUpdated see
        // this node as busy just while it works.
        FRunning = true;
        if (ARunner) FlowRunnerView(DispatchPtr(ARunner)).StageStarting(Self().Get());
        // The flags are passed in a different order here (runner, forceDependencies, wholeStage,
        // force) than RunStage takes them.
        result = DoRunStage(ARunner, AForceDependencies, AWholeStage, AForce);
        FRunning = false;
    }
    // The result is recorded on this node and on every ancestor, which also marks the node as run
    // for the loops in RunDependencies and DoRunStage.
    FLastResult = result;
    if (FParent) Parent().SetLastRunResult(result);
    return result;
}

TFlowRunResult TTarvoAbstractProcessFlow::RunDependencies(bool AForce, IDispatch* ARunner) {
    // A node with no dependencies of its own inherits those of its parent, so the steps inside a
    // category wait for the category's dependencies. At the root this is simply Success.
    if (FDependencies.empty())
        return FParent ? Parent().RunDependencies(AForce, ARunner) : R::eFlowRun_Success;
    TFlowRunResult result = R::eFlowRun_Success;
    // Each pass runs one dependency that has not run yet (so the passes are
    // bounded even should a node not record its result).
    for (size_t pass = 0; pass < FDependencies.size(); ++pass) {
        // Picks the first dependency still marked DidNotRun, so one already run during this run is
        // not run again. For dependencies [A, B] where A fails, pass 0 runs A and pass 1 stops
        // with Failure, so B never runs.
        const auto next = std::find_if(FDependencies.begin(), FDependencies.end(), [](const DispatchPtr& d) {
            return ProcessFlowNode(d).LastRunResult() == R::eFlowRun_DidNotRun;
        });
        if (next == FDependencies.end() || FCancelled || result != R::eFlowRun_Success) break;
        // Dependencies are never forced themselves: force is false, and AForce is passed on as
        // both wholeStage and forceDependencies.
        result = ProcessFlowNode(*next).RunStage(false, AForce, AForce, ARunner);
    }
    return result;
}

// Follows the same inheritance as RunDependencies: an empty list defers to the parent, and a root
// with no dependencies counts as up to date.
bool TTarvoAbstractProcessFlow::DependenciesUpToDate() {
    if (FDependencies.empty()) return FParent ? Parent().DependenciesUpToDate() : true;
    return std::all_of(FDependencies.begin(), FDependencies.end(), [](const DispatchPtr& d) {
        return ProcessFlowNode(d).FlowState() == S::eFlowState_UpToDate;
    });
}

// A root node with no dependencies counts as having all dependency outputs, because there is
// nothing to be missing.
bool TTarvoAbstractProcessFlow::DependenciesOutputExist() {
    if (FDependencies.empty()) return FParent ? Parent().DependenciesOutputExist() : true;
    return std::all_of(FDependencies.begin(), FDependencies.end(),
                       [](const DispatchPtr& d) { return ProcessFlowNode(d).ThisStage_OutputExists(); });
}

// Returns the newest output date among the dependencies, or 0 when any output is missing.
double TTarvoAbstractProcessFlow::DependenciesDateTimeUpdated() {
    if (FDependencies.empty()) return FParent ? Parent().DependenciesDateTimeUpdated() : 0;
    if (!DependenciesOutputExist()) return 0;
    double latest = 0;
    for (const auto& d : FDependencies) {
        const ProcessFlowNode node(d);
        // A dependency that is running right now counts as updated now, so a node that depends on
        // it compares as out of date.
        latest = LaterDateTime(latest, node.IsRunning() ? NowDateTime() : node.ThisStage_DateTimeUpdated());
    }
    return latest;
}

// ---------------------------------------------------------------------------
// Reporting.

namespace {

// The messages panel reads its parameter text as "name=value" pairs between
// vertical bars; a bar inside a value (a tool's table line, say) would cut
// the value short, so it is shown as a broken bar.
std::string ParameterValue(const std::string& text) {
    std::string r;
    for (char c : text) {
        if (c == '|')
            r += "\u00a6";
        else
            r += c;
    }
    return r;
}

} // namespace

// Does nothing when the host has no workspace. Empty text is shown as "---", so every call still
// leaves a line in the output.
void TTarvoAbstractProcessFlow::OutputLine(const std::string& AText) {
    const DispatchPtr workspace = HostWorkspace();
    if (!workspace) return;
    CallDispatch(workspace, dispid::Workspace::AppendOutputLine,
                 {AText.empty() ? std::string("---") : AText});
}

// Builds the parameter string that the messages panel parses. Text, source name and document
// description pass through ParameterValue; the class and the callback process are inserted as
// given.
void TTarvoAbstractProcessFlow::AddMessage(const std::string& AText, const std::string& AClass,
                                           const std::string& ACallBackParameters,
                                           const std::string& ACallBackProcess, int32_t AReplaceMode,
                                           int32_t AImageIndex) {
    std::string parameters =
        "Class=" + AClass + "|Text=" + ParameterValue(AText) + "|Source=" + ParameterValue(StageName()) +
        "|Document=" + ParameterValue(InputDescription()) + "|CallBackProcess=" + ACallBackProcess +
        "|ImageIndex=" + std::to_string(AImageIndex);
    // Replace mode 1 and replace mode 2 each add a different replace flag, and any other value
    // adds none.
    if (AReplaceMode == 1) parameters += "|ReplaceLastMessageIfSameClass=True";
    if (AReplaceMode == 2) parameters += "|ReplaceLastMessageOfSameClass=True";
    // The message is silently dropped when the host has no messages manager.
    const DispatchPtr messages = HostMessagesManager();
    if (messages)
        CallDispatch(messages, dispid::MessagesManager::AddMessageParametric,
                     {parameters, ACallBackParameters});
}

// Writes to the output window, then the messages panel, then the status bar, stopping early where
// the arguments say so.
void TTarvoAbstractProcessFlow::ReportText(const std::string& AText, const char* AClass, int32_t AImageIndex,
                                           int32_t AReplaceMode, const std::string& ACallBackParameters,
                                           const std::string& ACallBackProcess, bool AStatusText) {
    OutputLine(AText);
    // Empty text only produces the "---" output line; it adds no message and sets no status text.
    if (AText.empty()) return;
    AddMessage(AText, AClass, ACallBackParameters, ACallBackProcess, AReplaceMode, AImageIndex);
    // Only some callers ask for status text; see the Report methods below.
    if (!AStatusText) return;
    const DispatchPtr gui = HostGUIManager();
    if (gui) CallDispatch(gui, dispid::GUIManager::SetStatusText, {AText, int32_t(2)});
}

void TTarvoAbstractProcessFlow::ReportError(const std::string& AText, int32_t AReplaceMode,
                                            const std::string& ACallBackParameters,
                                            const std::string& ACallBackProcess) {
    // Errors and warnings go only to the output and the messages panel. Info and progress also set
    // the status text, and both of them use the same image index.
    ReportText(AText, "ProcessFlowError", 73, AReplaceMode, ACallBackParameters, ACallBackProcess, false);
}

void TTarvoAbstractProcessFlow::ReportWarning(const std::string& AText, int32_t AReplaceMode,
                                              const std::string& ACallBackParameters,
                                              const std::string& ACallBackProcess) {
    ReportText(AText, "ProcessFlowWarning", 72, AReplaceMode, ACallBackParameters, ACallBackProcess, false);
}

void TTarvoAbstractProcessFlow::ReportInfo(const std::string& AText, int32_t AReplaceMode,
                                           const std::string& ACallBackParameters,
                                           const std::string& ACallBackProcess) {
    ReportText(AText, "ProcessFlowInfo", 71, AReplaceMode, ACallBackParameters, ACallBackProcess, true);
}

void TTarvoAbstractProcessFlow::ReportProgress(const std::string& AText, int32_t AReplaceMode,
                                               const std::string& ACallBackParameters,
                                               const std::string& ACallBackProcess) {
    ReportText(AText, "ProcessFlowProgress", 71, AReplaceMode, ACallBackParameters, ACallBackProcess, true);
}

// ---------------------------------------------------------------------------
// Categories.

namespace {

// Whether `node` depends on `on`, directly or through its dependencies.
bool DependsOn(IDispatch* node, IDispatch* on) {
    // Walks the dependency graph depth first without recursion. `seen` makes each node expand only
    // once, so a circle of dependencies cannot loop forever.
    std::set<IDispatch*> seen;
    std::vector<DispatchPtr> pending = ProcessFlowNode(DispatchPtr(node)).Dependencies();
    while (!pending.empty()) {
        DispatchPtr next = std::move(pending.back());
        pending.pop_back();
        if (next.Get() == on) return true;
        // The match is tested before the null and `seen` checks, so a target that has already been
        // visited is still found.
        if (!next || !seen.insert(next.Get()).second) continue;
        for (auto& d : ProcessFlowNode(next).Dependencies())
            pending.push_back(std::move(d));
    }
    return false;
}

// Checks only the immediate dependency list, unlike DependsOn, which follows dependencies through
// any number of levels.
bool DependsDirectlyOn(IDispatch* node, IDispatch* on) {
    for (const auto& d : ProcessFlowNode(DispatchPtr(node)).Dependencies())
        if (d.Get() == on) return true;
    return false;
}

// +1 when a comes after b (b is among a's dependencies), -1 when a comes
// before b, 0 when neither depends on the other.
int CompareNodes(IDispatch* a, IDispatch* b) {
    if (DependsOn(a, b)) return 1;
    if (DependsOn(b, a)) return -1;
    return 0;
}

} // namespace

// The input and output descriptions are kept on the category, in addition to the name, caption and
// description passed to the base class.
TProcessFlowCategory::TProcessFlowCategory(std::string AName, std::string ACaption, std::string ADescription,
                                           std::string AInputDesc, std::string AOutputDesc)
    : TTarvoAbstractProcessFlow(std::move(AName), std::move(ACaption), std::move(ADescription)),
      FInputDesc(std::move(AInputDesc)), FOutputDesc(std::move(AOutputDesc)) {}

// Destructors must not let exceptions escape, so any failure while detaching children is dropped.
TProcessFlowCategory::~TProcessFlowCategory() {
    try {
        ClearChildren();
    } catch (...) {
    }
}

DispatchPtr TProcessFlowCategory::GetChildStage(int32_t AIndex) {
    if (AIndex < 0 || AIndex >= GetChildStageCount()) throw std::out_of_range("child index out of range");
    return FChildren[static_cast<size_t>(AIndex)];
}

// Empties FChildren before detaching the children, so a detach that calls back into this category
// already sees an empty list.
void TProcessFlowCategory::ClearChildren() {
    std::vector<DispatchPtr> children;
    children.swap(FChildren);
    for (const auto& child : children)
        ProcessFlowNode(child).SetParentStage(nullptr);
}

void TProcessFlowCategory::AddChildStage(IDispatch* AStage) {
    if (!AStage) throw std::invalid_argument("a child must be a node");
    // Rejects a child that is this category or one of its ancestors, which would make the tree
    // circular.
    if (IsSelfOrAncestor(AStage, Self())) throw std::invalid_argument("a node cannot be placed below itself");
    // Binary search for the first slot where the child already there does not come before the new
    // stage. With children [A, B], where B depends on A, a new C depending on B compares -1 with A
    // and with B, so it goes last.
    ptrdiff_t low = 0, high = static_cast<ptrdiff_t>(FChildren.size()) - 1;
    while (low <= high) {
        const ptrdiff_t middle = (low + high) / 2;
        if (CompareNodes(FChildren[static_cast<size_t>(middle)].Get(), AStage) < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    // The stage is inserted before its parent is set, so it takes its place in the order even when
    // the parent call throws.
    FChildren.insert(FChildren.begin() + low, DispatchPtr(AStage));
    ProcessFlowNode(DispatchPtr(AStage)).SetParentStage(Self().Get());
}

// A child is a last step when no runnable sibling depends directly on it. Whole-stage runs force
// only these children, and only these decide the category's state.
bool TProcessFlowCategory::IsLastStep(IDispatch* AChild) {
    for (const auto& other : FChildren)
        if (ProcessFlowNode(other).CanRun() && DependsDirectlyOn(other.Get(), AChild)) return false;
    return true;
}

// Stops this category and then every child, recursing through any nested categories.
void TProcessFlowCategory::Stop() {
    TTarvoAbstractProcessFlow::Stop();
    for (const auto& child : FChildren)
        ProcessFlowNode(child).Stop();
}

void TProcessFlowCategory::ClearLastRunResult() {
    TTarvoAbstractProcessFlow::ClearLastRunResult();
    for (const auto& child : FChildren)
        ProcessFlowNode(child).ClearLastRunResult();
}

void TProcessFlowCategory::ProjectChanged(const std::string& APath) {
    TTarvoAbstractProcessFlow::ProjectChanged(APath);
    for (const auto& child : FChildren)
        ProcessFlowNode(child).ProjectChanged(APath);
}

void TProcessFlowCategory::SetBasePath(const std::string& APath) {
    TTarvoAbstractProcessFlow::SetBasePath(APath);
    for (const auto& child : FChildren)
        ProcessFlowNode(child).SetBasePath(APath);
}

// A category counts as running while it or any descendant is running.
bool TProcessFlowCategory::IsRunning() {
    return FRunning || std::any_of(FChildren.begin(), FChildren.end(),
                                   [](const DispatchPtr& c) { return ProcessFlowNode(c).IsRunning(); });
}

// Searches from the last child toward the first and descends into the first running child it
// finds, so the result is the deepest running node.
DispatchPtr TProcessFlowCategory::RunningStage() {
    if (!IsRunning()) return {};
    // A category with no children can only be running itself.
    if (FChildren.empty()) return Self();
    for (auto it = FChildren.rbegin(); it != FChildren.rend(); ++it)
        if (ProcessFlowNode(*it).IsRunning()) return ProcessFlowNode(*it).RunningStage();
    // Reached when only the category's own FRunning flag is set and none of its children are
    // running.
    return {};
}

// Ends this category first, then each child, so every node in the subtree that is still marked
// running is recorded as failed.
void TProcessFlowCategory::EndRun() {
    TTarvoAbstractProcessFlow::EndRun();
    for (const auto& child : FChildren)
        ProcessFlowNode(child).EndRun();
}

// Runs the children in their stored dependency order, one pass for each child that has not run
// yet, in the same way that RunDependencies runs dependencies.
TFlowRunResult TProcessFlowCategory::DoRunStage(IDispatch* ARunner, bool AForceDependencies, bool AWholeStage,
                                                bool AForce) {
    TFlowRunResult result = R::eFlowRun_Success;
    for (size_t pass = 0; pass < FChildren.size(); ++pass) {
        const auto next = std::find_if(FChildren.begin(), FChildren.end(), [](const DispatchPtr& c) {
            return ProcessFlowNode(c).LastRunResult() == R::eFlowRun_DidNotRun;
        });
        if (next == FChildren.end() || FCancelled || result != R::eFlowRun_Success) break;
        const DispatchPtr child = *next;
        // In a whole-stage run only the last steps are forced. The earlier steps run only when
        // they are out of date, unless other flags force them.
        const bool forceChild = AWholeStage && IsLastStep(child.Get());
        // The category's AForce is passed on as the child's wholeStage argument, and
        // AForceDependencies is passed on unchanged.
        result = ProcessFlowNode(child).RunStage(forceChild, AForce, AForceDependencies, ARunner);
    }
    // Stopped before every step ran: the category did not finish its work,
    // whatever the steps before the stop achieved.
    if (result == R::eFlowRun_Success && FCancelled &&
        std::any_of(FChildren.begin(), FChildren.end(), [](const DispatchPtr& c) {
            // Only a cancel that left some child unrun turns a success into Cancelled. A cancel
            // after the last child ran keeps Success.
            return ProcessFlowNode(c).LastRunResult() == R::eFlowRun_DidNotRun;
        }))
        result = R::eFlowRun_Cancelled;
    return result;
}

bool TProcessFlowCategory::UpdateFlowState() {
    bool changed = false;
    // The child's update is written first in the expression so that short-circuit evaluation never
    // skips it once `changed` is already true.
    for (const auto& child : FChildren)
        changed = ProcessFlowNode(child).UpdateFlowState() || changed;
    // The category is up to date only when all of its last steps are UpToDate or None and its
    // dependencies are up to date.
    bool upToDate = true, missing = false;
    for (const auto& child : FChildren) {
        if (!IsLastStep(child.Get())) continue;
        const S state = ProcessFlowNode(child).FlowState();
        // A last step with state None does not affect the category's state.
        if (state == S::eFlowState_UpToDate || state == S::eFlowState_None) continue;
        upToDate = false;
        // The first last step that is not up to date decides between Missing and OutOfDate; any
        // later last steps are not checked.
        missing = state == S::eFlowState_Missing;
        break;
    }
    // Missing can only come from a last step. When the last steps are fine but the dependencies
    // are stale, the result is OutOfDate.
    const S state = upToDate && DependenciesUpToDate() ? S::eFlowState_UpToDate
                    : missing                          ? S::eFlowState_Missing
                                                       : S::eFlowState_OutOfDate;
    // Reports a change if any child changed its state or the category's own state differs from the
    // stored one.
    changed = changed || state != FFlowState;
    FFlowState = state;
    return changed;
}

// An empty category counts as having its output, since all_of is true over an empty range.
bool TProcessFlowCategory::ThisStage_OutputExists() {
    // FInDateQuery stops a circle of date queries through the children and dependencies, just as
    // FInRunStage guards a run.
    const CycleGuard guard(FInDateQuery, FStageName);
    return std::all_of(FChildren.begin(), FChildren.end(),
                       [](const DispatchPtr& c) { return ProcessFlowNode(c).ThisStage_OutputExists(); });
}

// The category's date is that of its newest child output.
double TProcessFlowCategory::ThisStage_DateTimeUpdated() {
    const CycleGuard guard(FInDateQuery, FStageName);
    // With no children of its own, the category takes its dependencies' date, so it neither leads
    // nor trails them.
    if (FChildren.empty()) return DependenciesDateTimeUpdated();
    double latest = 0;
    for (const auto& child : FChildren)
        latest = LaterDateTime(latest, ProcessFlowNode(child).ThisStage_DateTimeUpdated());
    return latest;
}

// Forwards the call only to children that support the ProcessFlow_CustomEventsOnly service; other
// children are skipped.
void TProcessFlowCategory::BeforeStart() {
    for (const auto& child : FChildren)
        if (SupportsServiceByDispatch(child.Get(), "ProcessFlow_CustomEventsOnly"))
            ProcessFlowNode(child).BeforeStart();
}

// ---------------------------------------------------------------------------
// Stages.

bool TProcessFlowStage::UpdateFlowState() {
    // Missing output takes priority over stale dependencies. Otherwise the stage is up to date
    // when its own date is at least the newest dependency date: 45000.5 against 45000.75 is out of
    // date. With no dependencies anywhere up the chain that date is 0, so any existing output
    // counts as up to date.
    S state;
    if (!ThisStage_OutputExists())
        state = S::eFlowState_Missing;
    else if (!DependenciesUpToDate() || !DependenciesOutputExist())
        state = S::eFlowState_OutOfDate;
    else
        state = ThisStage_DateTimeUpdated() >= DependenciesDateTimeUpdated() ? S::eFlowState_UpToDate
                                                                             : S::eFlowState_OutOfDate;
    // Reports true only when the state actually changed from the stored one.
    const bool changed = state != FFlowState;
    FFlowState = state;
    return changed;
}

// A stage ignores the force flags, because forcing only decides whether RunStage reaches this
// point; the work itself is done by DoRun.
TFlowRunResult TProcessFlowStage::DoRunStage(IDispatch* ARunner, bool, bool, bool) {
    return DoRun(ARunner);
}

// Stages that build no command lines use this default. It leaves both vectors untouched.
bool TProcessFlowStage::BuildCommandLines(std::vector<std::string>*, std::vector<std::string>*,
                                          bool& ReadOnly, bool) {
    // Marks the command lines as read-only and returns false.
    ReadOnly = true;
    return false;
}

TFlowStage_WithDriver::TFlowStage_WithDriver(IDispatch* ADriver, std::string AName, std::string ACaption,
                                             std::string ADescription)
    : TProcessFlowStage(std::move(AName), std::move(ACaption), std::move(ADescription)), FDriver(ADriver) {}

// Gives an empty string when the stage has no driver; otherwise looks up the tool version for the
// driver's vendor name.
std::string TFlowStage_WithDriver::VendorToolVersion() {
    if (!FDriver) return {};
    return VendorToolVersionFor(CallDispatch(FDriver, dispid::DeviceInformation::GetVendorName).ToString());
}

} // namespace tvo
