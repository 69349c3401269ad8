// The nodes every build flow of the plug-in is made of: the common base
// TTarvoAbstractProcessFlow, the container TProcessFlowCategory, the leaf
// TProcessFlowStage and the leaf that holds the device driver,
// TFlowStage_WithDriver. Nodes reach each other only through dispatch (the
// host's IProcessFlow and the internal operations between nodes), so a flow
// may hold nodes of any origin.
//
// Dependencies: a node runs only after the nodes it depends on ran
// successfully (each node at most once per run); a node without dependencies
// of its own uses its category's. A stage is up to date when its output
// exists and is not older than its dependencies' outputs. Children of a
// category stay sorted so that a node comes after the nodes it depends on.
#pragma once

#include "core/AbstractProcessFlow.h"
#include "host/HostObjects.h"

#include <string>
#include <vector>

namespace tvo {

// Date-times are days since 1899-12-30 in local time; 0 stands for none.
double NowDateTime();
// A file's last-write time, 0 when it does not exist.
double FileDateTime(const std::string& path);
// The later of two date-times, where 0 counts as none.
double LaterDateTime(double a, double b);

// A node of a flow, as another node sees it.
class ProcessFlowNode : public host::HostObject {
public:
    using HostObject::HostObject;
    std::string StageName() const;
    bool CanRun() const;
    bool IsRunning() const;
    DispatchPtr RunningStage() const;
    TFlowRunResult LastRunResult() const;
    TProcessFlowState FlowState() const;
    bool UpdateFlowState() const;
    void Stop() const;
    void ClearLastRunResult() const;
    void ProjectChanged(const std::string& path) const;
    void SetBasePath(const std::string& path) const;
    void SetParentStage(IDispatch* parent) const;
    DispatchPtr GetParentStage() const;
    int32_t ReportCount() const;
    std::vector<DispatchPtr> Dependencies() const;

    TFlowRunResult RunStage(bool force, bool wholeStage, bool forceDependencies, IDispatch* runner) const;
    void BeginRunFromRoot() const;
    void EndRunFromRoot() const;
    void EndRun() const;
    void SetLastRunResult(TFlowRunResult result) const;
    bool ThisStage_OutputExists() const;
    double ThisStage_DateTimeUpdated() const;
    TFlowRunResult RunDependencies(bool force, IDispatch* runner) const;
    bool DependenciesOutputExist() const;
    double DependenciesDateTimeUpdated() const;
    bool DependenciesUpToDate() const;
    void BeforeStart() const;
};

class TTarvoAbstractProcessFlow : public TAbstractProcessFlow {
public:
    TTarvoAbstractProcessFlow(std::string AName, std::string ACaption, std::string ADescription);
    ~TTarvoAbstractProcessFlow() override;

    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override;
    bool SupportsService(std::string_view name) override;

    // IProcessFlow
    std::string StageName() override { return FStageName; }
    std::string StageCaption() override { return FStageCaption; }
    std::string StageDescription() override { return FStageDescription; }
    std::string InputDescription() override { return {}; }
    std::string OutputDescription() override { return {}; }
    bool CanRun() override { return true; }
    bool IsCategory() override { return false; }
    TFlowRunResult Run(IDispatch* ARunner) override;
    TFlowRunResult RunIfOutOfDate(IDispatch* ARunner) override;
    TFlowRunResult RunAll(IDispatch* ARunner) override;
    TFlowRunResult RunWholeStage(IDispatch* ARunner) override;
    void Stop() override { FCancelled = true; }
    TProcessFlowState FlowState() override { return FFlowState; }
    bool IsRunning() override { return FRunning; }
    DispatchPtr RunningStage() override;
    TFlowRunResult LastRunResult() override { return FLastResult; }
    void ClearLastRunResult() override;
    void ProjectChanged(const std::string& APath) override { FProjectPath = APath; }
    void SetBasePath(const std::string& APath) override { FBasePath = APath; }
    std::string GetBasePath() override { return FBasePath; }
    bool CanEditProperties() override { return false; }
    void EditProperties() override {}
    int32_t ReportCount() override { return 0; }
    std::string ReportPath(int32_t) override { return {}; }
    DispatchPtr GetParentStage() override { return DispatchPtr(FParent); }
    // A parent that is this node or lies below it would make the tree a
    // cycle: refused.
    void SetParentStage(IDispatch* AStage) override;
    int32_t GetChildStageCount() override { return 0; }
    DispatchPtr GetChildStage(int32_t) override { return {}; }
    void ClearChildren() override {}
    void AddChildStage(IDispatch*) override {}
    int32_t GetDependenciesCount() override { return static_cast<int32_t>(FDependencies.size()); }
    DispatchPtr GetDependency(int32_t AIndex) override;
    void ClearDependencies() override { FDependencies.clear(); }
    void AddDependency(IDispatch* AStage) override;

    // What the nodes ask each other.
    virtual TFlowRunResult DoRunStage(IDispatch* ARunner, bool AForceDependencies, bool AWholeStage,
                                      bool AForce) = 0;
    // The host project whose path is FProjectPath (none without one).
    virtual DispatchPtr GetProject();
    virtual TFlowRunResult RunStage(bool AForce, bool AWholeStage, bool AForceDependencies,
                                    IDispatch* ARunner);
    virtual void BeginRunFromRoot();
    virtual void EndRunFromRoot();
    virtual void ResetRunResults() { ClearLastRunResult(); }
    virtual void EndRun();
    virtual void SetLastRunResult(TFlowRunResult AResult);
    virtual bool ThisStage_OutputExists() = 0;
    virtual double ThisStage_DateTimeUpdated() = 0;
    virtual TFlowRunResult RunDependencies(bool AForce, IDispatch* ARunner);
    virtual bool DependenciesOutputExist();
    virtual double DependenciesDateTimeUpdated();
    virtual bool DependenciesUpToDate();
    virtual void BeforeStart() {}

