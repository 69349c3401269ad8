/*
 * Models a tree of UI controls and turns it into snapshot Nodes, which go to and from XML. A
 * Control owns its children through unique_ptr and points back to its parent, so Root, Find and
 * Usable walk the tree both ways. Perform parses a textual event and its comma-separated argument,
 * and calls the matching handler only when the control and all its ancestors are enabled and
 * visible. Snapshot builds a Node from each control's TypeName, Name and Describe, recursing over
 * its children in order. ToXml and NodeFromXml map a Node's Type to the element name, its Name to
 * a "name" attribute and its properties to the other attributes.
 */
#include "platform/ui/Control.h"

#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace tvo::ui {

// ---------------------------------------------------------------------------
// Snapshots.

void Node::SetText(std::string key, std::string value) {
    // This always appends, so a repeated key keeps both entries; Find and Value see only the
    // first.
    Properties.emplace_back(std::move(key), std::move(value));
}

void Node::SetFlag(std::string key, bool value) {
    SetText(std::move(key), value ? "true" : "false");
}

void Node::SetNumber(std::string key, int64_t value) {
    SetText(std::move(key), std::to_string(value));
}

const std::string* Node::Find(std::string_view key) const {
    for (const auto& [name, value] : Properties)
        if (name == key) return &value;
    return nullptr;
}

std::string Node::Value(std::string_view key) const {
    const std::string* value = Find(key);
    // A missing key and an empty value both give "".
    return value ? *value : std::string();
}

const Node* Node::FindNode(std::string_view name) const {
    // The search is depth-first with this node first; the first node whose Name matches wins.
    if (Name == name) return this;
    for (const Node& child : Children)
        if (const Node* found = child.FindNode(name)) return found;
    return nullptr;
}

namespace {

// XML names: letters, digits, '_', '-', '.'; anything else becomes '_' (the
// types and property keys of the kit are plain identifiers anyway).
std::string XmlName(std::string_view text) {
    // Examples: "" becomes "_", "a b" becomes "a_b", and "2x" becomes "_2x", because an XML name
    // cannot begin with a digit, '-' or '.'.
    std::string name(text.empty() ? "_" : text);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') c = '_';
    if (std::isdigit(static_cast<unsigned char>(name[0])) || name[0] == '-' || name[0] == '.')
        name.insert(0, "_");
    return name;
}

void WriteNode(pugi::xml_node parent, const Node& node) {
    // A Type or key that XmlName changed is read back in its changed form by ReadNode.
    pugi::xml_node element = parent.append_child(XmlName(node.Type).c_str());
    if (!node.Name.empty()) element.append_attribute("name").set_value(node.Name.c_str());
    for (const auto& [key, value] : node.Properties)
        element.append_attribute(XmlName(key).c_str()).set_value(value.c_str());
    for (const Node& child : node.Children)
        WriteNode(element, child);
}

Node ReadNode(const pugi::xml_node& element) {
    Node node;
    node.Type = element.name();
    for (const pugi::xml_attribute& attribute : element.attributes()) {
        // Every "name" attribute sets Name rather than being stored as a property, which mirrors
        // how WriteNode writes Name.
        if (std::string_view(attribute.name()) == "name")
            node.Name = attribute.value();
        else
            node.SetText(attribute.name(), attribute.value());
    }
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) node.Children.push_back(ReadNode(child));
    return node;
}

} // namespace

std::string ToXml(const Node& node) {
    pugi::xml_document document;
    WriteNode(document, node);
    std::ostringstream out;
    // The output has no indentation and no XML declaration, so the whole tree is on one line.
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

Node NodeFromXml(std::string_view xml) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) throw std::runtime_error(std::string("control tree: ") + parsed.description());
    const pugi::xml_node root = document.document_element();
    // Only the document element is read; anything parsed beside it is ignored.
    if (!root) throw std::runtime_error("control tree: no element");
    return ReadNode(root);
}

// ---------------------------------------------------------------------------
// Controls.

Control::Control(std::string name) : FName(std::move(name)) {}

Control::~Control() {
    // Children go first, last created first, while their parent still exists.
    while (!FChildren.empty())
        FChildren.pop_back();
}

Control& Control::Root() {
    Control* control = this;
    while (control->FParent)
        control = control->FParent;
    return *control;
}

void Control::Adopt(std::unique_ptr<Control> child) {
    // A null child is ignored. Otherwise this control takes ownership and becomes the child's
    // parent.
    if (!child) return;
    child->FParent = this;
    FChildren.push_back(std::move(child));
}

std::unique_ptr<Control> Control::Release(Control& child) {
    auto it =
        std::find_if(FChildren.begin(), FChildren.end(), [&](const auto& c) { return c.get() == &child; });
    // Only direct children can be released. For any other control the result is null and nothing
    // changes.
    if (it == FChildren.end()) return nullptr;
    std::unique_ptr<Control> released = std::move(*it);
    FChildren.erase(it);
    // The caller now owns the control, and since it has no parent, its Root and Usable no longer
    // look above it.
    released->FParent = nullptr;
    return released;
}

