/*
 * Routes the host's process-flow DISPIDs onto TAbstractProcessFlow's pure virtual operations. Each
 * TVO_OP case names the DISPID, the argument count and the call on the unpacked arguments `a`.
 * Enum results are narrowed to their uint8_t ordinals before being returned, and object arguments
 * reach the operations as raw IDispatch pointers taken from the argument wrapper. Unknown DISPIDs
 * fall through to TAbstractSupportService, which also answers the ProcessFlow service query below.
 */
#include "core/AbstractProcessFlow.h"

#include "core/DispatchTable.h"
#include "host/Dispids.h"

namespace tvo {

namespace {

// Ordinals follow declaration order: eFlowRun_DidNotRun is 0 and eFlowRun_Success is 3, so
// reordering the enum changes what the host receives.
uint8_t Ordinal(TFlowRunResult r) {
    return static_cast<uint8_t>(r);
}
// Likewise eFlowState_UpToDate is 0 and eFlowState_None is 3.
uint8_t Ordinal(TProcessFlowState s) {
    return static_cast<uint8_t>(s);
}

// The runner argument of a run: a host may leave it out or pass none.
DispatchPtr RunnerOf(const DispatchArgs& a) {
    // With no arguments the run gets an empty DispatchPtr, whose Get() the cases below pass on as
    // the runner.
    return a.Count() > 0 ? a.Object(0) : DispatchPtr();
}

} // namespace

HRESULT TAbstractProcessFlow::Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                     uint32_t* argErr) {
    namespace d = dispid::ProcessFlow;
    switch (dispid) {
        TVO_OP(d::StageName, 0, StageName());
        TVO_OP(d::StageCaption, 0, StageCaption());
        TVO_OP(d::StageDescription, 0, StageDescription());
        TVO_OP(d::InputDescription, 0, InputDescription());
        TVO_OP(d::OutputDescription, 0, OutputDescription());
        TVO_OP(d::CanRun, 0, CanRun());
        TVO_OP(d::IsCategory, 0, IsCategory());
        // The run cases pass -1 rather than a fixed argument count, and RunnerOf checks Count()
        // itself to cope with a missing runner.
        TVO_OP(d::Run, -1, Ordinal(Run(RunnerOf(a).Get())));
        TVO_OP(d::RunIfOutOfDate, -1, Ordinal(RunIfOutOfDate(RunnerOf(a).Get())));
        TVO_OP(d::RunAll, -1, Ordinal(RunAll(RunnerOf(a).Get())));
        TVO_OP(d::RunWholeStage, -1, Ordinal(RunWholeStage(RunnerOf(a).Get())));
        TVO_OP(d::Stop, 0, Stop());
        TVO_OP(d::UpdateFlowState, 0, UpdateFlowState());
        TVO_OP(d::FlowState, 0, Ordinal(FlowState()));
        TVO_OP(d::IsRunning, 0, IsRunning());
        TVO_OP(d::RunningStage, 0, RunningStage());
        TVO_OP(d::LastRunResult, 0, Ordinal(LastRunResult()));
        TVO_OP(d::ClearLastRunResult, 0, ClearLastRunResult());
        TVO_OP(d::ProjectChanged, 1, ProjectChanged(a.Str(0)));
        TVO_OP(d::SetBasePath, 1, SetBasePath(a.Str(0)));
        TVO_OP(d::GetBasePath, 0, GetBasePath());
        TVO_OP(d::CanEditProperties, 0, CanEditProperties());
        TVO_OP(d::EditProperties, 0, EditProperties());
        TVO_OP(d::ReportCount, 0, ReportCount());
        TVO_OP(d::ReportPath, 1, ReportPath(a.Int(0)));
        TVO_OP(d::GetParentStage, 0, GetParentStage());
        // The temporary DispatchPtr from a.Object(0) lives until the call returns, so the raw
        // pointer is valid only during it; an operation that keeps the stage needs its own
        // reference.
        TVO_OP(d::SetParentStage, 1, SetParentStage(a.Object(0).Get()));
        TVO_OP(d::GetChildStageCount, 0, GetChildStageCount());
        TVO_OP(d::GetChildStage, 1, GetChildStage(a.Int(0)));
        TVO_OP(d::ClearChildren, 0, ClearChildren());
        TVO_OP(d::AddChildStage, 1, AddChildStage(a.Object(0).Get()));
        TVO_OP(d::GetDependenciesCount, 0, GetDependenciesCount());
        TVO_OP(d::GetDependency, 1, GetDependency(a.Int(0)));
        TVO_OP(d::ClearDependencies, 0, ClearDependencies());
        TVO_OP(d::AddDependency, 1, AddDependency(a.Object(0).Get()));
    default:
        return TAbstractSupportService::Invoke(dispid, iid, lcid, flags, params, result, excepInfo, argErr);
    }
}

// Matches "ProcessFlow" ignoring case, then defers to the base chain.
bool TAbstractProcessFlow::SupportsService(std::string_view name) {
    return SameText(name, "ProcessFlow") || TAbstractSupportService::SupportsService(name);
}

} // namespace tvo
