/*
 * Builds and runs a dockable panel that lists a JTAG device's boundary-scan pins from its BSDL
 * entity, shows their sampled states, and links them to the FPGA project, the schematic symbol
 * preview and the PCB footprint preview. The constructor lays out the controls. AfterConstruction,
 * which CreateHardDevicePinsPanel calls before the host sees the view, creates the counted
 * callback objects, the painters, the settings, the timer and the pin links. BuildPinLinks owns
 * one TScanPinLink per scan pin in ScanPinLinks_UnSorted, indexed by full and numeric designator,
 * and SetState_Controls rebuilds grid rows that point back at those links and at cell wrappers.
 * Each timer tick or Update click runs UpdatePinStates, which samples the boundary, fills the
 * grid, highlights the previews and pushes changed values to linked nets.
 */
#include "viewer/HardDevicePinsPanel.h"

#include "bsdl/BSDLEntity.h"
#include "core/DispatchTable.h"
#include "core/ParameterText.h"
#include "platform/Files.h"
#include "viewer/HostServices.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>

namespace tvo {

namespace {

using viewer::CallInt;
using viewer::CallObject;
using viewer::CallText;
using Row = ui::TreeGrid::Row;

// Frame numbers come from one process-wide atomic counter starting at 1, so panels get distinct
// form names (TJTagDeviceFrame1, TJTagDeviceFrame2, ...) even when created from different threads.
int NextFrameNumber() {
    static std::atomic<int> next{1};
    return next.fetch_add(1);
}

constexpr ui::Colour SharedBackground = 0xF7F7F7;
constexpr int SampleInterval = 100; // ms

// Where the panel keeps its settings in the host's options store.
const char* const SettingsSection = "TarvoManager";
// The options store entries share this section and group: one key for the auto-install box, and
// one per grid column named by the column's caption with accelerator characters stripped.
const char* const SettingsGroup = "Pin States Panel";
const char* const AutoInstallKey = "Auto Install Library";

// The live-update column's values.
const char* const LiveOn = "True";
// The check column's three texts. LiveOn rows show sampled values. LiveOff rows are drawn grey.
// LiveNone marks rows without a live state, such as cell rows and a pin row while it is being
// filled.
const char* const LiveOff = "False";
const char* const LiveNone = "None";

// Pictures of the host's shared image list that the rows show.
constexpr int PinImage = 19;
constexpr int CellImage = 41;

// The list is built once, on first use; it is sized to CellImage + 1 so that both image indexes
// are valid, and only those two entries get descriptions.
const ui::ImageList& SharedImages() {
    static const ui::ImageList images = [] {
        ui::ImageList list;
        list.Descriptions.resize(CellImage + 1);
        list.Descriptions[PinImage] = "Pin";
        list.Descriptions[CellImage] = "Boundary Cell";
        return list;
    }();
    return images;
}

// A direction outside 0..7 (for example -1) shows as an empty cell instead of indexing past the
// table.
const char* DirectionText(int32_t direction) {
    static const char* const names[] = {"Input",   "I/O", "Output",       "Open Collector",
                                        "Passive", "HiZ", "Open Emitter", "Power"};
    return direction >= 0 && direction < 8 ? names[direction] : "";
}

// Uses the same guard as DirectionText: a kind outside 0..7 shows as empty.
const char* KindText(int32_t kind) {
    static const char* const names[] = {"Normal", "TRST", "TCK", "TDO", "TDI", "TMS", "Power", "Ground"};
    return kind >= 0 && kind < 8 ? names[kind] : "";
}

// Cell kinds are offset by one: kind 1 gives "BC_0" and kind 11 gives "BC_10", while 0 or anything
// above 11 gives an empty string.
std::string CellKindText(int32_t kind) {
    return kind >= 1 && kind <= 11 ? "BC_" + std::to_string(kind - 1) : std::string();
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// The file-name part of a path written with either separator.
std::string FileNamePart(const std::string& path) {
    // Both '/' and '\\' count as separators, so "C:\\bsdl/dev.bsd" yields "dev.bsd"; a path with
    // neither comes back whole.
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Joins with bare commas and no spaces: {"1","A3"} gives "1,A3", and an empty list gives "". The
// painters' pin-list calls receive this form.
std::string JoinPins(const std::vector<std::string>& pins) {
    std::string text;
    for (size_t i = 0; i < pins.size(); ++i) {
        if (i) text += ',';
        text += pins[i];
    }
    return text;
}

// A bus wire's live highlight text with one bit of the bus set or cleared:
// the text is read as hexadecimal (an optional "0x"; anything else counts
// as 0) and written back as (at least) four upper-case hexadecimal digits.
std::string WithBusBit(std::string_view text, int32_t bit, bool set) {
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
    uint32_t value = 0;
    for (char c : text) {
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                          : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                      : -1;
        // A non-hex character resets the value to 0 and stops. So does a value that would pass 32
        // bits on the next digit (a nonzero ninth significant digit), rather than wrapping.
        if (digit < 0 || value > 0x0FFFFFFF) {
            value = 0;
            break;
        }
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    // Callers pass bits 0..31 only (PerformNetLinkUpdate filters out negative bits and bits of 32
    // or more), so the shift stays defined. For example, "0x0005" with bit 1 set gives 0x0007, and
    // "5" with bit 0 cleared gives 4.
    const uint32_t mask = 1u << bit;
    value = set ? value | mask : value & ~mask;
    char result[16];
    // %04X pads to at least four digits but keeps any wider value whole, so 0x12345 becomes
    // "12345"; 16 bytes hold the eight digits of any uint32_t.
    std::snprintf(result, sizeof result, "%04X", value);
    return result;
}

} // namespace

std::string InstructionText(int32_t AOpcode, int32_t ALength) {
    if (AOpcode == -1) return "Undefined";
    const uint32_t opcode = static_cast<uint32_t>(AOpcode);
    // The length is clamped to 0..32 so that the bit loop and the hex width stay in range; the
    // width is ceil(length/4) digits, at least 1.
    const int length = std::clamp(ALength, 0, 32);
    char hex[16];
    std::snprintf(hex, sizeof hex, "%0*X", std::max(1, (length + 3) / 4), opcode);
    std::string text = std::string(hex) + "H  ";
    for (int i = 0; i < 32; ++i) {
        if (i && i % 4 == 0) text += '-';
        // The picture always has 32 positions: leading positions beyond the length are blanks, and
        // a '-' precedes every fourth position. For example, opcode 5 with length 6 gives "05H  "
        // followed by 26 blank positions and ending "00-0101".
        text += i < 32 - length ? ' ' : ((opcode >> (31 - i)) & 1 ? '1' : '0');
    }
    return text;
}

// ---------------------------------------------------------------------------
// Creation and destruction.

THardDevicePinsPanel::THardDevicePinsPanel(IDispatch* ATarvoDevice, IDispatch* AJTagDevice)
    : TServerPanelForm("TJTagDeviceFrame" + std::to_string(NextFrameNumber())), FTarvoDevice(ATarvoDevice),
      JTagDevice(AJTagDevice) {
    Caption = "Hard Device Pin States";
    HelpKeyword = "HardDevicePinsPanel";
    ImageList_PinStates.Width = 18;
    ImageList_PinStates.Height = 18;
    ImageList_PinStates.Descriptions = {"0", "1", "Toggling"};
    // The order matters here: CreateGrid places PinList on Panel_Pins, which CreateLayout makes,
    // and CreatePopupMenu attaches its menu to PinList. Callbacks and painters wait for
    // AfterConstruction.
    CreateLayout();
    CreateGrid();
    CreateInformationFields();
    CreatePopupMenu();
    OnShow = [this] { UpdateBSDLInformationButton(); };
}

void THardDevicePinsPanel::CreateLayout() {
    Panel_Top = &Add<ui::Panel>("Panel_Top");
    Panel_Top->Align = ui::Alignment::Top;
    Panel_Top->Height = 29;
    Label_TopLevelDocument = &Panel_Top->Add<ui::Label>("Label_TopLevelDocument");
    Label_TopLevelDocument->Caption = "FPGA Project Top Level Document";
    Edit_TopLevelDocument = &Panel_Top->Add<ui::Edit>("Edit_TopLevelDocument");
    Edit_TopLevelDocument->ReadOnly = true;
    Button_BSDLInformation = &Panel_Top->Add<ui::SplitButton>("Button_BSDLInformation");
    Button_BSDLInformation->Caption = "BSDL Information";
    // The split button toggles its dropdown, Panel_BSDLInformation (attached below), so one click
    // shows the information fields and the next hides them.
    Button_BSDLInformation->OnClick = [this] {
        Button_BSDLInformation->SetDroppedDown(!Button_BSDLInformation->DroppedDown());
    };
    Label_PCBComponent = &Panel_Top->Add<ui::Label>("Label_PCBComponent");
    Label_PCBComponent->Caption = "PCB Project And  Component Link";
    ComboBox_PCBComponent = &Panel_Top->Add<ui::ComboBox>("ComboBox_PCBComponent");
    ComboBox_PCBComponent->Enabled = false;
    // Both the combo box and Rebuild Links go through ChangeBoardLinks; only the button passes
    // true.
    ComboBox_PCBComponent->OnChange = [this] { ChangeBoardLinks(false); };
    Button_RebuildLinks = &Panel_Top->Add<ui::Button>("Button_RebuildLinks");
    Button_RebuildLinks->Caption = "Rebuild Links";
    Button_RebuildLinks->OnClick = [this] { ChangeBoardLinks(true); };
    Panel_BSDLInformation = &Add<ui::Panel>("Panel_BSDLInformation");
    Panel_BSDLInformation->Align = ui::Alignment::Top;
    Panel_BSDLInformation->Visible = false;
    Button_BSDLInformation->DropDown = Panel_BSDLInformation;

    Panel_Bottom = &Add<ui::Panel>("Panel_Bottom");
    Panel_Bottom->Align = ui::Alignment::Bottom;
    Panel_Bottom->Height = 33;
    CheckBox_LiveUpdate = &Panel_Bottom->Add<ui::CheckBox>("CheckBox_LiveUpdate");
    CheckBox_LiveUpdate->Caption = "Live Update";
    CheckBox_LiveUpdate->OnClick = [this] { LiveUpdateClick(); };
    CheckBox_HideUnassignedPins = &Panel_Bottom->Add<ui::CheckBox>("CheckBox_HideUnassignedPins");
    CheckBox_HideUnassignedPins->Caption = "Hide Unassigned I/O Pins";
    CheckBox_HideUnassignedPins->OnClick = [this] { SetState_Controls(); };
    CheckBox_AutoInstallLibrary = &Panel_Bottom->Add<ui::CheckBox>("CheckBox_AutoInstallLibrary");
    CheckBox_AutoInstallLibrary->Caption = "Auto Install Component Library ";
    CheckBox_AutoInstallLibrary->OnClick = [this] {
        // Nothing happens before ReadSettings has run (FSettingsRead). After that, only ticking
        // the box while a preview shows its "not found" panel retries the library.
        if (FSettingsRead && CheckBox_AutoInstallLibrary->Checked() &&
            (Panel_SymbolNotFound->Visible || Panel_FootprintNotFound->Visible))
            RefreshPreviews();
    };
    Button_Update = &Panel_Bottom->Add<ui::Button>("Button_Update");
    Button_Update->Caption = "  &Update";
    Button_Update->OnClick = [this] { UpdatePinStates(); };

    Splitter_Horizontal = &Add<ui::Splitter>("Splitter_Horizontal");
    Splitter_Horizontal->Align = ui::Alignment::Bottom;
    Splitter_Horizontal->Height = 4;
    Panel_Symbols = &Add<ui::Panel>("Panel_Symbols");
    Panel_Symbols->Align = ui::Alignment::Right;
    Panel_Symbols->Width = 300;
    Splitter_Vertical = &Add<ui::Splitter>("Splitter_Vertical");
    Splitter_Vertical->Align = ui::Alignment::Right;
    Splitter_Vertical->Width = 4;
    Panel_Pins = &Add<ui::Panel>("Panel_Pins");
    Panel_Pins->Align = ui::Alignment::Client;
    // GetPreferredWidth and GetPreferredHeight read these design sizes together with the splitters
    // and side panels to size the host's panel.
    Panel_Pins->Width = 700;
    Panel_Pins->Height = 420;

    Section_Symbol = &Panel_Symbols->Add<ui::CollapsibleSection>("Section_Symbol");
    Section_Symbol->Caption = "Schematic Symbol";
    Section_Symbol->Align = ui::Alignment::Top;
    Panel_SymbolNotFound = &Section_Symbol->Add<ui::Panel>("Panel_SymbolNotFound");
    Section_Footprint = &Panel_Symbols->Add<ui::CollapsibleSection>("Section_Footprint");
    Section_Footprint->Caption = "PCB Footprint";
    Section_Footprint->Align = ui::Alignment::Client;
    Panel_FootprintNotFound = &Section_Footprint->Add<ui::Panel>("Panel_FootprintNotFound");
    // Both "not found" panels start hidden; AfterConstruction later makes them fill their
    // sections.
    for (ui::Panel* panel : {Panel_SymbolNotFound, Panel_FootprintNotFound}) {
        panel->Visible = false;
        // A click on a "not found" text tries the library again.
        panel->OnMouseUp = [this](ui::MouseButton, int, int) { RefreshPreviews(); };
    }
}

void THardDevicePinsPanel::CreateGrid() {
    PinList = &Panel_Pins->Add<ui::TreeGrid>("PinList");
    PinList->Align = ui::Alignment::Client;
    PinList->MultiSelect = true;
    PinList->AddBand("From BSDL File For Device");
    PinList->AddBand("Linked By");
    PinList->AddBand("To: No Project");
    // Image columns take the pin-state pictures ("0", "1", "Toggling"). Check columns map their
    // three states to the LiveOn, LiveOff and LiveNone texts. The returned column index is kept in
    // the PinColumn_ fields that every row access below uses.
    const auto column = [&](const char* name, const char* caption, int band, int width,
                            ui::TreeGrid::ColumnKind kind = ui::TreeGrid::ColumnKind::Text) {
        ui::TreeGrid::Column c;
        c.Name = name;
        c.Caption = caption;
        c.Band = band;
        c.Width = width;
        c.Kind = kind;
        if (kind == ui::TreeGrid::ColumnKind::Image) c.Images = &ImageList_PinStates;
        if (kind == ui::TreeGrid::ColumnKind::Check) {
            c.CheckedValue = LiveOn;
            c.UncheckedValue = LiveOff;
            c.GrayedValue = LiveNone;
        }
        return PinList->AddColumn(std::move(c));
    };
    // Band 0 holds the BSDL columns, band 1 the value and pin number, and band 2 the project's
    // port columns.
    PinColumn_PinName = column("PinColumn_PinName", "Pin Name", 0, 120);
    PinColumn_IO = column("PinColumn_IO", "Direction", 0, 70);
    PinColumn_Kind = column("PinColumn_Kind", "Type", 0, 60);
    PinColumn_BankNumber = column("PinColumn_BankNumber", "IO Bank #", 0, 60);
    PinColumn_IOPin = column("PinColumn_IOPin", "IO Pin", 0, 50);
    PinColumn_VREFPin = column("PinColumn_VREFPin", "VREF Pin", 0, 50);
    PinColumn_CLKPin = column("PinColumn_CLKPin", "Clock Pin", 0, 50);
    PinColumn_ConfigPin = column("PinColumn_ConfigPin", "Config Pin", 0, 50);
    PinColumn_LiveUpdate =
        column("PinColumn_LiveUpdate", "Enable Live Update", 0, 60, ui::TreeGrid::ColumnKind::Check);
    PinColumn_Value = column("PinColumn_Value", "", 1, 18, ui::TreeGrid::ColumnKind::Image);
    PinColumn_Number = column("PinColumn_Number", "Pin Number", 1, 60);
    PinColumn_PortName = column("PinColumn_PortName", "Port Name", 2, 120);
    PinColumn_PortDirection = column("PinColumn_PortDirection", "Direction", 2, 70);
    PinColumn_IOStandard = column("PinColumn_IOStandard", "IO Standard", 2, 80);
    PinColumn_SlewRate = column("PinColumn_SlewRate", "Slew Rate", 2, 60);
    PinColumn_DriveStrength = column("PinColumn_DriveStrength", "Drive Strength", 2, 60);

    PinList->OnSelectionChanged = [this] {
        // Selections the panel makes itself (FSelectionFromPainter) are not echoed. User changes
        // are only flagged here and handled on the next key or mouse up, so a drag or a
        // multi-select sends one update to the previews.
        if (!FSelectionFromPainter) FHasSelectionChangesToHandle = true;
    };
    PinList->OnKeyUp = [this](int) { HandleSelectionChanges(); };
    PinList->OnMouseUp = [this](ui::MouseButton, int, int) { HandleSelectionChanges(); };
    // Cell rows (level above 0) cannot have their live-update cell edited.
    PinList->OnEditing = [this](Row& row, int column, bool& allow) {
        // Only pin rows switch their live update.
        if (column == PinColumn_LiveUpdate && row.Level() > 0) allow = false;
    };
    PinList->OnCheckClick = [this](Row& row, int column) {
        // Only top-level pin rows toggle. The new state is the opposite of LiveOn, so both
        // LiveNone and LiveOff rows turn on. The previews then show only live pins.
        if (column != PinColumn_LiveUpdate || row.Level() > 0) return;
        SetRowLiveUpdate(row, row.Value(PinColumn_LiveUpdate) != LiveOn);
        RestrictPreviewsToLivePins();
    };
    PinList->OnDrawRow = [this](const Row& row, ui::DrawStyle& style) {
        if (row.Value(PinColumn_LiveUpdate) == LiveOff) style.TextColour = ui::GreyText;
    };
}

// at() throws std::out_of_range for a name that CreateInformationFields did not create, so the
// names used in FillInformationFields must match its lists exactly.
ui::Label& THardDevicePinsPanel::InformationField(const std::string& AName) {
    return *FInformationFields.at(AName);
}

void THardDevicePinsPanel::CreateInformationFields() {
    const auto group = [&](const char* name, const char* caption, std::vector<const char*> fields,
                           const char* initial) {
        auto& box = Panel_BSDLInformation->Add<ui::GroupBox>(name);
        box.Caption = caption;
        for (const char* field : fields) {
            std::string key;
            // Control names keep only alphanumeric characters: "ID-Code" becomes Value_IDCode and
            // "Max Clock Speed" becomes Value_MaxClockSpeed, while the map keeps the caption as
            // written.
            for (const char* c = field; *c; ++c)
                if (std::isalnum(static_cast<unsigned char>(*c))) key += *c;
            box.Add<ui::Label>("Label_" + key).Caption = field;
            auto& value = box.Add<ui::Label>("Value_" + key);
            value.Caption = initial;
            FInformationFields[field] = &value;
        }
    };
    group("GroupBox_TAPPins", "TAP Controller Pins", {"TDI", "TDO", "TMS", "TCK", "TRST"}, "");
    // Instruction values start as "Not Defined"; the other fields start empty until
    // FillInformationFields runs.
    group("GroupBox_Instructions", "Instructions",
          {"CLAMP", "USERCODE", "IDCODE", "EXTEST", "SAMPLE", "HIGHZ"}, "Not Defined");
    group("GroupBox_General", "General",
          {"Max Clock Speed", "Clock Halt Mode", "Compliance", "Entity Name", "Conformance",
           "Boundary Length", "Instruction Length", "BSDL Filename", "Pin Count", "ID-Code"},
          "");
}

void THardDevicePinsPanel::CreatePopupMenu() {
    PopupMenu_PinList = &Add<ui::PopupMenu>("PopupMenu_PinList");
    PinList->Popup = PopupMenu_PinList;
    MenuItem_HideShowColumns = &PopupMenu_PinList->AddItem("MenuItem_HideShowColumns", "Hide/Show Column...");
    // Each entry gives a grid column's name, its menu caption and its default visibility.
    // ApplyColumnVisibility looks columns up by these names, so they must match CreateGrid.
    // PinColumn_Value has no entry and keeps the visibility the grid gave it.
    FColumnItems = {
        {"PinColumn_PinName", "Pin Name", true},
        {"PinColumn_IO", "Pin Direction", true},
        {"PinColumn_Kind", "Pin Type", true},
        {"PinColumn_BankNumber", "IO Bank #", false},
        {"PinColumn_VREFPin", "VREF Pin", false},
        {"PinColumn_IOPin", "IO Pin", false},
        {"PinColumn_CLKPin", "Clock Pin", false},
        {"PinColumn_ConfigPin", "Config Pin", false},
        {"PinColumn_LiveUpdate", "Enable Live Update", true},
        {"PinColumn_Number", "Pin Number", true},
        {"PinColumn_PortName", "Port Name", true},
        {"PinColumn_PortDirection", "Port Direction", true},
        {"PinColumn_IOStandard", "IO Standard", false},
        {"PinColumn_SlewRate", "Slew Rate", false},
        {"PinColumn_DriveStrength", "Drive Strength", false},
    };
    for (ColumnItem& column : FColumnItems) {
        // The menu item's name is the column's name with "PinColumn_" cut off, so
        // "PinColumn_IOStandard" gives "MenuItem_IOStandard".
        const std::string name = std::string("MenuItem_") + (column.Column + std::strlen("PinColumn_"));
        column.Item = &MenuItem_HideShowColumns->AddItem(name, column.Caption);
        column.Item->AutoCheck = true;
        column.Item->Checked = column.Checked;
        column.Item->OnClick = [this] { ApplyColumnVisibility(); };
    }
    PopupMenu_PinList->AddItem("MenuItem_Separator1", "-");
    MenuItem_EnableSelected = &PopupMenu_PinList->AddItem("MenuItem_EnableSelected", "&Enable Selected");
    // The Selected variants pass AForgetValues true, resetting LastValue so the next sample
    // reports those pins as changed; the All variants keep their last values.
    MenuItem_EnableSelected->OnClick = [this] { SetRowsLiveUpdate(PinRows(true), true, true); };
    MenuItem_DisableSelected = &PopupMenu_PinList->AddItem("MenuItem_DisableSelected", "&Disable Selected");
    MenuItem_DisableSelected->OnClick = [this] { SetRowsLiveUpdate(PinRows(true), false, true); };
    MenuItem_EnableAll = &PopupMenu_PinList->AddItem("MenuItem_EnableAll", "Enable &All");
    MenuItem_EnableAll->OnClick = [this] { SetRowsLiveUpdate(PinRows(false), true, false); };
    MenuItem_DisableAll = &PopupMenu_PinList->AddItem("MenuItem_DisableAll", "Disa&ble All");
    MenuItem_DisableAll->OnClick = [this] { SetRowsLiveUpdate(PinRows(false), false, false); };
    PopupMenu_PinList->AddItem("MenuItem_Separator2", "-");
    MenuItem_ClearSelections = &PopupMenu_PinList->AddItem("MenuItem_ClearSelections", "Clear Selections");
    MenuItem_ClearSelections->OnClick = [this] {
        // The flag keeps OnSelectionChanged from queuing this clear as a user change, and the
        // previews are cleared directly instead.
        FSelectionFromPainter = true;
        PinList->ClearSelection();
        FSelectionFromPainter = false;
        FHasSelectionChangesToHandle = false;
        if (FSchSymbol) FSchSymbol->ShowPinsAsSelected("");
        if (FPCBFootprint) FPCBFootprint->ShowPinsAsSelected("");
    };
    PopupMenu_PinList->OnPopup = [this] {
        const std::vector<Row*> selected = PinList->Selection();
        // Enable and Disable Selected apply only to pin rows (level 0), so a selection of cell
        // rows enables only Clear Selections.
        const bool pinSelected =
            std::any_of(selected.begin(), selected.end(), [](const Row* row) { return row->Level() == 0; });
        MenuItem_EnableSelected->Enabled = pinSelected;
        MenuItem_DisableSelected->Enabled = pinSelected;
        MenuItem_ClearSelections->Enabled = !selected.empty();
    };
}

THardDevicePinsPanel::~THardDevicePinsPanel() {
    // A destructor does not throw: a host that fails here is left as it is.
    try {
        // WriteSettings returns at once unless ReadSettings has run, so a panel destroyed before
        // AfterConstruction stores nothing.
        WriteSettings();
    } catch (...) {
    }
    try {
        // The timer is removed only if AfterConstruction added one.
        if (ScanPinTimerID != 0)
            if (const host::TimerManager timers{viewer::GetTimerManager()})
                timers.RemoveHandler(ScanPinTimerID);
    } catch (...) {
    }
    // The host may still hold the callbacks: from now on they do nothing.
    if (Impl_TimerHandler) Impl_TimerHandler->Detach();
    if (Impl_ComponentPinSelectionListener) Impl_ComponentPinSelectionListener->Detach();
    if (Impl_ModelEditorSelectionListener) Impl_ModelEditorSelectionListener->Detach();
    // Rows point at the links; they go first.
    PinList->Clear();
    ScanPinLinks_UnSorted.clear();
    DocumentLinks.clear();
    CellWrappers.clear();
    // The painters go last, after the rows and links. Their destruction may call into the host, so
    // it is guarded like the calls above.
    try {
        FSchSymbol.reset();
        FPCBFootprint.reset();
    } catch (...) {
    }
}

// AfterConstruction must follow the constructor: the callbacks capture this, and CreatePainters
// hands the painters the listener objects made just above.
void THardDevicePinsPanel::AfterConstruction() {
    Impl_TimerHandler = MakeCounted<TMyTimerHandler>([this](int32_t id) { TimerEvent(id); });
    Impl_ComponentPinSelectionListener = MakeCounted<TMyComponentPinSelectionListener>(
        [this](const std::string& pins) { PinsSelectedInSymbol(pins); });
    Impl_ModelEditorSelectionListener = MakeCounted<TMyModelEditorSelectionListener>(
        [this](const std::string& pins) { PinsSelectedInFootprint(pins); });
    CreatePainters();
    for (ui::Splitter* splitter : {Splitter_Horizontal, Splitter_Vertical})
        splitter->Transparent = true;
    for (ui::Panel* panel : {Panel_SymbolNotFound, Panel_FootprintNotFound}) {
        panel->Align = ui::Alignment::Client;
        panel->Color = SharedBackground;
    }
    // Settings are read before the columns are applied, so the saved column choices take effect at
    // once.
    ReadSettings();
    ApplyColumnVisibility();
    // The window handle makes each panel's name distinct in the host's panel manager; SetVisible,
    // SetHidden and CreateHardDevicePinsPanel address the panel by this name.
    FPanelName = "HardDeviceViewer_PinPanels_" + std::to_string(Handle());

    const host::JTagDevice jtag(JTagDevice);
    if (jtag) BSDLEntity = jtag.GetBSDLEntity();
    PinList->Images = &SharedImages();
    if (jtag) PinList->Bands()[0].Caption = "From JTAG Device: " + jtag.GetDisplayName();

    if (const host::TimerManager timers{viewer::GetTimerManager()}) {
        ScanPinTimerID = timers.AddHandler(Impl_TimerHandler.Get(), SampleInterval);
        timers.Enable(ScanPinTimerID, false); // until "Live Update" is ticked
    }
    // BuildPinLinks needs the BSDL entity fetched above; without a JTAG device it only empties the
    // grid and the link lists.
    BuildPinLinks();
    Width = 1200;
    // The IO standard, slew rate and drive strength columns stay hidden until SetProjectDetails
    // names a project.
    SetIOStandardItemsVisible(false);

    // The family's default I/O standard, when it names one.
    if (jtag)
        if (const DispatchPtr information = jtag.GetDeviceInformation()) {
            const DispatchPtr devices = viewer::ClientObject(dispid::Client::GetDeviceManager);
            const DispatchPtr families =
                viewer::OptionalObject(devices, dispid::DeviceManager::GetFamilyManager);
            const DispatchPtr family =
                viewer::OptionalObject(families, dispid::FamilyManager::GetFamilyByName,
                                       {CallText(information, dispid::DeviceInformation::GetFamilyName)});
            // A missing family, or an empty WM_DefaultIOStandard parameter, keeps the default
            // standard as it was.
            if (family) {
                const std::string standard =
                    CallText(family, dispid::DeviceFamily::GetParameter, {"WM_DefaultIOStandard"});
                if (!standard.empty()) FDevicePinDefaultIOStandard = standard;
            }
        }
    RebuildPCBComponentLinksRequired = true;
}

void THardDevicePinsPanel::CreatePainters() {
    // Old painters go first: they take their places in the sections with them.
    FSchSymbol.reset();
    FPCBFootprint.reset();
    // The symbol painter receives the component pin listener at construction, and the footprint
    // painter registers the model editor listener afterwards; both listeners must already exist.
    FSchSymbol =
        std::make_unique<TSchComponentPainter>(*Section_Symbol, Impl_ComponentPinSelectionListener.Get());
    FPCBFootprint = std::make_unique<TPCBFootprintPainter>(*Section_Footprint);
    FPCBFootprint->RegisterSelectionChangedListener(Impl_ModelEditorSelectionListener.Get());
}

void THardDevicePinsPanel::ReadSettings() {
    const host::OptionsManager options{viewer::ClientObject(dispid::Client::GetOptionsManager)};
    if (options) {
        // The box defaults to ticked when no value is stored, and also when there is no options
        // manager.
        CheckBox_AutoInstallLibrary->SetChecked(
            options.ReadBoolean(SettingsSection, SettingsGroup, AutoInstallKey, true));
        for (ColumnItem& column : FColumnItems)
            column.Item->Checked = options.ReadBoolean(SettingsSection, SettingsGroup,
                                                       ui::StripAccelerator(column.Caption), column.Checked);
    } else {
        CheckBox_AutoInstallLibrary->SetChecked(true);
    }
    FSettingsRead = true;
}

void THardDevicePinsPanel::WriteSettings() {
    // Nothing is written before ReadSettings has filled the controls, so stored choices are not
    // overwritten with defaults.
    if (!FSettingsRead) return;
    const host::OptionsManager options{viewer::ClientObject(dispid::Client::GetOptionsManager)};
    if (!options) return;
    options.WriteBoolean(SettingsSection, SettingsGroup, AutoInstallKey,
                         CheckBox_AutoInstallLibrary->Checked());
    for (const ColumnItem& column : FColumnItems)
        options.WriteBoolean(SettingsSection, SettingsGroup, ui::StripAccelerator(column.Caption),
                             column.Item->Checked);
}

void THardDevicePinsPanel::ApplyColumnVisibility() {
    for (const ColumnItem& column : FColumnItems)
        PinList->ColumnAt(PinList->ColumnIndex(column.Column)).Visible =
            column.Item->Checked && column.Item->Visible;
}

void THardDevicePinsPanel::SetIOStandardItemsVisible(bool AVisible) {
    for (ColumnItem& column : FColumnItems) {
        const std::string_view name = column.Column;
        if (name == "PinColumn_IOStandard" || name == "PinColumn_SlewRate" ||
            name == "PinColumn_DriveStrength")
            column.Item->Visible = AVisible;
    }
    ApplyColumnVisibility();
}

HRESULT THardDevicePinsPanel::Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                     uint32_t* argErr) {
    // The form answers for its three callback objects: SupportsService is true if any of them
    // supports the name. Other calls go to each object in turn until one returns something other
    // than E_NOTIMPL. Null objects, as before AfterConstruction, are skipped.
    TAbstractSupportService* const handlers[] = {Impl_TimerHandler.Get(),
                                                 Impl_ComponentPinSelectionListener.Get(),
                                                 Impl_ModelEditorSelectionListener.Get()};
    if (dispid == dispid::SupportsService)
        return InvokeOperation(params, 1, result, excepInfo, [&](const DispatchArgs& a) {
            const std::string name = a.Str(0);
            for (TAbstractSupportService* handler : handlers)
                if (handler && handler->SupportsService(std::string_view(name))) return true;
            return false;
        });
    for (TAbstractSupportService* handler : handlers) {
        if (!handler) continue;
        const HRESULT status = handler->Invoke(dispid, iid, lcid, flags, params, result, excepInfo, argErr);
        if (status != E_NOTIMPL) return status;
    }
    return E_NOTIMPL;
}

// ---------------------------------------------------------------------------
// Operations of the viewer form.

void THardDevicePinsPanel::SetProjectDetails(const std::string& AProjectPath, const std::string& ATarget) {
    // An unchanged project and target do nothing. Otherwise the IO standard columns are shown only
    // when there is a project, and the links are cleared and rebuilt.
    if (SameText(AProjectPath, FPGAProjectPath) && SameText(ATarget, Target)) return;
    FPGAProjectPath = AProjectPath;
    Target = ATarget;
    SetIOStandardItemsVisible(!FPGAProjectPath.empty());
    ClearLinks();
    RebuildIgnoringNotifications();
}

// Only pins with a grid row are considered, and a null ANet matches no pin. The result tells
// whether any pin was linked to the net.
bool THardDevicePinsPanel::LiveUpdateNet(IDispatch* ANet, bool AUpdateEnabled) {
    bool matched = false;
    PinList->BeginUpdate();
    for (const auto& link : ScanPinLinks_UnSorted) {
        if (!link->TreeNode) continue;
        const bool linked = std::any_of(link->NetLinks.begin(), link->NetLinks.end(), [&](const auto& net) {
            return ANet && net->TargetNet.Get() == ANet;
        });
        if (!linked) continue;
        matched = true;
        SetRowLiveUpdate(*link->TreeNode, AUpdateEnabled);
    }
    PinList->EndUpdate();
    return matched;
}

void THardDevicePinsPanel::SetVisible() {
    if (const DispatchPtr panels = viewer::GetPanelManager())
        CallDispatch(panels, dispid::PanelManager::ShowPanel, {FPanelName, true});
}

void THardDevicePinsPanel::SetHidden() {
    if (const DispatchPtr panels = viewer::GetPanelManager())
        CallDispatch(panels, dispid::PanelManager::ShowPanel, {FPanelName, false});
}

int THardDevicePinsPanel::GetPreferredWidth() const {
    // With CreateLayout's sizes this gives 700 + 4 + 300 + 12 = 1016 pixels.
    return Panel_Pins->Width + Splitter_Vertical->Width + Panel_Symbols->Width + 12;
}

int THardDevicePinsPanel::GetPreferredHeight() const {
    // With CreateLayout's sizes this gives 420 + 4 + 33 + 12 = 469 pixels.
    return Panel_Pins->Height + Splitter_Horizontal->Height + Panel_Bottom->Height + 12;
}

void THardDevicePinsPanel::SetMouseHandler(TRackInstrumentForm::TMouseDownEvent AEvent, ui::Form*) {
    Panel_Pins->OnMouseDown = std::move(AEvent);
}

// ---------------------------------------------------------------------------
// The grid.

void THardDevicePinsPanel::SetState_Controls() {
    // Without a BSDL entity the grid is left as it is.
    if (!BSDLEntity) return;
    PinList->BeginUpdate();
    // The catch pairs EndUpdate with BeginUpdate when a host call throws, then rethrows the
    // exception.
    try {
        PinList->Clear();
        // The cell wrappers go after the rows, because cell rows point at them.
        CellWrappers.clear();
        ApplyColumnVisibility();
        FillInformationFields();
        const bool hideUnassigned = CheckBox_HideUnassignedPins->Checked();
        for (const auto& link : ScanPinLinks_UnSorted) {
            // Every link loses its row pointer, and its LastValue becomes -1, so a sampled 0 or 1
            // counts as a change on the next sample.
            link->TreeNode = nullptr;
            link->LastValue = -1;
            // With "Hide Unassigned" ticked, pins without an FPGA net get no row, and their live
            // update is turned off, which clears their highlights if they had been live.
            if (!hideUnassigned || !link->NetName_FPGA.empty()) {
                AddPinRow(*link);
                SetPinUpdateEnabled(*link, true);
            } else {
                SetPinUpdateEnabled(*link, false);
            }
        }
    } catch (...) {
        PinList->EndUpdate();
        throw;
    }
    PinList->EndUpdate();
    FSchLibraryPath.clear();
    RefreshPreviews();
    SetCaption();
}

void THardDevicePinsPanel::FillInformationFields() {
    namespace e = dispid::BSDLEntity;
    const DispatchPtr& entity = BSDLEntity;
    const int32_t length = CallInt(entity, e::GetInstructionLength);
    char idCode[16];
    // The ID code shows as eight upper-case hex digits, so 0x1234 gives "00001234".
    std::snprintf(idCode, sizeof idCode, "%08X", CallDispatch(entity, e::GetIdCode).ToUInt32());
    InformationField("Instruction Length").Caption = std::to_string(length);
    InformationField("ID-Code").Caption = idCode;
    InformationField("Boundary Length").Caption = std::to_string(CallInt(entity, e::GetBoundaryLength));
    InformationField("Pin Count").Caption = std::to_string(CallInt(entity, e::GetPinCount));
    const std::pair<const char*, DISPID> tapPins[] = {{"TDI", e::GetPin_TDI},
                                                      {"TDO", e::GetPin_TDO},
                                                      {"TMS", e::GetPin_TMS},
                                                      {"TCK", e::GetPin_TCK},
                                                      {"TRST", e::GetPin_TRST}};
    for (const auto& [field, operation] : tapPins) {
        const DispatchPtr pin = CallObject(entity, operation);
        InformationField(field).Caption = pin ? CallText(pin, dispid::ScanPin::GetPinNumber) : std::string();
    }
    const std::pair<const char*, DISPID> instructions[] = {
        {"EXTEST", e::GetInstruction_EXTEST}, {"SAMPLE", e::GetInstruction_SAMPLE},
        {"IDCODE", e::GetInstruction_IDCODE}, {"USERCODE", e::GetInstruction_USERCODE},
        {"CLAMP", e::GetInstruction_CLAMP},   {"HIGHZ", e::GetInstruction_HIGHZ}};
    // Each opcode is drawn over the instruction length read above.
    for (const auto& [field, operation] : instructions)
        InformationField(field).Caption = InstructionText(CallInt(entity, operation), length);
    char speed[64];
    std::snprintf(speed, sizeof speed, "%.2f MHz",
                  CallDispatch(entity, e::GetScanClockMaxSpeed).ToDouble() / 1000000.0);
    InformationField("Max Clock Speed").Caption = speed;
    static const char* const haltModes[] = {"None", "Low", "Both"};
    const int32_t halt = CallInt(entity, e::GetScanClockHaltMode);
    // A halt mode outside 0..2 shows as empty.
    InformationField("Clock Halt Mode").Caption = halt >= 0 && halt < 3 ? haltModes[halt] : "";
    InformationField("Conformance").Caption = CallText(entity, e::GetConformanceStatement);
    InformationField("Compliance").Caption = CallText(entity, e::GetCompliancePattern);
    InformationField("BSDL Filename").Caption = FileNamePart(CallText(entity, e::GetFilename));
    InformationField("Entity Name").Caption = CallText(entity, e::GetName);
}

void THardDevicePinsPanel::AddPinRow(TScanPinLink& ALink) {
    namespace p = dispid::ScanPin;
    Row& row = PinList->AddRow();
    row.Data = &ALink;
    row.ImageIndex = PinImage;
    // The row stays LiveNone while it is filled and turns LiveOn only at the end, once TreeNode
    // points at it.
    row.SetValue(PinColumn_LiveUpdate, LiveNone);
    const DispatchPtr& pin = ALink.FScanPin;
    std::string name = CallText(pin, p::GetPinName);
    const int32_t cells = CallInt(pin, p::GetBoundaryCellCount);
    // A pin without a name takes the port id of its first boundary cell that has one; with no such
    // cell the name stays empty.
    for (int32_t i = 0; i < cells && name.empty(); ++i)
        if (const DispatchPtr cell = CallObject(pin, p::GetBoundaryCell, {i}))
            name = CallText(cell, dispid::BoundaryCell::GetPortId);
    row.SetValue(PinColumn_PinName, name);
    row.SetValue(PinColumn_IO, DirectionText(CallInt(pin, p::GetDirection)));
    row.SetValue(PinColumn_Kind, KindText(ALink.Kind));
    // The package-pin columns are filled only when BuildPinLinks matched the scan pin to a device
    // pin; otherwise those cells stay blank.
    if (const DispatchPtr& device = ALink.FDevicePin) {
        namespace d = dispid::DevicePin;
        row.SetValue(PinColumn_BankNumber, CallText(device, d::GetIOBank));
        row.SetValue(PinColumn_IOPin, TrueFalse(CallDispatch(device, d::GetIsIOPin).ToBool()));
        row.SetValue(PinColumn_VREFPin, TrueFalse(CallDispatch(device, d::GetIsVREFPin).ToBool()));
        row.SetValue(PinColumn_CLKPin, TrueFalse(CallDispatch(device, d::GetIsCLKPin).ToBool()));
        row.SetValue(PinColumn_ConfigPin, TrueFalse(CallDispatch(device, d::GetIsSpecialPin).ToBool()));
    }
    row.SetValue(PinColumn_Number, ALink.PinNumber);
    row.SetValue(PinColumn_PortName, ALink.NetName_FPGA);
    row.SetValue(PinColumn_PortDirection, ALink.PortDirection);
    row.SetValue(PinColumn_IOStandard, ALink.IOStandard);
    row.SetValue(PinColumn_SlewRate, ALink.SlewRate);
    row.SetValue(PinColumn_DriveStrength, ALink.DriveStrength);
    for (int32_t i = 0; i < cells; ++i)
        if (const DispatchPtr cell = CallObject(pin, p::GetBoundaryCell, {i})) AddCellRows(row, cell);
    // Other code treats a non-null TreeNode as "this pin has a row", so it is set only once the
    // row is complete.
    ALink.TreeNode = &row;
    row.SetValue(PinColumn_LiveUpdate, LiveOn);
}

void THardDevicePinsPanel::AddCellRows(Row& AParent, const DispatchPtr& ACell) {
    namespace c = dispid::BoundaryCell;
    // A cell row's Data points at a TCellWrapper owned by CellWrappers, while a pin row's Data
    // points at its TScanPinLink; casts of Data depend on the row's level.
    const auto wrap = [&](Row& row, const DispatchPtr& cell) {
        CellWrappers.push_back(std::make_unique<TCellWrapper>(TCellWrapper{cell}));
        row.Data = CellWrappers.back().get();
        row.ImageIndex = CellImage;
        row.SetValue(PinColumn_LiveUpdate, LiveNone);
    };
    Row& row = AParent.AddChild();
    wrap(row, ACell);
    row.SetValue(PinColumn_PinName, "Cell " + std::to_string(CallInt(ACell, c::GetCellNumber)));
    row.SetValue(PinColumn_IO, CallText(ACell, c::GetPortId));
    row.SetValue(PinColumn_Kind, CellKindText(CallInt(ACell, c::GetCellKind)));
    // A cell's control cell and target cell appear as children of its row, so a pin's rows can go
    // three levels deep.
    const std::pair<const char*, DISPID> related[] = {{"Control Cell ", c::GetControlCell},
                                                      {"Target Cell ", c::GetTargetCell}};
    for (const auto& [caption, operation] : related)
        if (const DispatchPtr other = CallObject(ACell, operation)) {
            Row& child = row.AddChild();
            wrap(child, other);
            child.SetValue(PinColumn_PinName, caption + std::to_string(CallInt(other, c::GetCellNumber)));
        }
}

void THardDevicePinsPanel::SetCaption() {
    // Without a Tarvo device the caption shows chain index 0.
    const std::string index =
        FTarvoDevice ? std::to_string(host::TarvoDevice(FTarvoDevice).GetChainIndex()) : std::string("0");
    Caption = LibraryReference() + " Pin States on JTAG " + index;
}

TScanPinLink* THardDevicePinsPanel::FindPin(std::string_view ADesignator) const {
    // The full designator (for example "P12") is tried first, then the numeric form.
    if (TScanPinLink* link = ScanPinLinks_ByDesignator_Full.Find(ADesignator)) return link;
    return ScanPinLinks_ByDesignator_Numeric.Find(ADesignator);
}

void THardDevicePinsPanel::BuildPinLinks() {
    // Rows point at the links: they go with them.
    PinList->Clear();
    ScanPinLinks_UnSorted.clear();
    ScanPinLinks_ByDesignator_Full.Clear();
    ScanPinLinks_ByDesignator_Numeric.Clear();
    ScanPinLinks_ByFPGAPortName.Clear();
    if (!BSDLEntity) return;
    namespace p = dispid::ScanPin;
    const int32_t count = CallInt(BSDLEntity, dispid::BSDLEntity::GetPinCount);
    std::vector<std::pair<DispatchPtr, std::string>> pins;
    bool fullNumbersOnly = false;
    for (int32_t i = 0; i < count; ++i) {
        DispatchPtr pin = CallObject(BSDLEntity, dispid::BSDLEntity::GetPin, {i});
        if (!pin) continue;
        std::string number = CallText(pin, p::GetPinNumber);
        // A single pin number that is empty or lacks a leading 'P' makes every link use full
        // numbers only: "P1","P2" leaves the flag false, and "P1","A3" sets it.
        if (number.empty() || number[0] != 'P') fullNumbersOnly = true;
        pins.emplace_back(std::move(pin), std::move(number));
    }
    // The package pins of the device, by number (the first of a number counts).
    std::unordered_map<std::string, DispatchPtr> devicePins;
    if (const host::JTagDevice jtag{JTagDevice})
        if (const DispatchPtr information = jtag.GetDeviceInformation()) {
            const int32_t devicePinCount = CallInt(information, dispid::DeviceInformation::GetDevicePinCount);
            for (int32_t i = 0; i < devicePinCount; ++i)
                if (DispatchPtr devicePin =
                        CallObject(information, dispid::DeviceInformation::GetDevicePin, {i})) {
                    std::string number = CallText(devicePin, dispid::DevicePin::GetPinNumber);
                    // Device pin numbers are upper-cased so that "af25" and "AF25" meet; emplace
                    // keeps the first device pin of a number.
                    for (char& c : number)
                        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                    devicePins.emplace(std::move(number), std::move(devicePin));
                }
        }
    for (auto& [pin, number] : pins) {
        auto link = std::make_unique<TScanPinLink>();
        link->FScanPin = pin;
        link->PinNumber = number;
        link->Kind = CallInt(pin, p::GetKind);
        link->FUseFullPinNumberOnly = fullNumbersOnly;
        // The scan pin's number goes through StripPinPrefix and is upper-cased to match the keys
        // of devicePins.
        std::string key = StripPinPrefix(number);
        for (char& c : key)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (const auto it = devicePins.find(key); it != devicePins.end()) link->FDevicePin = it->second;
        // FindPin and FindPin's callers rely on both designator indexes holding every link.
        ScanPinLinks_ByDesignator_Full.Add(number, link.get());
        ScanPinLinks_ByDesignator_Numeric.Add(link->NumericPinNumber(), link.get());
        ScanPinLinks_UnSorted.push_back(std::move(link));
    }
}

// ---------------------------------------------------------------------------
// Live update.

void THardDevicePinsPanel::TimerEvent(int32_t ATimerID) {
    // Ticks of other timers, ticks before any timer was added, and ticks while a rebuild is
    // pending are ignored.
    if (ScanPinTimerID == 0 || static_cast<uint32_t>(ATimerID) != ScanPinTimerID || RebuildRequired) return;
    UpdatePinStates();
}

void THardDevicePinsPanel::UpdatePinStates() {
    if (!Visible || !BSDLEntity) return;
    // The boundary is sampled first, so the values read below come from this sample.
    host::JTagDevice(JTagDevice).SampleBoundary(BSDLEntity.Get());
    for (const auto& link : ScanPinLinks_UnSorted)
        link->CurrentValue = CallInt(link->FScanPin, dispid::ScanPin::GetCurrentValue);

    // The grid: every row whose live update is on shows its value.
    PinList->BeginUpdate();
    try {
        const std::function<void(Row&)> showCells = [&](Row& row) {
            for (const auto& child : row.Children()) {
                // Only child rows marked LiveOn get a value; the recursion then visits their own
                // children (control and target cells).
                if (child->Value(PinColumn_LiveUpdate) == LiveOn)
                    child->SetValue(PinColumn_Value,
                                    std::to_string(CallInt(static_cast<TCellWrapper*>(child->Data)->FCell,
                                                           dispid::BoundaryCell::GetCurrentValue)));
                showCells(*child);
            }
        };
        for (const auto& link : ScanPinLinks_UnSorted) {
            Row* row = link->TreeNode;
            if (!row) continue;
            if (row->Value(PinColumn_LiveUpdate) == LiveOn)
                row->SetValue(PinColumn_Value, std::to_string(link->CurrentValue));
            if (!row->Children().empty()) showCells(*row);
        }
    } catch (...) {
        PinList->EndUpdate();
        throw;
    }
    PinList->EndUpdate();

    // The previews light the pins that are high.
    if ((FSchSymbol && Section_Symbol->Expanded()) || (FPCBFootprint && Section_Footprint->Expanded())) {
        std::string high;
        for (const auto& link : ScanPinLinks_UnSorted)
            if (link->CurrentValue == 1) {
                if (!high.empty()) high += ',';
                high += link->NumericPinNumber();
            }
        if (FSchSymbol && Section_Symbol->Expanded()) FSchSymbol->HighlightPins(high);
        if (FPCBFootprint && Section_Footprint->Expanded()) FPCBFootprint->HighlightPins(high);
    }

    // The designs hear of the pins that changed, those that fell first.
    std::vector<TScanPinLink*> low, high;
    for (const auto& link : ScanPinLinks_UnSorted)
        if (link->FUpdateEnabled && link->CurrentValue != link->LastValue)
            (link->CurrentValue == 0 ? low : high).push_back(link.get());
    if (!low.empty() || !high.empty())
        for (const auto& [path, document] : DocumentLinks)
            for (const auto* pins : {&low, &high})
                for (TScanPinLink* pin : *pins)
                    for (const auto& netLink : pin->NetLinks)
                        PerformNetLinkUpdate(*netLink, *document, pin->CurrentValue);
    // All links, enabled or not, take the new value as their last one.
    for (const auto& link : ScanPinLinks_UnSorted)
        link->LastValue = link->CurrentValue;

    // The board document's live highlighting is refreshed after the nets have been updated.
    if (BoardLevel_PCBDocument)
        if (const DispatchPtr pcb = viewer::GetServerModule("PCB"))
            CallDispatch(pcb, dispid::PCBServer::RefreshLiveHighlighting,
                         {CallText(BoardLevel_PCBDocument, dispid::Document::GetFullPath)});
}

namespace {

// What shows a link's value: the net's PCB net, the graphical objects of its
// items and wires, and those of its bus's wires.
void FindDisplays(TNetLink& ALink) {
    // The displays are looked up once per link and cached; later calls return at once.
    if (ALink.DisplaysFound) return;
    namespace n = dispid::Net;
    const DispatchPtr& net = ALink.TargetNet;
    ALink.PCBNet = CallObject(net, n::GetPCBNet);
    const auto graphic = [](const DispatchPtr& item, std::vector<DispatchPtr>& into) {
        // Items and wires without a graphical object are skipped.
        if (!item) return;
        if (DispatchPtr object = CallObject(item, dispid::NetItem::GetGraphicalObject))
            into.push_back(std::move(object));
    };
    for (int32_t i = 0, count = CallInt(net, n::GetItemCount); i < count; ++i)
        graphic(CallObject(net, n::GetItem, {i}), ALink.Graphics);
    for (int32_t i = 0, count = CallInt(net, n::GetWireCount); i < count; ++i)
        graphic(CallObject(net, n::GetWire, {i}), ALink.Graphics);
    // The bus's wires are kept apart in BusGraphics, because they show the whole bus value rather
    // than this net's.
    if (const DispatchPtr bus = CallObject(net, n::GetBus))
        for (int32_t i = 0, count = CallInt(bus, n::GetWireCount); i < count; ++i)
            graphic(CallObject(bus, n::GetWire, {i}), ALink.BusGraphics);
    ALink.DisplaysFound = true;
}

} // namespace

void THardDevicePinsPanel::PerformNetLinkUpdate(TNetLink& ALink, const TDocumentLink& ADocument,
                                                int32_t AValue) {
    // A net link updates only documents that appear in its own list.
    if (std::find(ALink.Documents.begin(), ALink.Documents.end(), &ADocument) == ALink.Documents.end())
        return;
    FindDisplays(ALink);
    if (SameText(ADocument.Kind, "PCB")) {
        // A PCB net gets highlight 2 for a high value and 1 for anything else; ResetLiveHighlight
        // uses 0.
        if (ALink.PCBNet) CallDispatch(ALink.PCBNet, dispid::PCBNet::SetHighlight, {AValue == 1 ? 2 : 1});
        return;
    }
    if (!SameText(ADocument.Kind, "SCH")) return;
    namespace g = dispid::GraphicalObject;
    // Only a bus link with a non-negative bit index gets the per-bit update; any other net shows
    // its plain value, for example "1".
    const bool busBit = ALink.NetLinkKind == TNetLinkKind::eNetLink_Bus && ALink.BitIndex >= 0;
    if (!busBit) {
        const Variant text(std::to_string(AValue));
        for (const DispatchPtr& object : ALink.Graphics)
            CallDispatch(object, g::SetLiveHighlightText, {text});
        return;
    }
    // A bus display holds 32 bits at most; a higher bit has nowhere to go.
    if (ALink.BitIndex >= 32) return;
    const auto showBit = [&](const DispatchPtr& object) {
        // The display's current text supplies the other bits: "0x0005" with bit 1 going high
        // becomes "0007".
        CallDispatch(object, g::SetLiveHighlightText,
                     {WithBusBit(CallText(object, g::GetLiveHighlightText), ALink.BitIndex, AValue != 0)});
    };
    for (const DispatchPtr& object : ALink.Graphics)
        showBit(object);
    // The wires of the whole bus show its value as a hexadecimal number: only
    // a bus bit may touch them (a plain value written there would lose the
    // other bits; a wire's own bus link takes care of its bit).
    for (const DispatchPtr& object : ALink.BusGraphics)
        showBit(object);
}

void THardDevicePinsPanel::ResetLiveHighlight(TScanPinLink& ALink) {
    // A link with a PCB net gets highlight 0 and its graphics are left as they are; any other link
    // has its graphics' texts emptied.
    for (const auto& link : ALink.NetLinks) {
        FindDisplays(*link);
        if (link->PCBNet) {
            CallDispatch(link->PCBNet, dispid::PCBNet::SetHighlight, {0});
            continue;
        }
        // The wires too: they show the value as well as the items.
        for (const DispatchPtr& object : link->Graphics)
            CallDispatch(object, dispid::GraphicalObject::SetLiveHighlightText, {std::string()});
    }
}

void THardDevicePinsPanel::SetPinUpdateEnabled(TScanPinLink& ALink, bool AEnabled) {
    const bool wasEnabled = ALink.FUpdateEnabled;
    ALink.FUpdateEnabled = AEnabled;
    // Highlights are cleared only on a change from enabled to disabled.
    if (wasEnabled && !AEnabled) ResetLiveHighlight(ALink);
}

void THardDevicePinsPanel::SetRowLiveUpdate(Row& ARow, bool AEnabled) {
    ARow.SetValue(PinColumn_LiveUpdate, AEnabled ? LiveOn : LiveOff);
    // The cast assumes a pin row, whose Data is its TScanPinLink.
    if (auto* link = static_cast<TScanPinLink*>(ARow.Data)) SetPinUpdateEnabled(*link, AEnabled);
}

std::vector<Row*> THardDevicePinsPanel::PinRows(bool ASelectedOnly) const {
    std::vector<Row*> rows;
    // With ASelectedOnly, only selected top-level (pin) rows are kept; otherwise every row the
    // grid lists at top level is returned.
    if (ASelectedOnly) {
        for (Row* row : PinList->Selection())
            if (row->Level() == 0) rows.push_back(row);
    } else {
        for (const auto& row : PinList->Rows())
            rows.push_back(row.get());
    }
    return rows;
}

void THardDevicePinsPanel::SetRowsLiveUpdate(const std::vector<Row*>& ARows, bool AEnabled,
                                             bool AForgetValues) {
    PinList->BeginUpdate();
    for (Row* row : ARows) {
        SetRowLiveUpdate(*row, AEnabled);
        // Forgetting the last value makes the next sample report these pins as changed.
        if (AForgetValues)
            if (auto* link = static_cast<TScanPinLink*>(row->Data)) link->LastValue = -1;
    }
    PinList->EndUpdate();
    RestrictPreviewsToLivePins();
}

void THardDevicePinsPanel::RestrictPreviewsToLivePins() {
    std::vector<std::string> live;
    // A pin counts as live only if it has a row whose check is LiveOn, and the previews then show
    // only those pin numbers.
    for (const auto& link : ScanPinLinks_UnSorted)
        if (link->TreeNode && link->TreeNode->Value(PinColumn_LiveUpdate) == LiveOn)
            live.push_back(link->NumericPinNumber());
    const std::string pins = JoinPins(live);
    if (FSchSymbol) FSchSymbol->ShowSpecifiedPinsOnly(pins);
    if (FPCBFootprint) FPCBFootprint->ShowSpecifiedPinsOnly(pins);
}

void THardDevicePinsPanel::LiveUpdateClick() {
    const bool on = CheckBox_LiveUpdate->Checked();
    // Turning live update off clears every link's highlights and forgets the last values, so
    // turning it on again reports every pin afresh.
    if (!on) {
        for (const auto& link : ScanPinLinks_UnSorted) {
            ResetLiveHighlight(*link);
            link->LastValue = -1;
        }
    }
    if (ScanPinTimerID != 0)
        if (const host::TimerManager timers{viewer::GetTimerManager()}) timers.Enable(ScanPinTimerID, on);
    // The schematic server's live highlighting follows the checkbox.
    if (const DispatchPtr sch = viewer::GetServerModule("Sch"))
        CallDispatch(sch, dispid::SchServer::SetLiveHighlighting, {on});
    // The links first: a project that must be compiled for live update is
    // linked afresh, and the PCB's live highlighting then starts (or ends) on
    // the board document those links lead to. (Starting it before would have
    // the rebuild's clearing of the links end it again at once.)
    DispatchPtr topLevel;
    if (FPGAProjectNeedsCompiling(FPGALevel_Project, topLevel)) ClearLinks();
    if (RebuildRequired) RebuildIgnoringNotifications();
    if (BoardLevel_PCBDocument)
        if (const DispatchPtr pcb = viewer::GetServerModule("PCB")) {
            const std::string path = CallText(BoardLevel_PCBDocument, dispid::Document::GetFullPath);
            if (on) {
                CallDispatch(pcb, dispid::PCBServer::StartLiveHighlighting, {path});
            } else {
                // Highlighting is ended, then refreshed so that the board drops the highlights it
                // showed.
                CallDispatch(pcb, dispid::PCBServer::EndLiveHighlighting, {path});
                CallDispatch(pcb, dispid::PCBServer::RefreshLiveHighlighting, {path});
            }
        }
}

// ---------------------------------------------------------------------------
// Selection.

void THardDevicePinsPanel::HandleSelectionChanges() {
    // Nothing happens unless OnSelectionChanged has flagged a user change since the last call.
    if (!FHasSelectionChangesToHandle) return;
    FHasSelectionChangesToHandle = false;
    std::vector<std::string> pins;
    for (Row* row : PinRows(true))
        if (auto* link = static_cast<TScanPinLink*>(row->Data)) pins.push_back(link->NumericPinNumber());
    const std::string list = JoinPins(pins);
    if (FSchSymbol) FSchSymbol->ShowPinsAsSelected(list);
    if (FPCBFootprint) FPCBFootprint->ShowPinsAsSelected(list);
}

void THardDevicePinsPanel::SelectPins(const std::string& APins, bool AFromSymbol) {
    std::vector<std::string> wanted;
    size_t start = 0;
    // The "<=" visits the segment after the last comma too. Blanks are trimmed and empty entries
    // dropped, so " 1, ,A3," gives {"1","A3"}.
    while (start <= APins.size()) {
        size_t comma = APins.find(',', start);
        if (comma == std::string::npos) comma = APins.size();
        std::string_view pin = TrimBlanks(std::string_view(APins).substr(start, comma - start));
        if (!pin.empty()) wanted.emplace_back(pin);
        start = comma + 1;
    }
    std::vector<Row*> rows;
    for (const auto& link : ScanPinLinks_UnSorted)
        if (link->TreeNode && std::any_of(wanted.begin(), wanted.end(), [&](const std::string& pin) {
                // Each wanted pin is compared with SameText against the row's numeric pin number.
                return SameText(pin, link->NumericPinNumber());
            }))
            rows.push_back(link->TreeNode);
    // The flag stops this selection from being echoed back to the previews as a user change.
    FSelectionFromPainter = true;
    PinList->SetSelection(rows);
    FSelectionFromPainter = false;
    if (!rows.empty()) PinList->SetFocusedRow(rows.front());
    // Only the other preview is told, and it gets the text as received.
    if (AFromSymbol) {
        if (FPCBFootprint) FPCBFootprint->ShowPinsAsSelected(APins);
    } else if (FSchSymbol) {
        FSchSymbol->ShowPinsAsSelected(APins);
    }
}

// ---------------------------------------------------------------------------

THardDevicePinsPanelView::THardDevicePinsPanelView(std::unique_ptr<THardDevicePinsPanel> APanel,
                                                   std::string APanelName)
    : TServerPanelView(std::move(APanel), std::move(APanelName)) {}

HRESULT THardDevicePinsPanelView::Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags,
                                         DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                         uint32_t* argErr) {
    switch (dispid) {
        // The host files this view under "&Instruments" with an empty sub-category; other dispids
        // go to the base view.
        TVO_OP(dispid::CategorizedServerView::GetCategory, 0, std::string("&Instruments"));
        TVO_OP(dispid::CategorizedServerView::GetSubCategory, 0, std::string());
    default: return TServerPanelView::Invoke(dispid, iid, lcid, flags, params, result, excepInfo, argErr);
    }
}

// Adds CategorizedServerView to the services the base view supports, so the host asks for the
// category above.
bool THardDevicePinsPanelView::SupportsService(std::string_view name) {
    return SameText(name, "CategorizedServerView") || TServerPanelView::SupportsService(name);
}

ComPtr<THardDevicePinsPanelView> CreateHardDevicePinsPanel(IDispatch* ATarvoDevice, IDispatch* AJTagDevice) {
    auto panel = std::make_unique<THardDevicePinsPanel>(ATarvoDevice, AJTagDevice);
    // AfterConstruction runs before the view exists, so the host never sees a half-built panel.
    panel->AfterConstruction();
    THardDevicePinsPanel& created = *panel;
    // The name is read before the panel moves into the view. The created reference stays valid,
    // because the view now owns the panel.
    const std::string name = created.PanelName();
    auto view = MakeCounted<THardDevicePinsPanelView>(std::move(panel), name);
    // Without a client the view is not added, and the panel size is still set if a panel manager
    // exists.
    if (const host::Client client = host::Client::GetClient())
        client.Call(dispid::Client::AddView, {Variant(AsDispatch(view))});
    if (const DispatchPtr panels = viewer::GetPanelManager())
        CallDispatch(panels, dispid::PanelManager::SetPanelSize,
                     {name, created.GetPreferredWidth(), created.GetPreferredHeight()});
    return view;
}

// Closing goes by name: the view is looked up through the client and removed if found, and without
// a client nothing happens.
void CloseHardDevicePinsPanel(const std::string& APanelName) {
    const host::Client client = host::Client::GetClient();
    if (!client) return;
    if (const DispatchPtr view = client.Call(dispid::Client::GetViewByName, {APanelName}).ToDispatch())
        client.Call(dispid::Client::RemoveView, {Variant(view)});
}

} // namespace tvo
