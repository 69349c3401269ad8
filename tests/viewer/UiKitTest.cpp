// The headless user-interface kit: state, events raised by name, snapshots.
#include "platform/ui/Form.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PropertyInspector.h"
#include "platform/ui/TreeGrid.h"

#include <gtest/gtest.h>

namespace tvo::ui {
namespace {

// A form whose panel holds an OK button and a check box, with an edit placed directly on the form.
// Each handler only counts its calls, so the tests can see which events reached which control.
struct TestForm : Form {
    TestForm() : Form("TestForm") {
        // The angle brackets, ampersand and quotes must come back unchanged from the XML round
        // trip in SnapshotAndXmlRoundTrip.
        Caption = "Test <&> \"form\"";
        Panel& panel = Add<Panel>("Panel");
        ok = &panel.Add<Button>("Button_OK");
        // A doubled ampersand stands for one literal ampersand, so the snapshot shows "Compile &
        // Download". The single ampersand in "&Live Update" is an accelerator marker and is
        // dropped.
        ok->Caption = "Compile && Download";
        ok->ModalResult = mrOK;
        // The handlers capture this, so the counters they raise belong to the object that was
        // constructed.
        ok->OnClick = [this] { ++clicks; };
        check = &panel.Add<CheckBox>("Check");
        check->Caption = "&Live Update";
        check->OnClick = [this] { ++checkClicks; };
        edit = &Add<Edit>("Edit");
        edit->OnChange = [this] { ++edits; };
    }
    Button* ok;
    CheckBox* check;
    Edit* edit;
    int clicks = 0, checkClicks = 0, edits = 0;
};

TEST(UiKit, EventsReachOnlyUsableControls) {
    TestForm form;
    EXPECT_FALSE(form.Perform("close", "")) << "a hidden form takes no events";
    // A new form starts hidden (the snapshot test reads visible as "false"), so its controls
    // refuse events until Show.
    EXPECT_FALSE(form.ok->Perform("click", ""));
    form.Show();
    EXPECT_TRUE(form.ok->Perform("click", ""));
    EXPECT_EQ(form.clicks, 1);
    EXPECT_EQ(form.ModalResult, mrOK) << "a button's modal result becomes its form's";

    form.Find("Panel")->Enabled = false;
    EXPECT_FALSE(form.ok->Perform("click", "")) << "a disabled parent disables its children";
    form.Find("Panel")->Enabled = true;
    // Hiding the button itself blocks the click as well, so clicks stays at 1 from the single
    // successful click.
    form.ok->Visible = false;
    EXPECT_FALSE(form.ok->Perform("click", ""));
    EXPECT_EQ(form.clicks, 1);

    EXPECT_FALSE(form.check->Perform("toggle", "")) << "unknown event";
    // The "check" event takes a Boolean text as its argument; anything else is refused and leaves
    // the state alone.
    EXPECT_FALSE(form.check->Perform("check", "maybe")) << "bad argument";
    // The first "true" changes the box from unchecked to checked and raises OnClick. The "TRUE"
    // that follows is matched without regard to case and accepted, but changes nothing.
    EXPECT_TRUE(form.check->Perform("check", "true"));
    EXPECT_TRUE(form.check->Perform("check", "TRUE"));
    EXPECT_EQ(form.checkClicks, 1) << "only a change raises the click";
    // A "click" toggles the box, so the checked box becomes unchecked.
    EXPECT_TRUE(form.check->Perform("click", ""));
    EXPECT_FALSE(form.check->Checked());

    form.edit->ReadOnly = true;
    EXPECT_FALSE(form.edit->Perform("edit", "x"));
    form.edit->ReadOnly = false;
    // The accepted edit raises OnChange once. The later SetText with the same text adds no call,
    // so edits ends at 1.
    EXPECT_TRUE(form.edit->Perform("edit", "x"));
    form.edit->SetText("x");
    EXPECT_EQ(form.edits, 1);

    int downs = 0;
    // The handler checks the parsed arguments of "right,10,20": the button name, then x = 10 and y
    // = 20, so x + y = 30.
    form.OnMouseDown = [&](MouseButton button, int x, int y) {
        EXPECT_EQ(button, MouseButton::Right);
        EXPECT_EQ(x + y, 30);
        ++downs;
    };
    EXPECT_TRUE(form.Perform("mousedown", "right,10,20"));
    // The argument must be a known button name followed by two integers. A missing field, an
    // unknown button, a non-number or an empty text is refused.
    for (const char* bad : {"right,10", "up,1,2", "left,a,2", ""})
        EXPECT_FALSE(form.Perform("mousedown", bad)) << bad;
    EXPECT_EQ(downs, 1);
}

TEST(UiKit, SnapshotAndXmlRoundTrip) {
    TestForm form;
    form.check->SetChecked(true);
    // The snapshot is taken while the form is still hidden. Captions appear with their accelerator
    // markers resolved.
    const Node node = Snapshot(form);
    EXPECT_EQ(node.Type, "Form");
    EXPECT_EQ(node.Value("visible"), "false");
    ASSERT_NE(node.FindNode("Button_OK"), nullptr);
    EXPECT_EQ(node.FindNode("Button_OK")->Value("caption"), "Compile & Download");
    EXPECT_EQ(node.FindNode("Check")->Value("caption"), "Live Update");
    EXPECT_EQ(node.FindNode("Check")->Value("checked"), "true");

    // Writing the snapshot to XML and parsing it back must give equal properties at each level,
    // including the caption with its special characters.
    const Node back = NodeFromXml(ToXml(node));
    EXPECT_EQ(back.Value("caption"), "Test <&> \"form\"");
    EXPECT_EQ(back.Properties, node.Properties);
    ASSERT_EQ(back.Children.size(), node.Children.size());
    EXPECT_EQ(back.FindNode("Check")->Properties, node.FindNode("Check")->Properties);

    // Empty input, an unclosed tag, plain text and mismatched tags all throw runtime_error.
    for (const char* bad : {"", "<Form", "no xml at all", "<a></b>"})
        EXPECT_THROW(NodeFromXml(bad), std::runtime_error) << bad;
}

TEST(UiKit, ComboBoxKeepsItsTextOnlyWhileListed) {
    Form form("F");
    form.Show();
    ComboBox& combo = form.Add<ComboBox>("Combo");
    int changes = 0;
    combo.OnChange = [&] { ++changes; };
    // Setting the items leaves nothing selected, so ItemIndex is -1.
    combo.SetItems({"a / U1", "b / U2"});
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_TRUE(combo.Perform("select", "b / U2"));
    EXPECT_EQ(combo.ItemIndex(), 1);
    // Only listed texts can be selected; the current selection stays "b / U2".
    EXPECT_FALSE(combo.Perform("select", "c / U3"));
    // The new list still contains the selected text, so the text is kept and ItemIndex follows it
    // to its new position 0.
    combo.SetItems({"b / U2", "c / U3"});
    EXPECT_EQ(combo.Text(), "b / U2");
    EXPECT_EQ(combo.ItemIndex(), 0);
    // A list without the current text clears it.
    combo.SetItems({"c / U3"});
    EXPECT_EQ(combo.Text(), "");
    EXPECT_EQ(changes, 2);
}

TEST(UiKit, PagesSectionsSplitButtonsAndMemos) {
    Form form("F");
    form.Show();
    PageControl& pages = form.Add<PageControl>("Pages");
    pages.AddPage("Page1", "Script");
    pages.AddPage("Page2", "Command Line");
    // The first page added becomes the active page.
    EXPECT_EQ(pages.ActivePage()->Name(), "Page1");
    EXPECT_TRUE(pages.Perform("select", "Page2"));
    // An unknown page name is refused, and Page2 stays active.
    EXPECT_FALSE(pages.Perform("select", "Page3"));
    EXPECT_EQ(pages.ActivePage()->Caption, "Command Line");

    CollapsibleSection& section = form.Add<CollapsibleSection>("Section");
    int folds = 0;
    section.OnExpandedChanged = [&] { ++folds; };
    // Sections start expanded. Both collapses are accepted, but only the first changes Expanded,
    // so OnExpandedChanged fires once.
    EXPECT_TRUE(section.Perform("collapse", ""));
    EXPECT_TRUE(section.Perform("collapse", ""));
    EXPECT_FALSE(section.Expanded());
    EXPECT_EQ(folds, 1);

    Panel& detail = form.Add<Panel>("Detail");
    detail.Visible = false;
    SplitButton& split = form.Add<SplitButton>("Split");
    // Each "dropdown" toggles the visibility of the panel that DropDown points to: first shown,
    // then hidden again.
    split.DropDown = &detail;
    EXPECT_TRUE(split.Perform("dropdown", ""));
    EXPECT_TRUE(detail.Visible);
    EXPECT_TRUE(split.Perform("dropdown", ""));
    EXPECT_FALSE(detail.Visible);

    Memo& memo = form.Add<Memo>("Memo");
    // The memo splits its text at CRLF into lines, and Text joins them again with a bare "\n".
    EXPECT_TRUE(memo.Perform("edit", "line 1\r\nline 2"));
    EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"line 1", "line 2"}));
    EXPECT_EQ(memo.Text(), "line 1\nline 2");
}

