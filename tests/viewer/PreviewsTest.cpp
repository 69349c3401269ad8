// The schematic-symbol and footprint previews, and the list of board
// components that could be the device.
#include "TestHost.h"

#include "platform/ui/Form.h"
#include "viewer/PCBComponentInfoManager.h"
#include "viewer/PCBFootprintPainter.h"
#include "viewer/SchComponentPainter.h"

#include <gtest/gtest.h>

namespace tvo::test {
namespace {

// Host views answer every call; GetHandle answers a handle of their own.
Recorder NewView(TestHost& host, const std::string& label, int32_t handle) {
    // Each view logs its calls under the label. OnOther makes every unlisted dispid answer empty,
    // so a painter's setup calls succeed. GetHandle answers the given number, so a test can match
    // it against the embedding place's EmbeddedHandle.
    Recorder view = host.NewObject(label);
    view->OnOther([](DISPID, const DispatchArgs&) { return Variant(); });
    view->Answer(dispid::ExternalForm::GetHandle, Variant(handle));
    return view;
}

// GetServerModuleByName answers sch only for "Sch". The library lookup answers the three-part
// component unless found is false. Each request for a painter view makes a new recorded view,
// labelled view1, view2 and so on, with handles 100, 101 and so on; for example, the second
// request sees views.size() == 1 and so makes view2 with handle 101.
struct SymbolPreview : ::testing::Test {
    SymbolPreview() {
        sch = host.NewObject("sch");
        component = host.NewObject("component");
        container = host.NewObject("container");
        listener = host.NewObject("listener");
        host.Client->On(dispid::Client::GetServerModuleByName, [this](const DispatchArgs& a) {
            return a.Str(0) == "Sch" ? Variant(sch.Get()) : Variant(nullptr);
        });
        sch->On(dispid::SchServer::GetLibraryComponent,
                [this](const DispatchArgs&) { return found ? Variant(component.Get()) : Variant(nullptr); });
        sch->On(dispid::SchServer::CreateComponentPainterView, [this](const DispatchArgs&) {
            views.push_back(
                NewView(host, "view" + std::to_string(views.size() + 1), 100 + int32_t(views.size())));
            return Variant(views.back().Get());
        });
        sch->On(dispid::SchServer::ReleaseContainer, [](const DispatchArgs&) { return Variant(); });
        component->Answer(dispid::SchLibComponent::GetPartCount, Variant(int32_t(3)));
        component->Answer(dispid::SchLibComponent::GetContainer, Variant(container.Get()));
        form.Show();
    }
    TestHost host;
    Recorder sch, component, container, listener;
    std::vector<Recorder> views;
    // Cleared by a test to make GetLibraryComponent answer null, so the symbol cannot be found.
    bool found = true;
    ui::Form form{"Panel"};
    // The painters build their pages in this panel; its Children are counted to check that a
    // painter takes its pages with it when it is destroyed.
    ui::Panel& section = form.Add<ui::Panel>("Section_Symbol");
};

// The part count of 3 gives three tabs titled Part A to C, with the tabs at the bottom, and the
// container is passed back to sch once. Each view is given the listener, set up, embedded in its
// page's handle, and then loaded with the name, the library and arguments ending in its part
// number (2 for view2).
TEST_F(SymbolPreview, OnePagePerPartAndPinListsGoToEveryPart) {
    TSchComponentPainter painter(section, listener.Get());
    painter.SetComponent("XC7V2000T", "/lib/Xilinx.SchLib");
    EXPECT_EQ(painter.PartCount(), 3);
    const auto pages = painter.Pages().Pages();
    ASSERT_EQ(pages.size(), 3u);
    std::vector<std::string> captions;
    for (ui::TabSheet* page : pages)
        captions.push_back(page->Caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"Part A", "Part B", "Part C"}));
    EXPECT_EQ(painter.Pages().Tabs, ui::PageControl::TabPosition::Bottom);
    EXPECT_EQ(host.CallsOf("sch.507078"), (std::vector<std::string>{"sch.507078(container)"}));

