/*
 * Maps a tool's option set onto a property inspector and back. BuildRows groups the applicable
 * options under one category row per section, and AddOptionRow links each option and its row
 * through their Data pointers. SetState_Enabled follows those links to make the rows of options
 * whose conditions fail read-only. Edits go only into an option's temporary fields, and the
 * frame's callback is told of each one. GetState_Controls later turns those fields into committed
 * values.
 */
#include "flow/FPGAOptionsFrame.h"

#include "flow/TextUtil.h"
#include "platform/Dispatch.h"

#include <cstdlib>

namespace tvo {

namespace {

using InspectorRow = ui::PropertyInspector::Row;

// The first pick item of Boolean and Enum rows; wherever a temporary value matches it by SameText,
// the option's default stands in.
const char* const Unspecified = "Unspecified";

bool IsPickOption(const TFPGAOption_Abstract& option) {
    return option.Kind == TFPGAOptionKind::eFPGAOption_Boolean ||
           option.Kind == TFPGAOptionKind::eFPGAOption_Enum;
}

// Category rows carry no option; every other row's Data is the option AddOptionRow stored there.
TFPGAOption_Abstract* OptionOf(const InspectorRow& row) {
    return row.Kind() == ui::PropertyInspector::RowKind::Category
               ? nullptr
               : static_cast<TFPGAOption_Abstract*>(row.Data);
}

// A bound of a spin row: the option's text read as a number (0 when it is none).
double NumberOf(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod leaves end at the start when it reads no number, so "" or "abc" gives 0 and "12abc"
    // gives 12.
    return end && end != text.c_str() ? value : 0;
}

} // namespace

std::string WrapToolTip(const std::string& AToolTip) {
    std::string text;
    size_t line = 0;
    for (char c : AToolTip) {
        text += c;
        if (c == '\n') {
            line = 0;
            continue;
        }
        ++line;
        // line > 81 means the 82nd character or later, and the break goes after the blank: 90
        // characters with a space at position 85 split into 85 and 5.
        if (line > 81 && (c == ' ' || c == '\t')) {
            text += '\n';
            line = 0;
        }
    }
    return text;
}

TFPGAOptionsFrame::TFPGAOptionsFrame(std::string AName, TChangeCallback OnChangeCallback)
    : ui::Panel(std::move(AName)), FChangeCallback(std::move(OnChangeCallback)) {
    Border = false;
    Inspector = &Add<ui::PropertyInspector>("Inspector");
    Inspector->Align = ui::Alignment::Client;
    Inspector->DividerPos = 275;
    Inspector->GridLineColour = ui::ButtonFace;
    Inspector->PaintStyle = ".NET";
    Inspector->ShowRowHints = true;
    Inspector->OnDrawCaption = [this](const InspectorRow& row, ui::DrawStyle& style) {
        InspectorDrawCaption(row, style);
    };
    Inspector->OnDrawValue = [this](const InspectorRow& row, ui::DrawStyle& style) {
        InspectorDrawValue(row, style);
    };
    Inspector->OnEditing = [this](InspectorRow& row, bool& allow) { InspectorEditing(row, allow); };
    Inspector->OnEdited = [this](InspectorRow& row) { InspectorEdited(row); };
}

TFPGAOptionsFrame::~TFPGAOptionsFrame() {
    // The options outlive the rows they point at.
    if (FOptions)
        for (int32_t i = 0; i < FOptions->GetOptionCount(); ++i)
            FOptions->GetOptionAt(i)->Data = nullptr;
}

void TFPGAOptionsFrame::SetState_Controls(TFPGAOptions* AOptions, const std::string& ADevice,
                                          const std::string& ATool) {
    FOptions = AOptions;
    FDevice = ADevice;
    FTool = ATool;
    // Rebuilds with the advanced mode already shown, so a new option set keeps that choice.
    SetState_Advanced_Visible(FShowedAdvancedMode);
}

void TFPGAOptionsFrame::SetState_Advanced_Visible(bool IsVisible) {
    FShowedAdvancedMode = IsVisible;
    BuildRows(false);
    SetState_Enabled();
}

void TFPGAOptionsFrame::SetState_Default() {
    BuildRows(true);
    SetState_Enabled();
    // Null tells the owner that every option may have changed.
    if (FChangeCallback) FChangeCallback(nullptr);
}

void TFPGAOptionsFrame::BuildRows(bool AReset) {
    Inspector->BeginUpdate();
    if (FOptions)
        for (int32_t i = 0; i < FOptions->GetOptionCount(); ++i)
            FOptions->GetOptionAt(i)->Data = nullptr;
    FSectionList.clear();
    Inspector->Clear();
    if (FOptions)
        for (int32_t i = 0; i < FOptions->GetOptionCount(); ++i) {
            TFPGAOption_Abstract& option = *FOptions->GetOptionAt(i);
            if (!FOptions->Applies(option, FDevice, FTool) || (option.Advanced && !FShowedAdvancedMode))
                continue;
            // Keyed by upper-case section, so sections differing only in case share one category,
            // made when the section's first shown option is reached.
            InspectorRow*& category = FSectionList[UpperCase(option.Section)];
            if (!category)
                category = &Inspector->AddRow(ui::PropertyInspector::RowKind::Category, option.Section);
            AddOptionRow(option, *category, AReset);
        }
    for (const auto& row : Inspector->Rows())
        row->Expanded = true;
    Inspector->EndUpdate();
}

void TFPGAOptionsFrame::AddOptionRow(TFPGAOption_Abstract& AOption, InspectorRow& ACategory, bool AReset) {
    const bool pick = IsPickOption(AOption);
    if (AReset) {
        // On reset, a Boolean or Enum option never stored goes back to Unspecified and any other
        // option to its default; both count as edited.
        AOption.TemporaryValue = pick && !AOption.WasLoaded ? Unspecified : AOption.GetDefaultValue();
        AOption.TemporaryActive = true;
    }
    // A stored option keeps its TemporaryUnspecified flag. Example: an unstored Boolean after
    // reset has TemporaryValue Unspecified, so it is unspecified and shows Unspecified.
    if (!AOption.WasLoaded)
        AOption.TemporaryUnspecified =
            !AOption.TemporaryActive || SameText(AOption.TemporaryValue, Unspecified);
    const std::string shown = !AOption.TemporaryUnspecified ? AOption.GetValue()
                              : pick                        ? std::string(Unspecified)
                                                            : AOption.GetDefaultValue();
    // Conditions and GetState_Controls read TemporaryValue, so it must hold what the row shows.
    AOption.TemporaryValue = shown;

    using Kind = ui::PropertyInspector::RowKind;
    InspectorRow* row = nullptr;
    switch (AOption.Kind) {
    case TFPGAOptionKind::eFPGAOption_Integer:
        row = &Inspector->AddRow(Kind::Spin, AOption.Name, &ACategory);
        row->Min = NumberOf(AOption.GetMinValue());
        row->Max = NumberOf(AOption.GetMaxValue());
        break;
    case TFPGAOptionKind::eFPGAOption_Boolean:
        row = &Inspector->AddRow(Kind::PickList, AOption.Name, &ACategory);
        // Fixed texts, whatever BooleanValues holds.
        row->PickItems = {Unspecified, "False", "True"};
        break;
    case TFPGAOptionKind::eFPGAOption_Enum:
        row = &Inspector->AddRow(Kind::PickList, AOption.Name, &ACategory);
        // Values "fast,slow" give the picks Unspecified, fast and slow.
        row->PickItems = ParseCommaText(std::string(Unspecified) + "," + AOption.GetValues());
        row->TextDeletable = false;
        break;
    default: row = &Inspector->AddRow(Kind::Text, AOption.Name, &ACategory); break;
    }
    row->Value = shown;
    // Set here because SetState_Enabled only touches rows whose option changes its Enabled state.
    row->ReadOnly = !AOption.Enabled;
    row->Data = &AOption;
    row->Hint = WrapToolTip(AOption.ToolTip);
    AOption.Data = row;
}

bool TFPGAOptionsFrame::ConditionHolds(const std::string& ACondition) const {
    // "!=" is searched first, since a search for '=' would also stop inside "!=". A text with
    // neither, or naming no option, fails.
    size_t at = ACondition.find("!=");
    const bool notEqual = at != std::string::npos;
    size_t length = 2;
    if (!notEqual) {
        at = ACondition.find('=');
        length = 1;
    }
    if (at == std::string::npos) return false;
    const std::string name = Trim(ACondition.substr(0, at));
    const std::string value = Trim(ACondition.substr(at + length));
    const TFPGAOption_Abstract* other = FOptions->GetOption(name);
    if (!other) return false;
    // With Mode Unspecified and default fast, "Mode=fast" fails and "Mode!=fast" holds.
    const std::string current =
        SameText(other->TemporaryValue, Unspecified) ? other->GetDefaultValue() : other->TemporaryValue;
    // "Format=none" holds while Format is anything but none; "Format!=none"
    // while it is none.
    return SameText(current, value) == notEqual;
}

void TFPGAOptionsFrame::SetState_Enabled() {
    if (!FOptions) return;
    for (int32_t i = 0; i < FOptions->GetOptionCount(); ++i) {
        TFPGAOption_Abstract& option = *FOptions->GetOptionAt(i);
        bool enabled = true;
        for (const std::string& condition : option.Conditions)
            if (!ConditionHolds(condition)) {
                enabled = false;
                break;
            }
        if (enabled == option.Enabled) continue;
        option.Enabled = enabled;
        // Options not shown have null Data, so only their flag changes.
        if (auto* row = static_cast<InspectorRow*>(option.Data)) row->ReadOnly = !enabled;
    }
}

void TFPGAOptionsFrame::GetState_Controls() {
    if (!FOptions) return;
    for (int32_t i = 0; i < FOptions->GetOptionCount(); ++i) {
        TFPGAOption_Abstract& option = *FOptions->GetOptionAt(i);
        // Every option is committed, shown or not; an Unspecified one gets TemporaryActive false
        // and its default as value.
        const bool unspecified = SameText(option.TemporaryValue, Unspecified);
        option.TemporaryActive = !unspecified;
        option.SetValue(unspecified ? option.GetDefaultValue() : option.TemporaryValue);
    }
}

void TFPGAOptionsFrame::InspectorDrawCaption(const InspectorRow& ARow, ui::DrawStyle& AStyle) {
    const TFPGAOption_Abstract* option = OptionOf(ARow);
    if (!option) return;
    if (!option->Enabled) {
        AStyle.TextColour = ui::Silver;
        AStyle.Bold = false;
        return;
    }
    // Bold marks a chosen value differing from the default, such as an Integer with default 4 set
    // to 8.
    AStyle.Bold = !option->TemporaryUnspecified && !SameText(option->TemporaryValue, Unspecified) &&
                  option->GetValue() != option->GetDefaultValue();
}

void TFPGAOptionsFrame::InspectorDrawValue(const InspectorRow& ARow, ui::DrawStyle& AStyle) {
    InspectorDrawCaption(ARow, AStyle);
}

void TFPGAOptionsFrame::InspectorEditing(InspectorRow& ARow, bool& AAllow) {
    const TFPGAOption_Abstract* option = OptionOf(ARow);
    // Category rows have no option and stay editable.
    if (option && !option->Enabled) AAllow = false;
}

void TFPGAOptionsFrame::InspectorEdited(InspectorRow& ARow) {
    TFPGAOption_Abstract* option = OptionOf(ARow);
    if (!option) return;
    option->TemporaryValue = ARow.Value;
    option->TemporaryUnspecified = SameText(ARow.Value, Unspecified);
    option->TemporaryActive = true;
    // The callback runs first; SetState_Enabled then re-checks every condition against this
    // option's new TemporaryValue.
    if (FChangeCallback) FChangeCallback(option);
    SetState_Enabled();
}

} // namespace tvo
