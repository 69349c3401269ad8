/*
 * Support for the pins-panel tests. TestEntity builds an in-memory boundary-scan entity from pin
 * specs. FakeJTag answers the panel's device, information and package-pin calls on recording
 * objects, reading levels from its Levels map on each sample. ScratchFolder holds the projects and
 * files in a temporary folder that goes with it, and PanelOnHost builds and closes the panel and
 * reads its grid. Create needs a fixed order: first the entity, then the FakeJTag that points to
 * it, then the panel over both.
 */
#include "PinsTestSupport.h"

#include "platform/Files.h"

#include <filesystem>
#include <fstream>
#include <stdlib.h>

namespace tvo::test {

// These fixed header values are the ones the information fields show.
TestEntity::TestEntity(const std::vector<TestPin>& pins) {
    TBSDLEntity& e = FEntity;
    e.Name = "TEST_ENTITY";
    e.Filename = "C:\\Library\\BSDL\\test_entity.bsd";
    e.InstructionLength = 6;
    e.IdCode = 0x03691093;
    e.Instruction_SAMPLE = 0x01;
    e.Instruction_EXTEST = 0x26;
    e.Instruction_IDCODE = 0x09;
    e.Instruction_USERCODE = 0x08;
    e.Instruction_HIGHZ = 0x0A;
    e.ScanClockMaxSpeed = 66000000;
    e.ScanClockHaltMode = TScanClockHaltMode::eScanClockHaltMode_Both;
    e.ConformanceStatement = "STD_1149_1_2001";
    e.CompliancePattern = "(PROG_B) (1)";
    // Cells are numbered across all pins, so numbers are unique and consecutive; the final count
    // becomes BoundaryLength.
    int32_t cellNumber = 0;
    // Each cell is BC_2 with the next number. It is tied to its pin in both directions when a pin
    // is given, and it is always added to the entity.
    const auto cell = [&](TCellFunction function, const std::string& port, TScanPin* pin) {
        TBoundaryCell* c = e.New<TBoundaryCell>();
        c->SetCellNumber(cellNumber++);
        c->SetCellKind(TCellKind::eCellKind_BC_2);
        c->SetCellFunction(function);
        c->SetPortId(port);
        if (pin) {
            c->SetPin(pin);
            pin->AddBoundaryCell(c);
        }
        e.AddBoundaryCell(c);
        return c;
    };
    for (const TestPin& spec : pins) {
        TScanPin* pin = e.New<TScanPin>();
        pin->SetPinNumber(spec.Number);
        pin->SetPinName(spec.Name);
        pin->SetKind(spec.Kind);
        // The direction follows the kind: Normal gives IO, TDO gives Output, Power and Ground give
        // Power, and every other kind (TDI, TMS, TCK) gives Input.
        pin->SetDirection(spec.Kind == TScanPinKind::eScanPinKind_Normal ? TPinElectrical::eElectricIO
                          : spec.Kind == TScanPinKind::eScanPinKind_TDO  ? TPinElectrical::eElectricOutput
                          : spec.Kind == TScanPinKind::eScanPinKind_Power ||
                                  spec.Kind == TScanPinKind::eScanPinKind_Ground
                              ? TPinElectrical::eElectricPower
                              : TPinElectrical::eElectricInput);
        e.AddPin(pin);
        // A pin with cells gets control, output and input cells in that order. The first such pin
        // therefore gets 0, 1 and 2.
        if (spec.Cells) {
            TBoundaryCell* control = cell(TCellFunction::eCellFunction_ControlR, "*", nullptr);
            // A pin without a name uses "IO_" plus its number as its port; A1 becomes "IO_A1",
            // which the grid shows as its name.
            const std::string port = spec.Name.empty() ? "IO_" + spec.Number : spec.Name;
            TBoundaryCell* output = cell(TCellFunction::eCellFunction_Output3, port, pin);
            // The control cell and the output cell are linked both ways.
            output->SetControlCellNumber(control->CellNumber());
            output->SetControlCell(control);
            control->SetTargetCell(output);
            cell(TCellFunction::eCellFunction_Input, port, pin);
        }
        // Only pins of the four TAP kinds are recorded as TAP pins; with no TMS pin, the TMS field
        // stays empty.
        switch (spec.Kind) {
        case TScanPinKind::eScanPinKind_TDI: e.TAP_TDI = pin; break;
        case TScanPinKind::eScanPinKind_TDO: e.TAP_TDO = pin; break;
        case TScanPinKind::eScanPinKind_TMS: e.TAP_TMS = pin; break;
        case TScanPinKind::eScanPinKind_TCK: e.TAP_TCK = pin; break;
        default: break;
        }
    }
    e.BoundaryLength = cellNumber;
}

// Exact-match linear search; returns nullptr if no pin has the number.
TScanPin* TestEntity::Pin(const std::string& number) const {
    for (TScanPin* pin : FEntity.Pins)
        if (pin->PinNumber() == number) return pin;
    return nullptr;
}

FakeJTag::FakeJTag(std::vector<std::string>& log, TestEntity* entity, std::vector<std::string> devicePins)
    : FEntity(entity) {
    Device = DispatchObject::Make<RecordingObject>(log, "jtag");
    Information = DispatchObject::Make<RecordingObject>(log, "info");
    namespace j = dispid::JTagDevice;
    // The entity is looked up at call time and answers null when there is none.
    Device->On(j::GetBSDLEntity, [this](const DispatchArgs&) {
        return FEntity ? Variant(FEntity->Dispatch()) : Variant(nullptr);
    });
    Device->Answer(j::GetDeviceInformation, Variant(Information.Get()));
    Device->Answer(j::GetDisplayName, Variant("0: XC7VX330T"));
    Device->Answer(j::GetManagerValue1, Variant(int32_t(0x03691093)));
    Device->Answer(j::GetManagerValue2, Variant(int32_t(6)));
    Device->On(j::RefreshEntity, [](const DispatchArgs&) { return Variant(); });
    // Every call is counted, even one without an entity. Each pin takes its level from Levels, or
    // 0 if it is not listed, and the call returns false when there is no entity.
    Device->On(j::SampleBoundary, [this](const DispatchArgs&) {
        ++Samples;
        if (!FEntity) return Variant(false);
        for (TScanPin* pin : FEntity->Entity().Pins) {
            const auto it = Levels.find(pin->PinNumber());
            pin->SetCurrentValue(it == Levels.end() ? 0 : it->second);
        }
        return Variant(true);
    });

    namespace d = dispid::DeviceInformation;
    // Family and Library are read at call time, so tests can change them after the panel is made.
    Information->On(d::GetFamilyName, [this](const DispatchArgs&) { return Variant(Family); });
    Information->On(d::GetLibraryName, [this](const DispatchArgs&) { return Variant(Library); });
    Information->Answer(d::GetVendorName, Variant("Xilinx"));
    Information->Answer(d::GetBSDLFilename, Variant("test_entity.bsd"));
    // Each package pin gets its own recording object, all in bank "14" and marked as IO pins.
    for (const std::string& number : devicePins) {
        Recorder pin = DispatchObject::Make<RecordingObject>(log, "pin" + number);
        namespace p = dispid::DevicePin;
        pin->Answer(p::GetPinNumber, Variant(number));
        pin->Answer(p::GetIOBank, Variant("14"));
        pin->Answer(p::GetIsIOPin, Variant(true));
        pin->Answer(p::GetIsVREFPin, Variant(false));
        pin->Answer(p::GetIsCLKPin, Variant(false));
        pin->Answer(p::GetIsSpecialPin, Variant(false));
        FDevicePins.push_back(pin);
    }
    // The count is fixed here; pins added later are not reported.
    Information->Answer(d::GetDevicePinCount, Variant(static_cast<int32_t>(FDevicePins.size())));
    // An index out of range gets null rather than an element.
    Information->On(d::GetDevicePin, [this](const DispatchArgs& a) {
        const int32_t i = a.Int(0);
        return i >= 0 && static_cast<size_t>(i) < FDevicePins.size() ? Variant(FDevicePins[i].Get())
                                                                     : Variant(nullptr);
    });
}

ScratchFolder::ScratchFolder() {
    std::string pattern = TempFolder() + "tvo-viewer-XXXXXX";
    // mkdtemp replaces the X's in place; if it fails, FPath is left empty.
    FPath = mkdtemp(pattern.data()) ? pattern : std::string();
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    // The error_code overload keeps a removal failure from throwing in the destructor.
    std::filesystem::remove_all(FPath, ec);
}

std::string ScratchFolder::Write(const std::string& name, const std::string& text) const {
    const std::string path = FPath + "/" + name;
    // Parent folders are created first so that names like "fpga/project.ini" work; an existing
    // file is overwritten.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

PanelOnHost::~PanelOnHost() {
    // The panel goes while everything it reaches is still there.
    if (panel) CloseHardDevicePinsPanel(panel->PanelName());
    // The view is released only after the panel has been closed.
    view = nullptr;
}

void PanelOnHost::Create(const std::vector<TestPin>& pins, std::vector<std::string> devicePins) {
    // A panel made before goes first: it refers to its entity.
    if (panel) CloseHardDevicePinsPanel(panel->PanelName());
    view = nullptr;
    // The entity is made before the FakeJTag, which keeps a pointer to it.
    entity = std::make_unique<TestEntity>(pins);
    jtag = std::make_unique<FakeJTag>(log, entity.get(), std::move(devicePins));
    view = CreateHardDevicePinsPanel(device.Device.Get(), jtag->Device.Get());
    panel = view->Panel();
    // The panel starts visible, because a hidden panel does not sample.
    panel->SetVisible();
    panel->SetState_Controls();
}

// Writes the manifest and documents under a folder named `name`, opens the project, and returns
// its manifest path.
std::string PanelOnHost::Project(const std::string& name, const std::string& manifest,
                                 const std::vector<std::pair<std::string, std::string>>& documents) {
    folder.Write(name + "/project.ini", manifest);
    for (const auto& [file, text] : documents)
        folder.Write(name + "/" + file, text);
    return design.OpenProject(folder.Path() + "/" + name).Manifest.Path;
}

std::vector<std::string> PanelOnHost::HighlightingCalls() const {
    std::vector<std::string> calls;
    for (const std::string& call : services.ServerCalls())
        if (call.rfind("sch.", 0) == 0 || call.rfind("pcb.", 0) == 0) calls.push_back(call);
    return calls;
}

// Finds the row through the pin's link; returns nullptr when no link has the number.
ui::TreeGrid::Row* PanelOnHost::Row(const std::string& number) const {
    for (const auto& link : panel->PinLinks())
        if (link->PinNumber == number) return link->TreeNode;
    return nullptr;
}

std::string PanelOnHost::Cell(const std::string& number, const char* column) const {
    const ui::TreeGrid::Row* row = Row(number);
    // A missing row reads "(no row)", so a comparison fails instead of dereferencing null.
    return row ? row->Value(panel->Column(column)) : "(no row)";
}

} // namespace tvo::test
