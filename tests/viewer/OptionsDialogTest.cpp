// The options dialog of a vendor-tool stage: the property inspector over the
// option set, the command texts below it, what OK commits, and the dialog run
// in the host from the stage's "edit properties".
#include "PinsTestSupport.h"

#include "flow/FPGAOptionsForm.h"

namespace tvo::test {
namespace {

using InspectorRow = ui::PropertyInspector::Row;

// A stage whose command texts may be written by hand (as the Xilinx stages'
// may), without a driver: every option applies.
class OptionsStage : public TFlowStage_VendorProcess {
public:
    // Takes the .ngd and .ncd extensions and the Map names, with a null driver.
    OptionsStage()
        : TFlowStage_VendorProcess(".ngd", ".ncd", "", "Map", "&Map", "Map", "MAP", "map", nullptr) {}
    bool BuildCommandLines(std::vector<std::string>* Cmd, std::vector<std::string>* Scr, bool& ReadOnly,
                           bool ReplaceMacros) override {
        // Builds the texts as the base stage does, then clears ReadOnly so the dialog's command
        // text boxes stay editable.
        const bool any = TFlowStage_VendorProcess::BuildCommandLines(Cmd, Scr, ReadOnly, ReplaceMacros);
        ReadOnly = false;
        return any;
    }
};

struct OptionsDialog : ::testing::Test {
    OptionsDialog() {
        // Adds one option of each kind. Deep is advanced, File depends on Format=none, Broken's
        // condition names no option, and Odd's has no operator.
        TFPGAOptions& o = *stage->Options;
        o.AddBooleanOption("General", "Trim", "trim", "False", "");
        o.AddEnumOption("General", "Effort", "ol", "std", "std,high");
        o.AddStringOption("General", "Name", "name", "top");
        o.AddIntegerOption("General", "Cycles", "cycles", "10", "1", "100");
        auto* deep = o.AddBooleanOption("General", "Deep", "deep", "False", "");
        deep->Advanced = true;
        o.AddEnumOption("Output", "Format", "fmt", "bit", "bit,none,mcs");
        o.AddStringOption("Output", "File", "file", "top.bit")->Conditions = {"Format=none"};
        o.AddStringOption("Output", "Broken", "broken", "")->Conditions = {"Nope=1"};
        o.AddStringOption("Output", "Odd", "odd", "")->Conditions = {"garbage"};
        // A 90-character tooltip on Name exercises the wrapping of row hints.
        o.GetOption("Name")->ToolTip = std::string(90, 'x') + " and more";
        // Each option's TemporaryValue starts as its stored value, so the dialog opens on the
        // stored values.
        for (int32_t i = 0; i < o.GetOptionCount(); ++i)
            o.GetOptionAt(i)->TemporaryValue = o.GetOptionAt(i)->GetValue();
    }
    // Clears the modal runner so a runner set by one test does not drive dialogs in the next.
    ~OptionsDialog() override { ui::Form::SetModalRunner({}); }
    void Open() {
        form = std::make_unique<TFPGAOptionsForm>(*stage->Options, *stage);
        form->Show();
    }
    // Searches the category rows and their children by caption. It returns null for a row that is
    // not shown, as advanced rows are not until the check box is set.
    InspectorRow* Row(const std::string& caption) const {
        for (const auto& category : form->FAdvancedOptionsFrame->Inspector->Rows())
            for (const auto& row : category->Children())
                if (row->Caption == caption) return row.get();
        return nullptr;
    }
    // Sends an "id,text" edit to the inspector; returns false when the row is missing or the edit
    // is refused.
    bool Edit(const std::string& caption, const std::string& text) {
        const InspectorRow* row = Row(caption);
        return row && form->FAdvancedOptionsFrame->Inspector->Perform("edit",
                                                                      std::to_string(row->Id()) + "," + text);
    }
    std::string Shown(const std::string& caption) const {
        return Row(caption) ? Row(caption)->Value : "(none)";
    }
    // Asks the inspector how it would draw the row's caption; the row must exist.
    ui::DrawStyle Drawn(const std::string& caption) const {
        ui::DrawStyle style;
        form->FAdvancedOptionsFrame->Inspector->OnDrawCaption(*Row(caption), style);
        return style;
    }

