/*
 * Exercises the process-flow tree through its dispatch interface, with a FakeHost answering the
 * host calls. TestStage nodes each own one output file, and a category holds them under
 * dependencies such as the fixture's A -> B -> C chain. Flow state comes from whether output files
 * exist and how their times compare, which Age sets. The entry points (Run, RunAll,
 * RunIfOutOfDate, RunWholeStage) must run just the stages expected, stopping on failure, Stop or
 * exceptions and reporting to a runner object. Reports must reach the fake host's output, messages
 * and status texts in a fixed parameter format.
 */
#include "flow/ProcessFlow.h"

#include "FakeHost.h"
#include "TestSupport.h"
#include "host/Dispids.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace tvo {
namespace {

using R = TFlowRunResult;
using S = TProcessFlowState;
using test::FakeHost;
using test::FakeObject;
using test::FakePtr;
using test::TempDir;
namespace pf = dispid::ProcessFlow;

// A stage whose output is one file; running it writes the file (unless the
// test says otherwise) and notes the stage's name in a shared log.
class TestStage : public TProcessFlowStage {
public:
    // The caption is "&" plus the name and the description is the name plus " stage". The log is
    // held by reference, so it must outlive the stage.
    TestStage(std::string name, std::string output, std::vector<std::string>& log)
        : TProcessFlowStage(name, "&" + name, name + " stage"), FOutput(std::move(output)), FLog(log) {}

    // When set, OnRun decides the result and no output file is written.
    std::function<R()> OnRun;

    // The name is logged before OnRun, so a stage that fails or throws still appears in the log.
    TFlowRunResult DoRun(IDispatch*) override {
        FLog.push_back(FStageName);
        if (OnRun) return OnRun();
        test::WriteText(FOutput, FStageName);
        return R::eFlowRun_Success;
    }
    // State checks use only the output file: whether it exists, and its time compared with the
    // dependencies' times.
    bool ThisStage_OutputExists() override { return FileExists(FOutput); }
    double ThisStage_DateTimeUpdated() override { return FileDateTime(FOutput); }
    // InputDescription gives "<name>.in", which reports carry as Document= (A.in below).
    std::string InputDescription() override { return FStageName + ".in"; }

    std::string FOutput;
    std::vector<std::string>& FLog;
};

// Sets a file's time to now plus `seconds`.
void Age(const std::string& path, int seconds) {
    // The file is written first so it exists, then its time is moved. For example, -30 makes it
    // older than a file given -10.
    test::WriteText(path, "x");
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() +
                                               std::chrono::seconds(seconds));
}

// Converts a result to the int32 that the dispatch calls return.
int32_t Ord(R r) {
    return static_cast<int32_t>(r);
}

// The flow A -> B -> C (C depends on B, B on A) in one category.
class Flow : public ::testing::Test {
protected:
    // The host takes the temporary folder as its system folder. Children are added in the order C,
    // A, B, and the category reorders them by dependency.
    Flow() : Host(Dir.Path()) {
        A = MakeCounted<TestStage>("A", Dir / "a.out", Log);
        B = MakeCounted<TestStage>("B", Dir / "b.out", Log);
        C = MakeCounted<TestStage>("C", Dir / "c.out", Log);
        Root =
            MakeCounted<TProcessFlowCategory>("Build", "&Build", "Build Bit File", "EDIF Files", "Bit File");
        B->AddDependency(AsDispatch(A).Get());
        C->AddDependency(AsDispatch(B).Get());
        for (auto* s : {C.Get(), A.Get(), B.Get()})
            Root->AddChildStage(AsDispatch(s).Get());
    }
    // All three outputs there, each newer than the one before.
    void AllBuilt() {
        // a.out is 30 seconds old, b.out 20 and c.out 10, so each output is newer than its
        // dependency's.
        Age(Dir / "a.out", -30);
        Age(Dir / "b.out", -20);
        Age(Dir / "c.out", -10);
    }
    DispatchPtr Node(TTarvoAbstractProcessFlow* n) { return AsDispatch(n); }
    Variant Call(TTarvoAbstractProcessFlow* n, DISPID id, std::initializer_list<Variant> args = {}) {
        return CallDispatch(Node(n), id, args);
    }
    // States are refreshed from the root first, so the entry points see the current file times. A
    // null runner is allowed.
    R RunBy(DISPID entry, TTarvoAbstractProcessFlow* n, IDispatch* runner = nullptr) {
        Call(Root.Get(), pf::UpdateFlowState);
        return static_cast<R>(Call(n, entry, {Variant(runner)}).ToInt32());
    }

