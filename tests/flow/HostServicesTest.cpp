// The reference host's flow services, and the plug-in's flow code running
// against them: projects read from their folders, option storage kept in the
// project folder, the vendor-tool manager read from a settings file, the
// output and messages panels, and a tool run through the whole chain.
#include "flow/FlowHost.h"
#include "flow/FlowStage_VendorProcess.h"
#include "flow/VendorTools.h"
#include "refhost/flow/FlowServices.h"

#include "TestSupport.h"
#include "host/Dispids.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tvo {
namespace {

using refhost::FlowConfig;
using refhost::FlowRunner;
using refhost::FlowServices;
using refhost::HostConfig;
using refhost::ReferenceHost;
using test::ReadText;
using test::TempDir;
using test::WriteText;

HostConfig QuietHost(const TempDir& dir) {
    HostConfig config;
    config.OptionsFile = dir / "host.options";
    return config;
}

class HostServices : public ::testing::Test {
protected:
    // Dir is declared before Host, so the temporary folder exists when QuietHost(Dir) runs. The
    // project, board and settings files are written only after the host is built.
    HostServices() : Host(QuietHost(Dir)) {
        std::filesystem::create_directories(Dir / "System");
        std::filesystem::create_directories(Dir / "proj/src");
        std::filesystem::create_directories(Dir / "board");
        // Paths in this manifest are relative to its folder: Output "out/top" becomes
        // Dir/proj/out/top. The two Document lines keep their order as indexes 0 and 1. The
        // leading ';' line is a comment, and Related names the board folder.
        WriteText(Dir / "proj/project.ini",
                  "; the design\n[Project]\nName = top\nOutput = out/top\n"
                  "Related = ../board\nDocument = src/top.edf\nDocument = top.ucf\n");
        // This manifest is only a lower-case section header with no Name. The related project
        // still opens from it and takes its name, "board", from its folder.
        WriteText(Dir / "board/project.ini", "[project]\n");
        // The first vendor section sets every value the tool-manager test reads back, including
        // UpToDate = no. The second section only says the tools are not installed.
        WriteText(Dir / "tools.ini", "[Xilinx]\nDescriptor = Xilinx ISE 14.7\nVersion = 14.7\n"
                                     "Folder = /opt/Xilinx/bin\nAdditionalFolder = /opt/Xilinx/common\n"
                                     "Tool.NGDBuild = /opt/Xilinx/bin/ngdbuild\nUpToDate = no\n"
                                     "[Lattice]\nInstalled = false\n");
    }
    // Passing tools = false leaves ToolsFile unset. Without a settings file the services offer no
    // "FPGAFlow" module, as the vendor-tool test checks at its end.
    FlowConfig Config(bool tools = true) {
        FlowConfig config;
        config.SystemFolder = Dir / "System";
        if (tools) config.ToolsFile = Dir / "tools.ini";
        return config;
    }
    // Each call fetches the workspace from the host anew rather than keeping it.
    DispatchPtr Workspace() { return HostWorkspace(); }

