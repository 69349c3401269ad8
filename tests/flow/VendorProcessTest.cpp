#include "flow/FlowStage_VendorProcess.h"

#include "FakeHost.h"
#include "TestSupport.h"
#include "host/Dispids.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tvo {
namespace {

using R = TFlowRunResult;
using test::FakeHost;
using test::FakeObject;
using test::FakePtr;
using test::ReadText;
using test::TempDir;
using test::WriteText;

// The trailing "# the tool greets" uses the comment marker declared above, and
// FilesReportsAndOptions expects it gone from the script line; $part.Value takes the Part option's
// default, giving "set part xc7k325t".
constexpr const char* Definitions = R"(<Options>
  <comment>#</comment>
  <command_filename>map.cmd</command_filename>
  <command pos="head">set part $part.Value</command>
  <script pos="head">--say "INFO:Map:1 - starting" # the tool greets</script>
  <section Id="Output">
    <option id="Part"><kind>string</kind><flag>part</flag><valueonly/><default_value>xc7k325t</default_value></option>
    <option id="Produce"><kind>enum</kind><flag>write</flag><values>yes,no</values><default_value>yes</default_value>
      <script_default>--write top.ncd</script_default><script id="yes">--write top.ncd</script>
      <command_default>write top.ncd</command_default></option>
  </section>
</Options>
)";

// Points the stage at the definitions file the fixture writes and lets a test set the constraint
// extension.
class ToolStage : public TFlowStage_VendorProcess {
public:
    // The report list "_map.mrp,.PAR," ends in a comma, so it has three entries and the empty
    // third one gives the base path itself, as FilesReportsAndOptions checks.
    ToolStage(IDispatch* driver, std::string path)
        : TFlowStage_VendorProcess(".ngd", ".ncd", "_map.mrp,.PAR,", "Map", "&Map Design To FPGA",
                                   "Map Design To FPGA Primitives", "MAP", std::move(path), driver) {}
    std::string DefaultOptionsFileName() override { return "DefaultOptions_Test.xml"; }
    void SetConstraintsExt(std::string ext) { FConstraintsExt = std::move(ext); }
};

class VendorStage : public ::testing::Test {
protected:
    VendorStage() : Host(Dir.Path()) {
        Driver = DispatchObject::Make<FakeObject>();
        Driver->On(dispid::DeviceInformation::GetDeviceName,
                   [](const DispatchArgs&) { return Variant("XC7K325T"); });
        Driver->On(dispid::DeviceInformation::GetVendorName,
                   [](const DispatchArgs&) { return Variant("Xilinx"); });
        WriteText(Dir / "DefaultOptions_Test.xml", Definitions);
        // Entries are split by CRLF with a blank line between them; the run case "ignored lines
        // are output only" shows an entry matches inside a longer line and whatever its case ("x
        // PHYSDESIGNRULES:367").
        WriteText(Dir / "FPGAMessagesToIgnore.txt", "Par:288\r\n\r\nphysdesignrules:367\r\n");
        // A design folder whose name a shell would take apart.
        Design = Dir / "de sign; $(id) `id` 'q' \"d\"";
        std::filesystem::create_directory(Design);
        Base = Design + "/top";
        Host.AddProject("/p/top.PrjFpg");
        Stage = MakeCounted<ToolStage>(Driver.Get(), test::StandinTool());
        Stage->SetBasePath(Base);
        Stage->ProjectChanged("/p/top.PrjFpg");
    }
    // Clears what the host recorded, so each run's checks see only that run; the result comes back
    // as an int through dispatch and is cast to the enum.
    R Run() {
        Host.Output.clear();
        Host.Messages.clear();
        return static_cast<R>(
            CallDispatch(AsDispatch(Stage), dispid::ProcessFlow::Run, {Variant(nullptr)}).ToInt32());
    }

    TempDir Dir;
    FakeHost Host;
    FakePtr Driver;
    std::string Design, Base;
    ComPtr<ToolStage> Stage;
};