    TempDir Dir;
    FakeHost Host;
    // Log is declared before the stages, so it is destroyed after them and their references to it
    // stay valid.
    std::vector<std::string> Log;
    ComPtr<TestStage> A, B, C;
    ComPtr<TProcessFlowCategory> Root;
};

TEST_F(Flow, DispatchTableAndServices) {
    const DispatchPtr root = Node(Root.Get());
    // The service name "processflow" is matched in lower case as well.
    EXPECT_TRUE(SupportsServiceByDispatch(root.Get(), "processflow"));
    EXPECT_TRUE(SupportsServiceByDispatch(root.Get(), "ProcessFlow_Internal"));
    EXPECT_TRUE(SupportsServiceByDispatch(root.Get(), "ProcessFlow_CustomEventsOnly"));
    EXPECT_FALSE(SupportsServiceByDispatch(root.Get(), "TarvoDriver"));

    EXPECT_EQ(Call(Root.Get(), pf::StageName).ToString(), "Build");
    EXPECT_EQ(Call(Root.Get(), pf::StageCaption).ToString(), "&Build");
    EXPECT_EQ(Call(Root.Get(), pf::StageDescription).ToString(), "Build Bit File");
    EXPECT_EQ(Call(Root.Get(), pf::InputDescription).ToString(), "EDIF Files");
    EXPECT_EQ(Call(Root.Get(), pf::OutputDescription).ToString(), "Bit File");
    EXPECT_TRUE(Call(Root.Get(), pf::IsCategory).ToBool());
    EXPECT_FALSE(Call(A.Get(), pf::IsCategory).ToBool());
    EXPECT_TRUE(Call(Root.Get(), pf::CanRun).ToBool());
    // Before any run, the last result comes back as a VT_I4 variant of 0.
    EXPECT_EQ(Call(Root.Get(), pf::LastRunResult).Describe(), "VT_I4:0");
    // No a.out exists yet, so A is Missing.
    EXPECT_EQ(Call(A.Get(), pf::FlowState).ToInt32(), static_cast<int32_t>(S::eFlowState_Missing));
    EXPECT_EQ(Call(Root.Get(), pf::GetChildStageCount).ToInt32(), 3);
    EXPECT_EQ(Call(A.Get(), pf::GetParentStage).ToDispatch().Get(), root.Get());
    EXPECT_EQ(Call(C.Get(), pf::GetDependenciesCount).ToInt32(), 1);
    EXPECT_EQ(Call(C.Get(), pf::GetDependency, {0}).ToDispatch().Get(), Node(B.Get()).Get());
    Variant out;
    // Index 3 is past the three children, and a null dependency is refused. Both calls fail with
    // E_UNEXPECTED.
    EXPECT_EQ(TryCallDispatch(root.Get(), pf::GetChildStage, {Variant(3)}, &out), E_UNEXPECTED);
    EXPECT_EQ(TryCallDispatch(root.Get(), pf::AddDependency, {Variant(nullptr)}, &out), E_UNEXPECTED);

    // The base path and project given to the root are passed down to child C.
    Call(Root.Get(), pf::SetBasePath, {"/out/top"});
    Call(Root.Get(), pf::ProjectChanged, {"/p/top.PrjFpg"});
    EXPECT_EQ(Call(C.Get(), pf::GetBasePath).ToString(), "/out/top");
    EXPECT_EQ(C->GetProject().Get(), nullptr); // the host knows no such project

    // Clearing the children also clears their parent link, and an empty category cannot run.
    Call(Root.Get(), pf::ClearChildren);
    EXPECT_EQ(Call(Root.Get(), pf::GetChildStageCount).ToInt32(), 0);
    EXPECT_FALSE(Call(Root.Get(), pf::CanRun).ToBool());
    EXPECT_FALSE(Call(A.Get(), pf::GetParentStage).ToDispatch());
}

