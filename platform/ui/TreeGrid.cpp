/*
 * Holds a tree of rows owned through unique_ptr by their parents, a flat FById index for the ids
 * in events, and column definitions whose indexes never change while FColumnOrder holds their
 * display order. Selection is a flag on each row plus the running total FSelectedCount, which
 * SetSelection recomputes on every call. Sorting reorders each sibling list by NaturalCompare on
 * one column, and a sorted grid sorts again when an update bracket closes. Perform turns events
 * into these calls; Describe writes bands, columns in display order, then the rows.
 */
#include "platform/ui/TreeGrid.h"

#include "platform/ui/Menu.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

namespace tvo::ui {

namespace {
// Lets Value return a reference even for a cell that was never set.
const std::string EmptyText;
}

int TreeGrid::Row::Level() const {
    // Counts ancestors: a top-level row is level 0, its child level 1.
    int level = 0;
    for (const Row* row = FParent; row; row = row->FParent)
        ++level;
    return level;
}

TreeGrid::Row& TreeGrid::Row::AddChild() {
    // The id comes from the grid's counter, so ids are unique across all levels.
    FChildren.push_back(std::unique_ptr<Row>(new Row(FGrid, this, FGrid.FNextId++)));
    Row& row = *FChildren.back();
    FGrid.FById[row.FId] = &row;
    return row;
}

const std::string& TreeGrid::Row::Value(int column) const {
    // A negative column or one past the stored cells yields the shared empty text.
    return column >= 0 && static_cast<size_t>(column) < FValues.size() ? FValues[column] : EmptyText;
}

void TreeGrid::Row::SetValue(int column, std::string_view value) {
    if (column < 0) return;
    // Setting column 3 on a row with one cell grows it to four, leaving cells 1 and 2 empty; a
    // negative column is ignored.
    if (static_cast<size_t>(column) >= FValues.size()) FValues.resize(column + 1);
    FValues[column].assign(value);
}

// ---------------------------------------------------------------------------

TreeGrid::TreeGrid(std::string name) : Control(std::move(name)) {}

TreeGrid::~TreeGrid() = default;

int TreeGrid::AddBand(std::string caption) {
    FBands.push_back({std::move(caption), true});
    // Bands start visible; the returned value is the band's index.
    return static_cast<int>(FBands.size()) - 1;
}

int TreeGrid::AddColumn(Column column) {
    FColumns.push_back(std::move(column));
    // A column's index is its position in FColumns; the new column is placed last in the display
    // order.
    const int index = static_cast<int>(FColumns.size()) - 1;
    FColumnOrder.push_back(index);
    return index;
}

int TreeGrid::ColumnIndex(std::string_view name) const {
    for (size_t i = 0; i < FColumns.size(); ++i)
        if (FColumns[i].Name == name) return static_cast<int>(i);
    return -1;
}

// Position is the index in the final display order: with order [0,1,2], MoveColumn(0, 2) erases to
// [1,2], then inserts to give [1,2,0].
bool TreeGrid::MoveColumn(int column, int position) {
    auto it = std::find(FColumnOrder.begin(), FColumnOrder.end(), column);
    if (it == FColumnOrder.end() || position < 0 || position >= static_cast<int>(FColumnOrder.size()))
        return false;
    FColumnOrder.erase(it);
    FColumnOrder.insert(FColumnOrder.begin() + position, column);
    return true;
}

TreeGrid::Row& TreeGrid::AddRow() {
    FRows.push_back(std::unique_ptr<Row>(new Row(*this, nullptr, FNextId++)));
    Row& row = *FRows.back();
    FById[row.FId] = &row;
    return row;
}

void TreeGrid::Clear() {
    // OnSelectionChanged fires only when something was selected, and after the rows are gone, so
    // Selection() then returns an empty list.
    const bool hadSelection = FSelectedCount > 0;
    FRows.clear();
    FById.clear();
    FSelectedCount = 0;
    FFocused = nullptr;
    if (hadSelection && OnSelectionChanged) OnSelectionChanged();
}

TreeGrid::Row* TreeGrid::RowById(int id) const {
    auto it = FById.find(id);
    return it == FById.end() ? nullptr : it->second;
}

void TreeGrid::ForEachRow(const std::function<void(Row&)>& visit) const {
    // The walk is depth-first, each row before its children. It is held in a std::function so the
    // lambda can call itself.
    const std::function<void(const std::vector<std::unique_ptr<Row>>&)> walk = [&](const auto& rows) {
        for (const auto& row : rows) {
            visit(*row);
            walk(row->FChildren);
        }
    };
    walk(FRows);
}

void TreeGrid::EndUpdate() {
    if (FUpdateDepth == 0) return;
    if (--FUpdateDepth > 0) return;
    // Rows added during the bracket are put in order only here, and only once a sort column is
    // set.
    if (FSortColumn >= 0) Sort(FRows);
    ++FUpdates;
}

std::vector<TreeGrid::Row*> TreeGrid::Selection() const {
    std::vector<Row*> rows;
    // With nothing selected the walk is skipped.
    if (FSelectedCount == 0) return rows;
    ForEachRow([&](Row& row) {
        if (row.FSelected) rows.push_back(&row);
    });
    return rows;
}

void TreeGrid::SetSelection(const std::vector<Row*>& rows) {
    // Only rows reached by the walk can match, so pointers that are not rows of this grid select
    // nothing; duplicates collapse in the set.
    const std::unordered_set<const Row*> wanted(rows.begin(), rows.end());
    bool changed = false;
    FSelectedCount = 0;
    ForEachRow([&](Row& row) {
        const bool selected = wanted.count(&row) != 0;
        if (selected != row.FSelected) {
            row.FSelected = selected;
            changed = true;
        }
        FSelectedCount += selected ? 1 : 0;
    });
    // Focus moves to the first listed row only when its id maps back to that same row here; an
    // empty list leaves focus where it was.
    if (!rows.empty() && wanted.count(rows.front()) && RowById(rows.front()->FId) == rows.front())
        FFocused = rows.front();
    // The handler runs only when at least one row's flag actually changed.
    if (changed && OnSelectionChanged) OnSelectionChanged();
}

void TreeGrid::SortBy(int column, bool ascending) {
    // An out-of-range column leaves the current sort as it is.
    if (column < 0 || column >= ColumnCount()) return;
    FSortColumn = column;
    FSortAscending = ascending;
    Sort(FRows);
}

void TreeGrid::Sort(std::vector<std::unique_ptr<Row>>& rows) {
    const int column = FSortColumn;
    const bool ascending = FSortAscending;
    // stable_sort keeps equal rows in their current order in both directions, since descending
    // tests order > 0 rather than reversing.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
        const int order = NaturalCompare(a->Value(column), b->Value(column));
        return ascending ? order < 0 : order > 0;
    });
    // Each sibling list is sorted on its own, so children never move to another parent.
    for (auto& row : rows)
        Sort(row->FChildren);
}

