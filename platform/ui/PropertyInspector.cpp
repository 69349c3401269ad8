/*
 * Keeps a tree of rows, each owned through unique_ptr by its parent's FChildren or by FRows, plus
 * FById, a flat index of raw pointers that resolves the row ids carried by the "edit", "expand"
 * and "collapse" events. Edit checks a proposed value against the row's kind and the OnEditing
 * veto before storing it and raising OnEdited. Describe turns the tree into nested Row nodes and
 * asks the draw callbacks for each row's style at that moment.
 */
#include "platform/ui/PropertyInspector.h"

#include <cmath>
#include <cstdlib>

namespace tvo::ui {

// The parent must be a row of this inspector. FById stays valid as vectors grow, because each Row
// lives behind its own unique_ptr.
PropertyInspector::Row& PropertyInspector::AddRow(RowKind kind, std::string caption, Row* parent) {
    auto& rows = parent ? parent->FChildren : FRows;
    rows.push_back(std::unique_ptr<Row>(new Row(kind, parent, FNextId++)));
    Row& row = *rows.back();
    row.Caption = std::move(caption);
    FById[row.FId] = &row;
    return row;
}

PropertyInspector::Row* PropertyInspector::RowById(int id) const {
    auto it = FById.find(id);
    return it == FById.end() ? nullptr : it->second;
}

// FNextId is not reset, so ids handed out before Clear never name a new row, and RowById returns
// null for them.
void PropertyInspector::Clear() {
    FRows.clear();
    FById.clear();
}

void PropertyInspector::EndUpdate() {
    // A surplus EndUpdate at depth zero is ignored. Begin, Begin, End, End adds one to FUpdates,
    // not two.
    if (FUpdateDepth > 0 && --FUpdateDepth == 0) ++FUpdates;
}

namespace {

bool ParseNumber(std::string_view text, double& value) {
    // The copy gives strtod a terminated string.
    const std::string copy(text);
    if (copy.empty()) return false;
    char* end = nullptr;
    value = std::strtod(copy.c_str(), &end);
    // The whole text must be consumed: "12" and "-3.5" parse, "12x" and "5 " fail, and infinities
    // or NaN are refused by isfinite.
    return end == copy.c_str() + copy.size() && std::isfinite(value);
}

std::string NumberText(double value) {
    // Whole numbers below 1e15 print without a decimal point (3.0 gives "3"); others use %.15g
    // (2.5 gives "2.5").
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// Byte-wise comparison through tolower: "red" matches "Red", and texts of different length never
// match.
bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

bool PropertyInspector::Edit(Row& row, std::string_view text) {
    if (row.FKind == RowKind::Category || row.ReadOnly) return false;
    bool allow = true;
    // OnEditing sees the row before any parsing and while its old value is still in place.
    if (OnEditing) OnEditing(row, allow);
    if (!allow) return false;
    std::string value(text);
    switch (row.FKind) {
    case RowKind::Spin: {
        double number;
        if (!ParseNumber(text, number)) return false;
        // With Min 0 and Max 10, "15" is stored as "10" and "-2" as "0"; when Min >= Max any
        // finite number passes unclamped.
        if (row.Min < row.Max) number = std::fmin(std::fmax(number, row.Min), row.Max);
        value = NumberText(number);
        break;
    }
    case RowKind::PickList: {
        if (value.empty()) {
            if (!row.TextDeletable) return false;
            break;
        }
        const std::string* choice = nullptr;
        for (const auto& item : row.PickItems)
            if (SameTextIgnoringCase(item, value)) {
                choice = &item;
                break;
            }
        if (!choice) return false;
        // The stored pick takes the choice's own spelling: typing "red" against a choice "Red"
        // stores "Red".
        value = *choice;
        break;
    }
    default: break;
    }
    // Text rows reach here with the text unchanged.
    row.Value = std::move(value);
    if (OnEdited) OnEdited(row);
    return true;
}

bool PropertyInspector::Perform(std::string_view event, std::string_view argument) {
    if (!Usable()) return false;
    if (event == "edit") {
        // The split is at the first comma, so "7,a,b" edits row 7 with the text "a,b".
        const size_t comma = argument.find(',');
        int id;
        if (comma == std::string_view::npos || !ParseInt(argument.substr(0, comma), id)) return false;
        Row* row = RowById(id);
        return row && Edit(*row, argument.substr(comma + 1));
    }
    if (event == "expand" || event == "collapse") {
        int id;
        Row* row = ParseInt(argument, id) ? RowById(id) : nullptr;
        if (!row) return false;
        // The flag is set even on a row without children; Describe only writes it for rows that
        // have some.
        row->Expanded = event == "expand";
        return true;
    }
    return Control::Perform(event, argument);
}

namespace {

const char* RowKindName(PropertyInspector::RowKind kind) {
    switch (kind) {
    case PropertyInspector::RowKind::Category: return "category";
    case PropertyInspector::RowKind::Spin: return "spin";
    case PropertyInspector::RowKind::PickList: return "pickList";
    default: return "text";
    }
}

void DescribeStyle(Node& node, const char* prefix, const DrawStyle& style) {
    if (style.Bold) node.SetFlag(std::string(prefix) + "Bold", true);
    if (style.TextColour != NoColour)
        node.SetText(std::string(prefix) + "Colour", ColourText(style.TextColour));
}

} // namespace

void PropertyInspector::DescribeRow(const Row& row, Node& node) const {
    node.Type = "Row";
    node.SetNumber("id", row.FId);
    node.SetText("kind", RowKindName(row.FKind));
    node.SetText("caption", row.Caption);
    if (row.FKind != RowKind::Category) {
        node.SetText("value", row.Value);
        node.SetFlag("readOnly", row.ReadOnly);
    }
    if (!row.Hint.empty()) node.SetText("hint", row.Hint);
    // Min and max are written only while the range is in force, the same condition Edit uses to
    // clamp.
    if (row.FKind == RowKind::Spin && row.Min < row.Max) {
        node.SetText("min", NumberText(row.Min));
        node.SetText("max", NumberText(row.Max));
    }
    if (row.FKind == RowKind::PickList) {
        std::string items;
        for (size_t i = 0; i < row.PickItems.size(); ++i)
            items += (i ? "\n" : "") + row.PickItems[i];
        node.SetText("pickItems", items);
    }
    if (!row.FChildren.empty()) node.SetFlag("expanded", row.Expanded);
    if (OnDrawCaption) {
        DrawStyle style;
        OnDrawCaption(row, style);
        DescribeStyle(node, "caption", style);
    }
    // Category rows have no value, so they get no value style.
    if (OnDrawValue && row.FKind != RowKind::Category) {
        DrawStyle style;
        OnDrawValue(row, style);
        DescribeStyle(node, "value", style);
    }
    for (const auto& child : row.FChildren) {
        node.Children.emplace_back();
        DescribeRow(*child, node.Children.back());
    }
}

// Top-level rows follow the inspector's own attributes as child nodes, each carrying its subtree.
void PropertyInspector::Describe(Node& node) const {
    Control::Describe(node);
    node.SetNumber("dividerPos", DividerPos);
    if (GridLineColour != NoColour) node.SetText("gridLineColour", ColourText(GridLineColour));
    if (!PaintStyle.empty()) node.SetText("paintStyle", PaintStyle);
    node.SetFlag("showRowHints", ShowRowHints);
    for (const auto& row : FRows) {
        node.Children.emplace_back();
        DescribeRow(*row, node.Children.back());
    }
}

} // namespace tvo::ui
