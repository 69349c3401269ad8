/*
 * Implements the standard controls' events and snapshot descriptions. Each Perform handles its own
 * events only while the control is usable and passes everything else to its base class, ending at
 * Control::Perform. Events go through the same setters that code calls, so a person's action and a
 * programmatic change take one path. Most of those setters raise their change event only when the
 * value really changes. Every Describe writes its base class's properties first, so shared
 * properties come before a control's own in the node's fixed order.
 */
#include "platform/ui/Controls.h"

#include "platform/ui/Form.h"

#include <algorithm>

namespace tvo::ui {

// The caption is written only when it is not empty and transparent only when set, while border is
// always written.
void Panel::Describe(Node& node) const {
    Control::Describe(node);
    if (!Caption.empty()) node.SetText("caption", Caption);
    node.SetFlag("border", Border);
    if (Transparent) node.SetFlag("transparent", true);
}

// Title, JTAG index, port number and core name are always written, even at their unset defaults
// (-1 for the numbers).
void InstrumentPanel::Describe(Node& node) const {
    Panel::Describe(node);
    node.SetText("title", Title);
    node.SetNumber("jtagIndex", JTAGIndex);
    node.SetNumber("portNumber", PortNumber);
    node.SetText("coreName", CoreName);
}

void Header::Describe(Node& node) const {
    Control::Describe(node);
    node.SetText("caption", Caption);
}

void Label::Describe(Node& node) const {
    Control::Describe(node);
    node.SetText("caption", Caption);
    if (Bold) node.SetFlag("bold", true);
}

// ---------------------------------------------------------------------------

bool Button::Perform(std::string_view event, std::string_view argument) {
    // A click on an unusable button falls through to Control::Perform, which answers false because
    // "click" is not one of its events.
    if (event == "click" && Usable()) {
        Click();
        return true;
    }
    return Control::Perform(event, argument);
}

// The handler runs first, so a change it makes to this button's ModalResult still reaches the
// form. The result is handed over only when the root is a Form, so a button in a tree without a
// form just clicks.
void Button::Click() {
    if (OnClick) OnClick();
    if (ModalResult != mrNone)
        if (auto* form = dynamic_cast<Form*>(&Root())) form->ModalResult = ModalResult;
}

void Button::Describe(Node& node) const {
    Control::Describe(node);
    // The caption as shown: "&Save && Close" gives "Save & Close".
    node.SetText("caption", StripAccelerator(Caption));
    if (Default) node.SetFlag("default", true);
    if (Cancel) node.SetFlag("cancel", true);
}

bool SplitButton::Perform(std::string_view event, std::string_view argument) {
    if (event == "dropdown" && Usable()) {
        // Toggles with each event. Other events go to Button, so "click" still works on a split
        // button.
        SetDroppedDown(!FDroppedDown);
        return true;
    }
    return Button::Perform(event, argument);
}

void SplitButton::SetDroppedDown(bool dropped) {
    // Raises no event. With no DropDown set, only the flag changes.
    FDroppedDown = dropped;
    if (DropDown) DropDown->Visible = dropped;
}

void SplitButton::Describe(Node& node) const {
    Button::Describe(node);
    node.SetFlag("droppedDown", FDroppedDown);
    if (DropDown) node.SetText("dropDown", DropDown->Name());
}

// ---------------------------------------------------------------------------

bool CheckBox::Perform(std::string_view event, std::string_view argument) {
    // Both events require a usable box. A "check" whose argument is not a boolean falls through to
    // Control::Perform and is refused there.
    if (Usable()) {
        if (event == "click") {
            // Toggling goes through SetChecked so that OnClick is raised.
            SetChecked(!FChecked);
            return true;
        }
        bool checked;
        if (event == "check" && ParseBool(argument, checked)) {
            SetChecked(checked);
            return true;
        }
    }
    return Control::Perform(event, argument);
}

void CheckBox::SetChecked(bool checked) {
    // Setting the current state raises nothing, so "check" with "true" on a checked box answers
    // true without calling OnClick.
    if (checked == FChecked) return;
    FChecked = checked;
    if (OnClick) OnClick();
}

void CheckBox::Describe(Node& node) const {
    Control::Describe(node);
    node.SetText("caption", StripAccelerator(Caption));
    node.SetFlag("checked", FChecked);
    // Written only while a lamp colour is set.
    if (LampColour != NoColour) node.SetText("lamp", ColourText(LampColour));
}

// ---------------------------------------------------------------------------

bool Edit::Perform(std::string_view event, std::string_view argument) {
    // A read-only edit refuses "edit" by handing it to Control::Perform, which answers false.
    if (event == "edit" && Usable() && !ReadOnly) {
        SetText(std::string(argument));
        return true;
    }
    return Control::Perform(event, argument);
}

void Edit::SetText(std::string text) {
    // An unchanged text raises no OnChange.
    if (text == FText) return;
    FText = std::move(text);
    if (OnChange) OnChange();
}

void Edit::Describe(Node& node) const {
    Control::Describe(node);
    node.SetText("text", FText);
    node.SetFlag("readOnly", ReadOnly);
}

bool Memo::Perform(std::string_view event, std::string_view argument) {
    if (event == "edit" && Usable() && !ReadOnly) {
        // The text is split into lines by SetText, which removes carriage returns.
        SetText(argument);
        return true;
    }
    return Control::Perform(event, argument);
}

// Lines are joined with line feeds: no lines give "", and {"a", ""} give "a\n".
std::string Memo::Text() const {
    std::string text;
    for (size_t i = 0; i < FLines.size(); ++i) {
        if (i) text += '\n';
        text += FLines[i];
    }
    return text;
}

void Memo::SetLines(std::vector<std::string> lines) {
    if (lines == FLines) return;
    FLines = std::move(lines);
    if (OnChange) OnChange();
}

// Empty text gives no lines. Otherwise each line feed starts a new line and a trailing carriage
// return is removed. For "a\r\nb\n" the steps are: "a\r" is trimmed to "a", then "b", then an
// empty last line, giving {"a","b",""}. So "" and "\n" differ: the second gives two empty lines.
void Memo::SetText(std::string_view text) {
    std::vector<std::string> lines;
    if (!text.empty()) {
        size_t start = 0;
        while (true) {
            size_t end = text.find('\n', start);
            // With end at npos the count is npos, which takes the rest of the text.
            std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            lines.emplace_back(line);
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
    }
    SetLines(std::move(lines));
}

void Memo::Describe(Node& node) const {
    Control::Describe(node);
    node.SetText("text", Text());
    node.SetFlag("readOnly", ReadOnly);
}

// ---------------------------------------------------------------------------

bool ComboBox::Perform(std::string_view event, std::string_view argument) {
    if (event == "select" && Usable()) {
        // The match is exact against item texts. An unknown text answers false directly and does
        // not fall back.
        auto it = std::find(FItems.begin(), FItems.end(), argument);
        if (it == FItems.end()) return false;
        Select(static_cast<int>(it - FItems.begin()));
        return true;
    }
    return Control::Perform(event, argument);
}

void ComboBox::SetItems(std::vector<std::string> items) {
    FItems = std::move(items);
    // When the current text is still an item it is kept and only the index moves to its new place.
    // Otherwise Select(-1) clears the text and raises OnChange.
    auto it = std::find(FItems.begin(), FItems.end(), FText);
    Select(it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin()));
}

void ComboBox::SetText(const std::string& text) {
    auto it = std::find(FItems.begin(), FItems.end(), text);
    Select(it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin()));
}

