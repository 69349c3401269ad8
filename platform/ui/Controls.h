// The standard controls of the kit: panels, labels, buttons, check boxes,
// edits, memos, combo and list boxes, page controls, splitters, collapsible
// sections, and the host of an embedded foreign view.
//
// Setting a value from code raises the control's change event just as a
// person's edit does (as the platform controls that these stand for do);
// code that must not hear its own changes suspends the event.
#pragma once

#include "platform/ComPtr.h"
#include "platform/ui/Control.h"

namespace tvo::ui {

// A plain container, optionally with a caption and a border.
class Panel : public Control {
public:
    using Control::Control;
    const char* TypeName() const override { return "Panel"; }
    void Describe(Node& node) const override;

    std::string Caption;
    bool Border = true;
    bool Transparent = false;
};

// A captioned frame around a group of controls.
class GroupBox : public Panel {
public:
    using Panel::Panel;
    const char* TypeName() const override { return "GroupBox"; }
};

// The background of an instrument in the host's rack: a title and the
// device's JTAG index, port number and core name.
class InstrumentPanel : public Panel {
public:
    explicit InstrumentPanel(std::string name) : Panel(std::move(name)) { Look = ui::Look::Instrument; }
    const char* TypeName() const override { return "InstrumentPanel"; }
    void Describe(Node& node) const override;

    std::string Title;
    int JTAGIndex = -1;
    int PortNumber = -1;
    std::string CoreName;
};

// A heading over a group of instrument controls.
class Header : public Control {
public:
    using Control::Control;
    const char* TypeName() const override { return "Header"; }
    void Describe(Node& node) const override;

    std::string Caption;
};

class Label : public Control {
public:
    using Control::Control;
    const char* TypeName() const override { return "Label"; }
    void Describe(Node& node) const override;

    std::string Caption;
    bool Bold = false;
};

// Modal results a button hands to its form.
enum ModalResult : int { mrNone = 0, mrOK = 1, mrCancel = 2 };

// Events: "click".
class Button : public Control {
public:
    using Control::Control;
    const char* TypeName() const override { return "Button"; }
    bool Perform(std::string_view event, std::string_view argument) override;
    void Describe(Node& node) const override;

    // What a click does: the click event, then the button's modal result
    // (when it has one) becomes its form's.
    virtual void Click();

    std::string Caption; // "&&" shows a single ampersand
    bool Default = false;
    bool Cancel = false;
    int ModalResult = mrNone;
    std::function<void()> OnClick;
};

// A button with a drop-down part that shows or hides a detail control.
// Events: "click", "dropdown".
class SplitButton : public Button {
public:
    using Button::Button;
    const char* TypeName() const override { return "SplitButton"; }
    bool Perform(std::string_view event, std::string_view argument) override;
    void Describe(Node& node) const override;

    void SetDroppedDown(bool dropped);
    bool DroppedDown() const { return FDroppedDown; }

    Control* DropDown = nullptr; // shown while dropped down

private:
    bool FDroppedDown = false;
};

// Events: "click" (toggles), "check" with "true" or "false".
class CheckBox : public Control {
public:
    using Control::Control;
    const char* TypeName() const override { return "CheckBox"; }
    bool Perform(std::string_view event, std::string_view argument) override;
    void Describe(Node& node) const override;

    bool Checked() const { return FChecked; }
    // Changing the state raises OnClick.
    void SetChecked(bool checked);

    std::string Caption;
    // A check box used as a lamp: lit in this colour while checked.
    Colour LampColour = NoColour;
    std::function<void()> OnClick;

private:
    bool FChecked = false;
};

// A single-line text box. Events: "edit" with the new text.
class Edit : public Control {
public:
    using Control::Control;
    const char* TypeName() const override { return "Edit"; }
    bool Perform(std::string_view event, std::string_view argument) override;
    void Describe(Node& node) const override;

    const std::string& Text() const { return FText; }
    void SetText(std::string text); // raises OnChange when the text changes

    bool ReadOnly = false;
    std::function<void()> OnChange;

private:
    std::string FText;
};

// A multi-line text box. Events: "edit" with the new text (lines separated
// by line feeds).
class Memo : public Control {
public:
    using Control::Control;
    const char* TypeName() const override { return "Memo"; }
    bool Perform(std::string_view event, std::string_view argument) override;
    void Describe(Node& node) const override;

