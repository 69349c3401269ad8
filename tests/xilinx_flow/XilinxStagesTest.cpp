// The stages of the Xilinx build flow on the reference host: their names,
// files and tools, Vivado mode, part names, macros, the translate stage's
// rules, the tools' environment, the programming file's two runs, the PROM
// and timing stages' conditions.
#include "flow/FlowStage_Xilinx.h"
#include "flow/ProcessFlow_XilinxFPGA.h"
#include "flow/TextUtil.h"
#include "flow/VendorTools.h"

#include "XilinxTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace tvo {
namespace {

using R = TFlowRunResult;
using S = TProcessFlowState;
using test::Node;
using test::ReadText;
using test::WriteText;
namespace pf = dispid::ProcessFlow;

// Fixture that gives each test a fresh scratch project, tool settings and reference host from
// FlowHostFixture, and keeps the environment variables that running a tool changes so they can be
// put back when the test ends.
class XilinxStages : public test::FlowHostFixture, public ::testing::Test {
protected:
    // Running a tool sets the tools' environment for the whole program.
    XilinxStages() {
        // Only variables that exist when the test starts are recorded. An absent one gets no
        // entry, so the destructor leaves it unset rather than setting it to an empty string.
        for (const char* name : {"PATH", "XILINX", "XILINX_DSP"})
            if (const char* value = std::getenv(name)) FEnvironment.emplace_back(name, value);
    }
    // Unsetting comes before restoring. A variable that was set before the test gets its old value
    // back, and one that was absent stays removed. TVO_STANDIN_FRAMES is only ever set by the
    // tests themselves, so it is only removed.
    ~XilinxStages() override {
        for (const char* name : {"XILINX", "XILINX_DSP", "TVO_STANDIN_FRAMES"})
            unsetenv(name);
        // PATH is never unset, only overwritten with its saved value, so a test's tool run cannot
        // leave extra folders in it for later tests.
        for (const auto& [name, value] : FEnvironment)
            setenv(name.c_str(), value.c_str(), 1);
    }

    // The flow of the 330T made afresh (after Start), pointed at the project.
    void MakeFlow(IDispatch* driver = test::PluginDriver(test::Kind330T)) {
        // Each call replaces Flow, so stages fetched from an earlier flow must not be used
        // afterwards. The default driver is the plug-in's 330T, whose device name the macros
        // expand to XC7VX330T-FFG1157-2.
        Flow = TProcessFlow_XilinxFPGA::Create(driver);
        // The base path is the design base without extension (proj/top). Stage file names such as
        // top.ngd, top_map.pcf and top.Map.dcp are built from it.
        Flow->SetBasePath(Base());
        Flow->ProjectChanged(ProjectPath());
    }
    // dynamic_cast returns null when the child at index is not a T, which is why callers assert on
    // the result before using it.
    template <class T = TFlowStage_Xilinx_Abstract> T* Stage(int32_t index) {
        return Node<T>(Flow->GetChildStage(index));
    }
    // Child 0 is the translate stage: its StageName is "Build" and its tool is NGDBuild.
    TFlowStage_Xilinx_Build* Build() { return Stage<TFlowStage_Xilinx_Build>(0); }
    // Stores an option's value in the project, as the options dialog does.
    void StoreOption(TFlowStage_Xilinx_Abstract* stage, const std::string& name, const std::string& value) {
        // The option section is the stage name joined to the tool name, for example "Map" + "MAP"
        // gives "MapMAP". The tests call ProjectChanged after storing so the stage reads the new
        // value.
        Project->Options->Write(stage->StageName() + stage->ApplicationName, "", name, value);
    }

