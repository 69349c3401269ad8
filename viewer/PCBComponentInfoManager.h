// The board components that could be the viewer's device: every component
// of the workspace's PCB projects whose library reference is the device's,
// listed by "<project file> / <designator>", the ones linked to the
// viewer's FPGA project first. The chosen one leads the pins panel to the
// board's schematic and PCB.
#pragma once

#include "platform/ComPtr.h"
#include "platform/ui/Controls.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tvo {

struct TPCBComponentInfo {
    std::string FProjectPath;
    std::string FComponentDesignator;
    // The project's file name (without folder), " / " and the designator.
    std::string Description() const;
};

// Where a chosen component sits on the board: its project, the project's
// (last) PCB document and top-level schematic, and the component on each.
// Missing pieces are null.
struct TBoardLinks {
    DispatchPtr Project;
    DispatchPtr SCHDocument;
    DispatchPtr SCHComponent;
    DispatchPtr PCBDocument;
    DispatchPtr PCBComponent;
};

class TPCBComponentInfoManager {
public:
    // Rebuilds the list from the host's workspace.
    void UpdateComponentsList();
    // Appends every description in list order (nothing for a null list).
    void FillComponentDescriptions(std::vector<std::string>* AStringList) const;
    const TPCBComponentInfo* GetPCBComponentInfoFromDescription(const std::string& ADescription) const;
    size_t Count() const { return FComponentInfos.size(); }

    // Follows the entry of a description into the workspace (all null for a
    // description that is not listed).
    TBoardLinks ResolveComponent(const std::string& ADescription) const;

    // Refills a drop-down with the list for the device's library reference
    // and the FPGA project, keeping its choice while it is still listed and
    // without raising its change event; the drop-down is enabled only when
    // it has items.
    void RefillDropDown(ui::ComboBox& ADropDown, const std::string& ALibraryReference,
                        const std::string& ATargetProjectPath);

    std::string FLibraryReference;
    std::string FTargetProjectPath;

private:
    std::vector<std::pair<std::string, std::unique_ptr<TPCBComponentInfo>>> FComponentInfos;
};

} // namespace tvo
