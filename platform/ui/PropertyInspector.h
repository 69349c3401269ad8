// A property inspector: category rows holding editable rows, each with a
// caption and a value edited as text, a spin number or a pick from a list.
//
// Events: "edit" ("id,text": a person's edit of a row's value; the text may
// hold further commas), "expand"/"collapse" (row id).
#pragma once

#include "platform/ui/Control.h"

#include <unordered_map>

namespace tvo::ui {

class PropertyInspector : public Control {
public:
    enum class RowKind { Category, Text, Spin, PickList };

    class Row {
    public:
        int Id() const { return FId; }
        RowKind Kind() const { return FKind; }
        Row* Parent() const { return FParent; }
        const std::vector<std::unique_ptr<Row>>& Children() const { return FChildren; }

        std::string Caption;
        std::string Value;
        bool ReadOnly = false;
        std::string Hint;
        // Spin rows: the range (ignored while Min >= Max).
        double Min = 0, Max = 0;
        // Pick-list rows: the choices; with TextDeletable false the value
        // cannot be emptied.
        std::vector<std::string> PickItems;
        bool TextDeletable = true;
        bool Expanded = false;
        void* Data = nullptr;

    private:
        friend class PropertyInspector;
        Row(RowKind kind, Row* parent, int id) : FId(id), FKind(kind), FParent(parent) {}
        int FId;
        RowKind FKind;
        Row* FParent;
        std::vector<std::unique_ptr<Row>> FChildren;
    };

    explicit PropertyInspector(std::string name) : Control(std::move(name)) {}
    const char* TypeName() const override { return "PropertyInspector"; }
    bool Perform(std::string_view event, std::string_view argument) override;
    void Describe(Node& node) const override;

    // A row at the top (parent null) or under a row.
    Row& AddRow(RowKind kind, std::string caption, Row* parent = nullptr);
    const std::vector<std::unique_ptr<Row>>& Rows() const { return FRows; }
    Row* RowById(int id) const;
    void Clear();

    void BeginUpdate() { ++FUpdateDepth; }
    void EndUpdate();
    int UpdateDepth() const { return FUpdateDepth; }
    int Updates() const { return FUpdates; }

    // A person's edit: refused (false) for category and read-only rows, when
    // OnEditing refuses, for a spin value that is not a number (a number out
    // of range is brought into it) and for a pick that is not a choice (or is
    // empty where the text cannot be deleted). An accepted edit stores the
    // value (a pick in the choice's own spelling) and raises OnEdited.
    bool Edit(Row& row, std::string_view text);

    int DividerPos = 0;
    Colour GridLineColour = NoColour;
    std::string PaintStyle;
    bool ShowRowHints = false;

    std::function<void(Row&, bool& allow)> OnEditing;
    std::function<void(Row&)> OnEdited;
    std::function<void(const Row&, DrawStyle&)> OnDrawCaption;
    std::function<void(const Row&, DrawStyle&)> OnDrawValue;

private:
    void DescribeRow(const Row& row, Node& node) const;
    std::vector<std::unique_ptr<Row>> FRows;
    std::unordered_map<int, Row*> FById;
    int FNextId = 1;
    int FUpdateDepth = 0;
    int FUpdates = 0;
};

} // namespace tvo::ui
