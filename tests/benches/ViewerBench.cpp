// The pins panel's live-update cycle for the largest boundary-scan entity
// (1924 pins), through the loaded plug-in on the reference host and the
// simulated board: sampling the boundary, the grid's values, the previews'
// highlight lists and the document updates of the pins that changed. Every
// signal pin is linked to a port of an FPGA project and to a net of the board
// (schematic and PCB). The sampling period is 100 ms; the goal is far below
// it: under 1 ms when no pin changes, under 10 ms when every pin toggles.
#include "host/Dispids.h"
#include "platform/Files.h"
#include "refhost/SimulatedBoard.h"
#include "refhost/design/DesignServices.h"
#include "refhost/flow/FlowServices.h"
#include "refhost/viewer/ViewerServices.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdlib.h>

namespace tvo::refhost {
namespace {

constexpr int32_t LargestKind = 8; // XC7V2000T-2GFLG1925E: 1924 pins
constexpr int32_t NormalPin = 0;   // eScanPinKind_Normal

bool Perform(const DispatchPtr& view, const char* control, const char* event, const char* argument) {
    return CallDispatch(view, dispid::ExternalForm::PerformControlEvent, {control, event, argument}).ToBool();
}

class LiveViewer {
public:
    explicit LiveViewer(bool toggling) {
        std::string pattern = TempFolder() + "tvo-viewer-bench-XXXXXX";
        FFolder = mkdtemp(pattern.data()) ? pattern : std::string();
        FDriver = FHost.CreateDriver(LargestKind);
        if (!FDriver) throw std::runtime_error("the plug-in has no driver of kind 8");
        WriteDesigns();
        const std::string fpga = FDesign.OpenProject(FFolder + "/fpga").Manifest.Path;
        FDesign.OpenProject(FFolder + "/board");

        FBoard =
            std::make_unique<SimulatedBoard>(std::vector<DeviceDescription>{DescribeDriver(FDriver.Get())});
        FBoard->SetClock([this] { return FClock; });
        for (const std::string& pin : FSignals)
            FBoard->DrivePin(0, pin, 1, toggling ? 1 : 0);
        FBoard->BindDriver(0, FDriver);
        CallDispatch(FDriver, dispid::TarvoDriver::CreateRackViewer);
        const DispatchPtr rack = CallDispatch(FDriver, dispid::TarvoDriver::GetRackViewer).ToDispatch();
        if (!rack) throw std::runtime_error("no viewer");
        CallDispatch(rack, dispid::InstrumentView::SetProjectDetails, {fpga, "Default"});
        Perform(rack, "Button_ShowPinsState", "click", "");
        FPanel = FServices.Views().front();
        Perform(FPanel, "ComboBox_PCBComponent", "select", "project.ini / U1");
        Perform(FPanel, "CheckBox_LiveUpdate", "check", "true");
        Cycle(); // every linked display shown once
    }
    ~LiveViewer() {
        FBoard.reset();
        std::error_code ec;
        std::filesystem::remove_all(FFolder, ec);
    }
    void Cycle() {
        ++FClock;
        Perform(FPanel, "Button_Update", "click", "");
    }
    size_t Signals() const { return FSignals.size(); }
    size_t DesignEvents() const { return FDesign.Events().size(); }
    void ClearEvents() { FDesign.ClearEvents(); }

private:
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(FFolder + "/" + name).parent_path());
        std::ofstream(FFolder + "/" + name, std::ios::binary) << text;
    }
    // An FPGA project with a port on every signal pin; a board where each of
    // them meets a connector pin on a net of its own.
    void WriteDesigns() {
        const DispatchPtr entity =
            CallDispatch(FDriver, dispid::DeviceInformation::GetBSDLEntity).ToDispatch();
        const int32_t pins = CallDispatch(entity, dispid::BSDLEntity::GetPinCount).ToInt32();
        for (int32_t i = 0; i < pins; ++i) {
            const DispatchPtr pin = CallDispatch(entity, dispid::BSDLEntity::GetPin, {i}).ToDispatch();
            if (CallDispatch(pin, dispid::ScanPin::GetKind).ToInt32() == NormalPin)
                FSignals.push_back(CallDispatch(pin, dispid::ScanPin::GetPinNumber).ToString());
        }
        const std::string device = CallDispatch(FDriver, dispid::DeviceInformation::GetDeviceName).ToString();
        std::string top, u1 = "[Component U1]\nLibraryReference = " + device + "\n", j1 = "[Component J1]\n";
        for (size_t i = 0; i < FSignals.size(); ++i) {
            const std::string n = std::to_string(i);
            top += "[Port P" + n + "]\nFPGA_PINNUM = " + FSignals[i] + "\n";
            u1 += "Pin." + FSignals[i] + " = N" + n + "\n";
            j1 += "Pin." + n + " = N" + n + "\n";
        }
        Write("fpga/project.ini", "[Project]\nName = fpga\nDocument = top.SchDoc\n");
        Write("fpga/top.SchDoc", top);
        Write("board/project.ini",
              "[Project]\nName = board\nKind = PCB\nDocument = board.SchDoc\nDocument = board.PcbDoc\n");
        Write("board/board.SchDoc", u1 + j1);
        Write("board/board.PcbDoc", u1 + j1);
    }

    std::string FFolder;
    ReferenceHost FHost;
    FlowServices FFlow{FHost};
    DesignServices FDesign{FHost, FFlow};
    ViewerServices FServices{FHost};
    DispatchPtr FDriver;
    std::vector<std::string> FSignals;
    std::unique_ptr<SimulatedBoard> FBoard;
    uint64_t FClock = 0;
    DispatchPtr FPanel;
};

void BM_LiveUpdateNoPinChanges(benchmark::State& state) {
    LiveViewer viewer(false);
    viewer.ClearEvents();
    for (auto _ : state)
        viewer.Cycle();
    state.counters["signals"] = static_cast<double>(viewer.Signals());
    state.counters["design_updates"] = static_cast<double>(viewer.DesignEvents());
}
BENCHMARK(BM_LiveUpdateNoPinChanges)->Unit(benchmark::kMillisecond);

void BM_LiveUpdateEveryPinToggles(benchmark::State& state) {
    LiveViewer viewer(true);
    viewer.ClearEvents();
    for (auto _ : state)
        viewer.Cycle();
    state.counters["signals"] = static_cast<double>(viewer.Signals());
    state.counters["design_updates_per_cycle"] =
        static_cast<double>(viewer.DesignEvents()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LiveUpdateEveryPinToggles)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tvo::refhost

BENCHMARK_MAIN();