TEST(UiKit, CloseActionsAndModalRuns) {
    Form form("Dialog");
    Button& ok = form.Add<Button>("OK");
    ok.ModalResult = mrOK;

    // SetModalRunner is called on Form itself rather than on one form. With an empty runner no one
    // presses a button, so ShowModal ends with mrCancel.
    Form::SetModalRunner({});
    EXPECT_EQ(form.ShowModal(), mrCancel) << "without an event loop nobody presses OK";
    // The runner clicks OK during the modal run. The button's ModalResult ends the run with mrOK
    // and hides the form.
    Form::SetModalRunner([](Form& shown) { shown.Find("OK")->Perform("click", ""); });
    EXPECT_EQ(form.ShowModal(), mrOK);
    EXPECT_FALSE(form.Visible);
    // Closing the form without a button gives mrCancel.
    Form::SetModalRunner([](Form& shown) { shown.Close(); });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    // The runner is reset so that later modal runs do not reuse this one.
    Form::SetModalRunner({});

    form.Show();
    // Setting the action to None keeps the form open after Close.
    form.OnClose = [](Form::CloseAction& action) { action = Form::CloseAction::None; };
    form.Close();
    EXPECT_TRUE(form.Visible);
    // Free hides the form and marks FreeRequested; the form object is still there to be checked.
    form.OnClose = [](Form::CloseAction& action) { action = Form::CloseAction::Free; };
    EXPECT_TRUE(form.Perform("close", ""));
    EXPECT_FALSE(form.Visible);
    EXPECT_TRUE(form.FreeRequested());
}

