// Pop-up menus. A menu is a hidden child of its form until it pops up; its
// items (and their sub-items) are its children, so renderers walk and click
// them like any control while the menu is open.
#pragma once

#include "platform/ui/Control.h"

namespace tvo::ui {

// Events: "click".
class MenuItem : public Control {
public:
    using Control::Control;
    const char* TypeName() const override { return "MenuItem"; }
    bool Perform(std::string_view event, std::string_view argument) override;
    void Describe(Node& node) const override;

    MenuItem& AddItem(std::string name, std::string caption);
    bool IsSeparator() const { return Caption == "-"; }
    // What a click does: an auto-check item flips its check mark, the click
    // event runs, and the menu closes.
    void Click();

    std::string Caption; // "-" is a separator
    bool Checked = false;
    bool AutoCheck = false;
    std::function<void()> OnClick;
};

// Events: "close" (while open).
class PopupMenu : public Control {
public:
    explicit PopupMenu(std::string name);
    const char* TypeName() const override { return "PopupMenu"; }
    bool Perform(std::string_view event, std::string_view argument) override;
    void Describe(Node& node) const override;

    MenuItem& AddItem(std::string name, std::string caption);
    // Raises OnPopup (which may still change the items), then opens the menu
    // at the position.
    void Popup(int x, int y);
    void CloseUp() { Visible = false; }
    bool IsOpen() const { return Visible; }

    std::function<void()> OnPopup;
    int PopupX = 0, PopupY = 0;
};

} // namespace tvo::ui