TEST_F(VendorStage, FilesReportsAndOptions) {
    EXPECT_EQ(Stage->InputFile(), Base + ".ngd");
    EXPECT_EQ(Stage->OutputFile(), Base + ".ncd");
    EXPECT_EQ(Stage->InputDescription(), "top.ngd");
    EXPECT_EQ(Stage->OutputDescription(), "top.ncd");
    // Three reports from the list above; index 3 is past the end and gives an empty path.
    EXPECT_EQ(Stage->ReportCount(), 3);
    EXPECT_EQ(Stage->ReportPath(0), Base + "_map.mrp");
    EXPECT_EQ(Stage->ReportPath(1), Base + ".PAR");
    EXPECT_EQ(Stage->ReportPath(2), Base);
    EXPECT_EQ(Stage->ReportPath(3), "");
    EXPECT_EQ(Stage->Options->Device(), "XC7K325T");
    EXPECT_EQ(Stage->Options->Tool(), "14.7");
    EXPECT_TRUE(Stage->CanEditProperties()); // the definitions came from the System folder
    EXPECT_FALSE(Stage->ThisStage_OutputExists());
    EXPECT_EQ(Stage->ThisStage_DateTimeUpdated(), 0);

    std::vector<std::string> cmd, scr;
    bool readOnly = false;
    // Both lists come from the definitions: the head lines first, then Produce's lines for its
    // default "yes".
    EXPECT_TRUE(Stage->BuildCommandLines(&cmd, &scr, readOnly, false));
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(cmd, (std::vector<std::string>{"set part xc7k325t", "write top.ncd"}));
    EXPECT_EQ(scr, (std::vector<std::string>{"--say \"INFO:Map:1 - starting\"", "--write top.ncd"}));

    // Custom text replaces the generated lines of its list only.
    Stage->Options->CustomUser_Scr = "  --say custom  \r\n--exit 0";
    // Custom script text is split at the CRLF and each line is trimmed, so "  --say custom  "
    // becomes "--say custom".
    EXPECT_TRUE(Stage->BuildCommandLines(nullptr, &scr, readOnly, false));
    EXPECT_EQ(scr, (std::vector<std::string>{"--say custom", "--exit 0"}));
    // Each script line is joined with a leading space, and the same call writes the command list
    // to map.cmd in the design folder, each line ended by a line feed.
    EXPECT_EQ(Stage->BuildParameters(), " --say custom --exit 0");
    EXPECT_EQ(ReadText(Design + "/map.cmd"), "set part xc7k325t\nwrite top.ncd\n");

    // The host has the command file open: its editor text is replaced.
    Host.OpenDocuments[Design + "/map.cmd"] = "old";
    std::filesystem::remove(Design + "/map.cmd");
    Stage->BuildParameters();
    EXPECT_EQ(Host.OpenDocuments[Design + "/map.cmd"], "set part xc7k325t\nwrite top.ncd\n");
    EXPECT_FALSE(FileExists(Design + "/map.cmd"));
}

