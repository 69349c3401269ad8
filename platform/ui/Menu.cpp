/*
 * Models pop-up menus whose items are child controls, possibly nested under other items. A click,
 * from code or the "click" event, flips an auto-check mark, runs OnClick, then closes the nearest
 * PopupMenu found by walking up the parents. Popup runs OnPopup before storing the position and
 * showing the menu, and Describe writes that position only while the menu is visible.
 */
#include "platform/ui/Menu.h"

namespace tvo::ui {

MenuItem& MenuItem::AddItem(std::string name, std::string caption) {
    MenuItem& item = Add<MenuItem>(std::move(name));
    item.Caption = std::move(caption);
    return item;
}

void MenuItem::Click() {
    if (AutoCheck) Checked = !Checked;
    if (OnClick) OnClick();
    // Only the first PopupMenu ancestor is closed; any menu further up stays open.
    for (Control* control = Parent(); control; control = control->Parent())
        if (auto* menu = dynamic_cast<PopupMenu*>(control)) {
            menu->CloseUp();
            break;
        }
}

bool MenuItem::Perform(std::string_view event, std::string_view argument) {
    if (event == "click" && Usable() && !IsSeparator()) {
        Click();
        return true;
    }
    return Control::Perform(event, argument);
}

void MenuItem::Describe(Node& node) const {
    Control::Describe(node);
    node.SetText("caption", IsSeparator() ? Caption : StripAccelerator(Caption));
    // Plain unchecked items carry no checked flag; auto-check items always do.
    if (AutoCheck || Checked) node.SetFlag("checked", Checked);
}

PopupMenu::PopupMenu(std::string name) : Control(std::move(name)) {
    Visible = false;
}

MenuItem& PopupMenu::AddItem(std::string name, std::string caption) {
    MenuItem& item = Add<MenuItem>(std::move(name));
    item.Caption = std::move(caption);
    return item;
}

void PopupMenu::Popup(int x, int y) {
    if (OnPopup) OnPopup();
    PopupX = x;
    PopupY = y;
    Visible = true;
}

bool PopupMenu::Perform(std::string_view event, std::string_view argument) {
    if (event == "close" && Usable()) {
        CloseUp();
        return true;
    }
    return Control::Perform(event, argument);
}

void PopupMenu::Describe(Node& node) const {
    Control::Describe(node);
    if (Visible) {
        node.SetNumber("x", PopupX);
        node.SetNumber("y", PopupY);
    }
}

} // namespace tvo::ui