    // Reporting to the host's output panel and messages panel. Replace mode 1
    // replaces the last message when it is of the same class, 2 the last
    // message of the same class.
    void OutputLine(const std::string& AText);
    void OutputSeparator() { OutputLine("---------------------"); }
    void AddMessage(const std::string& AText, const std::string& AClass,
                    const std::string& ACallBackParameters, const std::string& ACallBackProcess,
                    int32_t AReplaceMode, int32_t AImageIndex);
    void ReportError(const std::string& AText, int32_t AReplaceMode = 0,
                     const std::string& ACallBackParameters = {}, const std::string& ACallBackProcess = {});
    void ReportWarning(const std::string& AText, int32_t AReplaceMode = 0,
                       const std::string& ACallBackParameters = {}, const std::string& ACallBackProcess = {});
    void ReportInfo(const std::string& AText, int32_t AReplaceMode = 0,
                    const std::string& ACallBackParameters = {}, const std::string& ACallBackProcess = {});
    void ReportProgress(const std::string& AText, int32_t AReplaceMode = 0,
                        const std::string& ACallBackParameters = {},
                        const std::string& ACallBackProcess = {});

protected:
    DispatchPtr Self() { return AsDispatch(this); }
    ProcessFlowNode Parent() const { return ProcessFlowNode(DispatchPtr(FParent)); }
    // Whether a run of the tree that holds this node is in progress.
    bool TreeIsRunning();

    std::string FStageName;
    std::string FStageCaption;
    std::string FStageDescription;
    std::string FBasePath;
    // The category that holds this node. Not counted: the category holds its
    // children and clears this reference when it lets a child go.
    IDispatch* FParent = nullptr;
    std::vector<DispatchPtr> FDependencies;
    bool FRunning = false;
    bool FCancelled = false;
    TFlowRunResult FLastResult = TFlowRunResult::eFlowRun_DidNotRun;
    TProcessFlowState FFlowState = TProcessFlowState::eFlowState_Missing;
    std::string FProjectPath;

private:
    TFlowRunResult RunFromEntry(IDispatch* ARunner, bool AForce, bool AWholeStage, bool AForceDependencies);
    void ReportText(const std::string& AText, const char* AClass, int32_t AImageIndex, int32_t AReplaceMode,
                    const std::string& ACallBackParameters, const std::string& ACallBackProcess,
                    bool AStatusText);
    bool FInRunStage = false; // guards against dependency cycles
};

class TProcessFlowCategory : public TTarvoAbstractProcessFlow {
public:
    TProcessFlowCategory(std::string AName, std::string ACaption, std::string ADescription,
                         std::string AInputDesc, std::string AOutputDesc);
    ~TProcessFlowCategory() override;

    std::string InputDescription() override { return FInputDesc; }
    std::string OutputDescription() override { return FOutputDesc; }
    bool CanRun() override { return !FChildren.empty(); }
    bool IsCategory() override { return true; }
    void Stop() override;
    bool UpdateFlowState() override;
    bool IsRunning() override;
    DispatchPtr RunningStage() override;
    void ClearLastRunResult() override;
    void ProjectChanged(const std::string& APath) override;
    void SetBasePath(const std::string& APath) override;
    int32_t GetChildStageCount() override { return static_cast<int32_t>(FChildren.size()); }
    DispatchPtr GetChildStage(int32_t AIndex) override;
    void ClearChildren() override;
    // Inserts the node where the dependency order puts it: after the nodes
    // it depends on, before those that depend on it.
    void AddChildStage(IDispatch* AStage) override;

    TFlowRunResult DoRunStage(IDispatch* ARunner, bool AForceDependencies, bool AWholeStage,
                              bool AForce) override;
    void EndRun() override;
    bool ThisStage_OutputExists() override;
    double ThisStage_DateTimeUpdated() override;
    void BeforeStart() override;

protected:
    // Whether no runnable child depends directly on this child (it is a last
    // step of the category).
    bool IsLastStep(IDispatch* AChild);

    std::vector<DispatchPtr> FChildren;
    std::string FInputDesc;
    std::string FOutputDesc;

private:
    bool FInDateQuery = false; // guards against dependency cycles
};

class TProcessFlowStage : public TTarvoAbstractProcessFlow {
public:
    using TTarvoAbstractProcessFlow::TTarvoAbstractProcessFlow;

    bool UpdateFlowState() override;
    TFlowRunResult DoRunStage(IDispatch* ARunner, bool AForceDependencies, bool AWholeStage,
                              bool AForce) override;

    virtual TFlowRunResult DoRun(IDispatch* ARunner) = 0;
    virtual IDispatch* Driver() { return nullptr; }
    // The version of the vendor's tools, used by the option filters.
    virtual std::string VendorToolVersion() { return {}; }
    // Fills the command-file (Cmd) and command-line (Scr) lines, either list
    // may be absent; answers whether any lines resulted.
    virtual bool BuildCommandLines(std::vector<std::string>* Cmd, std::vector<std::string>* Scr,
                                   bool& ReadOnly, bool ReplaceMacros);
};

class TFlowStage_WithDriver : public TProcessFlowStage {
public:
    // The driver is its own host view (its IDispatch); drivers live as long as
    // the host, so it is held as a plain reference.
    TFlowStage_WithDriver(IDispatch* ADriver, std::string AName, std::string ACaption,
                          std::string ADescription);

    IDispatch* Driver() override { return FDriver; }
    std::string VendorToolVersion() override;

protected:
    IDispatch* FDriver;
};

} // namespace tvo