// Each case's tool arguments come from CustomUser_Scr; a null Summary means the expected text is
// "Failed To Generate File" with the output path. The first message is always Progress; the
// summary is Progress on success and Info on failure, and a line like "plain" gives no message at
// all.
TEST_F(VendorStage, RunJudgedByOutputFileAndErrors) {
    struct Case {
        const char* Name;
        std::string Args;
        bool OldOutput;
        R Result;
        std::vector<std::string> Classes; // of the messages, in order
        const char* Summary;              // the last message's text
    } cases[] = {
        {"generated options",
         "",
         false,
         R::eFlowRun_Success,
         {"ProcessFlowProgress", "ProcessFlowInfo", "ProcessFlowProgress"},
         "MAP - Completed Successfully"},
        {"classified lines",
         "--say \"   warning: lower case\" --say \"Info mixed case\" --say \"CRITICAL WARNING:x\" --say "
         "plain "
         "--write top.ncd",
         false,
         R::eFlowRun_Success,
         {"ProcessFlowProgress", "ProcessFlowWarning", "ProcessFlowInfo", "ProcessFlowWarning",
          "ProcessFlowProgress"},
         "MAP - Completed Successfully"},
        {"an error line fails the stage",
         "--err \"ERROR:Map:3 - broken\" --write top.ncd",
         false,
         R::eFlowRun_Failure,
         {"ProcessFlowProgress", "ProcessFlowError", "ProcessFlowInfo"},
         "MAP - Errors Occurred"},
        {"a summary that begins with Errors counts as an error",
         "--say \"Errors: 0\" --write top.ncd",
         false,
         R::eFlowRun_Failure,
         {"ProcessFlowProgress", "ProcessFlowError", "ProcessFlowInfo"},
         "MAP - Errors Occurred"},
        {"ignored lines are output only",
         "--say \"ERROR:Par:288 - not really\" --say \"x PHYSDESIGNRULES:367\" "
         "--write top.ncd",
         false,
         R::eFlowRun_Success,
         {"ProcessFlowProgress", "ProcessFlowProgress"},
         "MAP - Completed Successfully"},
        {"no output, exit code 0",
         "--say done",
         false,
         R::eFlowRun_Failure,
         {"ProcessFlowProgress", "ProcessFlowInfo"},
         nullptr},
        {"an old output does not make a success",
         "--exit 0",
         true,
         R::eFlowRun_Failure,
         {"ProcessFlowProgress", "ProcessFlowInfo"},
         nullptr},
    };
    for (const auto& c : cases) {
        // Both the output and its backup are removed so that no earlier case's file decides this
        // one.
        std::filesystem::remove(Base + ".ncd");
        std::filesystem::remove(Base + ".~.ncd");
        // An existing output is moved to the ".~.ncd" backup before the run, so the case "an old
        // output does not make a success" fails when the tool writes nothing new.
        if (c.OldOutput) WriteText(Base + ".ncd", "old");
        Stage->Options->CustomUser_Scr = c.Args;
        EXPECT_EQ(Run(), c.Result) << c.Name;
        EXPECT_EQ(Host.MessageValues("Class"), c.Classes) << c.Name;
        const std::string summary =
            c.Summary ? c.Summary : "MAP - Failed To Generate File : " + Base + ".ncd";
        EXPECT_EQ(Host.MessageValues("Text").back(), summary) << c.Name;
        EXPECT_EQ(Host.Output.back(), "---------------------") << c.Name;
        EXPECT_EQ(Host.Output.front(), "Running " + test::StandinTool() + "...") << c.Name;
        EXPECT_EQ(Host.MessageValues("Document").front(), "top.ngd");
        if (c.OldOutput) {
            EXPECT_EQ(ReadText(Base + ".~.ncd"), "old");
            EXPECT_FALSE(FileExists(Base + ".ncd"));
        }
    }
    // Each message of a tool line points at its output line.
    Stage->Options->CustomUser_Scr = "--say \"WARNING:Map:9 - w\" --write top.ncd";
    Run();
    // Three messages: the start, the warning and the summary.
    ASSERT_EQ(Host.Messages.size(), 3u);
    EXPECT_EQ(Host.Messages[1].CallBack, "ShowInOutput=2");
    EXPECT_EQ(Host.Output[2], "WARNING:Map:9 - w");
    EXPECT_EQ(Host.MessageValues("CallBackProcess")[1], "WorkspaceManager:View");
    // Every busy cursor the run set was restored, including on failing runs.
    EXPECT_EQ(Host.BusyCursors, Host.RestoredCursors);
}

// Text after the program in the application path is passed to the tool ahead of the generated
// script.
TEST_F(VendorStage, FixedArgumentsOfTheApplicationPathComeFirst) {
    auto stage = MakeCounted<ToolStage>(Driver.Get(), test::StandinTool() + " --say fixed");
    stage->SetBasePath(Base);
    stage->Options->CustomUser_Scr = "--say generated --write top.ncd";
    Host.Output.clear();
    EXPECT_EQ(stage->DoRun(nullptr), R::eFlowRun_Success);
    EXPECT_EQ(Host.Output[0], "Running " + test::StandinTool() + "...");
    EXPECT_EQ(Host.Output[1], "    Parameters: --say fixed --say generated --write top.ncd");
    EXPECT_EQ(Host.Output[2], "fixed");
    EXPECT_EQ(Host.Output[3], "generated");
}

TEST_F(VendorStage, StopAbortsTheTool) {
    Stage->Options->CustomUser_Scr = "--say ready --sleep 20000 --write top.ncd";
    // The pump hook calls Stop once the tool has printed "ready"; the 20000 ms sleep would outlast
    // the 10-second bound below, so meeting it shows the tool was ended.
    Host.OnPump = [this] {
        if (!Host.Output.empty() && Host.Output.back() == "ready") Stage->Stop();
    };
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Run(), R::eFlowRun_Cancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // Only the start message: a cancelled run reports no summary.
    EXPECT_EQ(Host.MessageValues("Class"), (std::vector<std::string>{"ProcessFlowProgress"})); // no summary
    EXPECT_EQ(Stage->ExecWrapper, nullptr);
    // The --write comes after the sleep, so a stopped tool leaves no output.
    EXPECT_FALSE(FileExists(Base + ".ncd"));
}