    // Page index 1 is part B. Its first child is the place embedding view2, whose GetHandle
    // answered 100 + 1 = 101.
    auto& place = dynamic_cast<ui::ExternalFormHost&>(*pages[1]->Children()[0]);
    EXPECT_EQ(place.EmbeddedHandle, 101);
    EXPECT_EQ(host.CallsOf("view2"),
              (std::vector<std::string>{"view2.502145(listener)", "view2.50()",
                                        "view2.52(" + std::to_string(place.Handle()) + ")", "view2.54()",
                                        "view2.502137(XC7V2000T,/lib/Xilinx.SchLib,1,2)"}));

    // With the log cleared, each pin command must reach all three views, and in the order it was
    // issued.
    host.ClearLog();
    painter.HighlightPins("12,13");
    painter.ShowSpecifiedPinsOnly("12");
    painter.ShowPinsAsSelected("");
    painter.ShowAllPins();
    painter.RenameSpecifiedPins("12=LED0");
    for (const char* view : {"view1", "view2", "view3"})
        EXPECT_EQ(host.CallsOf(view),
                  (std::vector<std::string>{std::string(view) + ".502139(12,13,255,0)",
                                            std::string(view) + ".502140(12)",
                                            std::string(view) + ".502144()", std::string(view) + ".502141()",
                                            std::string(view) + ".502142(12=LED0)"}));
}

// A new component reuses the views already made: nothing further reaches sch, the page count stays
// 3, and view3 is reloaded with the new name, the new library and part number 3.
TEST_F(SymbolPreview, ASecondComponentRedrawsThePagesOfTheFirst) {
    TSchComponentPainter painter(section, listener.Get());
    painter.SetComponent("XC7V2000T", "/lib/A.SchLib");
    host.ClearLog();
    painter.SetComponent("XC7V585T", "/lib/B.SchLib");
    EXPECT_TRUE(host.CallsOf("sch").empty()) << "no second load";
    EXPECT_EQ(painter.Pages().Pages().size(), 3u);
    EXPECT_EQ(host.CallsOf("view3"), (std::vector<std::string>{"view3.502137(XC7V585T,/lib/B.SchLib,1,3)"}));
}

// When the lookup answers null, no pages are made, and HighlightPins must work with no views at
// all. A later SetComponent with the same name and library looks the symbol up again, so that call
// is logged twice, and the earlier miss is not remembered.
TEST_F(SymbolPreview, AMissingSymbolIsLookedForAgain) {
    found = false;
    TSchComponentPainter painter(section, listener.Get());
    painter.SetComponent("XC7V2000T", "/lib/A.SchLib");
    EXPECT_EQ(painter.PartCount(), 0);
    EXPECT_TRUE(painter.Pages().Pages().empty());
    painter.HighlightPins("1");
    found = true;
    painter.SetComponent("XC7V2000T", "/lib/A.SchLib");
    EXPECT_EQ(painter.PartCount(), 3);
    EXPECT_EQ(host.CallsOf("sch.502826").size(), 2u);
}

// While the painter lives, section holds one child; once its scope ends, section holds none. After
// that, GetServerModuleByName answers null for every name.
TEST_F(SymbolPreview, TheSymbolPreviewLeavesWithItsPages) {
    {
        TSchComponentPainter painter(section, listener.Get());
        painter.SetComponent("XC7V2000T", "/lib/A.SchLib");
        EXPECT_EQ(section.Children().size(), 1u);
    }
    EXPECT_TRUE(section.Children().empty());
    // Without a schematic server the preview stays empty.
    host.Client->Answer(dispid::Client::GetServerModuleByName, Variant(nullptr));
    TSchComponentPainter painter(section, listener.Get());
    painter.SetComponent("XC7V2000T", "/lib/A.SchLib");
    EXPECT_EQ(painter.PartCount(), 0);
}