TEST_F(Flow, ChildrenFollowTheirDependencies) {
    std::vector<ComPtr<TestStage>> s;
    for (const char* name : {"Build", "Map", "PAR", "Trace", "Prog", "Prom"})
        s.push_back(MakeCounted<TestStage>(name, Dir / name, Log));
    for (size_t i = 1; i < s.size(); ++i)
        s[i]->AddDependency(AsDispatch(s[i - 1]).Get());
    auto cat = MakeCounted<TProcessFlowCategory>("X", "", "", "", "");
    // The stages are added as 0,1,2,5,4,3, yet they must read back in dependency order.
    for (size_t i : {0, 1, 2, 5, 4, 3})
        cat->AddChildStage(AsDispatch(s[i]).Get());
    std::vector<std::string> order;
    for (int32_t i = 0; i < cat->GetChildStageCount(); ++i)
        order.push_back(CallDispatch(cat->GetChildStage(i), pf::StageName).ToString());
    EXPECT_EQ(order, (std::vector<std::string>{"Build", "Map", "PAR", "Trace", "Prog", "Prom"}));
}

TEST_F(Flow, UpToDateStates) {
    // In the second case B (-20) is older than A (-10), so B is OutOfDate. C (-5) is OutOfDate too
    // because it follows B. In the last case A is Missing, which makes B OutOfDate rather than
    // Missing.
    struct Case {
        int AgeA, AgeB, AgeC; // seconds from now; 0 = no output
        S A, B, C, Root;
    } cases[] = {
        {-30, -20, -10, S::eFlowState_UpToDate, S::eFlowState_UpToDate, S::eFlowState_UpToDate,
         S::eFlowState_UpToDate},
        // B older than A: B and everything after it is out of date.
        {-10, -20, -5, S::eFlowState_UpToDate, S::eFlowState_OutOfDate, S::eFlowState_OutOfDate,
         S::eFlowState_OutOfDate},
        // A missing output is Missing even when its inputs are older.
        {-30, -20, 0, S::eFlowState_UpToDate, S::eFlowState_UpToDate, S::eFlowState_Missing,
         S::eFlowState_Missing},
        {0, -20, -10, S::eFlowState_Missing, S::eFlowState_OutOfDate, S::eFlowState_OutOfDate,
         S::eFlowState_OutOfDate},
    };
    // Every case removes all three outputs, then ages only those with a nonzero age.
    for (const auto& c : cases) {
        for (auto [name, age] : {std::pair{"a.out", c.AgeA}, {"b.out", c.AgeB}, {"c.out", c.AgeC}}) {
            std::filesystem::remove(Dir / name);
            if (age) Age(Dir / name, age);
        }
        Call(Root.Get(), pf::UpdateFlowState);
        EXPECT_EQ(A->FlowState(), c.A);
        EXPECT_EQ(B->FlowState(), c.B);
        EXPECT_EQ(C->FlowState(), c.C);
        EXPECT_EQ(Root->FlowState(), c.Root);
        // A second UpdateFlowState returns false because no state changed.
        EXPECT_FALSE(Call(Root.Get(), pf::UpdateFlowState).ToBool()); // nothing changed since
    }
}

TEST_F(Flow, EntryPointsRunWhatTheyShould) {
    struct Case {
        const char* Name;
        DISPID Entry;
        bool OnRoot; // else on C
        bool BOutOfDate;
        std::vector<std::string> Runs;
    } cases[] = {
        {"RunIfOutOfDate, up to date", pf::RunIfOutOfDate, false, false, {}},
        {"RunIfOutOfDate, B out of date", pf::RunIfOutOfDate, false, true, {"B", "C"}},
        {"Run forces the stage only", pf::Run, false, false, {"C"}},
        {"Run brings dependencies up to date", pf::Run, false, true, {"B", "C"}},
        {"RunAll forces everything", pf::RunAll, true, false, {"A", "B", "C"}},
        {"RunWholeStage forces the last step", pf::RunWholeStage, true, false, {"C"}},
        {"RunWholeStage runs what is out of date", pf::RunWholeStage, true, true, {"B", "C"}},
    };
    for (const auto& c : cases) {
        AllBuilt();
        // At -40, b.out is older than a.out (-30), so B and C are out of date while A stays up to
        // date.
        if (c.BOutOfDate) Age(Dir / "b.out", -40);
        Log.clear();
        // The cast gives both branches of the conditional one pointer type.
        EXPECT_EQ(RunBy(c.Entry, c.OnRoot ? static_cast<TTarvoAbstractProcessFlow*>(Root.Get()) : C.Get()),
                  R::eFlowRun_Success)
            << c.Name;
        EXPECT_EQ(Log, c.Runs) << c.Name;
        // Each case must leave both C and the root with a Success result.
        EXPECT_EQ(C->LastRunResult(), R::eFlowRun_Success) << c.Name;
        EXPECT_EQ(Root->LastRunResult(), R::eFlowRun_Success) << c.Name;
        EXPECT_FALSE(Root->IsRunning());
    }
}

