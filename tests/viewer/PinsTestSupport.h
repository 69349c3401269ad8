// What the pins panel's tests build: a small boundary-scan entity, the JTAG
// device that samples it (with its device information and package pins),
// and scratch folders for the designs of the reference host.
#pragma once

#include "TestHost.h"

#include "bsdl/BSDLEntity.h"
#include "refhost/design/DesignServices.h"
#include "refhost/flow/FlowServices.h"
#include "refhost/viewer/ViewerServices.h"
#include "viewer/HardDevicePinsPanel.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tvo::test {

struct TestPin {
    std::string Number;
    std::string Name;
    TScanPinKind Kind = TScanPinKind::eScanPinKind_Normal;
    // Cells as a 7-series I/O has them: control, output and input (their
    // port is the pin's name, or IO_<number> for a pin without one).
    bool Cells = false;
};

// An entity of the given pins in that order (TDI, TDO, TMS and TCK are
// the TAP pins when present); instruction length 6, SAMPLE 000001,
// EXTEST 100110, IDCODE 001001, USERCODE 001000, HIGHZ 001010, no CLAMP.
class TestEntity {
public:
    explicit TestEntity(const std::vector<TestPin>& pins);
    TBSDLEntity& Entity() { return FEntity; }
    DispatchPtr Dispatch() const { return FEntity.GetImplDispatch(); }
    TScanPin* Pin(const std::string& number) const;

private:
    TBSDLEntity FEntity;
};

// A JTAG device of the chain (IJTagDevice) for an entity: SampleBoundary
// stores the levels in Levels (by pin number; others 0) into the pins.
// Its device information answers the family, vendor, library and BSDL file
// names below and has a package pin (bank 14, an I/O pin) for each number
// in DevicePins.
struct FakeJTag {
    FakeJTag(std::vector<std::string>& log, TestEntity* entity, std::vector<std::string> devicePins = {});
    Recorder Device;
    Recorder Information;
    std::map<std::string, int> Levels;
    int Samples = 0;
    std::string Family = "Virtex7";
    std::string Library = "Xilinx Virtex-7.IntLib";

private:
    std::vector<Recorder> FDevicePins;
    TestEntity* FEntity;
};

// A fresh folder, removed with everything in it at the end of the test.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& Path() const { return FPath; }
    // Writes a file (making its folders) and answers its path.
    std::string Write(const std::string& name, const std::string& text) const;

private:
    std::string FPath;
};

// A pins panel on the reference host with its flow, design and viewer
// services, for a host device named XC7VX330T-1FFG1157C at chain index 0
// and a test entity.
struct PanelOnHost : ::testing::Test {
    ~PanelOnHost() override;
    // Creates the panel for the pins and shows it.
    void Create(const std::vector<TestPin>& pins, std::vector<std::string> devicePins = {});
    // Writes a project folder (its manifest and documents, by file name) and
    // opens it; answers the project's path.
    std::string Project(const std::string& name, const std::string& manifest,
                        const std::vector<std::pair<std::string, std::string>>& documents);
    std::string DocumentPath(const std::string& project, const std::string& document) const {
        return folder.Path() + "/" + project + "/" + document;
    }
    // The live highlight texts of a net of a document of a project.
    std::vector<std::string> Texts(const std::string& project, const std::string& document,
                                   const std::string& net) const {
        return design.LiveTexts(DocumentPath(project, document), net);
    }
    // The grid row of a pin, and a cell of it.
    ui::TreeGrid::Row* Row(const std::string& number) const;
    std::string Cell(const std::string& number, const char* column) const;
    // The live-highlighting calls to the schematic and PCB servers.
    std::vector<std::string> HighlightingCalls() const;
    // Advances the host's clock by one sampling period.
    void Tick() { host.Loop().RunFor(100); }

    refhost::ReferenceHost host;
    refhost::FlowServices flow{host};
    refhost::DesignServices design{host, flow};
    refhost::ViewerServices services{host};
    std::vector<std::string> log;
    FakeDevice device{log, 0, "XC7VX330T-1FFG1157C"};
    ScratchFolder folder;
    std::unique_ptr<TestEntity> entity;
    std::unique_ptr<FakeJTag> jtag;
    ComPtr<THardDevicePinsPanelView> view;
    THardDevicePinsPanel* panel = nullptr;
};

} // namespace tvo::test