    TempDir Dir;
    ReferenceHost Host;
};

TEST_F(HostServices, ProjectsDocumentsAndOptionStorage) {
    FlowServices flow(Host, Config());
    // OpenProject returns a reference kept by the services. Opening the same folder with a
    // trailing slash must give back that same object, not a second project.
    const auto& project = flow.OpenProject(Dir / "proj");
    EXPECT_EQ(&flow.OpenProject(Dir / "proj/"), &project); // opened once
    EXPECT_EQ(project.Manifest.Output, Dir / "proj/out/top");

    namespace w = dispid::Workspace;
    namespace p = dispid::Project;
    // Only the opened project counts here. The related board project is opened later by
    // GetRelatedProject, which raises the count to 2.
    EXPECT_EQ(CallDispatch(Workspace(), w::GetProjectCount).ToInt32(), 1);
    // The workspace looks projects up by the manifest's path, not by the project folder.
    const DispatchPtr byPath =
        CallDispatch(Workspace(), w::GetProjectByPath, {Dir / "proj/project.ini"}).ToDispatch();
    ASSERT_TRUE(byPath);
    EXPECT_EQ(byPath.Get(), CallDispatch(Workspace(), w::GetProject, {0}).ToDispatch().Get());
    // An unknown path returns an empty dispatch rather than failing the call.
    EXPECT_FALSE(CallDispatch(Workspace(), w::GetProjectByPath, {Dir / "elsewhere"}).ToDispatch());
    EXPECT_EQ(CallDispatch(byPath, p::GetFullPath).ToString(), Dir / "proj/project.ini");
    EXPECT_EQ(CallDispatch(byPath, p::GetName).ToString(), "top");
    EXPECT_EQ(CallDispatch(byPath, p::GetDocumentCount).ToInt32(), 2);
    // Index 1 is the second Document line, top.ucf, resolved against the project folder.
    const DispatchPtr document = CallDispatch(byPath, p::GetDocument, {1}).ToDispatch();
    EXPECT_EQ(CallDispatch(document, dispid::Document::GetFullPath).ToString(), Dir / "proj/top.ucf");
    EXPECT_EQ(CallDispatch(document, dispid::Document::GetKind).ToString(), "UCF");
    EXPECT_EQ(CallDispatch(Workspace(), w::GetDocumentByPath, {Dir / "proj/src/top.edf"}).ToDispatch().Get(),
              CallDispatch(byPath, p::GetDocument, {0}).ToDispatch().Get());
    Variant out;
    // Index 2 is one past the two documents. TryCallDispatch hands back the HRESULT (E_INVALIDARG)
    // instead of throwing.
    EXPECT_EQ(TryCallDispatch(byPath.Get(), p::GetDocument, {Variant(2)}, &out), E_INVALIDARG);

    // The related project is opened from its folder, named after it.
    const DispatchPtr related = CallDispatch(byPath, p::GetRelatedProject).ToDispatch();
    ASSERT_TRUE(related);
    EXPECT_EQ(CallDispatch(related, p::GetName).ToString(), "board");
    EXPECT_EQ(CallDispatch(Workspace(), w::GetProjectCount).ToInt32(), 2);

    // Option storage, kept in the project folder.
    const ProjectOptionStorage storage(byPath.Get());
    // The value with a tab and a newline checks that storage round-trips control characters.
    // Writing and then removing "Gone" makes a later Read return the caller's fallback.
    storage.Write("MapMAP", "Effort", "high");
    storage.Write("MapMAP", "Text", "a\tb\nc");
    storage.Write("MapMAP", "Gone", "x");
    storage.Remove("MapMAP", "Gone");
    EXPECT_EQ(storage.Read("MapMAP", "Effort"), "high");
    EXPECT_EQ(storage.Read("MapMAP", "Gone", "fallback"), "fallback");
    {
        // A second host and services on the same folder can only see what reached the files. The
        // reads below therefore show that storage is kept in the project folder and survives a new
        // host.
        ReferenceHost again(QuietHost(Dir));
        FlowServices other(again, Config());
        other.OpenProject(Dir / "proj");
        const ProjectOptionStorage reread(HostProjectByPath(Dir / "proj").Get());
        EXPECT_EQ(reread.Read("MapMAP", "Text"), "a\tb\nc");
        // A removed key reads back as the empty default.
        EXPECT_EQ(reread.Read("MapMAP", "Gone"), "");
    }
}

TEST_F(HostServices, BadManifestsAndSettingsNameTheFileAndLine) {
    FlowServices flow(Host, Config());
    // Each case pairs a manifest text with a phrase the error message must contain.
    struct Case {
        const char* Text; // null: no manifest
        const char* Expect;
    } cases[] = {
        {nullptr, "No project manifest"},
        {"[Project]\nColour = red\n", "line 2: unknown key Colour"},
        {"[Other]\nName = x\n", "line 2: unknown section [Other]"},
        {"[Project]\nName = a\nName = b\n", "line 3: Name is given twice"},
        {"[Project]\njust words\n", "line 2: not a name = value line"},
    };
    // The folder is emptied on each pass, so no earlier manifest survives into a case, and the
    // null case really has none.
    for (const auto& c : cases) {
        std::filesystem::remove_all(Dir / "bad");
        std::filesystem::create_directories(Dir / "bad");
        if (c.Text) WriteText(Dir / "bad/project.ini", c.Text);
        // Every case must throw runtime_error. Its message must name both the problem and the
        // manifest's full path.
        try {
            flow.OpenProject(Dir / "bad");
            ADD_FAILURE() << "no error for " << (c.Text ? c.Text : "a missing manifest");
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.Expect), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(Dir / "bad/project.ini"), std::string::npos) << e.what();
        }
    }
    // These four settings texts must be refused: an Installed value that is not a boolean, a key
    // before any section, and two keys in forms the fixture's tools.ini does not use. Each error
    // names the file followed by ", line ".
    for (const char* text : {"[Xilinx]\nInstalled = maybe\n", "Version = 1\n", "[X]\nVersionNumber = 1.2.3\n",
                             "[X]\nTools.Map = /x\n"}) {
        WriteText(Dir / "bad.ini", text);
        try {
            refhost::VendorToolSettings::Load(Dir / "bad.ini");
            ADD_FAILURE() << "no error for " << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(Dir / "bad.ini, line "), std::string::npos) << e.what();
        }
    }
    // A settings file that does not exist makes the FlowServices constructor throw.
    EXPECT_THROW(FlowServices(Host, {Dir / "System", Dir / "missing.ini"}), std::runtime_error);
}