// Titles count in letters like spreadsheet columns: index 25 is Z, 26 wraps to AA, 27 is AB, and
// 52 (the 53rd title, 2·26 + 1) is BA.
TEST(PartPageTitles, LettersBeyondZ) {
    const std::pair<int, const char*> cases[] = {{0, "Part A"},   {2, "Part C"},   {25, "Part Z"},
                                                 {26, "Part AA"}, {27, "Part AB"}, {52, "Part BA"}};
    for (const auto& [index, title] : cases)
        EXPECT_EQ(PartPageTitle(index), title) << index;
}

// The model-type manager answers the model only for "PCBLIB". That model names its server "PCB"
// and hands out an editor that answers every call and creates footview with handle 77.
struct FootprintPreview : ::testing::Test {
    FootprintPreview() {
        types = host.NewObject("types");
        model = host.NewObject("model");
        editor = host.NewObject("editor");
        view = NewView(host, "footview", 77);
        listener = host.NewObject("listener");
        host.Client->Answer(dispid::Client::GetModelTypeManager, Variant(types.Get()));
        types->On(dispid::ModelTypeManager::GetModelType, [this](const DispatchArgs& a) {
            return a.Str(0) == "PCBLIB" ? Variant(model.Get()) : Variant(nullptr);
        });
        model->Answer(dispid::ModelType::GetServerName, Variant("PCB"));
        model->Answer(dispid::ModelType::GetEditor, Variant(editor.Get()));
        editor->OnOther([](DISPID, const DispatchArgs&) { return Variant(); });
        editor->Answer(dispid::ModelEditor::CreateView, Variant(view.Get()));
        form.Show();
    }
    TestHost host;
    Recorder types, model, editor, view, listener;
    ui::Form form{"Panel"};
    ui::Panel& section = form.Add<ui::Panel>("Section_Footprint");
};

// Building the painter makes one client.507 call with "PCB", then embeds footview and runs its
// three setup calls. DrawFootprintModel before SetFootprint hides the place and never reaches the
// editor. After SetFootprint, the editor gets the view with the footprint and library, then each
// pin command with the view as its first argument.
TEST_F(FootprintPreview, EmbedsTheEditorsViewAndFeedsIt) {
    TPCBFootprintPainter painter(section);
    EXPECT_EQ(host.CallsOf("client.507"), (std::vector<std::string>{"client.507(PCB)"}));
    EXPECT_EQ(painter.Place().EmbeddedHandle, 77);
    EXPECT_EQ(host.CallsOf("footview"),
              (std::vector<std::string>{"footview.50()",
                                        "footview.52(" + std::to_string(painter.Place().Handle()) + ")",
                                        "footview.54()"}));
    painter.RegisterSelectionChangedListener(listener.Get());

    host.ClearLog();
    painter.DrawFootprintModel();
    EXPECT_FALSE(painter.Place().Visible) << "no footprint yet";
    EXPECT_TRUE(host.CallsOf("editor").empty());
    painter.SetFootprint("FHG1761", "/lib/Xilinx.PcbLib");
    painter.DrawFootprintModel();
    EXPECT_TRUE(painter.Place().Visible);
    painter.HighlightPins("1,2");
    painter.ShowSpecifiedPinsOnly("1");
    painter.ShowPinsAsSelected("2");
    EXPECT_EQ(host.CallsOf("editor"),
              (std::vector<std::string>{"editor.503177(footview,FHG1761,/lib/Xilinx.PcbLib)",
                                        "editor.503257(footview,1,2,0,255)", "editor.503258(footview,1)",
                                        "editor.503259(footview,2)"}));
}

// Without a model type there is no view, and every later call does nothing: the editor is never
// reached, and the client.507 call is not made either.
TEST_F(FootprintPreview, WithoutTheModelTypeThePreviewStaysEmpty) {
    types->Answer(dispid::ModelTypeManager::GetModelType, Variant(nullptr));
    TPCBFootprintPainter painter(section);
    EXPECT_FALSE(painter.View());
    painter.RegisterSelectionChangedListener(listener.Get());
    painter.SetFootprint("FHG1761", "/lib/Xilinx.PcbLib");
    painter.DrawFootprintModel();
    painter.HighlightPins("1");
    EXPECT_TRUE(host.CallsOf("editor").empty());
    EXPECT_TRUE(host.CallsOf("client.507").empty());
}

