// The options dialog of a vendor-tool stage: the stage's options in a
// property inspector above, and below them the command file and command line
// they produce, which the user may overwrite by hand. The dialog edits the
// options' temporary values; only OK commits them.
#pragma once

#include "flow/FPGAOptionsFrame.h"
#include "flow/FlowStage_VendorProcess.h"
#include "platform/ui/Form.h"

namespace tvo {

class TFPGAOptionsForm : public ui::Form {
public:
    TFPGAOptionsForm(TFPGAOptions& AOptions, TProcessFlowStage& AFlow);

    void Button_DefaultsClick();
    void Check_AdvancedModeClick();
    void ButtonResetFromOptionsClick();
    void Memo_Editing();

    // Whether the text boxes show the text the options produce.
    bool OptionsSynchronized() const { return FOptionsSynchronized; }
    void SetOptionsSynchronized(bool AValue);
    // Asks the stage for the lines the options produce (not while the
    // dialog writes the text boxes itself).
    void RefreshTextBoxes();
    // What OK commits: the options' values, the advanced mode and the
    // texts written by hand (cleared while the text boxes follow the options).
    void Commit();

    ui::Panel* Panel_Frame;
    ui::CheckBox* Check_AdvancedMode;
    ui::Button* Button_Defaults;
    ui::PageControl* cxPageControl_UserDefined;
    ui::TabSheet* cxTabSheet_Cmd;
    ui::Memo* Memo_Cmd;
    ui::TabSheet* cxTabSheet_Scr;
    ui::Memo* Memo_Scr;
    ui::Button* ButtonResetFromOptions;
    ui::Button* Button_OK;
    ui::Button* Button_Cancel;
    TFPGAOptionsFrame* FAdvancedOptionsFrame;

private:
    TFPGAOptions& FOptions;
    TProcessFlowStage& FFlow;
    bool FOptionsSynchronized = true;
    bool FCmdLineUpdating = false;
};

// Shows the dialog modally; on OK commits and answers true.
bool ShowFPGAOptionsDialog(TFPGAOptions& AOptions, TProcessFlowStage& AFlow);

// Makes the dialog the one the vendor-tool stages show for their options,
// and has the host run the plug-in's modal forms.
void InstallFPGAOptionsDialog();

} // namespace tvo