// The fixture is a shown form with a grid and its popup menu, a band, a text column "Name" and a
// check column "Live". It adds top rows P10, P9 and P100, in that unsorted order, each with one
// child row. The selection counter is installed only after filling, so the counts start at 0.
struct UiKitGrid : ::testing::Test {
    UiKitGrid() {
        form.Show();
        grid = &form.Add<TreeGrid>("Grid");
        menu = &form.Add<PopupMenu>("Menu");
        grid->Popup = menu;
        // AddBand and AddColumn return indices; name and live are the column keys passed to
        // SetValue and Value.
        band = grid->AddBand("Pins");
        name = grid->AddColumn({.Name = "Name", .Caption = "Pin Name"});
        live = grid->AddColumn(
            {.Name = "Live", .Caption = "Enable Live Update", .Kind = TreeGrid::ColumnKind::Check});
        for (const char* pin : {"P10", "P9", "P100"}) {
            TreeGrid::Row& row = grid->AddRow();
            row.SetValue(name, pin);
            row.SetValue(live, "True");
            row.AddChild().SetValue(name, std::string("Cell of ") + pin);
        }
        grid->OnSelectionChanged = [this] { ++selectionChanges; };
    }
    // TopNames returns the Name values of the top-level rows in their current order, without the
    // child rows.
    std::vector<std::string> TopNames() const {
        std::vector<std::string> names;
        for (const auto& row : grid->Rows())
            names.push_back(row->Value(name));
        return names;
    }
    Form form{"F"};
    TreeGrid* grid;
    PopupMenu* menu;
    int band, name, live;
    int selectionChanges = 0;
};

TEST_F(UiKitGrid, SelectionByRowIds) {
    // The two ids are the first top row and the child of the second top row, so the selection
    // spans two levels.
    const int first = grid->Rows()[0]->Id(), cell = grid->Rows()[1]->Children()[0]->Id();
    const std::string both = std::to_string(first) + "," + std::to_string(cell);
    EXPECT_FALSE(grid->Perform("select", both)) << "single selection";
    grid->MultiSelect = true;
    EXPECT_TRUE(grid->Perform("select", both));
    EXPECT_EQ(grid->Selection().size(), 2u);
    // Focus goes to the first id in the list.
    EXPECT_EQ(grid->FocusedRow(), grid->Rows()[0].get());
    // Repeating the same selection is accepted but raises no change, as do the refused ids below,
    // so selectionChanges stays 1.
    EXPECT_TRUE(grid->Perform("select", both)) << "the same selection again";
    EXPECT_FALSE(grid->Perform("select", "999"));
    EXPECT_FALSE(grid->Perform("select", "x"));
    EXPECT_EQ(selectionChanges, 1);
    // An empty argument clears the selection, which counts as a second change.
    EXPECT_TRUE(grid->Perform("select", ""));
    EXPECT_TRUE(grid->Selection().empty());
    EXPECT_EQ(selectionChanges, 2);

    // Setting the selection makes change 3, and Clear makes change 4 because it empties a
    // non-empty selection. Clear also resets the focus to nullptr.
    grid->SetSelection({grid->Rows()[2].get()});
    grid->Clear();
    EXPECT_EQ(grid->RowCount(), 0u);
    EXPECT_EQ(grid->FocusedRow(), nullptr);
    EXPECT_EQ(selectionChanges, 4) << "clearing a selected grid changes the selection";
}