// ---------------------------------------------------------------------------

bool TreeGrid::Perform(std::string_view event, std::string_view argument) {
    // An unusable grid refuses every event.
    if (!Usable()) return false;
    // "3,5" selects rows 3 and 5; one unknown id refuses the whole event with the selection
    // unchanged, and several ids are refused unless MultiSelect is set.
    if (event == "select") {
        std::vector<Row*> rows;
        if (!argument.empty())
            for (std::string_view part : SplitArgument(argument)) {
                int id;
                Row* row = ParseInt(part, id) ? RowById(id) : nullptr;
                if (!row) return false;
                rows.push_back(row);
            }
        if (!MultiSelect && rows.size() > 1) return false;
        SetSelection(rows);
        return true;
    }
    // "4,Done" names row 4 and the column called Done, which must be a visible check column. The
    // grid never changes the cell itself; OnCheckClick does.
    if (event == "check") {
        const auto parts = SplitArgument(argument);
        int id;
        if (parts.size() != 2 || !ParseInt(parts[0], id)) return false;
        Row* row = RowById(id);
        const int column = ColumnIndex(parts[1]);
        if (!row || column < 0 || FColumns[column].Kind != ColumnKind::Check || !FColumns[column].Visible)
            return false;
        bool allow = true;
        if (OnEditing) OnEditing(*row, column, allow);
        if (!allow) return false;
        if (OnCheckClick) OnCheckClick(*row, column);
        return true;
    }
    if (event == "sort") {
        const int column = ColumnIndex(argument);
        if (column < 0) return false;
        // The same column flips direction, another starts ascending: sort A, sort A, sort B gives
        // ascending, descending, ascending.
        SortBy(column, column == FSortColumn ? !FSortAscending : true);
        return true;
    }
    if (event == "expand" || event == "collapse") {
        int id;
        Row* row = ParseInt(argument, id) ? RowById(id) : nullptr;
        if (!row) return false;
        row->Expanded = event == "expand";
        return true;
    }
    if (event == "popup") {
        const auto parts = SplitArgument(argument);
        int x, y;
        // Refused when no pop-up menu is assigned.
        if (parts.size() != 2 || !ParseInt(parts[0], x) || !ParseInt(parts[1], y) || !Popup) return false;
        Popup->Popup(x, y);
        return true;
    }
    return Control::Perform(event, argument);
}