TEST_F(HostServices, VendorToolManagerFromTheSettingsFile) {
    {
        FlowServices flow(Host, Config());
        EXPECT_TRUE(VendorToolsPresentFor("Xilinx"));
        // A lower-case vendor name still finds the section. UpToDate = no reads as false.
        EXPECT_FALSE(VendorToolsUpToDateFor("xilinx"));
        EXPECT_EQ(VendorToolsDescriptorFor("Xilinx"), "Xilinx ISE 14.7");
        EXPECT_EQ(VendorToolVersionFor("Xilinx"), "14.7");
        EXPECT_DOUBLE_EQ(VendorToolsVersionNumber("Xilinx"), 14.7);
        // "ngdbuild" matches the Tool.NGDBuild line regardless of case. MAP has no Tool line, so
        // it gives an empty path.
        EXPECT_EQ(VendorToolPath("Xilinx", "ngdbuild"), "/opt/Xilinx/bin/ngdbuild");
        EXPECT_EQ(VendorToolPath("Xilinx", "MAP"), "");
        EXPECT_EQ(VendorToolFolder("Xilinx"), "/opt/Xilinx/bin");
        // Additional folders are indexed from 0. Index 1 is past the single AdditionalFolder line
        // and gives an empty string.
        EXPECT_EQ(VendorAdditionalToolFolder("Xilinx", 0), "/opt/Xilinx/common");
        EXPECT_EQ(VendorAdditionalToolFolder("Xilinx", 1), "");
        EXPECT_FALSE(VendorToolsPresentFor("Lattice"));
        // The system folder comes back with a trailing separator.
        EXPECT_EQ(HostSystemFolder(), Dir / "System/");
    }
    // The services gone, or made without a settings file: no "FPGAFlow" module.
    EXPECT_FALSE(VendorToolManager());
    FlowServices flow(Host, Config(false));
    EXPECT_FALSE(VendorToolsPresentFor("Xilinx"));
    // With no module, the version number is the NoVendorToolsVersion value rather than 0.
    EXPECT_EQ(VendorToolsVersionNumber("Xilinx"), NoVendorToolsVersion);
}

TEST_F(HostServices, DeviceManagerAnswersWithThePluginsDrivers) {
    FlowServices flow(Host, Config());
    // The device manager answers by name with the plug-in's own drivers. Driver 0's name must find
    // it, and an unknown name must find nothing.
    const DispatchPtr first = Host.CreateDriver(0);
    const std::string name = CallDispatch(first, dispid::DeviceInformation::GetDeviceName).ToString();
    const DispatchPtr info = HostDeviceInformation(name);
    ASSERT_TRUE(info);
    EXPECT_EQ(CallDispatch(info, dispid::DeviceInformation::GetDeviceName).ToString(), name);
    EXPECT_FALSE(HostDeviceInformation("no such device"));
}

// A tool stage of the plug-in, run by the reference host.
class MapStage : public TFlowStage_VendorProcess {
public:
    // With base path .../out/top, the input is top.ngd (it shows up as the warning's Document) and
    // the output is top.ncd, which must exist after the run.
    MapStage()
        : TFlowStage_VendorProcess(".ngd", ".ncd", "_map.mrp", "Map", "&Map", "Map", "MAP", TVO_STANDIN_TOOL,
                                   nullptr) {}
    // This name is looked up in the System folder, where the test writes the one-option
    // definition.
    std::string DefaultOptionsFileName() override { return "DefaultOptions_Map.xml"; }
    // This exposes FConstraintsExt so the test can drive MergeConstraintFiles directly.
    void SetConstraintsExt(std::string ext) { FConstraintsExt = std::move(ext); }
};

