// A tree list with bands: columns grouped under band captions, rows that hold
// one text per column and child rows, multi-select, sorting by a column, a
// check column and an image column.
//
// Events: "select" (comma list of row ids, "" clears), "check" ("id,column
// name": a click on a check cell), "sort" (column name; a second sort by the
// same column reverses the order), "expand"/"collapse" (row id), "popup"
// ("X,Y": a right click, which opens the grid's pop-up menu), and the mouse
// and key events of every control.
#pragma once

#include "platform/ui/Controls.h"

#include <unordered_map>

namespace tvo::ui {

class PopupMenu;

class TreeGrid : public Control {
public:
    enum class ColumnKind { Text, Image, Check };

    struct Band {
        std::string Caption;
        bool Visible = true;
    };

    struct Column {
        std::string Name;
        std::string Caption;
        int Band = 0;
        int Width = 0;
        bool Visible = true;
        ColumnKind Kind = ColumnKind::Text;
        // Image column: the cell's value is the index of its picture here.
        const ImageList* Images = nullptr;
        // Check column: the values of a checked, an unchecked and a greyed cell.
        std::string CheckedValue = "True";
        std::string UncheckedValue = "False";
        std::string GrayedValue = "None";
    };

    class Row {
    public:
        int Id() const { return FId; }
        Row* Parent() const { return FParent; }
        int Level() const;
        const std::vector<std::unique_ptr<Row>>& Children() const { return FChildren; }
        Row& AddChild();

        // The cell of a column ("" for a column without a value).
        const std::string& Value(int column) const;
        void SetValue(int column, std::string_view value);

        bool Selected() const { return FSelected; }

        int ImageIndex = -1;
        void* Data = nullptr;
        bool Expanded = false;

    private:
        friend class TreeGrid;
        Row(TreeGrid& grid, Row* parent, int id) : FGrid(grid), FParent(parent), FId(id) {}
        TreeGrid& FGrid;
        Row* FParent;
        int FId;
        bool FSelected = false;
        std::vector<std::string> FValues;
        std::vector<std::unique_ptr<Row>> FChildren;
    };

    explicit TreeGrid(std::string name);
    ~TreeGrid() override;
    const char* TypeName() const override { return "TreeGrid"; }
    bool Perform(std::string_view event, std::string_view argument) override;
    void Describe(Node& node) const override;

    // Bands and columns. Columns keep their index for life; their display
    // order is ColumnOrder.
    int AddBand(std::string caption);
    std::vector<Band>& Bands() { return FBands; }
    const std::vector<Band>& Bands() const { return FBands; }
    int AddColumn(Column column);
    int ColumnCount() const { return static_cast<int>(FColumns.size()); }
    Column& ColumnAt(int index) { return FColumns.at(index); }
    const Column& ColumnAt(int index) const { return FColumns.at(index); }
    int ColumnIndex(std::string_view name) const; // -1 when there is none
    const std::vector<int>& ColumnOrder() const { return FColumnOrder; }
    bool MoveColumn(int column, int position);

    // Rows.
    Row& AddRow();
    const std::vector<std::unique_ptr<Row>>& Rows() const { return FRows; }
    void Clear();
    size_t RowCount() const { return FById.size(); } // at every level
    Row* RowById(int id) const;
    // Every row, parents before their children, in display order.
    void ForEachRow(const std::function<void(Row&)>& visit) const;

    // Changes inside one update bracket reach renderers as one: Updates
    // counts completed outermost brackets. A sorted grid sorts again when
    // the outermost bracket closes.
    void BeginUpdate() { ++FUpdateDepth; }
    void EndUpdate();
    int UpdateDepth() const { return FUpdateDepth; }
    int Updates() const { return FUpdates; }

    // Selection. Changing it (from code or by a person) raises
    // OnSelectionChanged.
    std::vector<Row*> Selection() const;
    void SetSelection(const std::vector<Row*>& rows);
    void ClearSelection() { SetSelection({}); }
    Row* FocusedRow() const { return FFocused; }
    void SetFocusedRow(Row* row) { FFocused = row; }

    // Sorting by the text of a column, digits compared as numbers.
    void SortBy(int column, bool ascending);
    int SortColumn() const { return FSortColumn; }
    bool SortAscending() const { return FSortAscending; }

    bool MultiSelect = false;
    const ImageList* Images = nullptr; // row pictures, chosen by ImageIndex
    PopupMenu* Popup = nullptr;

    std::function<void()> OnSelectionChanged;
    // A person is about to change a cell: clear allow to refuse.
    std::function<void(Row&, int column, bool& allow)> OnEditing;
    // A person clicked a check cell (and OnEditing allowed it); the handler
    // sets the cell's new value.
    std::function<void(Row&, int column)> OnCheckClick;
    // How a row is drawn.
    std::function<void(const Row&, DrawStyle&)> OnDrawRow;

private:
    void Forget(Row& row);
    void Sort(std::vector<std::unique_ptr<Row>>& rows);
    void DescribeRow(const Row& row, Node& node) const;

    std::vector<Band> FBands;
    std::vector<Column> FColumns;
    std::vector<int> FColumnOrder;
    std::vector<std::unique_ptr<Row>> FRows;
    std::unordered_map<int, Row*> FById;
    int FNextId = 1;
    size_t FSelectedCount = 0;
    Row* FFocused = nullptr;
    int FUpdateDepth = 0;
    int FUpdates = 0;
    int FSortColumn = -1;
    bool FSortAscending = true;
};

// Compares texts with runs of digits taken as numbers ("P9" before "P10").
int NaturalCompare(std::string_view a, std::string_view b);

} // namespace tvo::ui