TEST_F(VendorStage, ToolThatCannotStartFailsTheRunCall) {
    auto stage = MakeCounted<ToolStage>(Driver.Get(), "/nonexistent/tvo-tool");
    stage->SetBasePath(Base);
    try {
        CallDispatch(AsDispatch(stage), dispid::ProcessFlow::Run, {Variant(nullptr)});
        FAIL() << "no error";
    } catch (const DispatchError& e) {
        // A tool that cannot start turns into a dispatch error carrying the system's error text,
        // yet the stage still records a failed run.
        EXPECT_EQ(e.Status, E_UNEXPECTED);
        EXPECT_STREQ(e.what(), "Cannot run /nonexistent/tvo-tool: No such file or directory");
    }
    EXPECT_EQ(stage->LastRunResult(), R::eFlowRun_Failure);
    EXPECT_EQ(Host.BusyCursors, Host.RestoredCursors);
}

TEST_F(VendorStage, ProjectOptionsAndTheDialog) {
    // Stored values live in section "MapMAP"; the stored "a#0Ab" reads back as "a\nb".
    Host.Stored("/p/top.PrjFpg", "MapMAP", "Produce") = "no";
    Host.Stored("/p/top.PrjFpg", "MapMAP", "CustomOptionsUser_Cmd") = "a#0Ab";
    Stage->ProjectChanged("/p/top.PrjFpg");
    EXPECT_EQ(Stage->Options->GetOption("Produce")->GetValue(), "no");
    EXPECT_EQ(Stage->Options->CustomUser_Cmd, "a\nb");

    // The project names a related project: its storage is the one used.
    Host.AddProject("/p/related.PrjFpg");
    // The related project has nothing stored, so Produce falls back to its default "yes".
    Host.RelatedProjects["/p/top.PrjFpg"] = "/p/related.PrjFpg";
    Stage->ProjectChanged("/p/top.PrjFpg");
    EXPECT_EQ(Stage->Options->GetOption("Produce")->GetValue(), "yes");

    // The dialog: OK saves the edited values, Cancel does not.
    for (bool ok : {false, true}) {
        // The hook stands in for the dialog: it edits Produce and returns whether OK was pressed.
        SetOptionsDialogHook([ok](TFPGAOptions& options, TFlowStage_VendorProcess& stage) {
            EXPECT_EQ(stage.StageName(), "Map");
            auto* produce = options.GetOption("Produce");
            produce->TemporaryActive = true;
            produce->SetValue("no");
            return ok;
        });
        Stage->EditProperties();
        // Only the OK pass stores the value, and into the related project's storage.
        EXPECT_EQ(Host.IsStored("/p/related.PrjFpg", "MapMAP", "Produce"), ok);
    }
    // Clears the hook so no later test sees it.
    SetOptionsDialogHook(nullptr);
    EXPECT_EQ(Host.Stored("/p/related.PrjFpg", "MapMAP", "Produce"), "no");
}

// Merging takes the project's files whose extension matches regardless of case, in project order,
// skips the base's own merged file though the project lists it, and appends the base's _BUILD
// file; CRLF becomes LF.
TEST_F(VendorStage, ConstraintFilesAreMerged) {
    Stage->SetConstraintsExt(".ucf");
    WriteText(Design + "/a.ucf", "NET a LOC = A1;\r\n");
    WriteText(Design + "/b.UCF", "NET b LOC = B1;\n");
    WriteText(Design + "/c.vhd", "entity c is\n");
    WriteText(Base + ".ucf", "stale merge\n");
    WriteText(Base + "_BUILD.ucf", "NET build LOC = C1;\n");
    Host.AddProject("/p/m.PrjFpg", {Design + "/a.ucf", Design + "/c.vhd", Base + ".ucf", Design + "/b.UCF"});
    Stage->ProjectChanged("/p/m.PrjFpg");
    Stage->MergeConstraintFiles();
    const std::string merged = "NET a LOC = A1;\nNET b LOC = B1;\nNET build LOC = C1;\n";
    EXPECT_EQ(ReadText(Base + ".ucf"), merged);
    // The stale merged file is never read back in, so a second merge gives the same text.
    Stage->MergeConstraintFiles(); // the result does not grow
    EXPECT_EQ(ReadText(Base + ".ucf"), merged);
}

} // namespace
} // namespace tvo