    refhost::ReferenceHost host;
    refhost::FlowServices flow{host}; // the device manager the option filters ask
    ComPtr<OptionsStage> stage = MakeCounted<OptionsStage>();
    std::unique_ptr<TFPGAOptionsForm> form;
};

TEST(OptionsDialogText, ToolTipsWrapAfterTheFirstBlankPast81Characters) {
    const std::string long82 = std::string(82, 'a');
    // With 82 letters before the first blank, the count is already past 81, so a line break goes
    // right after that blank.
    EXPECT_EQ(WrapToolTip(long82 + " b c"), long82 + " \nb c");
    EXPECT_EQ(WrapToolTip("short tip"), "short tip");
    // Here 80 letters, a line break and 10 more: neither line passes 81 before a blank, so nothing
    // is added.
    EXPECT_EQ(WrapToolTip(std::string(80, 'a') + "\n" + std::string(10, 'b') + " c"),
              std::string(80, 'a') + "\n" + std::string(10, 'b') + " c")
        << "a line break of the text starts the count again";
}

TEST_F(OptionsDialog, RowsAndAdvancedOptions) {
    Open();
    EXPECT_EQ(form->Caption, "Options for Map");
    const auto& categories = form->FAdvancedOptionsFrame->Inspector->Rows();
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0]->Caption, "General");
    EXPECT_TRUE(categories[0]->Expanded);
    EXPECT_EQ(Row("Deep"), nullptr) << "advanced options wait for the check box";
    // Boolean and enum rows offer Unspecified before their own values.
    EXPECT_EQ(Row("Trim")->PickItems, (std::vector<std::string>{"Unspecified", "False", "True"}));
    EXPECT_EQ(Row("Effort")->PickItems, (std::vector<std::string>{"Unspecified", "std", "high"}));
    EXPECT_FALSE(Row("Effort")->TextDeletable);
    EXPECT_EQ(Row("Cycles")->Kind(), ui::PropertyInspector::RowKind::Spin);
    EXPECT_EQ(Row("Cycles")->Max, 100);
    // The 90 x's pass 81 before the first blank, so the hint breaks right after it.
    EXPECT_EQ(Row("Name")->Hint, std::string(90, 'x') + " \nand more");
    // Never stored: "Unspecified" for Boolean and Enum options, the default otherwise.
    EXPECT_EQ(Shown("Trim"), "Unspecified");
    EXPECT_EQ(Shown("Name"), "top");

    // Each click toggles advanced mode, adding the Deep row and then removing it again.
    ASSERT_TRUE(form->Check_AdvancedMode->Perform("click", ""));
    ASSERT_NE(Row("Deep"), nullptr);
    ASSERT_TRUE(form->Check_AdvancedMode->Perform("click", ""));
    EXPECT_EQ(Row("Deep"), nullptr);
}

TEST_F(OptionsDialog, ResetToDefaults) {
    TFPGAOptions& o = *stage->Options;
    // Trim is stored as True and marked loaded, while Effort only has an active temporary value;
    // the reset below treats them differently.
    o.GetOption("Trim")->SetValue("True");
    o.GetOption("Trim")->WasLoaded = true; // stored in the project
    o.GetOption("Trim")->TemporaryValue = "True";
    o.GetOption("Effort")->TemporaryValue = "high";
    o.GetOption("Effort")->TemporaryActive = true;
    Open();
    EXPECT_EQ(Shown("Trim"), "True");
    EXPECT_EQ(Shown("Effort"), "high");
    ASSERT_TRUE(Edit("Name", "other"));
    // Defaults resets every row. Trim goes to its default False, Effort to Unspecified, and Name
    // and Cycles to their defaults, which undoes the Name edit.
    ASSERT_TRUE(form->Button_Defaults->Perform("click", ""));
    EXPECT_EQ(Shown("Trim"), "False") << "stored once: its default";
    EXPECT_EQ(Shown("Effort"), "Unspecified");
    EXPECT_EQ(Shown("Name"), "top");
    EXPECT_EQ(Shown("Cycles"), "10");
}