TEST_F(UiKitGrid, CheckCellsGoThroughTheEditingVeto) {
    std::vector<int> checked;
    // The veto allows edits only on top-level rows, whose Parent is nullptr.
    grid->OnEditing = [](TreeGrid::Row& row, int, bool& allow) { allow = row.Parent() == nullptr; };
    // The handler toggles the text between "True" and "False" and records the row id.
    grid->OnCheckClick = [&](TreeGrid::Row& row, int column) {
        row.SetValue(column, row.Value(column) == "True" ? "False" : "True");
        checked.push_back(row.Id());
    };
    const TreeGrid::Row& pin = *grid->Rows()[0];
    const std::string pinId = std::to_string(pin.Id());
    // The argument is a row id and a column name separated by a comma.
    EXPECT_TRUE(grid->Perform("check", pinId + ",Live"));
    EXPECT_EQ(pin.Value(live), "False");
    // The child row is vetoed through OnEditing, so OnCheckClick is not called and checked keeps
    // one entry.
    EXPECT_FALSE(grid->Perform("check", std::to_string(pin.Children()[0]->Id()) + ",Live")) << "vetoed";
    EXPECT_FALSE(grid->Perform("check", pinId + ",Name")) << "not a check column";
    EXPECT_FALSE(grid->Perform("check", pinId));
    EXPECT_EQ(checked.size(), 1u);
}

TEST_F(UiKitGrid, SortingAndUpdateBrackets) {
    // Digit runs compare as numbers, so the ascending order is P9, P10, P100. Sorting the same
    // column again reverses the order.
    EXPECT_TRUE(grid->Perform("sort", "Name"));
    EXPECT_EQ(TopNames(), (std::vector<std::string>{"P9", "P10", "P100"}));
    EXPECT_TRUE(grid->Perform("sort", "Name"));
    EXPECT_EQ(TopNames(), (std::vector<std::string>{"P100", "P10", "P9"}));
    EXPECT_FALSE(grid->Perform("sort", "Nope"));

    // The brackets nest. Only closing the outermost one counts in Updates and re-sorts the rows,
    // in the last (descending) order, with P99 placed between P100 and P10.
    grid->BeginUpdate();
    grid->BeginUpdate();
    grid->AddRow().SetValue(name, "P99");
    grid->EndUpdate();
    EXPECT_EQ(grid->Updates(), 0);
    grid->EndUpdate();
    grid->EndUpdate(); // unbalanced: ignored
    EXPECT_EQ(grid->Updates(), 1);
    EXPECT_EQ(TopNames(), (std::vector<std::string>{"P100", "P99", "P10", "P9"})) << "sorted again on close";
}

TEST_F(UiKitGrid, PopupMenuAndDrawStyleInSnapshots) {
    MenuItem& columns = menu->AddItem("Columns", "Hide/Show Column...");
    MenuItem& pinName = columns.AddItem("PinName", "Pin Name");
    pinName.AutoCheck = true;
    // A caption of "-" makes a separator, which refuses clicks even while the menu is open.
    menu->AddItem("Sep", "-");
    int popups = 0;
    menu->OnPopup = [&] { ++popups; };
    EXPECT_FALSE(pinName.Perform("click", "")) << "a closed menu takes no clicks";
    // "popup" at x,y on the grid opens its Popup menu and raises OnPopup once.
    EXPECT_TRUE(grid->Perform("popup", "5,6"));
    EXPECT_EQ(popups, 1);
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_FALSE(form.Find("Sep")->Perform("click", ""));
    // Clicking an AutoCheck item toggles its Checked and closes the menu.
    EXPECT_TRUE(pinName.Perform("click", ""));
    EXPECT_TRUE(pinName.Checked);
    EXPECT_FALSE(menu->IsOpen());

    // The style is set only for rows whose Live is "False". The snapshot records textColour only
    // when it was set.
    grid->OnDrawRow = [&](const TreeGrid::Row& row, DrawStyle& style) {
        if (row.Value(live) == "False") style.TextColour = GreyText;
    };
    // The rows are still in insertion order here (P10, P9, P100), so index 1 is P9.
    grid->Rows()[1]->SetValue(live, "False");
    const Node node = Snapshot(*grid);
    std::vector<const Node*> rows;
    // Only the Row children are collected; the columns appear as other nodes, such as "Live" found
    // below.
    for (const Node& child : node.Children)
        if (child.Type == "Row") rows.push_back(&child);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->Value("Name"), "P10");
    EXPECT_EQ(rows[0]->Find("textColour"), nullptr);
    EXPECT_EQ(rows[1]->Value("textColour"), "#6D6D6D");
    ASSERT_EQ(rows[1]->Children.size(), 1u);
    EXPECT_EQ(rows[1]->Children[0].Value("Name"), "Cell of P9");
    EXPECT_EQ(node.FindNode("Live")->Value("kind"), "check");
}