void ComboBox::SetItemIndex(int index) {
    // Any out-of-range index means no selection, which keeps Select's index in range.
    Select(index >= 0 && index < static_cast<int>(FItems.size()) ? index : -1);
}

void ComboBox::Select(int index) {
    // The index is stored before the text is compared. If the same text sits at another index, the
    // index changes without raising OnChange.
    FItemIndex = index;
    std::string text = index >= 0 ? FItems[index] : std::string();
    if (text == FText) return;
    FText = std::move(text);
    if (OnChange) OnChange();
}

void ComboBox::Describe(Node& node) const {
    Control::Describe(node);
    node.SetText("text", FText);
    node.SetNumber("itemIndex", FItemIndex);
    std::string items;
    for (size_t i = 0; i < FItems.size(); ++i) {
        if (i) items += '\n';
        items += FItems[i];
    }
    node.SetText("items", items);
}

// ---------------------------------------------------------------------------

bool ListBox::Perform(std::string_view event, std::string_view argument) {
    if (event == "select" && Usable()) {
        // The argument gives the whole new selection, and an empty argument clears it. For three
        // items, "0,2" gives {true,false,true}, which is refused unless MultiSelect is set. Any
        // bad index refuses the whole event and leaves the selection unchanged.
        std::vector<bool> selected(FItems.size(), false);
        if (!argument.empty())
            for (std::string_view part : SplitArgument(argument)) {
                int index;
                if (!ParseInt(part, index) || index < 0 || index >= static_cast<int>(FItems.size()))
                    return false;
                selected[index] = true;
            }
        if (!MultiSelect && std::count(selected.begin(), selected.end(), true) > 1) return false;
        FSelected = std::move(selected);
        // OnClick is raised for every accepted event, even when the selection is the same as
        // before.
        if (OnClick) OnClick();
        return true;
    }
    return Control::Perform(event, argument);
}