    const std::vector<std::string>& Lines() const { return FLines; }
    std::string Text() const;                      // the lines joined by line feeds
    void SetLines(std::vector<std::string> lines); // raises OnChange when they change
    void SetText(std::string_view text);

    bool ReadOnly = false;
    std::function<void()> OnChange;

private:
    std::vector<std::string> FLines;
};

// A drop-down list. Events: "select" with an item's text.
class ComboBox : public Control {
public:
    using Control::Control;
    const char* TypeName() const override { return "ComboBox"; }
    bool Perform(std::string_view event, std::string_view argument) override;
    void Describe(Node& node) const override;

    const std::vector<std::string>& Items() const { return FItems; }
    // Replaces the items; the text stays only when it is still an item.
    void SetItems(std::vector<std::string> items);
    int ItemIndex() const { return FItemIndex; }
    const std::string& Text() const { return FText; }
    // Selects the item with this text (exactly), or none. Raises OnChange
    // when the text changes.
    void SetText(const std::string& text);
    void SetItemIndex(int index);

    std::function<void()> OnChange;

private:
    void Select(int index);
    std::vector<std::string> FItems;
    int FItemIndex = -1;
    std::string FText;
};

// A list of items, optionally with several selected. Events: "select" with
// the comma list of selected item indices.
class ListBox : public Control {
public:
    using Control::Control;
    const char* TypeName() const override { return "ListBox"; }
    bool Perform(std::string_view event, std::string_view argument) override;
    void Describe(Node& node) const override;

    const std::vector<std::string>& Items() const { return FItems; }
    void SetItems(std::vector<std::string> items); // clears the selection
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    int ItemIndex() const; // the first selected item, or -1

    bool MultiSelect = false;
    std::function<void()> OnClick; // the selection changed

private:
    std::vector<std::string> FItems;
    std::vector<bool> FSelected;
};

// One page of a page control.
class TabSheet : public Control {
public:
    using Control::Control;
    const char* TypeName() const override { return "TabSheet"; }
    void Describe(Node& node) const override;

    std::string Caption;
};

// Tabbed pages; its pages are its TabSheet children. Events: "select" with
// a page's name.
class PageControl : public Control {
public:
    using Control::Control;
    const char* TypeName() const override { return "PageControl"; }
    bool Perform(std::string_view event, std::string_view argument) override;
    void Describe(Node& node) const override;

    enum class TabPosition { Top, Bottom };

    TabSheet& AddPage(std::string name, std::string caption);
    std::vector<TabSheet*> Pages() const;
    TabSheet* ActivePage() const { return FActivePage; }
    void SetActivePage(TabSheet* page); // raises OnChange when it changes

    TabPosition Tabs = TabPosition::Top;
    std::function<void()> OnChange;

private:
    TabSheet* FActivePage = nullptr;
};

// The bar between two aligned controls that resizes them.
class Splitter : public Control {
public:
    using Control::Control;
    const char* TypeName() const override { return "Splitter"; }
    void Describe(Node& node) const override;

    bool Transparent = false;
};

// A captioned section whose content can be folded away. Events: "expand",
// "collapse".
class CollapsibleSection : public Control {
public:
    using Control::Control;
    const char* TypeName() const override { return "CollapsibleSection"; }
    bool Perform(std::string_view event, std::string_view argument) override;
    void Describe(Node& node) const override;

    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool expanded); // raises OnExpandedChanged when it changes

    std::string Caption;
    std::function<void()> OnExpandedChanged;

private:
    bool FExpanded = true;
};

// The place where a view of another party (the host's editors) is embedded.
// The kit only keeps the view and the window handle it reported; embedding
// is the owner's business.
class ExternalFormHost : public Control {
public:
    explicit ExternalFormHost(std::string name) : Control(std::move(name)), FHandle(NewWindowHandle()) {}
    const char* TypeName() const override { return "ExternalFormHost"; }
    void Describe(Node& node) const override;

    // The window the embedded view is placed in.
    int64_t Handle() const { return FHandle; }

    DispatchPtr Form;
    int64_t EmbeddedHandle = 0; // the embedded view's window handle (0: none)
    bool DoubleBuffered = false;

private:
    int64_t FHandle;
};

// Pictures of a given size, known to renderers by their descriptions.
struct ImageList {
    int Width = 16;
    int Height = 16;
    std::vector<std::string> Descriptions;
};

} // namespace tvo::ui