TEST(UiKit, PropertyInspectorEdits) {
    Form form("F");
    form.Show();
    PropertyInspector& inspector = form.Add<PropertyInspector>("Inspector");
    // The category row parents the rows that follow, which are passed &section.
    auto& section = inspector.AddRow(PropertyInspector::RowKind::Category, "Map");
    auto& text = inspector.AddRow(PropertyInspector::RowKind::Text, "Name", &section);
    auto& spin = inspector.AddRow(PropertyInspector::RowKind::Spin, "Effort", &section);
    spin.Min = 1;
    spin.Max = 5;
    auto& flag = inspector.AddRow(PropertyInspector::RowKind::PickList, "Trim", &section);
    flag.PickItems = {"Unspecified", "False", "True"};
    auto& choice = inspector.AddRow(PropertyInspector::RowKind::PickList, "Format", &section);
    choice.PickItems = {"Unspecified", "bin", "hex"};
    choice.TextDeletable = false;
    auto& locked = inspector.AddRow(PropertyInspector::RowKind::Text, "Locked", &section);
    locked.ReadOnly = true;
    int edited = 0;
    inspector.OnEdited = [&](PropertyInspector::Row&) { ++edited; };

    // Each case lists the row, the text sent, whether it is accepted, and the row's value
    // afterwards. A category refuses edits, and a text row keeps commas past the first. Spin
    // values are clamped to 1..5, so 9 becomes 5 and -2 becomes 1. Pick lists match without regard
    // to case and store the listed spelling, and the empty text is refused where TextDeletable is
    // false.
    const struct {
        PropertyInspector::Row* row;
        const char* text;
        bool accepted;
        const char* value;
    } cases[] = {
        {&section, "x", false, ""},    {&text, "a,b", true, "a,b"},   {&spin, "3", true, "3"},
        {&spin, "9", true, "5"},       {&spin, "-2", true, "1"},      {&spin, "many", false, "1"},
        {&flag, "TRUE", true, "True"}, {&flag, "yes", false, "True"}, {&flag, "", true, ""},
        {&choice, "HEX", true, "hex"}, {&choice, "", false, "hex"},   {&locked, "x", false, ""},
    };
    int accepted = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(inspector.Perform("edit", std::to_string(c.row->Id()) + "," + c.text), c.accepted)
            << c.row->Caption << " <- " << c.text;
        EXPECT_EQ(c.row->Value, c.value) << c.row->Caption << " <- " << c.text;
        accepted += c.accepted;
    }
    // OnEdited fires once for each accepted edit and for no refused one.
    EXPECT_EQ(edited, accepted);

    // A veto from OnEditing makes a direct Edit fail too.
    inspector.OnEditing = [](PropertyInspector::Row&, bool& allow) { allow = false; };
    EXPECT_FALSE(inspector.Edit(text, "b"));
    // An unknown row id or an argument without a comma is refused.
    EXPECT_FALSE(inspector.Perform("edit", "999,x"));
    EXPECT_FALSE(inspector.Perform("edit", "no comma"));
}

// NaturalCompare returns -1, 0 or 1. Digit runs compare by number ("AB12" equals "AB012"), letters
// compare without regard to case, a prefix sorts first, and digits sort before letters.
TEST(UiKit, NaturalCompare) {
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"P9", "P10", -1},     {"P10", "P9", 1}, {"A1", "a1", 0}, {"AB12", "AB012", 0},
        {"Cell 2", "Cell", 1}, {"", "", 0},      {"x", "", 1},    {"9", "a", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NaturalCompare(c.a, c.b), c.order) << c.a << " vs " << c.b;
}

} // namespace
} // namespace tvo::ui