TEST_F(Flow, FailedDependencyStopsTheRun) {
    B->OnRun = [] { return R::eFlowRun_Failure; };
    // A runs and B fails, so C never starts and its result is DidNotRun.
    EXPECT_EQ(RunBy(pf::Run, C.Get()), R::eFlowRun_Failure);
    EXPECT_EQ(Log, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(A->LastRunResult(), R::eFlowRun_Success);
    EXPECT_EQ(B->LastRunResult(), R::eFlowRun_Failure);
    EXPECT_EQ(C->LastRunResult(), R::eFlowRun_DidNotRun);
    EXPECT_EQ(Root->LastRunResult(), R::eFlowRun_Failure); // the last node that finished
}

TEST_F(Flow, StageWithoutDependenciesInheritsTheCategorys) {
    auto outer = MakeCounted<TProcessFlowCategory>("Outer", "", "", "", "");
    auto pre = MakeCounted<TestStage>("Pre", Dir / "pre.out", Log);
    auto cat = MakeCounted<TProcessFlowCategory>("Inner", "", "", "", "");
    auto lone = MakeCounted<TestStage>("Lone", Dir / "lone.out", Log);
    // Lone has no dependencies of its own; the inner category depends on Pre.
    cat->AddDependency(AsDispatch(pre).Get());
    cat->AddChildStage(AsDispatch(lone).Get());
    outer->AddChildStage(AsDispatch(pre).Get());
    outer->AddChildStage(AsDispatch(cat).Get());
    Age(Dir / "pre.out", -10);
    Age(Dir / "lone.out", -20); // older than the category's dependency
    outer->UpdateFlowState();
    // Lone is OutOfDate because pre.out (-10) is newer than lone.out (-20).
    EXPECT_EQ(lone->FlowState(), S::eFlowState_OutOfDate);
    EXPECT_EQ(cat->FlowState(), S::eFlowState_OutOfDate);

    // With pre.out gone, Pre is Missing, so running Lone runs Pre first.
    std::filesystem::remove(Dir / "pre.out");
    outer->UpdateFlowState();
    EXPECT_EQ(CallDispatch(AsDispatch(lone), pf::Run, {Variant(nullptr)}).ToInt32(),
              Ord(R::eFlowRun_Success));
    EXPECT_EQ(Log, (std::vector<std::string>{"Pre", "Lone"}));
}

TEST_F(Flow, NoNodeIsPlacedBelowItself) {
    // Found by the Invoke fuzzer: a category made its own child ran its end
    // of run on itself until the stack gave out.
    auto outer = MakeCounted<TProcessFlowCategory>("Outer", "", "", "", "");
    auto inner = MakeCounted<TProcessFlowCategory>("Inner", "", "", "", "");
    auto stage = MakeCounted<TestStage>("Stage", Dir / "stage.out", Log);
    outer->AddChildStage(AsDispatch(inner).Get());
    inner->AddChildStage(AsDispatch(stage).Get());
    Variant out;
    // Each attempt would put a node below itself: outer into itself, outer into its own child, a
    // descendant as outer's parent, and the stage as its own parent.
    const std::pair<IDispatch*, std::pair<DISPID, IDispatch*>> refused[] = {
        {AsDispatch(outer).Get(), {pf::AddChildStage, AsDispatch(outer).Get()}},
        {AsDispatch(inner).Get(), {pf::AddChildStage, AsDispatch(outer).Get()}},
        {AsDispatch(outer).Get(), {pf::SetParentStage, AsDispatch(stage).Get()}},
        {AsDispatch(stage).Get(), {pf::SetParentStage, AsDispatch(stage).Get()}},
    };
    for (const auto& [node, call] : refused)
        EXPECT_EQ(TryCallDispatch(node, call.first, {Variant(call.second)}, &out), E_UNEXPECTED);
    // The refused calls leave the tree unchanged, and outer still runs to success.
    EXPECT_EQ(outer->GetChildStageCount(), 1);
    EXPECT_EQ(inner->GetChildStageCount(), 1);
    EXPECT_FALSE(outer->GetParentStage());
    EXPECT_EQ(CallDispatch(AsDispatch(outer), pf::Run, {Variant(nullptr)}).ToInt32(), Ord(R::eFlowRun_Success));
}

TEST_F(Flow, StopAndCancel) {
    // Stop while a dependency runs: the dependent stage does not start and
    // is Cancelled, having passed its dependency step.
    B->OnRun = [this] {
        // Stop is called on the root while B runs, even though B reports success.
        Root->Stop();
        return R::eFlowRun_Success;
    };
    EXPECT_EQ(RunBy(pf::RunAll, C.Get()), R::eFlowRun_Cancelled);
    EXPECT_EQ(Log, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(C->LastRunResult(), R::eFlowRun_Cancelled);

    // Stopped between the steps of a category: the category's run is
    // Cancelled, not a success, and the later step never starts.
    Log.clear();
    // Run from the root, B's Stop again ends the run after B.
    EXPECT_EQ(RunBy(pf::RunAll, Root.Get()), R::eFlowRun_Cancelled);
    EXPECT_EQ(Log, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(C->LastRunResult(), R::eFlowRun_DidNotRun);
    EXPECT_EQ(Root->LastRunResult(), R::eFlowRun_Cancelled);

    // A dependency cancelled: the run ends with its result, the dependent
    // stage did not run. The next run clears the stop.
    Log.clear();
    // This time B returns Cancelled itself, without calling Stop.
    B->OnRun = [] { return R::eFlowRun_Cancelled; };
    EXPECT_EQ(RunBy(pf::Run, C.Get()), R::eFlowRun_Cancelled);
    EXPECT_EQ(C->LastRunResult(), R::eFlowRun_DidNotRun);
    B->OnRun = nullptr;
    Log.clear();
    // The new run starts with the stop cleared, so all three stages run.
    EXPECT_EQ(RunBy(pf::RunAll, Root.Get()), R::eFlowRun_Success);
    EXPECT_EQ(Log, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(Flow, RunnerHearsOfTheRunAndNodesKnowWhatRuns) {
    FakePtr runner = DispatchObject::Make<FakeObject>();
    std::vector<std::string> heard;
    runner->On(dispid::FlowRunner::RunStarted, [&](const DispatchArgs&) {
        heard.push_back("started");
        return Variant();
    });
    runner->On(dispid::FlowRunner::RunFinished, [&](const DispatchArgs&) {
        heard.push_back("finished");
        return Variant();
    });
    runner->On(dispid::FlowRunner::StageStarting, [&](const DispatchArgs& a) {
        // StageStarting passes the stage object as argument 0. The category "Build" is heard
        // before its children.
        heard.push_back(CallDispatch(a.Object(0), pf::StageName).ToString());
        return Variant();
    });
    DispatchPtr runningDuringB;
    bool nestedRunRefused = false;
    B->OnRun = [&] {
        // During B's run the root reports B as the running stage.
        runningDuringB = Call(Root.Get(), pf::RunningStage).ToDispatch();
        Variant ignored;
        // Starting A while the run is active must fail.
        nestedRunRefused =
            Failed(TryCallDispatch(Node(A.Get()).Get(), pf::Run, {Variant(nullptr)}, &ignored));
        // OnRun replaces the default write, so B writes its own output.
        test::WriteText(Dir / "b.out", "B");
        return R::eFlowRun_Success;
    };
    EXPECT_EQ(RunBy(pf::RunAll, Root.Get(), runner.Get()), R::eFlowRun_Success);
    EXPECT_EQ(heard, (std::vector<std::string>{"started", "Build", "A", "B", "C", "finished"}));
    EXPECT_EQ(runningDuringB.Get(), Node(B.Get()).Get());
    EXPECT_TRUE(nestedRunRefused);
    EXPECT_FALSE(Call(Root.Get(), pf::RunningStage).ToDispatch());
}

TEST_F(Flow, ErrorsEndTheRunAsFailure) {
    FakePtr runner = DispatchObject::Make<FakeObject>();
    int finished = 0;
    runner->On(dispid::FlowRunner::RunFinished, [&](const DispatchArgs&) {
        ++finished;
        return Variant();
    });
    // OnOther answers the runner calls not handled above with an empty variant.
    runner->OnOther([](DISPID, const DispatchArgs&) { return Variant(); });
    // The exception becomes E_UNEXPECTED. RunFinished is still sent exactly once, B is marked
    // Failure, and no node stays running.
    B->OnRun = []() -> R { throw std::runtime_error("tool exploded"); };
    Variant out;
    EXPECT_EQ(TryCallDispatch(Node(Root.Get()).Get(), pf::RunAll, {Variant(runner.Get())}, &out),
              E_UNEXPECTED);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(B->LastRunResult(), R::eFlowRun_Failure);
    EXPECT_FALSE(Root->IsRunning());
    EXPECT_FALSE(B->IsRunning());

    // Dependencies in a circle fail the run instead of recursing forever.
    B->OnRun = nullptr;
    // A now depends on C, which closes the circle A -> C -> B -> A.
    A->AddDependency(AsDispatch(C).Get());
    EXPECT_EQ(TryCallDispatch(Node(C.Get()).Get(), pf::RunAll, {Variant(nullptr)}, &out), E_UNEXPECTED);
    EXPECT_FALSE(Root->IsRunning());
    A->ClearDependencies(); // the circle would keep the stages alive
}

TEST_F(Flow, ReportsReachOutputAndMessages) {
    // The text contains '|', the parameter separator. In the message it becomes U+00A6, while the
    // output line keeps the original text.
    A->ReportError("ERROR:Map:12 - bad | worse", 0, "ShowInOutput=3", "WorkspaceManager:View");
    A->ReportWarning("careful", 1);
    A->ReportInfo("info", 2);
    // An empty progress text gives the "---" output line and no message. OutputSeparator adds the
    // dashed line.
    A->ReportProgress("");
    A->OutputSeparator();
    EXPECT_EQ(Host.Output, (std::vector<std::string>{"ERROR:Map:12 - bad | worse", "careful", "info", "---",
                                                     "---------------------"}));
    ASSERT_EQ(Host.Messages.size(), 3u);
    EXPECT_EQ(Host.Messages[0].Parameters,
              "Class=ProcessFlowError|Text=ERROR:Map:12 - bad \u00a6 worse|Source=A|"
              "Document=A.in|CallBackProcess=WorkspaceManager:View|ImageIndex=73");
    EXPECT_EQ(Host.Messages[0].CallBack, "ShowInOutput=3");
    EXPECT_EQ(Host.Messages[1].Parameters,
              "Class=ProcessFlowWarning|Text=careful|Source=A|Document=A.in|"
              "CallBackProcess=|ImageIndex=72|ReplaceLastMessageIfSameClass=True");
    EXPECT_EQ(Host.Messages[2].Parameters,
              "Class=ProcessFlowInfo|Text=info|Source=A|Document=A.in|"
              "CallBackProcess=|ImageIndex=71|ReplaceLastMessageOfSameClass=True");
    // ReportInfo's second argument appears in the fake's status text after '@'.
    EXPECT_EQ(Host.StatusTexts, (std::vector<std::string>{"info@2"}));

    Host.HasWorkspace = false; // no workspace: nothing to write to
    A->ReportError("lost");
    // With no workspace, neither the output nor the messages grow.
    EXPECT_EQ(Host.Output.size(), 5u);
    EXPECT_EQ(Host.Messages.size(), 3u);
}

} // namespace
} // namespace tvo