TEST_F(HostServices, ToolRunThroughTheHost) {
    // The definition has one string option, "Say", in section S, with flag "say" and default
    // "hello".
    WriteText(Dir / "System/DefaultOptions_Map.xml",
              "<Options><section Id=\"S\"><option id=\"Say\"><kind>string</kind><flag>say</flag>"
              "<default_value>hello</default_value></option></section></Options>");
    // The one line "ignore me" makes the tool's "ignore me: ERROR" line appear in the output
    // without producing a message.
    WriteText(Dir / "System/FPGAMessagesToIgnore.txt", "ignore me\n");
    // The manifest is rewritten with a single document and no related project.
    WriteText(Dir / "proj/project.ini", "[Project]\nName = top\nOutput = out/top\nDocument = top.ucf\n");
    std::filesystem::create_directories(Dir / "proj/out");
    WriteText(Dir / "proj/top.ucf", "NET a LOC = A1;\n");
    FlowServices flow(Host, Config());
    flow.OpenProject(Dir / "proj");

    // The category has one Map stage. SetBasePath and ProjectChanged on the category reach the
    // stage.
    auto category = MakeCounted<TProcessFlowCategory>("Build", "&Build", "Build", "EDIF Files", "Bit File");
    auto stage = MakeCounted<MapStage>();
    category->AddChildStage(AsDispatch(stage).Get());
    category->SetBasePath(Dir / "proj/out/top");
    category->ProjectChanged(Dir / "proj/project.ini");

    // A value chosen in the dialog lands in the project folder's storage.
    SetOptionsDialogHook([](TFPGAOptions& options, TFlowStage_VendorProcess&) {
        // The hook takes the dialog's place. It marks Say as temporarily active, sets its value
        // and returns true as if the dialog were accepted.
        auto* say = options.GetOption("Say");
        say->TemporaryActive = true;
        say->SetValue("WARNING:Map:1 - careful");
        options.CustomUser_Cmd = "x";
        return true;
    });
    stage->EditProperties();
    SetOptionsDialogHook(nullptr);
    // The accepted value is read back from the project's storage under MapMAP.
    EXPECT_EQ(flow.Projects()[0]->Options->Read("MapMAP", "", "Say").value_or(""), "WARNING:Map:1 - careful");
    // The custom script and command are cleared after ProjectChanged so they take no part in the
    // run.
    stage->ProjectChanged(Dir / "proj/project.ini");
    stage->Options->CustomUser_Scr.clear();
    stage->Options->CustomUser_Cmd.clear();

    // The constraint merge writes through the editor when the file is open there.
    flow.OpenDocument(Dir / "proj/out/top.ucf", "old");
    // The output folder's top.ucf is open in the editor with "old". The merge must replace the
    // editor text with the project's top.ucf content.
    stage->SetConstraintsExt(".ucf");
    stage->MergeConstraintFiles();
    EXPECT_EQ(flow.OpenDocuments().at(Dir / "proj/out/top.ucf"), "NET a LOC = A1;\n");

    // This value goes onto the tool's command line. The checks below expect the two quoted texts
    // as output lines and top.ncd to be written.
    stage->Options->GetOption("Say")->SetValue(
        "\"WARNING:Map:1 - careful\" --say \"ignore me: ERROR\" --write top.ncd");
    auto runner = DispatchObject::Make<FlowRunner>();
    // RunAll takes the runner as its argument and returns the run result as an int32, cast back to
    // the enum.
    const auto result = static_cast<TFlowRunResult>(
        CallDispatch(AsDispatch(category), dispid::ProcessFlow::RunAll, {Variant(runner.Get())}).ToInt32());
    EXPECT_EQ(result, TFlowRunResult::eFlowRun_Success);
    EXPECT_EQ(runner->Events(), (std::vector<std::string>{"RunStarted", "StageStarting Build",
                                                          "StageStarting Map", "RunFinished"}));

    const auto& out = Host.OutputLines();
    // Seven lines in all; out[1] and out[6] are not checked.
    ASSERT_EQ(out.size(), 7u);
    EXPECT_EQ(out[0], "Running " + std::string(TVO_STANDIN_TOOL) + "...");
    EXPECT_EQ(out[2], "WARNING:Map:1 - careful");
    EXPECT_EQ(out[3], "ignore me: ERROR");
    EXPECT_EQ(out[4], "---"); // the empty line after the tool's last line end
    EXPECT_EQ(out[5], "MAP - Completed Successfully");
    // The running message is replaced where it stands by the summary.
    const auto& messages = Host.Messages();
    // There are only two messages, the progress summary and the warning. The ignored "ignore me:
    // ERROR" line adds none.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].Class, "ProcessFlowProgress");
    EXPECT_EQ(messages[0].Text, "MAP - Completed Successfully");
    const auto& warning = messages[1];
    EXPECT_EQ(warning.Class, "ProcessFlowWarning");
    EXPECT_EQ(warning.Text, "WARNING:Map:1 - careful");
    EXPECT_EQ(warning.Source, "Map");
    // The Document is the stage's input: base name top plus .ngd.
    EXPECT_EQ(warning.Document, "top.ngd");
    EXPECT_EQ(warning.CallBackProcess, "WorkspaceManager:View");
    // ShowInOutput=2 matches the warning's position, out[2], in the output lines.
    EXPECT_EQ(warning.CallBackParameters, "ShowInOutput=2");
    EXPECT_EQ(warning.ImageIndex, 72);
    EXPECT_EQ(flow.StatusTexts().back(), "MAP - Completed Successfully");
    // A depth of 0 means every busy cursor set during the run was restored.
    EXPECT_EQ(Host.BusyCursorDepth(), 0);
    EXPECT_TRUE(FileExists(Dir / "proj/out/top.ncd"));
}

} // namespace
} // namespace tvo
