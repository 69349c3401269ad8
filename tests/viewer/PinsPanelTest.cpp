// The pins panel: its grid and information fields, settings, the live update
// cycle on the host's 100 ms timer, per-pin live update, the selection relay
// with the previews, and the library lookup behind the previews.
#include "PinsTestSupport.h"

#include <algorithm>

namespace tvo::test {
namespace {

const char* const Section = "TarvoManager";
const char* const Group = "Pin States Panel";

// The FPGA project: LED on A1 (with an I/O standard), BTN on B2.
const char* const FpgaManifest = "[Project]\nKind = FPGA\nDocument = top.SchDoc\n";
const char* const FpgaTop = "[Port LED]\nDirection = Output\nFPGA_PINNUM = A1\nFPGA_IOSTANDARD = LVCMOS18\n"
                            "[Port BTN]\nDirection = Input\nPINNUM = B2\n";
// The board: U1 (the device) drives a LED and reads a switch.
const char* const BoardManifest = "[Project]\nKind = PCB\nDocument = board.SchDoc\nDocument = board.PcbDoc\n";
const char* const BoardParts = "[Component U1]\nLibraryReference = XC7VX330T-1FFG1157C\n"
                               "FPGAProject = ../fpga/project.ini\nPin.A1 = LED_B\nPin.B2 = BTN_B\n"
                               "[Component D1]\nLibraryReference = LED\nPin.1 = LED_B\n"
                               "[Component S1]\nLibraryReference = SWITCH\nPin.1 = BTN_B\n";

const std::vector<TestPin> IoPins = {{"A1", "IO_A1", TScanPinKind::eScanPinKind_Normal, true},
                                     {"B2", "IO_B2"},
                                     {"C3", "GND", TScanPinKind::eScanPinKind_Ground}};

// Each case gives the expected text for an opcode and instruction length: the opcode in hex with
// "H", then the opcode in `length` bits grouped in fours from the right. For example, 0x26 in 6
// bits is 100110, which shows as "10-0110". An opcode of -1 reads "Undefined".
TEST(PinsPanelText, InstructionText) {
    const struct {
        int32_t opcode;
        int32_t length;
        const char* text;
    } cases[] = {
        {0x26, 6, "26H      -    -    -    -    -    -  10-0110"},
        {0x01, 6, "01H      -    -    -    -    -    -  00-0001"},
        {-1, 6, "Undefined"},
        {0x3C9, 10, "3C9H      -    -    -    -    -  11-1100-1001"},
        {0x2, 2, "2H      -    -    -    -    -    -    -  10"},
    };
    // Streaming the opcode into the assertion names the failing case in the test output.
    for (const auto& c : cases)
        EXPECT_EQ(InstructionText(c.opcode, c.length), c.text) << c.opcode;
}

// Adds nothing to PanelOnHost; each test builds its own panel through Create.
struct PinsPanel : PanelOnHost {};

TEST_F(PinsPanel, PinNumbersAndPackagePins) {
    // Every number begins with "P": the numeric forms drop it.
    Create({{"P1", "IO_1"}, {"P12", "IO_12"}}, {"1", "12"});
    // Every pin number here starts with "P", so the lookup also accepts the number without it, and
    // both forms find the same pin.
    EXPECT_EQ(panel->FindPin("12"), panel->FindPin("P12"));
    EXPECT_EQ(panel->FindPin("12")->NumericPinNumber(), "12");
    // The bank "14" and the IO flag come from FakeJTag's answers for package pin "12", which is
    // reached through the numeric form of "P12".
    EXPECT_EQ(Cell("P12", "PinColumn_BankNumber"), "14");
    EXPECT_EQ(Cell("P12", "PinColumn_IOPin"), "True");

    // One number does not: every numeric form is the full number, but the
    // package pin is still found without the "P".
    Create({{"P12", "IO_12"}, {"A1", "IO_A1"}}, {"12"});
    // A1 has no "P", so numbers are no longer shortened and "12" matches nothing.
    EXPECT_EQ(panel->FindPin("12"), nullptr);
    EXPECT_EQ(panel->FindPin("P12")->NumericPinNumber(), "P12");
    EXPECT_EQ(Cell("P12", "PinColumn_BankNumber"), "14");
    // The message explains why A1's bank stays empty; "P12" above still finds package pin "12".
    EXPECT_EQ(Cell("A1", "PinColumn_BankNumber"), "") << "no package pin: the device-pin columns stay empty";
}

TEST_F(PinsPanel, GridAndInformationFields) {
    // TestEntity makes L8 an input (TDI) and M8 an output (TDO); A1 has no name but does get
    // boundary cells.
    Create({{"L8", "TDI", TScanPinKind::eScanPinKind_TDI},
            {"M8", "TDO", TScanPinKind::eScanPinKind_TDO},
            {"A1", "", TScanPinKind::eScanPinKind_Normal, true},
            {"C3", "GND", TScanPinKind::eScanPinKind_Ground}});
    // The first band's caption comes from FakeJTag's display name, "0: XC7VX330T".
    const auto& bands = panel->PinList->Bands();
    EXPECT_EQ(bands[0].Caption, "From JTAG Device: 0: XC7VX330T");
    EXPECT_EQ(bands[1].Caption, "Linked By");
    EXPECT_EQ(panel->Caption, "XC7VX330T-1FFG1157C Pin States on JTAG 0");
    // There is one row for each pin, the ground pin included.
    ASSERT_EQ(panel->PinList->Rows().size(), 4u);

    EXPECT_EQ(Cell("L8", "PinColumn_IO"), "Input");
    EXPECT_EQ(Cell("L8", "PinColumn_Kind"), "TDI");
    EXPECT_EQ(Cell("C3", "PinColumn_Kind"), "Ground");
    EXPECT_EQ(Cell("A1", "PinColumn_PinName"), "IO_A1") << "without a name: the first port of its cells";
    EXPECT_EQ(Cell("A1", "PinColumn_LiveUpdate"), "True");
    const ui::TreeGrid::Row& pin = *Row("A1");
    EXPECT_EQ(pin.ImageIndex, 19);
    // The pin's two cells (output and input); the output cell's control cell.
    ASSERT_EQ(pin.Children().size(), 2u);
    const ui::TreeGrid::Row& output = *pin.Children()[0];
    EXPECT_EQ(output.ImageIndex, 41);
    // A1's cells are built in the order control, output, input, with numbers 0, 1 and 2. That
    // makes the output row "Cell 1" and its control row "Control Cell 0".
    EXPECT_EQ(output.Value(panel->Column("PinColumn_PinName")), "Cell 1");
    EXPECT_EQ(output.Value(panel->Column("PinColumn_Kind")), "BC_2");
    EXPECT_EQ(output.Value(panel->Column("PinColumn_LiveUpdate")), "None");
    ASSERT_EQ(output.Children().size(), 1u);
    EXPECT_EQ(output.Children()[0]->Value(panel->Column("PinColumn_PinName")), "Control Cell 0");

    // The information fields are read through a snapshot of the panel, by each label's caption.
    const ui::Node information = ui::Snapshot(*panel->Panel_BSDLInformation);
    const auto field = [&](const char* name) { return information.FindNode(name)->Value("caption"); };
    EXPECT_EQ(field("Value_TDI"), "L8");
    EXPECT_EQ(field("Value_TMS"), "") << "an entity without the pin";
    // The entity's IdCode 0x03691093 is shown as eight hex digits.
    EXPECT_EQ(field("Value_IDCode"), "03691093");
    EXPECT_EQ(field("Value_InstructionLength"), "6");
    // Only A1 has cells, three of them, so TestEntity sets BoundaryLength to 3.
    EXPECT_EQ(field("Value_BoundaryLength"), "3");
    EXPECT_EQ(field("Value_PinCount"), "4");
    // TestEntity sets no CLAMP instruction, and the field reads "Undefined".
    EXPECT_EQ(field("Value_CLAMP"), "Undefined");
    EXPECT_EQ(field("Value_SAMPLE"), InstructionText(1, 6));
    // ScanClockMaxSpeed is 66000000 Hz, which is shown with two decimals in MHz.
    EXPECT_EQ(field("Value_MaxClockSpeed"), "66.00 MHz");
    EXPECT_EQ(field("Value_ClockHaltMode"), "Both");
    EXPECT_EQ(field("Value_BSDLFilename"), "test_entity.bsd");
    EXPECT_EQ(field("Value_EntityName"), "TEST_ENTITY");
    EXPECT_FALSE(panel->Button_BSDLInformation->Enabled) << "no BSDL file on disk";

    // Hiding the unassigned pins leaves only linked ones, without live update.
    panel->CheckBox_HideUnassignedPins->SetChecked(true);
    EXPECT_TRUE(panel->PinList->Rows().empty());
    // Besides emptying the grid, the hidden pins' links all lose live update.
    EXPECT_TRUE(std::none_of(panel->PinLinks().begin(), panel->PinLinks().end(),
                             [](const auto& link) { return link->FUpdateEnabled; }));
}

TEST_F(PinsPanel, SettingsAndColumns) {
    // These options are written before Create so that the panel reads them when it is built.
    host.Options().WriteBoolean(Section, Group, "IO Bank #", true);
    host.Options().WriteBoolean(Section, Group, "Pin Name", false);
    host.Options().WriteBoolean(Section, Group, "IO Standard", true);
    Create(IoPins);
    const auto visible = [&](const char* column) {
        return panel->PinList->ColumnAt(panel->Column(column)).Visible;
    };
    EXPECT_TRUE(visible("PinColumn_BankNumber"));
    EXPECT_FALSE(visible("PinColumn_PinName"));
    EXPECT_TRUE(visible("PinColumn_Number")) << "checked at design time";
    EXPECT_FALSE(visible("PinColumn_IOStandard")) << "checked, but hidden without a project";
    EXPECT_TRUE(panel->CheckBox_AutoInstallLibrary->Checked());

    // Setting the FPGA project is what brings the I/O-standard column and its values into play.
    panel->SetProjectDetails(Project("fpga", FpgaManifest, {{"top.SchDoc", FpgaTop}}), "Board1");
    EXPECT_TRUE(visible("PinColumn_IOStandard"));
    EXPECT_FALSE(visible("PinColumn_SlewRate")) << "shown, not checked";
    EXPECT_EQ(Cell("A1", "PinColumn_IOStandard"), "LVCMOS18");

    // A click on a menu item shows or hides its column at once; the panel
    // writes its settings when it goes.
    ASSERT_TRUE(panel->PinList->Perform("popup", "5,5"));
    ASSERT_TRUE(panel->Find("MenuItem_PinName")->Perform("click", ""));
    EXPECT_TRUE(visible("PinColumn_PinName"));
    panel->CheckBox_AutoInstallLibrary->SetChecked(false);
    // Closing the panel is what writes the settings. The fixture pointers are cleared afterwards
    // so that the destructor does not close it a second time.
    CloseHardDevicePinsPanel(panel->PanelName());
    panel = nullptr;
    view = nullptr;
    EXPECT_TRUE(host.Options().ReadBoolean(Section, Group, "Pin Name", false));
    EXPECT_FALSE(host.Options().ReadBoolean(Section, Group, "Auto Install Library", true));
    // The test never wrote "Port Direction", so reading true against a default of false shows that
    // the panel stored it on close.
    EXPECT_TRUE(host.Options().ReadBoolean(Section, Group, "Port Direction", false));
    EXPECT_EQ(host.Loop().TimerCount(), 0u) << "the sampling timer goes with the panel";
}

// The designs on both sides of the device, linked and live.
struct LivePanel : PanelOnHost {
    // Builds the panel, then the FPGA and board projects, links them, and picks U1 as the board
    // component. The recorded calls and events are cleared last, so each test sees only what it
    // causes.
    void SetUp() override {
        Create(IoPins);
        fpga = Project("fpga", FpgaManifest, {{"top.SchDoc", FpgaTop}});
        Project("board", BoardManifest, {{"board.SchDoc", BoardParts}, {"board.PcbDoc", BoardParts}});
        panel->SetProjectDetails(fpga, "Board1");
        panel->Button_RebuildLinks->Click(); // the board's components are listed anew
        // U1 is the only part whose entry names an FPGA project; it is listed by that project's
        // file name and its designator.
        ASSERT_EQ(panel->ComboBox_PCBComponent->Items(), (std::vector<std::string>{"project.ini / U1"}));
        ASSERT_TRUE(panel->ComboBox_PCBComponent->Perform("select", "project.ini / U1"));
        services.ClearServerCalls();
        design.ClearEvents();
    }
    // This is the PCB document's path, which appears in the argument of every expected "pcb."
    // highlighting call.
    std::string Pcb() const { return DocumentPath("board", "board.PcbDoc"); }
    // Holds the manifest path returned by Project, which is passed to SetProjectDetails.
    std::string fpga;
};

TEST_F(LivePanel, LiveUpdateFollowsThePins) {
    EXPECT_FALSE(host.Loop().IsEnabled(panel->TimerID())) << "until live update is switched on";
    panel->CheckBox_LiveUpdate->SetChecked(true);
    EXPECT_TRUE(host.Loop().IsEnabled(panel->TimerID()));
    // Live update wants the project compiled: the links are made afresh
    // (clearing them ends the PCB's live highlighting) before it starts.
    EXPECT_EQ(HighlightingCalls(),
              (std::vector<std::string>{"sch.502821(true)", "pcb.506418(" + Pcb() + ")",
                                        "pcb.506419(" + Pcb() + ")", "pcb.506417(" + Pcb() + ")"}));
    // Looks for a compile of the FPGA project among the design events recorded while live update
    // was switched on.
    EXPECT_NE(std::find(design.Events().begin(), design.Events().end(), "compile fpga"),
              design.Events().end());

    // 0 -> 1: the displays of the pin's nets follow, each once.
    jtag->Levels["A1"] = 1;
    design.ClearEvents();
    Tick();
    // One tick of the enabled timer makes exactly one boundary sample.
    EXPECT_EQ(jtag->Samples, 1);
    EXPECT_EQ(Cell("A1", "PinColumn_Value"), "1");
    // B2 has no entry in Levels, so FakeJTag's SampleBoundary sets it to 0.
    EXPECT_EQ(Cell("B2", "PinColumn_Value"), "0");
    EXPECT_EQ(Texts("fpga", "top.SchDoc", "LED"), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(Texts("board", "board.SchDoc", "LED_B"), (std::vector<std::string>{"1", "1", "1"}));
    EXPECT_EQ(design.PCBHighlight(Pcb(), "LED_B"), 2);
    EXPECT_EQ(design.PCBHighlight(Pcb(), "BTN_B"), 1) << "the first sample shows every linked pin";

    // Nothing changes: no document hears of it; the PCB is refreshed.
    design.ClearEvents();
    services.ClearServerCalls();
    Tick();
    EXPECT_TRUE(design.Events().empty());
    EXPECT_EQ(HighlightingCalls(), (std::vector<std::string>{"pcb.506419(" + Pcb() + ")"}));

    // Two pins change at once: the one that fell is shown first.
    jtag->Levels = {{"A1", 0}, {"B2", 1}};
    design.ClearEvents();
    Tick();
    // Returns the index of the first design event containing `what`, or the number of events if
    // none does. Comparing two such indices therefore checks their order.
    const auto first = [&](const std::string& what) {
        const auto& events = design.Events();
        return std::find_if(events.begin(), events.end(),
                            [&](const std::string& e) { return e.find(what) != std::string::npos; }) -
               events.begin();
    };
    // The falling pin's port text is written before the rising pin's.
    EXPECT_LT(first("top.SchDoc:LED port LED = 0"), first("top.SchDoc:BTN port BTN = 1"));
    EXPECT_EQ(design.PCBHighlight(Pcb(), "LED_B"), 1);
    EXPECT_EQ(design.PCBHighlight(Pcb(), "BTN_B"), 2);

    // Switched off: every display is cleared and the timer stops.
    services.ClearServerCalls();
    panel->CheckBox_LiveUpdate->SetChecked(false);
    EXPECT_FALSE(host.Loop().IsEnabled(panel->TimerID()));
    EXPECT_EQ(Texts("fpga", "top.SchDoc", "BTN"), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(design.PCBHighlight(Pcb(), "BTN_B"), 0);
    EXPECT_EQ(HighlightingCalls(), (std::vector<std::string>{"sch.502821(false)", "pcb.506418(" + Pcb() + ")",
                                                             "pcb.506419(" + Pcb() + ")"}));
}

TEST_F(LivePanel, PerPinLiveUpdate) {
    panel->CheckBox_LiveUpdate->SetChecked(true);
    jtag->Levels["A1"] = 1;
    Tick();
    const std::string id = std::to_string(Row("A1")->Id());
    // A "check" on the pin row's live-update cell turns it off, and every display of that pin's
    // nets is cleared straight away.
    ASSERT_TRUE(panel->PinList->Perform("check", id + ",PinColumn_LiveUpdate"));
    EXPECT_EQ(Cell("A1", "PinColumn_LiveUpdate"), "False");
    EXPECT_EQ(Texts("fpga", "top.SchDoc", "LED"), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(Texts("board", "board.SchDoc", "LED_B"), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(design.PCBHighlight(Pcb(), "LED_B"), 0);
    const ui::Node grid = ui::Snapshot(*panel->PinList);
    for (const ui::Node& row : grid.Children)
        if (row.Type == "Row" && row.Value("PinColumn_Number") == "A1") {
            // The pin row that no longer follows is drawn in grey text.
            EXPECT_EQ(row.Value("textColour"), "#6D6D6D");
        }

    // The pin no longer follows; its cell rows take no clicks at all.
    design.ClearEvents();
    // The level changes, yet no document hears of it, because the pin is excluded from live
    // update.
    jtag->Levels["A1"] = 0;
    Tick();
    EXPECT_TRUE(design.Events().empty());
    const std::string cell = std::to_string(Row("A1")->Children()[0]->Id());
    EXPECT_FALSE(panel->PinList->Perform("check", cell + ",PinColumn_LiveUpdate"));

    // The net's own switch from the host: only pins linked to that net.
    EXPECT_TRUE(panel->LiveUpdateNet(panel->FindPin("A1")->NetLinks.front()->TargetNet.Get(), true));
    EXPECT_EQ(Cell("A1", "PinColumn_LiveUpdate"), "True");
    EXPECT_FALSE(panel->LiveUpdateNet(host.Client(), false));

    // "Disable All" and "Enable Selected" from the menu.
    ASSERT_TRUE(panel->PinList->Perform("popup", "1,1"));
    ASSERT_TRUE(panel->MenuItem_DisableAll->Perform("click", ""));
    EXPECT_EQ(Cell("B2", "PinColumn_LiveUpdate"), "False");
    ASSERT_TRUE(panel->PinList->Perform("select", std::to_string(Row("B2")->Id())));
    ASSERT_TRUE(panel->PinList->Perform("popup", "1,1"));
    ASSERT_TRUE(panel->MenuItem_EnableSelected->Perform("click", ""));
    EXPECT_EQ(Cell("B2", "PinColumn_LiveUpdate"), "True");
    EXPECT_EQ(Cell("A1", "PinColumn_LiveUpdate"), "False");
    // Resetting LastValue to -1 makes the next sample differ from any level, so the pin is
    // redrawn.
    EXPECT_EQ(panel->FindPin("B2")->LastValue, -1) << "shown afresh at the next sample";
}

TEST_F(LivePanel, TheTimerWaitsForTheLinksAndTheWindow) {
    panel->CheckBox_LiveUpdate->SetChecked(true);
    // Hidden, the panel skips the tick; the next check covers a panel with cleared links.
    panel->SetHidden();
    Tick();
    EXPECT_EQ(jtag->Samples, 0) << "a hidden panel does not sample";
    panel->SetVisible();
    panel->ClearLinks();
    Tick();
    EXPECT_EQ(jtag->Samples, 0) << "nor does one whose links are to be rebuilt";
    // Update samples directly, not through the timer's checks.
    panel->Button_Update->Click();
    EXPECT_EQ(jtag->Samples, 1) << "a click on Update samples all the same";
}

TEST_F(LivePanel, ChoosingTheBoardComponentKeepsLiveUpdate) {
    panel->CheckBox_LiveUpdate->SetChecked(true);
    services.ClearServerCalls();
    // Rebuilding with live update on stops it, clears the highlighting, rebuilds, and then
    // restarts it.
    ASSERT_TRUE(panel->Button_RebuildLinks->Perform("click", ""));
    // Live update is switched off around the rebuild, and on again.
    EXPECT_EQ(HighlightingCalls(), (std::vector<std::string>{"sch.502821(false)", "pcb.506418(" + Pcb() + ")",
                                                             "pcb.506419(" + Pcb() + ")", "sch.502821(true)",
                                                             "pcb.506417(" + Pcb() + ")"}));
    EXPECT_TRUE(panel->CheckBox_LiveUpdate->Checked());
    EXPECT_FALSE(panel->RebuildRequired);
    // The rebuild leaves the board component chosen, and no further rebuild is pending.
    EXPECT_TRUE(panel->BoardLevel_PCBComponent);
}

TEST_F(PinsPanel, SelectionRelay) {
    // Registers the part's symbol and footprint with the services so that both previews can find
    // it.
    services.AddSymbol("XC7VX330T-1FFG1157C", "/lib/Xilinx Virtex-7.SchLib", 1);
    services.AddFootprint("XC7VX330T-1FFG1157C", "FFG1157", "/lib/Xilinx Virtex-7.PcbLib");
    Create(IoPins);
    // Returns the call log of the first host view of kind "symbol", or an empty list if there is
    // none.
    const auto symbolCalls = [&] {
        for (const auto& view : services.HostViews())
            if (view->Kind == "symbol") return view->Calls;
        return std::vector<std::string>{};
    };
    // Returns the footprint editor's last call, or an empty string before any call.
    const auto lastFootprintCall = [&] {
        return services.FootprintEditorCalls().empty() ? std::string()
                                                       : services.FootprintEditorCalls().back();
    };

    // A selection in the grid reaches both previews when the key or the mouse lets go.
    ASSERT_TRUE(panel->PinList->Perform("select", std::to_string(Row("A1")->Id()) + "," +
                                                      std::to_string(Row("B2")->Id()) + "," +
                                                      std::to_string(Row("A1")->Children()[0]->Id())));
    // Selecting alone sends nothing; the relay waits for the key or mouse release.
    EXPECT_NE(symbolCalls().back(), "502144(A1,B2)");
    ASSERT_TRUE(panel->PinList->Perform("keyup", "40"));
    // The selection holds two pin rows and one cell row; only the pin numbers A1 and B2 are sent.
    EXPECT_EQ(symbolCalls().back(), "502144(A1,B2)") << "pin rows only";
    EXPECT_EQ(lastFootprintCall(), "503259(object,A1,B2)");

    // A pick in the symbol selects the grid's rows and goes on to the footprint only.
    const size_t symbolCallCount = symbolCalls().size();
    for (const auto& view : services.HostViews())
        if (view->Kind == "symbol") {
            // This plays the symbol view telling the panel that pins "B2" and "Z9" were picked. No
            // row has the number Z9.
            ASSERT_EQ(TryCallDispatch(view->Listener.Get(),
                                      dispid::ComponentPinSelectionListener::PinsSelected, {Variant("B2,Z9")},
                                      nullptr),
                      S_OK);
        }
    // Only B2 has a row, so it alone is selected and focused.
    EXPECT_EQ(panel->PinList->Selection(), (std::vector<ui::TreeGrid::Row*>{Row("B2")}));
    EXPECT_EQ(panel->PinList->FocusedRow(), Row("B2"));
    // The footprint receives the picked list as it came, Z9 included.
    EXPECT_EQ(lastFootprintCall(), "503259(object,B2,Z9)");
    EXPECT_EQ(symbolCalls().size(), symbolCallCount);
    ASSERT_TRUE(panel->PinList->Perform("mouseup", "left,1,1"));
    EXPECT_EQ(symbolCalls().size(), symbolCallCount) << "the painter's own selection is not sent back";

    // The menu offers what the selection allows; "Clear Selections" empties it.
    ASSERT_TRUE(panel->PinList->Perform("popup", "3,4"));
    EXPECT_TRUE(panel->MenuItem_EnableSelected->Enabled);
    EXPECT_TRUE(panel->MenuItem_ClearSelections->Enabled);
    ASSERT_TRUE(panel->MenuItem_ClearSelections->Perform("click", ""));
    EXPECT_TRUE(panel->PinList->Selection().empty());
    // An emptied selection is still sent to the symbol, as an empty list.
    EXPECT_EQ(symbolCalls().back(), "502144()");
    ASSERT_TRUE(panel->PinList->Perform("popup", "3,4"));
    EXPECT_FALSE(panel->MenuItem_EnableSelected->Enabled);
    EXPECT_FALSE(panel->MenuItem_ClearSelections->Enabled);
    ASSERT_TRUE(panel->PinList->Perform("select", std::to_string(Row("A1")->Children()[0]->Id())));
    ASSERT_TRUE(panel->PinList->Perform("popup", "3,4"));
    EXPECT_FALSE(panel->MenuItem_DisableSelected->Enabled) << "a cell row is no pin";
    EXPECT_TRUE(panel->MenuItem_ClearSelections->Enabled);

    // High pins light up in the expanded previews.
    jtag->Levels["B2"] = 1;
    // With B2 high, Update sends the high pins to both expanded previews.
    panel->Button_Update->Click();
    EXPECT_EQ(symbolCalls().back(), "502139(B2,255,0)");
    EXPECT_EQ(lastFootprintCall(), "503257(object,B2,0,255)");
    // Folding the symbol section stops its updates; the footprint still gets A1 and B2.
    panel->Section_Symbol->SetExpanded(false);
    jtag->Levels["A1"] = 1;
    panel->Button_Update->Click();
    EXPECT_EQ(symbolCalls().back(), "502139(B2,255,0)") << "a folded preview is left alone";
    EXPECT_EQ(lastFootprintCall(), "503257(object,A1,B2,0,255)");
}

TEST_F(PinsPanel, LibraryForThePreviews) {
    Create(IoPins);
    // The library path is the host library folder plus the vendor name "Xilinx" that FakeJTag
    // answers, plus the library's file name.
    const std::string library = TBSDLEntity::HostLibraryFolder() + "Xilinx/Xilinx Virtex-7.IntLib";
    EXPECT_EQ(services.ServerCalls(), (std::vector<std::string>{"library.503277(" + library + ")"}))
        << "a library named without a folder lies under the vendor's folder";
    // Nothing is registered for the part yet, so the symbol notice is shown naming the library to
    // install.
    EXPECT_TRUE(panel->Panel_SymbolNotFound->Visible);
    EXPECT_EQ(panel->Panel_SymbolNotFound->Caption,
              "Schematic symbol with library reference XC7VX330T-1FFG1157C cannot be found in installed "
              "libraries. Please install library Xilinx Virtex-7.IntLib and click here to try again.");
    EXPECT_EQ(panel->Panel_FootprintNotFound->Caption.substr(0, 39),
              "Footprint model with library reference ");

    // Installed now: a click on the text tries again.
    services.AddSymbol("XC7VX330T-1FFG1157C", "/lib/Xilinx Virtex-7.IntLib", 2);
    services.AddFootprint("XC7VX330T-1FFG1157C", "FFG1157", "/lib/Xilinx Virtex-7.IntLib");
    // A left-button release on the notice retries the lookup for both previews.
    ASSERT_TRUE(panel->Panel_SymbolNotFound->Perform("mouseup", "left,5,5"));
    EXPECT_FALSE(panel->Panel_SymbolNotFound->Visible);
    EXPECT_FALSE(panel->Panel_FootprintNotFound->Visible);
    // The 2 given to AddSymbol comes back as the symbol's part count.
    EXPECT_EQ(panel->SchSymbol()->PartCount(), 2);
    EXPECT_EQ(panel->PCBFootprint()->FootprintDatafilePath(), "/lib/Xilinx Virtex-7.IntLib");

    // A schematic library comes with its footprint library; without
    // "Auto Install" nothing is installed, and ticking it tries at once.
    jtag->Library = "/vendor/V7.SchLib";
    services.AddSymbol("XC7VX330T-1FFG1157C", "", 0);
    panel->CheckBox_AutoInstallLibrary->SetChecked(false);
    services.ClearServerCalls();
    panel->RefreshPreviews();
    EXPECT_TRUE(services.ServerCalls().empty());
    // The footprint library sits in the same folder with the same name, with ".PcbLib" in place of
    // ".SchLib".
    EXPECT_EQ(panel->PCBFootprint()->FootprintDatafilePath(), "/vendor/V7.PcbLib");
    panel->CheckBox_AutoInstallLibrary->SetChecked(true);
    // Ticking "Auto Install" installs both libraries at once, schematic first.
    EXPECT_EQ(services.ServerCalls(), (std::vector<std::string>{"library.503277(/vendor/V7.SchLib)",
                                                                "library.503277(/vendor/V7.PcbLib)"}));
}

TEST_F(PinsPanel, GenericDevicesAskTheGenericDeviceManager) {
    // The BSDL file is written into the scratch folder so that the path the manager gives exists
    // on disk.
    const std::string bsdl = folder.Write("generic.bsd", "-- a boundary-scan file\n");
    services.SetGenericDevice("MY-PART", "", bsdl);
    // The device reports "GenericDevice", and the family is set to "Generic" after creation.
    device.Device->Answer(dispid::TarvoDevice::GetDeviceName, Variant("GenericDevice"));
    Create(IoPins);
    jtag->Family = "Generic";
    // Hiding and showing the panel makes it read the device details again; SetState_Controls then
    // refreshes the caption.
    panel->SetHidden();
    panel->SetVisible();
    EXPECT_TRUE(panel->Button_BSDLInformation->Enabled) << "the manager's BSDL file exists";
    panel->SetState_Controls();
    EXPECT_EQ(panel->Caption, "MY-PART Pin States on JTAG 0");

    // The manager now points to a file that does not exist, so the BSDL button is disabled.
    services.SetGenericDevice("", "", folder.Path() + "/missing.bsd");
    panel->SetHidden();
    panel->SetVisible();
    EXPECT_FALSE(panel->Button_BSDLInformation->Enabled);
}

} // namespace
} // namespace tvo::test
