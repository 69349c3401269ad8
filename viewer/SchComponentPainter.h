// The schematic-symbol preview of the pins panel: one page per part of the
// device's symbol, each embedding a symbol view of the host's schematic
// server, fed with pin lists (comma lists of pin numbers) to highlight,
// show, mark as selected or rename.
#pragma once

#include "platform/Variant.h"
#include "platform/ui/Controls.h"

#include <string>
#include <vector>

namespace tvo {

class TSchComponentPainter {
public:
    // Creates the page control (tabs at the bottom, filling the parent).
    // The listener (IComponentPinSelectionListener) is registered with every
    // part view and hears the pins picked in it.
    TSchComponentPainter(ui::Control& AParent, IDispatch* AListener);
    ~TSchComponentPainter();
    TSchComponentPainter(const TSchComponentPainter&) = delete;
    TSchComponentPainter& operator=(const TSchComponentPainter&) = delete;

    // Stores the symbol's name and library; the symbol is loaded and its
    // part pages built only while none is loaded yet. Then draws all parts.
    void SetComponent(const std::string& AComponentName, const std::string& AComponentLibPath);
    void DrawComponentPart();
    void HighlightPins(const std::string& APinNameList);
    void ShowAllPins();
    void ShowSpecifiedPinsOnly(const std::string& APinNameList);
    void ShowPinsAsSelected(const std::string& APinNameList);
    // APinNamesParam: a parameter text of pin number = new name pairs.
    void RenameSpecifiedPins(const std::string& APinNamesParam);
    void Hide() { FTabSheetsHolder->Visible = false; }
    void Show() { FTabSheetsHolder->Visible = true; }

    int PartCount() const { return FComponentPartCount; }
    const std::string& ComponentName() const { return FComponentName; }
    const std::string& ComponentLibPath() const { return FComponentLibPath; }
    ui::PageControl& Pages() const { return *FTabSheetsHolder; }

private:
    void LoadComponent();
    void BuildPartPages();
    void Unload();
    // Calls one operation on every part view that exists.
    void ForEachView(DISPID operation, std::initializer_list<Variant> args);

    std::string FComponentName;
    std::string FComponentLibPath;
    int FComponentPartCount = 0;
    ui::PageControl* FTabSheetsHolder;
    std::vector<ui::ExternalFormHost*> FExternalFormComponentList;
    std::vector<ui::TabSheet*> FTabSheetList;
    ui::Control& FParent;
    DispatchPtr FListener;
};

// The title of part i (0-based): "Part A" ... "Part Z", then "Part AA" and on.
std::string PartPageTitle(int APartIndex);

} // namespace tvo