// A workspace of projects, each with a top-level schematic and documents
// holding components.
struct Board : ::testing::Test {
    // Designator, library reference and linked FPGA project path of one component.
    struct Part {
        std::string Designator, Reference, LinkedProject;
    };
    // Builds projectN with three documents: a top-level schematic, a PCB and a second schematic.
    // Both the top schematic and the PCB list the parts, but the PCB reports 0 until LoadDocument
    // runs. When compiled is false, GetTopLevelDocument answers null until Compile runs. The kind
    // is stored by path for GetProjectKind.
    Recorder AddProject(const std::string& path, const std::string& kind, const std::vector<Part>& parts,
                        bool compiled = true) {
        const std::string label = "project" + std::to_string(projects.size() + 1);
        Recorder project = host.NewObject(label);
        Recorder top = host.NewObject(label + ".sch");
        Recorder pcb = host.NewObject(label + ".pcb");
        Recorder other = host.NewObject(label + ".other");
        project->Answer(dispid::Project::GetFullPath, Variant(path));
        top->Answer(dispid::Document::GetKind, Variant("SCH"));
        pcb->Answer(dispid::Document::GetKind, Variant("PCB"));
        pcb->Answer(dispid::Document::GetFullPath, Variant(path + ".PcbDoc"));
        other->Answer(dispid::Document::GetKind, Variant("SCH"));
        auto components = std::make_shared<std::vector<Recorder>>();
        for (const Part& part : parts) {
            Recorder component = host.NewObject(label + "." + part.Designator);
            component->Answer(dispid::Component::GetDesignator, Variant(part.Designator));
            component->Answer(dispid::Component::GetLibraryReference, Variant(part.Reference));
            component->Answer(dispid::Component::GetLinkedFPGAProjectPath, Variant(part.LinkedProject));
            components->push_back(component);
        }
        // Shared by the lambdas, which keep it alive after AddProject returns; LoadDocument sets
        // it for the PCB's count.
        auto pcbLoaded = std::make_shared<bool>(false);
        for (const Recorder& document : {top, pcb}) {
            const bool isPcb = document == pcb;
            document->On(dispid::Document::GetComponentCount, [=](const DispatchArgs&) {
                // For example, board A's PCB answers 0 before LoadDocument and 3 after it; the top
                // schematic always answers 3.
                return Variant(int32_t(isPcb && !*pcbLoaded ? 0 : components->size()));
            });
            document->On(dispid::Document::GetComponent,
                         [=](const DispatchArgs& a) { return Variant((*components)[a.Int(0)].Get()); });
        }
        project->On(dispid::Project::LoadDocument, [=](const DispatchArgs&) {
            *pcbLoaded = true;
            return Variant();
        });
        // Shared the same way, so that Compile makes GetTopLevelDocument answer the top schematic
        // from then on.
        auto isCompiled = std::make_shared<bool>(compiled);
        project->On(dispid::Project::Compile, [=](const DispatchArgs&) {
            *isCompiled = true;
            return Variant();
        });
        project->On(dispid::Project::GetTopLevelDocument,
                    [=](const DispatchArgs&) { return *isCompiled ? Variant(top.Get()) : Variant(nullptr); });
        const std::vector<Recorder> documents = {top, pcb, other};
        project->Answer(dispid::Project::GetDocumentCount, Variant(int32_t(documents.size())));
        project->On(dispid::Project::GetDocument,
                    [=](const DispatchArgs& a) { return Variant(documents[a.Int(0)].Get()); });
        kinds[path] = kind;
        projects.push_back(project);
        return project;
    }
    // The workspace holds the target FPGA project and board A, whose parts are an exact match
    // linked elsewhere, a resistor and a lower-case copy. It also holds uncompiled board B, whose
    // kind is written in a different case and whose part has a relative link and a reference that
    // differs from the target.
    Board() {
        host.Client->On(dispid::Client::GetProjectKind,
                        [this](const DispatchArgs& a) { return Variant(kinds[a.Str(0)]); });
        host.Workspace->On(dispid::Workspace::GetProjectCount,
                           [this](const DispatchArgs&) { return Variant(int32_t(projects.size())); });
        host.Workspace->On(dispid::Workspace::GetProject,
                           [this](const DispatchArgs& a) { return Variant(projects[a.Int(0)].Get()); });
        host.Workspace->On(dispid::Workspace::GetProjectByPath, [this](const DispatchArgs& a) {
            for (const Recorder& project : projects)
                if (CallDispatch(project, dispid::Project::GetFullPath).ToString() == a.Str(0))
                    return Variant(project.Get());
            return Variant(nullptr);
        });
        // Answers true only for this one ordered pair of references; every other pair answers
        // false.
        host.GenericDevices->On(
            dispid::GenericDeviceManager::AreLibraryReferencesEquivalent, [](const DispatchArgs& a) {
                return Variant(a.Str(0) == "XC7V2000T-FHG1761" && a.Str(1) == "XC7V2000T-1FHG1761C");
            });
        AddProject("/work/fpga/Top.PrjFpg", "FPGAPROJECT", {{"U1", "XC7V2000T-1FHG1761C", ""}});
        AddProject("/work/boardA/BoardA.PrjPcb", "PCBPROJECT",
                   {{"U1", "XC7V2000T-1FHG1761C", "/elsewhere/Other.PrjFpg"},
                    {"R1", "RES", ""},
                    {"u1", "xc7v2000t-1fhg1761c", ""}});
        AddProject("/work/boardB/BoardB.PrjPcb", "PcbProject",
                   {{"U7", "XC7V2000T-FHG1761", "../fpga/Top.PrjFpg"}}, false);
        // The reference the manager looks for, and the FPGA project it looks for it on behalf of.
        manager.FLibraryReference = "XC7V2000T-1FHG1761C";
        manager.FTargetProjectPath = "/work/fpga/Top.PrjFpg";
    }
    // The descriptions the manager currently lists, in its order.
    std::vector<std::string> Descriptions() const {
        std::vector<std::string> list;
        manager.FillComponentDescriptions(&list);
        return list;
    }
    TestHost host;
    std::vector<Recorder> projects;
    std::map<std::string, std::string> kinds;
    TPCBComponentInfoManager manager;
};