Control* Control::Find(std::string_view name) {
    if (FName == name) return this;
    for (const auto& child : FChildren)
        if (Control* found = child->Find(name)) return found;
    return nullptr;
}

bool Control::Usable() const {
    for (const Control* control = this; control; control = control->FParent)
        if (!control->Enabled || !control->Visible) return false;
    return true;
}

namespace {

bool ParseMouse(std::string_view argument, MouseButton& button, int& x, int& y) {
    const auto parts = SplitArgument(argument);
    // The argument must be exactly three parts, "left,10,20" for example. Nothing is trimmed, so
    // "left, 10,20" fails at " 10".
    if (parts.size() != 3 || !ParseInt(parts[1], x) || !ParseInt(parts[2], y)) return false;
    if (parts[0] == "left")
        button = MouseButton::Left;
    else if (parts[0] == "right")
        button = MouseButton::Right;
    else if (parts[0] == "middle")
        button = MouseButton::Middle;
    else
        return false;
    return true;
}

const char* AlignName(Alignment align) {
    switch (align) {
    case Alignment::Top: return "top";
    case Alignment::Bottom: return "bottom";
    case Alignment::Left: return "left";
    case Alignment::Right: return "right";
    case Alignment::Client: return "client";
    default: return "none";
    }
}

} // namespace

bool Control::Perform(std::string_view event, std::string_view argument) {
    // The result is false for an unusable control, an unknown event or an unparsable argument. It
    // is true for a recognised event even when no handler is set.
    if (!Usable()) return false;
    if (event == "mousedown" || event == "mouseup") {
        MouseButton button;
        int x, y;
        if (!ParseMouse(argument, button, x, y)) return false;
        auto& handler = event == "mousedown" ? OnMouseDown : OnMouseUp;
        if (handler) handler(button, x, y);
        return true;
    }
    if (event == "keyup") {
        int key;
        // The argument is a decimal key code, such as "13".
        if (!ParseInt(argument, key)) return false;
        if (OnKeyUp) OnKeyUp(key);
        return true;
    }
    return false;
}

void Control::Describe(Node& node) const {
    node.SetFlag("enabled", Enabled);
    node.SetFlag("visible", Visible);
    if (!Hint.empty()) node.SetText("hint", Hint);
    if (Align != Alignment::None) node.SetText("align", AlignName(Align));
    // The two coordinates are written together, and only when either of them is nonzero; the size
    // below works the same way.
    if (Left || Top) {
        node.SetNumber("left", Left);
        node.SetNumber("top", Top);
    }
    if (Width || Height) {
        node.SetNumber("width", Width);
        node.SetNumber("height", Height);
    }
    if (Color != NoColour) node.SetText("color", ColourText(Color));
    if (Look == ui::Look::Instrument) node.SetText("look", "instrument");
}

// The control's own Describe fills the properties. Children follow in ownership order, which is
// the order they were adopted.
Node Snapshot(const Control& control) {
    Node node;
    node.Type = control.TypeName();
    node.Name = control.Name();
    control.Describe(node);
    for (const auto& child : control.Children())
        node.Children.push_back(Snapshot(*child));
    return node;
}

// ---------------------------------------------------------------------------
// Helpers.

int64_t NewWindowHandle() {
    // Handles start at 0x1000 and go up by one per call. The atomic counter keeps them distinct
    // across threads.
    static std::atomic<int64_t> next{0x1000};
    return next.fetch_add(1);
}

std::string ColourText(Colour colour) {
    char text[8];
    // Only the low 24 bits are printed, as six upper-case hex digits; "#" plus six digits plus the
    // terminator fill the buffer exactly.
    std::snprintf(text, sizeof text, "#%06X", colour & 0xFFFFFF);
    return text;
}

std::string StripAccelerator(std::string_view caption) {
    std::string text;
    text.reserve(caption.size());
    // "&File" gives "File", "A&&B" gives "A&B", and a lone trailing '&' is dropped.
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') {
            text += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
            text += '&';
            ++i;
        }
    }
    return text;
}

std::vector<std::string_view> SplitArgument(std::string_view argument) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // There is always at least one part: "" gives one empty part, and "a,,b" gives "a", "" and
    // "b".
    while (true) {
        const size_t comma = argument.find(',', start);
        parts.push_back(
            argument.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return parts;
}

bool ParseInt(std::string_view text, int& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    // The whole text must be a decimal int with no spaces or '+'; a value that does not fit in int
    // fails.
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end;
}

bool ParseBool(std::string_view text, bool& value) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Only true/false (in any case) and 1/0 are accepted; "yes" or " true" fail and leave the
    // value unchanged.
    if (lower == "true" || lower == "1") {
        value = true;
        return true;
    }
    if (lower == "false" || lower == "0") {
        value = false;
        return true;
    }
    return false;
}

} // namespace tvo::ui