TEST_F(OptionsDialog, CommandTextsFollowTheOptionsUntilWrittenByHand) {
    Open();
    // Right after opening, the command texts are generated from the options, so Reset From Options
    // has nothing to do and is disabled.
    EXPECT_TRUE(form->OptionsSynchronized());
    EXPECT_FALSE(form->ButtonResetFromOptions->Enabled);
    EXPECT_TRUE(form->Memo_Scr->Enabled) << "the stage's texts may be written by hand";
    ASSERT_TRUE(Edit("Name", "blinky"));
    // The generated text pairs the option's switch with its value: Name with switch name and value
    // blinky gives "-name blinky".
    EXPECT_EQ(form->Memo_Scr->Text(), "-name blinky");

    // Typing in a text box: the options no longer overwrite it.
    ASSERT_TRUE(form->Memo_Scr->Perform("edit", "-name mine -extra"));
    EXPECT_FALSE(form->OptionsSynchronized());
    EXPECT_TRUE(form->ButtonResetFromOptions->Enabled);
    ASSERT_TRUE(Edit("Name", "other"));
    EXPECT_EQ(form->Memo_Scr->Text(), "-name mine -extra");

    // "Reset From Options" brings the generated text back.
    stage->Options->CustomUser_Scr = "kept by hand before";
    // Regenerating from the current Name value, other, also discards the hand-written text kept in
    // the options.
    ASSERT_TRUE(form->ButtonResetFromOptions->Perform("click", ""));
    EXPECT_EQ(form->Memo_Scr->Text(), "-name other");
    EXPECT_TRUE(stage->Options->CustomUser_Scr.empty());
    EXPECT_FALSE(form->ButtonResetFromOptions->Enabled);
}

TEST_F(OptionsDialog, ConditionsEnableOptions) {
    Open();
    EXPECT_TRUE(Row("Broken")->ReadOnly) << "a condition naming no option";
    EXPECT_TRUE(Row("Odd")->ReadOnly) << "a condition without = or !=";
    EXPECT_FALSE(Row("File")->ReadOnly) << "Format=none holds while Format is not none";
    // Setting Format to NONE makes File read-only. A read-only row takes no edit and draws in
    // silver, not bold.
    ASSERT_TRUE(Edit("Format", "NONE"));
    EXPECT_TRUE(Row("File")->ReadOnly);
    EXPECT_FALSE(Edit("File", "x.bit")) << "a disabled option takes no edits";
    EXPECT_EQ(Drawn("File").TextColour, ui::Silver);
    EXPECT_FALSE(Drawn("File").Bold);
    // An unspecified Format counts as its default bit, so File is editable again.
    ASSERT_TRUE(Edit("Format", "Unspecified"));
    EXPECT_FALSE(Row("File")->ReadOnly) << "unspecified counts as the default";

    // Bold: an enabled option whose value is not its default.
    EXPECT_FALSE(Drawn("Name").Bold);
    ASSERT_TRUE(Edit("Name", "other"));
    EXPECT_TRUE(Drawn("Name").Bold);
    EXPECT_FALSE(Drawn("Trim").Bold) << "unspecified";
}

