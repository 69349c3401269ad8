// The property inspector over a tool's option set: one category row per
// option section and one editable row per option that applies to the device
// and tool version (advanced options only while they are shown). The rows
// edit the options' temporary values; GetState_Controls commits them.
#pragma once

#include "flow/FPGAOptions.h"
#include "platform/ui/Controls.h"
#include "platform/ui/PropertyInspector.h"

#include <functional>
#include <map>
#include <string>

namespace tvo {

class TFPGAOptionsFrame : public ui::Panel {
public:
    // Called with the option edited, or null when all options changed.
    using TChangeCallback = std::function<void(TFPGAOption_Abstract* AOption)>;

    TFPGAOptionsFrame(std::string AName, TChangeCallback OnChangeCallback);
    ~TFPGAOptionsFrame() override;
    const char* TypeName() const override { return "Frame"; }

    // The options to show (not owned) and the filter inputs.
    void SetState_Controls(TFPGAOptions* AOptions, const std::string& ADevice, const std::string& ATool);
    // Rebuilds the rows with or without the advanced options.
    void SetState_Advanced_Visible(bool IsVisible);
    // Rebuilds the rows with every value back at its default ("Unspecified"
    // for a Boolean or Enum option that was never stored).
    void SetState_Default();
    // Enables each option whose conditions hold; a disabled option's row is
    // read-only.
    void SetState_Enabled();
    // Commits the temporary values: each becomes the option's value (the
    // default while it is "Unspecified").
    void GetState_Controls();

    bool ShowedAdvancedMode() const { return FShowedAdvancedMode; }

    ui::PropertyInspector* Inspector;

private:
    void BuildRows(bool AReset);
    void AddOptionRow(TFPGAOption_Abstract& AOption, ui::PropertyInspector::Row& ACategory, bool AReset);
    bool ConditionHolds(const std::string& ACondition) const;
    void InspectorDrawCaption(const ui::PropertyInspector::Row& ARow, ui::DrawStyle& AStyle);
    void InspectorDrawValue(const ui::PropertyInspector::Row& ARow, ui::DrawStyle& AStyle);
    void InspectorEditing(ui::PropertyInspector::Row& ARow, bool& AAllow);
    void InspectorEdited(ui::PropertyInspector::Row& ARow);

    std::string FDevice;
    std::string FTool;
    TFPGAOptions* FOptions = nullptr;
    bool FShowedAdvancedMode = false;
    std::map<std::string, ui::PropertyInspector::Row*> FSectionList; // by upper-case section
    TChangeCallback FChangeCallback;
};

// A tool tip as a row hint: a line break after the first blank or tab once a
// line runs past 81 characters (a line break of the text starts a new line).
std::string WrapToolTip(const std::string& AToolTip);

} // namespace tvo
