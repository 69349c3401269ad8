// The footprint preview of the pins panel: a view of the host's footprint
// editor (model type "PCBLIB") embedded in the panel, fed with pin lists to
// highlight, show or mark as selected.
#pragma once

#include "platform/ui/Controls.h"

#include <string>

namespace tvo {

class TPCBFootprintPainter {
public:
    // Creates the hosting control (filling the parent) and, when the host
    // knows the model type, embeds a view of the model's editor in it.
    explicit TPCBFootprintPainter(ui::Control& AParent);
    ~TPCBFootprintPainter();
    TPCBFootprintPainter(const TPCBFootprintPainter&) = delete;
    TPCBFootprintPainter& operator=(const TPCBFootprintPainter&) = delete;

    // The footprint to show and the library file holding it.
    void SetFootprint(const std::string& AFootprintName, const std::string& AFootprintDatafilePath);
    // With a footprint name and a data file: shows the hosting control and
    // the footprint in it; otherwise hides the hosting control.
    void DrawFootprintModel();
    void HighlightPins(const std::string& APinNameList);
    void ShowSpecifiedPinsOnly(const std::string& APinNameList);
    void ShowPinsAsSelected(const std::string& APinNameList);
    // The listener (IModelEditorSelectionListener) hears the pads picked.
    void RegisterSelectionChangedListener(IDispatch* AListener);
    void Hide() { FExternalFormComponent->Visible = false; }
    void Show() { FExternalFormComponent->Visible = true; }

    const std::string& FootprintName() const { return FFootprintName; }
    const std::string& FootprintDatafilePath() const { return FFootprintDatafilePath; }
    const DispatchPtr& View() const { return FExternalForm; }
    ui::ExternalFormHost& Place() const { return *FExternalFormComponent; }

    bool FForceShow = false;

private:
    // The editor of the model type, or null when the host has none.
    DispatchPtr ModelEditor() const;

    std::string FFootprintName;
    std::string FFootprintDatafilePath;
    DispatchPtr FExternalForm;
    ui::ExternalFormHost* FExternalFormComponent;
    ui::Control& FParent;
    std::string FModelType = "PCBLIB";
};

} // namespace tvo