// Board B's U7 comes first: its link ../fpga/Top.PrjFpg, taken from /work/boardB, leads to the
// target. A's U1 and u1 follow, and R1 is left out. Board B is compiled once because it lacks a
// top-level document. Looking up a description is case-sensitive, so u7 finds nothing. Passing a
// null list must be harmless, and an empty reference lists nothing.
TEST_F(Board, ComponentsOfTheDeviceLinkedOnesFirst) {
    manager.UpdateComponentsList();
    EXPECT_EQ(Descriptions(),
              (std::vector<std::string>{"BoardB.PrjPcb / U7", "BoardA.PrjPcb / U1", "BoardA.PrjPcb / u1"}));
    EXPECT_EQ(host.CallsOf("project3.500088"), (std::vector<std::string>{"project3.500088()"}))
        << "a project without a top-level document is compiled first";
    EXPECT_TRUE(host.CallsOf("project1.500069").empty()) << "FPGA projects are not looked into";
    const TPCBComponentInfo* info = manager.GetPCBComponentInfoFromDescription("BoardB.PrjPcb / U7");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->FProjectPath, "/work/boardB/BoardB.PrjPcb");
    EXPECT_EQ(info->FComponentDesignator, "U7");
    EXPECT_EQ(manager.GetPCBComponentInfoFromDescription("BoardB.PrjPcb / u7"), nullptr);

    manager.FillComponentDescriptions(nullptr);
    manager.FLibraryReference.clear();
    manager.UpdateComponentsList();
    EXPECT_EQ(manager.Count(), 0u);
}