void ListBox::SetItems(std::vector<std::string> items) {
    FItems = std::move(items);
    // The selection is kept the same size as the items, which Selected, SetSelected and Describe
    // index by.
    FSelected.assign(FItems.size(), false);
}

bool ListBox::Selected(int index) const {
    return index >= 0 && index < static_cast<int>(FSelected.size()) && FSelected[index];
}

void ListBox::SetSelected(int index, bool selected) {
    // An out-of-range index is ignored. Selecting in single-select mode clears the others first.
    // No OnClick is raised.
    if (index < 0 || index >= static_cast<int>(FSelected.size())) return;
    if (selected && !MultiSelect) FSelected.assign(FSelected.size(), false);
    FSelected[index] = selected;
}

int ListBox::ItemIndex() const {
    auto it = std::find(FSelected.begin(), FSelected.end(), true);
    return it == FSelected.end() ? -1 : static_cast<int>(it - FSelected.begin());
}

void ListBox::Describe(Node& node) const {
    Control::Describe(node);
    node.SetFlag("multiSelect", MultiSelect);
    std::string items, selected;
    for (size_t i = 0; i < FItems.size(); ++i) {
        if (i) items += '\n';
        items += FItems[i];
        // Written as the same comma list that "select" takes, e.g. "0,2".
        if (FSelected[i]) selected += (selected.empty() ? "" : ",") + std::to_string(i);
    }
    node.SetText("items", items);
    node.SetText("selected", selected);
}

// ---------------------------------------------------------------------------

void TabSheet::Describe(Node& node) const {
    Control::Describe(node);
    node.SetText("caption", StripAccelerator(Caption));
}

TabSheet& PageControl::AddPage(std::string name, std::string caption) {
    TabSheet& page = Add<TabSheet>(std::move(name));
    page.Caption = std::move(caption);
    page.Align = Alignment::Client;
    // The first page added becomes active without OnChange.
    if (!FActivePage) FActivePage = &page;
    return page;
}

// Only TabSheet children count, in child order.
std::vector<TabSheet*> PageControl::Pages() const {
    std::vector<TabSheet*> pages;
    for (const auto& child : Children())
        if (auto* page = dynamic_cast<TabSheet*>(child.get())) pages.push_back(page);
    return pages;
}

void PageControl::SetActivePage(TabSheet* page) {
    // Any pointer is taken, including null or a page of another control.
    if (page == FActivePage) return;
    FActivePage = page;
    if (OnChange) OnChange();
}

bool PageControl::Perform(std::string_view event, std::string_view argument) {
    if (event == "select" && Usable()) {
        // Pages are matched by component name. Hidden pages cannot be selected, and no match
        // answers false.
        for (TabSheet* page : Pages())
            if (page->Name() == argument && page->Visible) {
                SetActivePage(page);
                return true;
            }
        return false;
    }
    return Control::Perform(event, argument);
}

void PageControl::Describe(Node& node) const {
    Control::Describe(node);
    node.SetText("tabs", Tabs == TabPosition::Top ? "top" : "bottom");
    // Written empty while no page is active.
    node.SetText("activePage", FActivePage ? FActivePage->Name() : std::string());
}

void Splitter::Describe(Node& node) const {
    Control::Describe(node);
    if (Transparent) node.SetFlag("transparent", true);
}

// ---------------------------------------------------------------------------

bool CollapsibleSection::Perform(std::string_view event, std::string_view argument) {
    // Both events go through SetExpanded, which raises OnExpandedChanged only when the state
    // changes.
    if ((event == "expand" || event == "collapse") && Usable()) {
        SetExpanded(event == "expand");
        return true;
    }
    return Control::Perform(event, argument);
}

void CollapsibleSection::SetExpanded(bool expanded) {
    if (expanded == FExpanded) return;
    FExpanded = expanded;
    if (OnExpandedChanged) OnExpandedChanged();
}

void CollapsibleSection::Describe(Node& node) const {
    Control::Describe(node);
    node.SetText("caption", Caption);
    node.SetFlag("expanded", FExpanded);
}

void ExternalFormHost::Describe(Node& node) const {
    Control::Describe(node);
    // The handle is this host's own window. The embedded handle is 0 while nothing is embedded.
    node.SetNumber("handle", FHandle);
    node.SetNumber("embeddedHandle", EmbeddedHandle);
    if (DoubleBuffered) node.SetFlag("doubleBuffered", true);
}

} // namespace tvo::ui