namespace {

const char* KindName(TreeGrid::ColumnKind kind) {
    switch (kind) {
    case TreeGrid::ColumnKind::Image: return "image";
    case TreeGrid::ColumnKind::Check: return "check";
    default: return "text";
    }
}

// Items are joined with newlines, with no trailing one.
std::string JoinLines(const std::vector<std::string>& items) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) text += '\n';
        text += items[i];
    }
    return text;
}

} // namespace

void TreeGrid::DescribeRow(const Row& row, Node& node) const {
    node.Type = "Row";
    node.SetNumber("id", row.FId);
    if (row.ImageIndex >= 0) node.SetNumber("image", row.ImageIndex);
    if (row.FSelected) node.SetFlag("selected", true);
    if (&row == FFocused) node.SetFlag("focused", true);
    // The expanded flag is written only for rows that have children.
    if (!row.FChildren.empty()) node.SetFlag("expanded", row.Expanded);
    if (OnDrawRow) {
        DrawStyle style;
        OnDrawRow(row, style);
        if (style.Bold) node.SetFlag("bold", true);
        if (style.TextColour != NoColour) node.SetText("textColour", ColourText(style.TextColour));
    }
    // Cells are named by their column's name and written in column-index order; empty cells are
    // left out.
    for (size_t i = 0; i < FColumns.size(); ++i)
        if (!row.Value(static_cast<int>(i)).empty())
            node.SetText(FColumns[i].Name, row.Value(static_cast<int>(i)));
    for (const auto& child : row.FChildren) {
        node.Children.emplace_back();
        DescribeRow(*child, node.Children.back());
    }
}

void TreeGrid::Describe(Node& node) const {
    Control::Describe(node);
    node.SetFlag("multiSelect", MultiSelect);
    if (FSortColumn >= 0) {
        // The sort column is identified by name, not index.
        node.SetText("sortColumn", FColumns[FSortColumn].Name);
        node.SetFlag("sortAscending", FSortAscending);
    }
    if (Popup) node.SetText("popupMenu", Popup->Name());
    if (Images) node.SetText("images", JoinLines(Images->Descriptions));
    for (size_t i = 0; i < FBands.size(); ++i) {
        Node band;
        band.Type = "Band";
        band.SetNumber("index", static_cast<int64_t>(i));
        band.SetText("caption", FBands[i].Caption);
        band.SetFlag("visible", FBands[i].Visible);
        node.Children.push_back(std::move(band));
    }
    // Column nodes follow the display order, not the index order.
    for (int index : FColumnOrder) {
        const Column& column = FColumns[index];
        Node item;
        item.Type = "Column";
        item.Name = column.Name;
        item.SetText("caption", column.Caption);
        item.SetNumber("band", column.Band);
        item.SetNumber("width", column.Width);
        item.SetFlag("visible", column.Visible);
        item.SetText("kind", KindName(column.Kind));
        if (column.Kind == ColumnKind::Image && column.Images)
            item.SetText("images", JoinLines(column.Images->Descriptions));
        if (column.Kind == ColumnKind::Check) {
            item.SetText("checkedValue", column.CheckedValue);
            item.SetText("uncheckedValue", column.UncheckedValue);
            item.SetText("grayedValue", column.GrayedValue);
        }
        node.Children.push_back(std::move(item));
    }
    for (const auto& row : FRows) {
        node.Children.emplace_back();
        DescribeRow(*row, node.Children.back());
    }
}

// ---------------------------------------------------------------------------

int NaturalCompare(std::string_view a, std::string_view b) {
    // Letters compare case-insensitively one character at a time, while digit runs compare as
    // numbers: for "P9" against "P10" the runs "9" and "10" differ in length, giving -1.
    const auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            size_t ei = i, ej = j;
            while (ei < a.size() && isDigit(a[ei]))
                ++ei;
            while (ej < b.size() && isDigit(b[ej]))
                ++ej;
            // Compare the runs as numbers: without leading zeros, the longer
            // run is the larger number.
            std::string_view x = a.substr(i, ei - i), y = b.substr(j, ej - j);
            // At least one digit is kept, so "000" becomes "0"; "a007" and "a7" therefore compare
            // equal.
            while (x.size() > 1 && x.front() == '0')
                x.remove_prefix(1);
            while (y.size() > 1 && y.front() == '0')
                y.remove_prefix(1);
            if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
            if (const int order = x.compare(y); order != 0) return order < 0 ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        const char x = static_cast<char>(std::tolower(static_cast<unsigned char>(a[i])));
        const char y = static_cast<char>(std::tolower(static_cast<unsigned char>(b[j])));
        if (x != y) return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    // When one text is a prefix of the other, the shorter comes first: "ab" before "abc".
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

} // namespace tvo::ui