TEST_F(OptionsDialog, OkCommitsCancelKeepsTheEdits) {
    TFPGAOptions& o = *stage->Options;
    // The modal runner scripts the dialog: it edits Name, toggles advanced mode and presses
    // Cancel.
    ui::Form::SetModalRunner([](ui::Form& shown) {
        auto& dialog = static_cast<TFPGAOptionsForm&>(shown);
        auto& inspector = *dialog.FAdvancedOptionsFrame->Inspector;
        for (const auto& category : inspector.Rows())
            for (const auto& row : category->Children())
                if (row->Caption == "Name") inspector.Perform("edit", std::to_string(row->Id()) + ",edited");
        dialog.Check_AdvancedMode->Perform("click", "");
        dialog.Button_Cancel->Perform("click", "");
    });
    // Cancel returns false and leaves AdvancedMode unset, yet the Name edit has already reached
    // the option.
    EXPECT_FALSE(ShowFPGAOptionsDialog(o, *stage));
    EXPECT_FALSE(o.AdvancedMode) << "Cancel commits nothing";
    EXPECT_EQ(o.GetOption("Name")->GetValue(), "edited") << "the edited value stays until the next load";

    // The second run types into the command box, turns advanced mode on and presses OK.
    ui::Form::SetModalRunner([](ui::Form& shown) {
        auto& dialog = static_cast<TFPGAOptionsForm&>(shown);
        dialog.Memo_Cmd->Perform("edit", "by hand");
        dialog.Check_AdvancedMode->Perform("click", "");
        dialog.Button_OK->Perform("click", "");
    });
    EXPECT_TRUE(ShowFPGAOptionsDialog(o, *stage));
    EXPECT_TRUE(o.AdvancedMode);
    EXPECT_EQ(o.CustomUser_Cmd, "by hand");
    // OK commits the hand-written text. Trim, never edited, stays inactive with its default False,
    // while Name is active with its edited value.
    EXPECT_FALSE(o.GetOption("Trim")->TemporaryActive) << "left unspecified";
    EXPECT_EQ(o.GetOption("Trim")->GetValue(), "False");
    EXPECT_TRUE(o.GetOption("Name")->TemporaryActive);
    EXPECT_EQ(o.GetOption("Name")->GetValue(), "edited");
}

TEST(OptionsDialogInTheHost, EditPropertiesRunsTheDialogInTheHost) {
    ScratchFolder folder;
    // A one-document project gives the flow a place where the stage's options are stored.
    folder.Write("proj/project.ini", "[Project]\nName = top\nDocument = top.ucf\n");
    folder.Write("proj/top.ucf", "\n");
    refhost::ReferenceHost host;
    refhost::FlowServices flow(host);
    refhost::ViewerServices services(host);
    flow.OpenProject(folder.Path() + "/proj");
    // The stage is attached to a category, and ProjectChanged gives the category the project file
    // before the dialog is run.
    auto category = MakeCounted<TProcessFlowCategory>("Build", "&Build", "Build", "EDIF Files", "Bit File");
    auto stage = MakeCounted<OptionsStage>();
    stage->Options->AddStringOption("General", "Name", "name", "top");
    category->AddChildStage(AsDispatch(stage).Get());
    category->ProjectChanged(folder.Path() + "/proj/project.ini");

    // The host's renderer sees the dialog's controls and works them by name.
    services.SetModalHandler([](const DispatchPtr& view) {
        // The handler acts as the host's renderer: it finds Name's row id in the inspector XML,
        // edits it, presses OK and checks that modalResult is 1.
        const ui::Node inspector =
            ui::NodeFromXml(CallDispatch(view, dispid::ExternalForm::GetControls, {"Inspector"}).ToString());
        std::string id;
        for (const ui::Node& category : inspector.Children)
            for (const ui::Node& row : category.Children)
                if (row.Value("caption") == "Name") id = row.Value("id");
        CallDispatch(view, dispid::ExternalForm::PerformControlEvent, {"Inspector", "edit", id + ",chosen"});
        CallDispatch(view, dispid::ExternalForm::PerformControlEvent, {"Button_OK", "click", ""});
        const ui::Node form =
            ui::NodeFromXml(CallDispatch(view, dispid::ExternalForm::GetControls, {""}).ToString());
        EXPECT_EQ(form.Value("modalResult"), "1");
    });
    // The host's modal runner and the dialog hook are installed before EditProperties, and both
    // are removed afterwards so later tests run without them.
    InstallHostModalRunner();
    InstallFPGAOptionsDialog();
    stage->EditProperties();
    SetOptionsDialogHook(nullptr);
    ui::Form::SetModalRunner({});
    EXPECT_EQ(services.ModalForms(), 1);
    // One modal form was shown, and the chosen value reached the project's stored options.
    EXPECT_EQ(flow.Projects()[0]->Options->Read("MapMAP", "", "Name").value_or(""), "chosen");
}

} // namespace
} // namespace tvo::test