// The copy in /copy has the same file name, so its U1 gets the same description. Only the first
// entry, the one from /work/boardA, is kept.
TEST_F(Board, AComponentListedTwiceIsListedOnce) {
    AddProject("/copy/BoardA.PrjPcb", "PCBPROJECT", {{"U1", "XC7V2000T-1FHG1761C", ""}});
    manager.UpdateComponentsList();
    EXPECT_EQ(Descriptions(),
              (std::vector<std::string>{"BoardB.PrjPcb / U7", "BoardA.PrjPcb / U1", "BoardA.PrjPcb / u1"}));
    EXPECT_EQ(manager.GetPCBComponentInfoFromDescription("BoardA.PrjPcb / U1")->FProjectPath,
              "/work/boardA/BoardA.PrjPcb");
}

// U1 of board A resolves to project2's top schematic, its PCB and its U1 in each of them. The PCB
// component appears only after LoadDocument, which is called with the PCB's path. An unknown
// description gives links that are all null.
TEST_F(Board, ResolvingTheChosenComponent) {
    manager.UpdateComponentsList();
    const TBoardLinks links = manager.ResolveComponent("BoardA.PrjPcb / U1");
    EXPECT_EQ(links.Project, DispatchPtr(projects[1].Get()));
    EXPECT_EQ(DescribeArgument(Variant(links.SCHDocument).Raw()), "project2.sch");
    EXPECT_EQ(DescribeArgument(Variant(links.PCBDocument).Raw()), "project2.pcb");
    EXPECT_EQ(DescribeArgument(Variant(links.SCHComponent).Raw()), "project2.U1");
    EXPECT_EQ(DescribeArgument(Variant(links.PCBComponent).Raw()), "project2.U1")
        << "found once the PCB is loaded";
    EXPECT_EQ(host.CallsOf("project2.500067"),
              (std::vector<std::string>{"project2.500067(/work/boardA/BoardA.PrjPcb.PcbDoc)"}));

    const TBoardLinks none = manager.ResolveComponent("nothing / U9");
    EXPECT_FALSE(none.Project || none.SCHDocument || none.PCBDocument || none.SCHComponent ||
                 none.PCBComponent);
}

// Choosing an item fires OnChange once. Refilling for the same device keeps the chosen text and 3
// items. Refilling for a device with no components clears and disables the box. Neither refill
// fires OnChange, yet the handler still fires on a later change.
TEST_F(Board, DropDownRefillKeepsTheChoiceSilently) {
    ui::Form form("Panel");
    form.Show();
    ui::ComboBox& combo = form.Add<ui::ComboBox>("ComboBox_PCBComponents");
    int changes = 0;
    combo.OnChange = [&] { ++changes; };
    manager.RefillDropDown(combo, "XC7V2000T-1FHG1761C", "/work/fpga/Top.PrjFpg");
    EXPECT_TRUE(combo.Enabled);
    ASSERT_TRUE(combo.Perform("select", "BoardA.PrjPcb / U1"));
    EXPECT_EQ(changes, 1);

    manager.RefillDropDown(combo, "XC7V2000T-1FHG1761C", "/work/fpga/Top.PrjFpg");
    EXPECT_EQ(combo.Text(), "BoardA.PrjPcb / U1");
    EXPECT_EQ(combo.Items().size(), 3u);
    manager.RefillDropDown(combo, "XC7K325T", "/work/fpga/Top.PrjFpg");
    EXPECT_EQ(combo.Text(), "");
    EXPECT_FALSE(combo.Enabled) << "nothing to choose";
    EXPECT_EQ(changes, 1) << "the refill raises no change event";
    combo.SetItems({"x"});
    combo.SetText("x");
    EXPECT_EQ(changes, 2) << "and leaves the handler in place";
}

} // namespace
} // namespace tvo::test
