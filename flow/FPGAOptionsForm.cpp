/*
 * Builds the options dialog of a vendor-tool stage and keeps its two text boxes in step with the
 * option rows. Each edit in the frame calls back into the form, which asks the stage for fresh
 * lines while the boxes are synchronized. Typing in a box ends that until Reset From Options is
 * pressed. FCmdLineUpdating marks the dialog's own writes to the boxes so they do not count as
 * typing. Commit writes the frame's values, the advanced mode and the box texts into the options,
 * and ShowFPGAOptionsDialog calls it only on OK.
 */
#include "flow/FPGAOptionsForm.h"

#include "host/Dispids.h"
#include "platform/ui/Application.h"

namespace tvo {

TFPGAOptionsForm::TFPGAOptionsForm(TFPGAOptions& AOptions, TProcessFlowStage& AFlow)
    : ui::Form("FPGAOptionsForm"), FOptions(AOptions), FFlow(AFlow) {
    Border = BorderStyle::Dialog;
    Placement = Position::MainFormCenter;
    ParentWindow = ui::Application::Instance().MainWindowHandle();
    Font = {"Segoe UI", -11};
    Width = 566;
    Height = 741;

    Panel_Frame = &Add<ui::Panel>("Panel_Frame");
    Panel_Frame->Align = ui::Alignment::Top;
    Panel_Frame->Height = 453;
    Panel_Frame->Border = false;
    Check_AdvancedMode = &Add<ui::CheckBox>("Check_AdvancedMode");
    Check_AdvancedMode->Caption = "Show Advanced Options";
    Button_Defaults = &Add<ui::Button>("Button_Defaults");
    Button_Defaults->Caption = "&Reset To Defaults";
    cxPageControl_UserDefined = &Add<ui::PageControl>("cxPageControl_UserDefined");
    cxTabSheet_Cmd = &cxPageControl_UserDefined->AddPage("cxTabSheet_Cmd", "Script");
    Memo_Cmd = &cxTabSheet_Cmd->Add<ui::Memo>("Memo_Cmd");
    cxTabSheet_Scr = &cxPageControl_UserDefined->AddPage("cxTabSheet_Scr", "Command Line");
    Memo_Scr = &cxTabSheet_Scr->Add<ui::Memo>("Memo_Scr");
    for (ui::Memo* memo : {Memo_Cmd, Memo_Scr})
        memo->Align = ui::Alignment::Client;
    cxPageControl_UserDefined->SetActivePage(cxTabSheet_Cmd);
    ButtonResetFromOptions = &Add<ui::Button>("ButtonResetFromOptions");
    ButtonResetFromOptions->Caption = "Reset From &Options";
    Button_OK = &Add<ui::Button>("Button_OK");
    Button_OK->Caption = "OK";
    Button_OK->Default = true;
    Button_OK->ModalResult = ui::mrOK;
    Button_Cancel = &Add<ui::Button>("Button_Cancel");
    Button_Cancel->Caption = "Cancel";
    Button_Cancel->Cancel = true;
    Button_Cancel->ModalResult = ui::mrCancel;

    FAdvancedOptionsFrame =
        &Panel_Frame->Add<TFPGAOptionsFrame>("FAdvancedOptionsFrame", [this](TFPGAOption_Abstract*) {
            // Only while the boxes follow the options: once the user has typed in them, option
            // edits no longer overwrite that text.
            if (FOptionsSynchronized) RefreshTextBoxes();
        });
    FAdvancedOptionsFrame->Align = ui::Alignment::Client;

    Caption = "Options for " + FFlow.StageName();
    IDispatch* driver = FFlow.Driver();
    // Without a driver the rows are filtered against an empty device name.
    const std::string device =
        driver ? CallDispatch(driver, dispid::DeviceInformation::GetDeviceName).ToString() : std::string();
    FAdvancedOptionsFrame->SetState_Controls(&FOptions, device, FFlow.VendorToolVersion());
    Check_AdvancedMode->SetChecked(FOptions.AdvancedMode);
    FAdvancedOptionsFrame->SetState_Advanced_Visible(FOptions.AdvancedMode);
    // Stored hand-written text in either box starts the dialog unsynchronized, so later option
    // edits leave the boxes alone.
    SetOptionsSynchronized(FOptions.CustomUser_Cmd.empty() && FOptions.CustomUser_Scr.empty());
    RefreshTextBoxes();

    // The handlers last: building the dialog is not editing it.
    Check_AdvancedMode->OnClick = [this] { Check_AdvancedModeClick(); };
    Button_Defaults->OnClick = [this] { Button_DefaultsClick(); };
    ButtonResetFromOptions->OnClick = [this] { ButtonResetFromOptionsClick(); };
    Memo_Cmd->OnChange = [this] { Memo_Editing(); };
    Memo_Scr->OnChange = [this] { Memo_Editing(); };
}

void TFPGAOptionsForm::Button_DefaultsClick() {
    FAdvancedOptionsFrame->SetState_Default();
}

void TFPGAOptionsForm::Check_AdvancedModeClick() {
    FAdvancedOptionsFrame->SetState_Advanced_Visible(Check_AdvancedMode->Checked());
}

void TFPGAOptionsForm::ButtonResetFromOptionsClick() {
    FOptions.CustomUser_Cmd.clear();
    FOptions.CustomUser_Scr.clear();
    SetOptionsSynchronized(true);
    RefreshTextBoxes();
}

void TFPGAOptionsForm::Memo_Editing() {
    // RefreshTextBoxes' own writes also fire OnChange, and the flag keeps them from counting as a
    // hand edit.
    if (!FCmdLineUpdating) SetOptionsSynchronized(false);
}

void TFPGAOptionsForm::SetOptionsSynchronized(bool AValue) {
    FOptionsSynchronized = AValue;
    // The reset button is only useful while the boxes hold hand-written text.
    ButtonResetFromOptions->Enabled = !AValue;
}

void TFPGAOptionsForm::RefreshTextBoxes() {
    // A refresh started while another is still writing the boxes does nothing.
    if (FCmdLineUpdating) return;
    FCmdLineUpdating = true;
    try {
        std::vector<std::string> cmd, scr;
        // readOnly starts true, so the boxes stay disabled unless BuildCommandLines clears it;
        // when the call answers false the boxes keep their previous lines.
        bool readOnly = true;
        if (FFlow.BuildCommandLines(&cmd, &scr, readOnly, false)) {
            Memo_Cmd->SetLines(std::move(cmd));
            Memo_Scr->SetLines(std::move(scr));
        }
        Memo_Cmd->Enabled = !readOnly;
        Memo_Scr->Enabled = !readOnly;
    } catch (...) {
        FCmdLineUpdating = false;
        throw;
    }
    FCmdLineUpdating = false;
}

void TFPGAOptionsForm::Commit() {
    // The frame commits its temporary values first; the box texts are kept only while they are
    // hand-written.
    FAdvancedOptionsFrame->GetState_Controls();
    FOptions.AdvancedMode = Check_AdvancedMode->Checked();
    if (FOptionsSynchronized) {
        FOptions.CustomUser_Cmd.clear();
        FOptions.CustomUser_Scr.clear();
    } else {
        FOptions.CustomUser_Cmd = Memo_Cmd->Text();
        FOptions.CustomUser_Scr = Memo_Scr->Text();
    }
}

bool ShowFPGAOptionsDialog(TFPGAOptions& AOptions, TProcessFlowStage& AFlow) {
    TFPGAOptionsForm form(AOptions, AFlow);
    // Cancel skips Commit, so the frame's temporary values never become option values.
    if (form.ShowModal() != ui::mrOK) return false;
    form.Commit();
    return true;
}

void InstallFPGAOptionsDialog() {
    SetOptionsDialogHook([](TFPGAOptions& AOptions, TFlowStage_VendorProcess& AStage) {
        return ShowFPGAOptionsDialog(AOptions, AStage);
    });
}

} // namespace tvo
