// The host's process-flow interface (IProcessFlow) as an abstract class: the
// nodes of a build flow (categories that group steps, stages that do work)
// map the interface's DISPIDs, in order, onto the virtual operations declared
// here. The flow's run results and states travel as their ordinals.
#pragma once

#include "core/AbstractSupportService.h"

#include <cstdint>
#include <string>

namespace tvo {

enum class TFlowRunResult : uint8_t {
    eFlowRun_DidNotRun,
    eFlowRun_Cancelled,
    eFlowRun_Failure,
    eFlowRun_Success,
};

enum class TProcessFlowState : uint8_t {
    eFlowState_UpToDate,
    eFlowState_OutOfDate,
    eFlowState_Missing,
    eFlowState_None,
};

class TAbstractProcessFlow : public TAbstractSupportService {
public:
    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override;
    bool SupportsService(std::string_view name) override;

    virtual std::string StageName() = 0;
    virtual std::string StageCaption() = 0;
    virtual std::string StageDescription() = 0;
    virtual std::string InputDescription() = 0;
    virtual std::string OutputDescription() = 0;
    virtual bool CanRun() = 0;
    virtual bool IsCategory() = 0;
    // The four ways of running; the runner (the host's, may be null) hears of
    // the run's progress.
    virtual TFlowRunResult Run(IDispatch* ARunner) = 0;
    virtual TFlowRunResult RunIfOutOfDate(IDispatch* ARunner) = 0;
    virtual TFlowRunResult RunAll(IDispatch* ARunner) = 0;
    virtual TFlowRunResult RunWholeStage(IDispatch* ARunner) = 0;
    virtual void Stop() = 0;
    virtual bool UpdateFlowState() = 0; // whether the state changed
    virtual TProcessFlowState FlowState() = 0;
    virtual bool IsRunning() = 0;
    virtual DispatchPtr RunningStage() = 0;
    virtual TFlowRunResult LastRunResult() = 0;
    virtual void ClearLastRunResult() = 0;
    virtual void ProjectChanged(const std::string& APath) = 0;
    virtual void SetBasePath(const std::string& APath) = 0;
    virtual std::string GetBasePath() = 0;
    virtual bool CanEditProperties() = 0;
    virtual void EditProperties() = 0;
    virtual int32_t ReportCount() = 0;
    virtual std::string ReportPath(int32_t AIndex) = 0;
    virtual DispatchPtr GetParentStage() = 0;
    virtual void SetParentStage(IDispatch* AStage) = 0;
    virtual int32_t GetChildStageCount() = 0;
    virtual DispatchPtr GetChildStage(int32_t AIndex) = 0;
    virtual void ClearChildren() = 0;
    virtual void AddChildStage(IDispatch* AStage) = 0;
    virtual int32_t GetDependenciesCount() = 0;
    virtual DispatchPtr GetDependency(int32_t AIndex) = 0;
    virtual void ClearDependencies() = 0;
    virtual void AddDependency(IDispatch* AStage) = 0;
};

} // namespace tvo