    // Reassigned by MakeFlow; the earlier flow is released when the pointer is replaced.
    ComPtr<TProcessFlow_XilinxFPGA> Flow;

private:
    // Saved name/value pairs, in the order PATH, XILINX, XILINX_DSP, restored by the destructor.
    std::vector<std::pair<std::string, std::string>> FEnvironment;
};

// Checks that the driver hands out one flow per driver object, then checks each of the six stages'
// names, tools, files, reports, option definitions and dependency chain.
TEST_F(XilinxStages, FlowStagesFilesToolsAndOptionFiles) {
    Start();
    IDispatch* driver = test::PluginDriver(test::Kind330T);
    const DispatchPtr flow = CallDispatch(driver, dispid::TarvoDriver::FlowStage_Build).ToDispatch();
    ASSERT_TRUE(Node<TProcessFlow_XilinxFPGA>(flow));
    // Asking the same driver twice returns the very same flow object.
    EXPECT_EQ(CallDispatch(driver, dispid::TarvoDriver::FlowStage_Build).ToDispatch().Get(), flow.Get());
    // A second driver of the same kind gets a flow of its own.
    EXPECT_NE(CallDispatch(test::PluginDriver(test::Kind330T), dispid::TarvoDriver::FlowStage_Build)
                  .ToDispatch()
                  .Get(),
              flow.Get());

    // The flow under test is created directly from the driver, separately from the one the driver
    // handed out above.
    MakeFlow(driver);
    EXPECT_EQ(Flow->StageName(), "Build");
    EXPECT_EQ(Flow->StageCaption(), "&Build");
    EXPECT_EQ(Flow->StageDescription(), "Build Bit File");
    EXPECT_EQ(Flow->InputDescription(), "EDIF Files");
    EXPECT_EQ(Flow->OutputDescription(), "Bit File");

    // Expected values for one stage, in child order. Report names are compared by file name only.
    struct Row {
        const char* Name;
        const char* Caption;
        const char* Description;
        const char* Tool;
        const char* Input;
        const char* Output;
        std::vector<std::string> Reports;
        const char* Options;
    } rows[] = {
        {"Build",
         "&Translate Design",
         "Convert EDIF Files to NGD (Native Generic Database)",
         "NGDBuild",
         "top.edf",
         "top.ngd",
         {"top.BLD"},
         "DefaultOptions_Xilinx_NGBuild.xml"},
        {"Map",
         "&Map Design To FPGA",
         "Map Design To FPGA Primitives",
         "MAP",
         "top.ngd",
         "top_map.ncd",
         {"top_MAP.MRP"},
         "DefaultOptions_Xilinx_MAP.xml"},
        {"Place & Route",
         "&Place and Route",
         "Place & Route",
         "PAR",
         "top_map.ncd",
         "top.ncd",
         {"top.PAR", "top"},
         "DefaultOptions_Xilinx_PAR.xml"},
        {"Timing Analysis",
         "Timing &Analysis",
         "Timing Analysis",
         "trce",
         "top.ncd",
         "top.TWR",
         {"top.TWR"},
         "DefaultOptions_Xilinx_Trace.xml"},
        {"Programming File Generation",
         "&Make Bit File",
         "Generate RBT file for programming FPGA",
         "Bitgen",
         "top.NCD",
         "top.RBT",
         {"top.BGN"},
         "DefaultOptions_Xilinx_Bitgen.xml"},
        {"PROM File Generation",
         "Make PR&OM File",
         "Generate MCS file for Serial PROM",
         "PromGen",
         "top_cclk.bit",
         "top.mcs",
         {"top.PRM"},
         "DefaultOptions_Xilinx_PROM.xml"},
    };
    // Exactly six children; the loop below indexes rows by the same position.
    ASSERT_EQ(Flow->GetChildStageCount(), 6);
    for (int32_t i = 0; i < 6; ++i) {
        const Row& row = rows[i];
        auto* stage = Stage(i);
        ASSERT_TRUE(stage) << row.Name;
        EXPECT_EQ(stage->StageName(), row.Name);
        EXPECT_EQ(stage->StageCaption(), row.Caption);
        EXPECT_EQ(stage->StageDescription(), row.Description);
        EXPECT_EQ(stage->ApplicationName, row.Tool);
        // The tool path comes from the vendor-tool settings written by Tools(), looked up by the
        // tool key in the Tool column.
        EXPECT_EQ(stage->ApplicationPath, VendorToolPath("Xilinx", row.Tool)) << row.Name;
        EXPECT_EQ(stage->InputDescription(), row.Input) << row.Name;
        EXPECT_EQ(stage->OutputDescription(), row.Output) << row.Name;
        // Place & Route has two reports, the second with no extension, so order and count both
        // matter in the comparison.
        std::vector<std::string> reports;
        for (int32_t r = 0; r < stage->ReportCount(); ++r)
            reports.push_back(ExtractFileName(stage->ReportPath(r)));
        EXPECT_EQ(reports, row.Reports) << row.Name;
        EXPECT_EQ(stage->DefaultOptionsFileName(), row.Options);
        // A count above zero shows the stage loaded its option definitions from the named file.
        EXPECT_GT(stage->Options->GetOptionCount(), 0)
            << row.Name << ": the definition file beside the plug-in";
        // Each stage depends on the one before it.
        const std::vector<DispatchPtr> dependencies = ProcessFlowNode(Flow->GetChildStage(i)).Dependencies();
        // The first stage has no dependencies and every later one has exactly one, so the six
        // stages form a single chain.
        ASSERT_EQ(dependencies.size(), i ? 1u : 0u) << row.Name;
        if (i) {
            EXPECT_EQ(dependencies[0].Get(), Flow->GetChildStage(i - 1).Get()) << row.Name;
        }
    }
    // Translate passes no constraint switch while top.ucf is absent.
    EXPECT_EQ(Build()->ConstraintParameters(), ""); // no top.ucf yet
    WriteText(Base() + ".ucf", "NET a LOC = A1;\n");
    // Once top.ucf exists, its full path follows the -uc switch.
    EXPECT_EQ(Build()->ConstraintParameters(), "-uc " + Base() + ".ucf");
    // Place & Route's constraint parameter is the map stage's .pcf path, with no switch before it.
    EXPECT_EQ(Stage(2)->ConstraintParameters(), Base() + "_map.pcf");
}

// A Vivado launcher switches every stage to checkpoints, per-stage logs and Tcl batch scripts. The
// launcher here is a Windows-style path in upper case.
TEST_F(XilinxStages, VivadoModeWorksOnCheckpointsLogsAndScripts) {
    Tools("C:\\Xilinx\\Vivado\\2014.4\\bin\\VIVADO.BAT");
    Start();
    MakeFlow();
    // Each stage reads the previous stage's checkpoint. Translate reads the netlist and the PROM
    // stage reads top.bit.
    const char* inputs[] = {
        "top.EDF", "top.Build.dcp", "top.Map.dcp", "top.Place___Route.dcp", "top.Timing_Analysis.dcp",
        "top.bit"};
    // Checkpoints are named base.<sanitized stage name>.dcp. The PROM stage still writes an .mcs
    // file.
    const char* outputs[] = {"top.Build.dcp",
                             "top.Map.dcp",
                             "top.Place___Route.dcp",
                             "top.Timing_Analysis.dcp",
                             "top.Programming_File_Generation.dcp",
                             "top.mcs"};
    // Every stage but the PROM one switches to a _Vivado option file. PROM keeps its ISE
    // definitions.
    const char* options[] = {
        "DefaultOptions_Xilinx_NGBuild_Vivado.xml", "DefaultOptions_Xilinx_MAP_Vivado.xml",
        "DefaultOptions_Xilinx_PAR_Vivado.xml",     "DefaultOptions_Xilinx_Trace_Vivado.xml",
        "DefaultOptions_Xilinx_Bitgen_Vivado.xml",  "DefaultOptions_Xilinx_PROM.xml"};
    for (int32_t i = 0; i < 6; ++i) {
        auto* stage = Stage(i);
        EXPECT_TRUE(stage->IsVivado());
        EXPECT_TRUE(stage->FCreateScriptFile);
        EXPECT_EQ(stage->InputDescription(), inputs[i]) << stage->StageName();
        EXPECT_EQ(stage->OutputDescription(), outputs[i]) << stage->StageName();
        EXPECT_EQ(stage->DefaultOptionsFileName(), options[i]);
        // All reports of a stage point at its one log. For example, Place & Route gives
        // top.Place___Route.log, because the space, the ampersand and the next space each become
        // an underscore.
        const std::string log = Base() + "." + SanitizedStageName(stage->StageName()) + ".log";
        for (int32_t r = 0; r < stage->ReportCount(); ++r)
            EXPECT_EQ(stage->ReportPath(r), log);
        // For example, the map stage's script is proj/top_Map_batch.tcl.
        EXPECT_EQ(stage->ScriptFile(), Base() + "_" + SanitizedStageName(stage->StageName()) + "_batch.tcl");
    }
    // Parentheses are kept; only spaces and ampersands are replaced.
    EXPECT_EQ(SanitizedStageName("Place & Route (2)"), "Place___Route_(2)");

    // Vivado's own launcher on Linux, with fixed arguments, counts too; other
    // tools are ISE's, and the stages go back to their ISE files.
    for (const auto& [tool, vivado] : {std::pair{"/opt/Xilinx/Vivado/2018.3/bin/vivado -nolog", true},
                                       std::pair{"/opt/Xilinx/14.7/ISE_DS/ISE/bin/lin64/ngdbuild", false}}) {
        // Flow is not remade. The stages of the flow made above follow whichever tools the freshly
        // started services report.
        Tools(tool);
        Start();
        EXPECT_EQ(Stage(1)->IsVivado(), vivado) << tool;
        // Map's output falls back to the ISE name as soon as the tools are ISE's.
        EXPECT_EQ(Stage(1)->OutputDescription(), vivado ? "top.Map.dcp" : "top_map.ncd") << tool;
        EXPECT_EQ(Stage(1)->FCreateScriptFile, vivado) << tool;
    }
    // At this point the ISE tools from the last loop pass are in effect.
    EXPECT_TRUE(Build()->FCreateScriptFile); // translate always writes its command file
}

TEST_F(XilinxStages, PartNameByToolVersion) {
    // From tool version 10.1 on, the part is base-package-speed. Version 9.2 puts the speed grade
    // in front of the package (xc7k325t-2ffg900). No known version counts as the newest format.
    const struct {
        double Version;
        const char* Part;
    } cases[] = {{14.7, "xc7k325t-ffg900-2"},
                 {10.1, "xc7k325t-ffg900-2"},
                 {9.2, "xc7k325t-2ffg900"},
                 {NoVendorToolsVersion, "xc7k325t-ffg900-2"}};
    for (const auto& c : cases)
        EXPECT_EQ(XilinxPartName("xc7k325t", "ffg900", "2", c.Version), c.Part) << c.Version;

    // The stages ask the installed tools; a host that names no version counts
    // as the newest tools.
    for (const auto& [version, part] :
         {std::pair{"9.2", "XC7VX330T-2FFG1157"}, std::pair{"14.7", "XC7VX330T-FFG1157-2"},
          std::pair{"", "XC7VX330T-FFG1157-2"}}) {
        // An empty version makes Tools() write no Version line at all.
        Tools("/opt/ise/bin/lin64/ngdbuild", version);
        Start();
        MakeFlow();
        // The 330T device expands in upper case, with the speed position chosen by the version as
        // in the table above.
        EXPECT_EQ(Stage(1)->ExpandStageMacros("-p .ReplaceDeviceName"), std::string("-p ") + part) << version;
    }
}

TEST_F(XilinxStages, MacrosAreReplacedWhateverTheirCase) {
    Start();
    MakeFlow();
    auto* map = Stage(1);
    // The map output already exists with an upper-case extension, so .ReplaceOutputFile keeps that
    // case (top_map.NCD).
    WriteText(Base() + "_map.NCD", "exists with another case");
    // Each line is expanded on its own. Surrounding spaces are dropped, macro names match in any
    // case, text after a macro is kept, and the user id comes from the manifest's UserID line.
    const std::pair<const char*, std::string> cases[] = {
        {"  .ReplaceTemporaryDirectory  ", Dir / "proj/_ngo"},
        {".replacedevicename", "XC7VX330T-FFG1157-2"},
        {".REPLACEDEVICEBASENAME", "XC7VX330T"},
        {".ReplaceCPLDDeviceName", "XC7VX330T-2-FFG1157"},
        {".ReplaceInputFile .ReplaceOutputFile",
         "top.ngd top_map.NCD"}, // the file there, else lower-case ext
        {".ReplaceBaseName_map.pcf", "top_map.pcf"},
        {".ReplaceInputProject", Base() + ".ngd"},
        {".ReplaceOutputLogFile", Base() + "_MAP.MRP"},
        {".ReplaceFamilyName .ReplacePackageName .ReplaceSpeedGradeId", "Virtex7 FFG1157 2"},
        {".ReplaceConstraintsFile_Build", "top_BUILD"},
        {".ReplaceInputExt|.ReplaceOutputExt", ".ngd|.ncd"},
        {"-g UserID:0x.ReplaceUserID", "-g UserID:0x1234ABCD"},
        {".ReplaceProjectName", "project"},
        {"no macro here", "no macro here"},
    };
    // The first element is the input line and the second is the expected expansion.
    for (const auto& [line, expanded] : cases)
        EXPECT_EQ(map->ExpandStageMacros(line), expanded) << line;
    // The timing report does not exist yet, so the output takes a lower-case extension although
    // the description says top.TWR.
    EXPECT_EQ(Stage(3)->ExpandStageMacros(".ReplaceOutputFile"), "top.twr"); // yet to be written

    // A family's short name; no project: the default user id, the project
    // name left as it is.
    auto coolRunner = test::DriverStandIn("CoolRunner2");
    MakeFlow(coolRunner.Get());
    EXPECT_EQ(Stage(1)->ExpandStageMacros(".ReplaceFamilyName"), "XBR");
    // An empty project path leaves no project, so the user id falls back to FFFFFFFF and the
    // project-name macro stays unexpanded.
    Flow->ProjectChanged("");
    EXPECT_EQ(Stage(1)->ExpandStageMacros(".ReplaceUserID .ReplaceProjectName"),
              "FFFFFFFF .ReplaceProjectName");
}

TEST_F(XilinxStages, TranslateRefusesFamiliesThatNewToolsDropped) {
    // Each case sets the translate tool and version, then builds a flow for a device of the given
    // family. An empty version counts as the newest tools, family names match in any case, and a
    // Vivado launcher accepts even the old Virtex family.
    const struct {
        const char* Family;
        const char* Version;
        const char* Translate;
        bool Refused;
    } cases[] = {
        {"Virtex2P", "14.7", "/opt/ise/ngdbuild", true},
        {"spartan2e", "", "/opt/ise/ngdbuild", true},
        {"XC9500XV", "10.2", "/opt/ise/ngdbuild", true},
        {"Virtex2P", "10.1", "/opt/ise/ngdbuild", false},
        {"Virtex7", "14.7", "/opt/ise/ngdbuild", false},
        {"Virtex", "2014.4", "/opt/vivado/bin/vivado", false},
    };
    for (const auto& c : cases) {
        Tools(c.Translate, c.Version);
        Start();
        auto driver = test::DriverStandIn(c.Family);
        MakeFlow(driver.Get());
        // Messages are counted first so that only the ones this check adds are compared.
        const size_t before = Host.Messages().size();
        EXPECT_EQ(Build()->CheckSupportedDevice(), !c.Refused) << c.Family << " " << c.Version;
        if (!c.Refused) continue;
        // The refusal produces exactly these lines, each as a ProcessFlowError message, in this
        // order.
        const std::vector<std::string> lines = {
            "Device Obsolescence",
            "The following devices are not supported in the latest version of Xilinx ISE:",
            "\u2022 Virtex              ",
            "\u2022 Virtex-E            ",
            "\u2022 Virtex-II           ",
            "\u2022 Virtex-II Pro       ",
            "\u2022 Spartan-II          ",
            "\u2022 Spartan-IIE         ",
            "\u2022 9500XV              ",
            "ISE Design Suite 10.1 SP3 is available for download to support these removed devices. "};
        std::vector<std::string> errors;
        for (size_t m = before; m < Host.Messages().size(); ++m) {
            EXPECT_EQ(Host.Messages()[m].Class, "ProcessFlowError");
            errors.push_back(Host.Messages()[m].Text);
        }
        EXPECT_EQ(errors, lines);
        // The run fails without starting the tool.
        const size_t output = Host.OutputLines().size();
        // The refused stage's run fails, and no new output line contains "Running", showing the
        // tool was never started.
        EXPECT_EQ(Build()->DoRun(nullptr), R::eFlowRun_Failure);
        for (size_t o = output; o < Host.OutputLines().size(); ++o)
            EXPECT_EQ(Host.OutputLines()[o].find("Running"), std::string::npos);
    }
}

TEST_F(XilinxStages, TranslateReadsTheSynthesizersNetlist) {
    Start();
    MakeFlow();
    // With no synthesizer in the manifest, translate reads an EDIF netlist.
    EXPECT_EQ(Build()->GetInputExtension(), ".edf"); // no synthesizer: an EDIF netlist

    Manifest("Synthesizer = XST Synthesizer\n");
    Start();
    MakeFlow();
    // The XST synthesizer's netlist is base.ngc.
    EXPECT_EQ(Build()->InputDescription(), "top.ngc");

    // Another synthesizer names its netlist for the family of the device the
    // run is linked to, else the driver's.
    std::vector<std::string> families;
    // A synthesizer object that answers the name Precision and the extension edn, recording the
    // family it is asked for on each call.
    auto synthesizer = DispatchObject::Make<DispatchObject>();
    synthesizer->On(dispid::Synthesizer::GetName, [](const DispatchArgs&) { return Variant("Precision"); });
    synthesizer->On(dispid::Synthesizer::GetOutputExtension, [&](const DispatchArgs& a) {
        // The first argument must be the project object itself.
        EXPECT_EQ(a.Object(0).Get(), Project->Object.Get());
        families.push_back(a.Str(1));
        return Variant("edn");
    });
    Project->Object->On(dispid::Project::GetSynthesizer,
                        [synthesizer](const DispatchArgs&) { return Variant(synthesizer.Get()); });
    // ProjectChanged asks with the driver's own family, Virtex7.
    Build()->ProjectChanged(ProjectPath());
    EXPECT_EQ(Build()->InputDescription(), "top.edn");
    auto runner = DispatchObject::Make<refhost::FlowRunner>();
    auto linked = test::DriverStandIn("Artix7");
    runner->SetLinkedDevice(DispatchPtr(linked.Get()));
    // With a linked device on the runner, the question is asked again with that device's family,
    // Artix7, so the calls arrive in the order Virtex7, Artix7.
    Build()->SetInputExtensionFromSynthesizer(runner.Get());
    EXPECT_EQ(families, (std::vector<std::string>{"Virtex7", "Artix7"}));
    // Afterwards the project reports no synthesizer again.
    Project->Object->On(dispid::Project::GetSynthesizer,
                        [](const DispatchArgs&) { return Variant(nullptr); });
}

// The constraints file that translate reads is merged from the project's
// constraint documents; when it is itself the project's only one, it stays
// as the user wrote it.
TEST_F(XilinxStages, TranslateKeepsTheProjectsOwnConstraintsFile) {
    // When top.ucf is the only constraint document, merging leaves its text untouched.
    WriteText(Base() + ".ucf", "NET clk LOC = AJ32;\n");
    Manifest("Document = top.ucf\n");
    Start();
    MakeFlow();
    Build()->MergeConstraintFiles();
    EXPECT_EQ(ReadText(Base() + ".ucf"), "NET clk LOC = AJ32;\n");

    // When another file is the only document, top.ucf is rewritten with its text, and the previous
    // top.ucf contents are not kept.
    WriteText(Dir / "proj/pins.ucf", "NET led LOC = AM39;\n");
    Manifest("Document = pins.ucf\n");
    Start();
    MakeFlow();
    Build()->MergeConstraintFiles();
    EXPECT_EQ(ReadText(Base() + ".ucf"), "NET led LOC = AM39;\n");
}

TEST_F(XilinxStages, VivadoTranslateScript) {
    // Vivado's launcher stands in as a program that does nothing.
    std::filesystem::create_directories(Dir / "vivado/bin");
    // The launcher path is a symlink to /bin/true, which exits successfully without doing
    // anything.
    std::filesystem::create_symlink("/bin/true", Dir / "vivado/bin/vivado");
    Tools(Dir / "vivado/bin/vivado");
    // Two EDIF spellings, an XST netlist, a constraint file and one unrelated file; only the first
    // four should be read.
    for (const char* file : {"b.edf", "a.EDIF", "core.ngc", "top.xdc", "notes.txt"})
        WriteText(Dir / ("proj/" + std::string(file)), "x");
    Start();
    MakeFlow();
    std::vector<std::string> cmd;
    Build()->AddVivadoScript(cmd, false);
    // Netlists are read in name order regardless of extension case, the .xdc is read after them,
    // and notes.txt is skipped. The device macro stays unexpanded in the command list.
    EXPECT_EQ(cmd, (std::vector<std::string>{"create_project -force top -part .ReplaceDeviceName",
                                             "read_edif a.EDIF", "read_edif b.edf", "read_edif core.ngc",
                                             "read_xdc top.xdc", "link_design -top top",
                                             "report_timing_summary -file top_post_synth_timing_summary.rpt",
                                             "report_power -file top_post_synth_power.rpt",
                                             "write_checkpoint -force ./top.Build.dcp"}));

    // An empty command file name sends the script to base_Build_batch.tcl,
    // which Vivado is then told to run.
    ASSERT_TRUE(Build()->Options->Commands_Filename.empty());
    // RunApplication writes the script file and then launches the tool on it.
    Build()->RunApplication();
    const std::string script = ReadText(Base() + "_Build_batch.tcl");
    // In the written script the device macro is expanded, and a thread-count setting comes first.
    EXPECT_NE(
        script.find("set_param general.maxThreads 2\ncreate_project -force top -part XC7VX330T-FFG1157-2\n"),
        std::string::npos)
        << script;
    EXPECT_NE(script.find("write_checkpoint -force ./top.Build.dcp\n"), std::string::npos) << script;
    const auto& out = Host.OutputLines();
    // Vivado is run in batch mode on the script, with its log going to top.Build.log.
    EXPECT_NE(std::find(out.begin(), out.end(),
                        "    Parameters:  -mode batch -source " + Base() + "_Build_batch.tcl -log " + Base() +
                            ".Build.log -nojournal -notrace"),
              out.end());

    // XST's netlist is a checkpoint of its own; without the read options no
    // files are read.
    Manifest("Synthesizer = XST Synthesizer\n");
    Start();
    // The first ProjectChanged binds the stage to the project the restarted services opened,
    // before the options are stored in it.
    Build()->ProjectChanged(ProjectPath());
    StoreOption(Build(), "Read Netlists", "False");
    StoreOption(Build(), "Read Constraints", "False");
    Build()->ProjectChanged(ProjectPath());
    cmd.clear();
    // With XST, the .ngc is read as a checkpoint. With both read options off, no netlist or
    // constraint reads are added.
    Build()->AddVivadoScript(cmd, true);
    EXPECT_EQ(cmd, (std::vector<std::string>{"read_checkpoint ./top.ngc",
                                             "write_checkpoint -force ./top.Build.dcp"}));
}

TEST_F(XilinxStages, ToolsFindTheirInstallation) {
    // MAP runs the program returned by StandinTool; the other tools keep their default paths.
    Tools("/opt/ise/bin/lin64/ngdbuild", "14.7", "Tool.MAP = " + test::StandinTool() + "\n");
    std::string settings = ReadText(Dir / "tools.ini");
    // The 31 characters replaced are exactly "Folder = " (9) plus "/opt/ise/ISE/bin/lin64" (22),
    // so the folder gains a trailing slash.
    settings.replace(settings.find("Folder = /opt/ise/ISE/bin/lin64"), 31,
                     "Folder = /opt/ise/ISE/bin/lin64/");
    WriteText(Dir / "tools.ini", settings);
    Start();
    MakeFlow();
    auto* map = Stage(1);
    // The CustomUser_Scr arguments ask the tool to write the XILINX and PATH it sees into the
    // files Dir/xilinx and Dir/path.
    map->Options->CustomUser_Scr = "--env-to XILINX " + Dir / "xilinx" + " --env-to PATH " + Dir / "path";
    // Running twice checks that a second run does not add the tool folders to PATH again.
    for (int run = 0; run < 2; ++run)
        map->RunApplication();
    // XILINX is the installation root two levels above the tool folder, with or without the
    // trailing slash.
    EXPECT_EQ(ReadText(Dir / "xilinx"), "/opt/ise/ISE");
    // XILINX_DSP is set in this process as well; the fixture's destructor removes it.
    EXPECT_EQ(std::string(std::getenv("XILINX_DSP")), "/opt/ise/ISE");
    // The tools' folders come first, once each however often the tools ran.
    const std::string toolPath = ReadText(Dir / "path");
    // PATH starts with the folder exactly as written, slash included, then the additional folder.
    EXPECT_EQ(toolPath.rfind("/opt/ise/ISE/bin/lin64/:/opt/ise/common/bin/lin64:", 0), 0u) << toolPath;
    // The prefix "/opt/ise/ISE/bin/lin64/:" is 24 characters, so the first common folder spans
    // positions 24 to 48. A match from position 40 on can only be a second copy.
    EXPECT_EQ(toolPath.find("/opt/ise/common/bin/lin64", 40), std::string::npos) << toolPath;
}

TEST_F(XilinxStages, ToolNotesThatAreNeverMessages) {
    Start();
    MakeFlow();
    // Ignoring goes by message id: Par:288, PhysDesignRules 367 and 812 are dropped, with the tool
    // tag matched in any case, while Par:283 and 2410 still reach the user.
    const std::pair<const char*, bool> lines[] = {
        {"WARNING:Par:288 - The signal x has no load.", true},
        {"WARNING:physdesignrules:367 - The signal <y> is incomplete.", true},
        {"WARNING:PhysDesignRules:812 - Dangling pins on block", true},
        {"WARNING:Par:283 - There are 1 loadless signals in this design.", false},
        {"WARNING:PhysDesignRules:2410 - This design is using one or more 9K Block RAMs", false},
    };
    for (const auto& [line, ignored] : lines)
        EXPECT_EQ(Stage(2)->IsLineIgnored(line), ignored) << line;
}

// A routed design of the stand-in tools, for bitgen to work on.
void WriteRoutedDesign(const std::string& base) {
    // A routed design in the text form the StandinIse tools read: the part, the design name and a
    // cell count.
    WriteText(base + ".ncd", "TVO-STANDIN-DESIGN par\npart=xc7vx330t-ffg1157-2\ndesign=top\ncells=12\n");
    // Bitgen is given this .pcf path as its last argument.
    WriteText(base + "_map.pcf", "SCHEMATIC START;\nSCHEMATIC END;\n");
}

TEST_F(XilinxStages, ProgrammingFileForJtagThenForThePromOnCclk) {
    // The fixture's destructor unsets this again.
    setenv("TVO_STANDIN_FRAMES", "4", 1);
    Tools("/opt/ise/ngdbuild", "14.7", "Tool.Bitgen = " + test::StandinIse() + " bitgen\n");
    Start();
    MakeFlow();
    WriteRoutedDesign(Base());
    auto* bitgen = Stage<TFlowStage_Xilinx_GenerateProgrammingFile>(4);
    auto runner = DispatchObject::Make<refhost::FlowRunner>();
    // One DoRun of the programming-file stage runs bitgen twice.
    EXPECT_EQ(bitgen->DoRun(runner.Get()), R::eFlowRun_Success);
    std::vector<std::string> parameters;
    for (const auto& line : Host.OutputLines())
        if (line.rfind("    Parameters:", 0) == 0) parameters.push_back(line);
    // Exactly two tool runs: first for the JTAG clock into top.bit, then for the CCLK into
    // top_cclk.bit, which the PROM stage reads.
    ASSERT_EQ(parameters.size(), 2u);
    EXPECT_NE(parameters[0].find("-g StartUpClk:JtagClk top.ncd top.bit " + Base() + "_map.pcf"),
              std::string::npos)
        << parameters[0];
    EXPECT_NE(parameters[1].find("-g StartUpClk:cclk top.ncd top_cclk.bit " + Base() + "_map.pcf"),
              std::string::npos)
        << parameters[1];
    // Both runs leave a .bit and an .rbt file.
    for (const char* file : {".bit", ".rbt", "_cclk.bit", "_cclk.rbt"})
        EXPECT_TRUE(FileExists(Base() + file)) << file;
    // The start-up clock option and FOutputFile are back to their values from before the run.
    EXPECT_EQ(bitgen->Options->GetOption("FPGA Start-Up Clock")->GetValue(), "JtagClk");
    EXPECT_EQ(bitgen->FOutputFile, "");
    EXPECT_EQ(bitgen->OutputDescription(), "top.RBT");
    // The check finds top.rbt although the description spells it top.RBT.
    EXPECT_TRUE(bitgen->ThisStage_OutputExists()); // top.rbt, written in lower case

    // A second run that fails fails the stage, though the bit file for JTAG
    // was written.
    std::filesystem::remove(Base() + "_cclk.bit");
    // A directory where top_cclk.bit should go makes the second bitgen run fail.
    std::filesystem::create_directory(Base() + "_cclk.bit");
    EXPECT_EQ(bitgen->DoRun(runner.Get()), R::eFlowRun_Failure);
    EXPECT_TRUE(FileExists(Base() + ".bit"));
    // Even after the failure, the option and FOutputFile are restored.
    EXPECT_EQ(bitgen->Options->GetOption("FPGA Start-Up Clock")->GetValue(), "JtagClk");
    EXPECT_EQ(bitgen->FOutputFile, "");
}

TEST_F(XilinxStages, PromFileOnlyForAChosenPromOrSize) {
    Start();
    MakeFlow();
    auto* prom = Stage<TFlowStage_Xilinx_GeneratePromFile>(5);
    // Nothing chosen: the stage is not wanted, cannot run, and succeeds
    // without running its tool.
    EXPECT_FALSE(prom->PromWanted());
    EXPECT_FALSE(prom->CanRun());
    EXPECT_FALSE(prom->UpdateFlowState());
    EXPECT_EQ(prom->FlowState(), S::eFlowState_None);
    const size_t output = Host.OutputLines().size();
    EXPECT_EQ(prom->DoRun(nullptr), R::eFlowRun_Success);
    EXPECT_EQ(Host.OutputLines().size(), output);

    // The stage is wanted when a PROM is named or a size is given. A size adds the _0 suffix, and
    // Format picks the extension, .mcs by default. A target of none, in either case, blocks
    // running even when a size makes the stage wanted.
    const struct {
        const char* Target;
        const char* Size;
        const char* Format;
        bool Wanted;
        const char* Output;
    } cases[] = {
        {"xcf32p", "", "", true, "top.mcs"},
        {"none", "16384", "", true, "top_0.mcs"},
        {"xcf128x", "16384", "bin", true, "top_0.bin"},
        {"NONE", "", "hex", false, "top.hex"},
    };
    for (const auto& c : cases) {
        for (const auto& [name, value] :
             {std::pair{"Target PROM", c.Target}, std::pair{"Prom Size(s) (K)", c.Size},
              std::pair{"Format", c.Format}})
            StoreOption(prom, name, value);
        // Rereads the stored options; without this the previous case's values would still be used.
        prom->ProjectChanged(ProjectPath());
        EXPECT_EQ(prom->PromWanted(), c.Wanted) << c.Target << " " << c.Size;
        EXPECT_EQ(prom->CanRun(), std::string(c.Target) != "none" && std::string(c.Target) != "NONE");
        EXPECT_EQ(prom->OutputDescription(), c.Output);
        // A stage that is not wanted has the state None, and a wanted one has any other state.
        EXPECT_EQ(prom->FlowState() == S::eFlowState_None, !c.Wanted);
    }
}

// The whole flow with the stand-in tools: a whole-stage run after a full build
// runs the last steps again; with no PROM chosen the PROM step is left alone.
TEST_F(XilinxStages, WholeStageRunWithoutAPromChosen) {
    setenv("TVO_STANDIN_FRAMES", "4", 1);
    std::string tools;
    // Every tool is the StandinIse program, with its key as the first argument.
    for (const char* key : {"MAP", "PAR", "trce", "Bitgen", "PromGen"})
        tools += std::string("Tool.") + key + " = " + test::StandinIse() + " " + key + "\n";
    Tools(test::StandinIse() + " ngdbuild", "14.7", tools);
    WriteText(Base() + ".edf", "(edif top (instance a) (instance b))\n");
    Start();
    MakeFlow();
    auto runner = DispatchObject::Make<refhost::FlowRunner>();
    // A full build first, so every step has its output.
    EXPECT_EQ(Flow->RunAll(runner.Get()), R::eFlowRun_Success);
    Flow->UpdateFlowState(); // as the host does before every run
    const size_t before = Host.OutputLines().size();
    EXPECT_EQ(Flow->RunWholeStage(runner.Get()), R::eFlowRun_Success);
    std::vector<std::string> toolsRun;
    for (size_t i = before; i < Host.OutputLines().size(); ++i) {
        const std::string& line = Host.OutputLines()[i];
        // The prefix "    Parameters: " is 16 characters. The first word after it is the tool key
        // passed to the StandinIse program.
        if (line.rfind("    Parameters: ", 0) == 0) {
            const std::string args = Trim(line.substr(16));
            toolsRun.push_back(args.substr(0, args.find(' ')));
        }
    }
    // Only the programming-file stage runs again (twice, once for JTAG and once for CCLK). The
    // PROM stage does not run.
    EXPECT_EQ(toolsRun, (std::vector<std::string>{"Bitgen", "Bitgen"})); // the last step that can run
    // Skipping the PROM stage still counts as a successful run.
    EXPECT_EQ(Stage(5)->LastRunResult(), R::eFlowRun_Success);
    Flow->UpdateFlowState();
    EXPECT_EQ(Stage(5)->FlowState(), S::eFlowState_None);
    // With the PROM stage at None, the flow as a whole is up to date.
    EXPECT_EQ(Flow->FlowState(), S::eFlowState_UpToDate);
}

TEST_F(XilinxStages, TimingAnalysisRunsWhenAsked) {
    Start();
    MakeFlow();
    auto* trace = Stage<TFlowStage_Xilinx_Trace>(3);
    EXPECT_TRUE(trace->CanRun());
    // Skipping timing analysis stops the stage from running, yet its run succeeds and writes no
    // output.
    StoreOption(trace, "Skip Timing Analysis", "True");
    trace->ProjectChanged(ProjectPath());
    EXPECT_FALSE(trace->CanRun());
    const size_t output = Host.OutputLines().size();
    EXPECT_EQ(trace->DoRun(nullptr), R::eFlowRun_Success); // without running trce
    EXPECT_EQ(Host.OutputLines().size(), output);

    // Under Vivado, the stage can run whenever at least one of its reports is asked for: the
    // summary by default, or the timing paths.
    Tools("/opt/vivado/bin/vivado");
    Start();
    MakeFlow();
    trace = Stage<TFlowStage_Xilinx_Trace>(3);
    EXPECT_TRUE(trace->CanRun()); // the timing summary by default
    StoreOption(trace, "Report timing summary", "False");
    trace->ProjectChanged(ProjectPath());
    EXPECT_FALSE(trace->CanRun());
    StoreOption(trace, "Report timing paths", "True");
    trace->ProjectChanged(ProjectPath());
    EXPECT_TRUE(trace->CanRun());
}

TEST_F(XilinxStages, MapSummaryOnlyOfThisRunsReport) {
    Tools("/opt/ise/ngdbuild", "14.7", "Tool.MAP = " + test::StandinIse() + " map\n");
    Start();
    MakeFlow();
    auto* map = Stage<TFlowStage_Xilinx_Map>(1);
    auto runner = DispatchObject::Make<refhost::FlowRunner>();
    // The report of an earlier run goes before the tool runs; a run that
    // fails sends nothing.
    WriteText(Base() + "_map.mrp", "Logic Utilization:\n  Number of Slices: 1 out of 2 50%\n");
    // Without top.ngd the run fails. The old report is deleted first, so the runner gets no
    // statistics.
    EXPECT_EQ(map->DoRun(runner.Get()), R::eFlowRun_Failure); // no top.ngd
    EXPECT_FALSE(FileExists(Base() + "_map.mrp"));
    EXPECT_TRUE(runner->Statistics().empty());

    // A translated design that MAP can read, with 300 cells.
    WriteText(Base() + ".ngd", "TVO-STANDIN-DESIGN ngd\npart=xc7vx330t-ffg1157-2\ndesign=top\ncells=300\n");
    EXPECT_EQ(map->DoRun(runner.Get()), R::eFlowRun_Success);
    ASSERT_FALSE(runner->Statistics().empty());
    bool registers = false;
    // Each statistics row is the section, the resource, the usage text and the path of the report
    // it came from.
    for (const auto& row : runner->Statistics()) {
        EXPECT_EQ(row.size(), 4u);
        EXPECT_EQ(row[0], "Device Resources - Usage Summary");
        EXPECT_EQ(row[3], Base() + "_map.mrp");
        // The usage text keeps the tool's spacing, with the count padded and the percentage after
        // it.
        registers = registers || (row[1] == "Slice Registers" && row[2] == "  150 /408,000   0%");
    }
    EXPECT_TRUE(registers);
}

} // namespace
} // namespace tvo
