// The headless user-interface kit: forms and controls that hold what a person
// would see (captions, texts, enabled, visible, checked, rows, hints) and
// raise what a person would cause (clicks, checks, selections, edits),
// without drawing anything. A renderer (a text dump, a web page) walks a
// control tree generically through Snapshot() and raises events on controls
// by name through Control::Perform().
//
// Controls form a tree: a parent owns its children (Add), and every control
// has a component name, unique within its form, by which it is found.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tvo::ui {

// Colours as 0xRRGGBB; NoColour leaves the choice to the renderer.
using Colour = uint32_t;
constexpr Colour NoColour = 0xFFFFFFFF;
constexpr Colour Silver = 0xC0C0C0;
constexpr Colour GreyText = 0x6D6D6D; // the system's colour for greyed-out text
constexpr Colour ButtonFace = 0xF0F0F0;
constexpr Colour DarkGrey = 0x404040;
constexpr Colour Green = 0x00C000;
constexpr Colour Red = 0xE00000;

enum class Alignment { None, Top, Bottom, Left, Right, Client };
enum class MouseButton { Left, Right, Middle };
// Instrument controls belong to the host's rack strips and take its look.
enum class Look { Standard, Instrument };

// How a row or a cell is to be drawn, as a draw event decides it.
struct DrawStyle {
    bool Bold = false;
    Colour TextColour = NoColour;
};

// A snapshot of one control's state: its type, component name, properties in
// a fixed order, and the snapshots of what it holds (child controls, and the
// bands, columns and rows of grids). Renderers work on snapshots only.
struct Node {
    std::string Type;
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Properties;
    std::vector<Node> Children;

    void SetText(std::string key, std::string value);
    void SetFlag(std::string key, bool value); // "true" / "false"
    void SetNumber(std::string key, int64_t value);
    // The property's value, or null when the node has none of that name.
    const std::string* Find(std::string_view key) const;
    std::string Value(std::string_view key) const; // "" when absent
    // This node or the first descendant (depth first) with the name.
    const Node* FindNode(std::string_view name) const;
};

// XML form of a snapshot: one element per node, named by its type, with the
// component name as attribute "name" and one attribute per property.
std::string ToXml(const Node& node);
// Reads that form back; throws std::runtime_error for text that is not one.
Node NodeFromXml(std::string_view xml);

class Control {
public:
    explicit Control(std::string name);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // The kind of control, as renderers see it ("Button", "TreeGrid", ...).
    virtual const char* TypeName() const = 0;
    const std::string& Name() const { return FName; }
    void SetName(std::string name) { FName = std::move(name); }

    Control* Parent() const { return FParent; }
    // The topmost ancestor (the form, for a control on a form).
    Control& Root();

    // Creates a child control owned by this one.
    template <class T, class... A> T& Add(std::string name, A&&... args) {
        auto child = std::make_unique<T>(std::move(name), std::forward<A>(args)...);
        T& result = *child;
        Adopt(std::move(child));
        return result;
    }
    // Takes over a control created elsewhere (moving it from its old parent
    // is the caller's business: use Release there first).
    void Adopt(std::unique_ptr<Control> child);
    // Gives up a child: the caller owns it from now on (null when the
    // control is not a child of this one).
    std::unique_ptr<Control> Release(Control& child);
    // Frees a child and everything it holds.
    void Delete(Control& child) { Release(child); }
    const std::vector<std::unique_ptr<Control>>& Children() const { return FChildren; }

    // This control or the first descendant (depth first) with the name.
    Control* Find(std::string_view name);
    template <class T> T* FindAs(std::string_view name) { return dynamic_cast<T*>(Find(name)); }

    // State every control has.
    bool Enabled = true;
    bool Visible = true;
    std::string Hint;
    Alignment Align = Alignment::None;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    Colour Color = NoColour;
    ui::Look Look = ui::Look::Standard;

    // Whether a person could use the control: it and all its ancestors are
    // enabled and visible.
    bool Usable() const;

    std::function<void(MouseButton, int x, int y)> OnMouseDown;
    std::function<void(MouseButton, int x, int y)> OnMouseUp;
    std::function<void(int key)> OnKeyUp;

    // Raises an event as a person would cause it, by name with a text
    // argument. Every control knows "mousedown" and "mouseup" ("left|right|
    // middle,X,Y") and "keyup" (the key code); the kinds of control add
    // their own. Answers false, and changes nothing, when the control is not
    // usable, the event is not one of its own or the argument does not fit.
    virtual bool Perform(std::string_view event, std::string_view argument);

    // Writes the control's own state into its snapshot node (not that of its
    // child controls, which Snapshot adds).
    virtual void Describe(Node& node) const;

private:
    std::string FName;
    Control* FParent = nullptr;
    std::vector<std::unique_ptr<Control>> FChildren;
};

// The snapshot of a control and everything it holds.
Node Snapshot(const Control& control);

// A new window handle, unique in the process (forms and embedding places
// have one).
int64_t NewWindowHandle();

// "#RRGGBB".
std::string ColourText(Colour colour);

// A caption as shown: "&&" gives "&", a single "&" (the accelerator mark)
// is dropped.
std::string StripAccelerator(std::string_view caption);

// Splits an event argument at commas (no quoting; blanks around items kept).
std::vector<std::string_view> SplitArgument(std::string_view argument);
// A decimal integer argument, or false when the text is not one.
bool ParseInt(std::string_view text, int& value);
bool ParseBool(std::string_view text, bool& value); // "true"/"false", "1"/"0", any case

} // namespace tvo::ui
