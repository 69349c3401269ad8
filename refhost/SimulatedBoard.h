// The simulated board as the host sees it: the chain simulator, the host's
// channel over it, and a host device object for each chain position, to
// which drivers are bound. The board drives levels on the devices' pins,
// steady or toggling over time, which the devices capture in their boundary
// registers.
#pragma once

#include "refhost/JtagChannel.h"
#include "refhost/JtagDevices.h"
#include "refhost/sim/ChainSimulator.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tvo::refhost {

class SimulatedBoard {
public:
    explicit SimulatedBoard(const std::vector<DeviceDescription>& chain);
    ~SimulatedBoard();
    SimulatedBoard(const SimulatedBoard&) = delete;
    SimulatedBoard& operator=(const SimulatedBoard&) = delete;

    ChainSimulator& Simulator() { return *FSimulator; }
    JtagChannel& Channel() { return *FChannel; }
    size_t DeviceCount() const { return FDevices.size(); }
    // The host device at a chain position (ITarvoDevice); throws
    // std::out_of_range for an index outside the chain.
    HostTarvoDevice& Device(size_t index) { return *FDevices.at(index); }
    DispatchPtr DeviceObject(size_t index) { return DispatchPtr(FDevices.at(index).Get()); }

    // Binds a driver to a chain position, as the host does: the driver's
    // SetTarvoDevice with the host device, and the device and the chain's
    // device object answer with the driver. The board unbinds it when it goes.
    void BindDriver(size_t index, DispatchPtr driver);

    // A level the board drives on a pin of a device: its level at time 0
    // and, when it toggles, the time between two changes (ms).
    struct PinDrive {
        int Level = 0;
        uint32_t ToggleMs = 0;
    };
    // Drives a pin (by its number, ignoring case) of the device at a chain
    // position; throws std::out_of_range for an index outside the chain.
    void DrivePin(size_t index, const std::string& pin, int level, uint32_t toggleMs = 0);
    // Stops driving a pin (nothing when the board does not drive it).
    void ReleasePin(size_t index, const std::string& pin);
    // How often the device at a chain position captured its pins in the
    // boundary register (SAMPLE or EXTEST).
    uint64_t BoundaryCaptures(size_t index) const { return FCaptures.at(index); }
    // The drives of a device, by upper-case pin number.
    using PinDriveMap = std::map<std::string, PinDrive, std::less<>>;
    const PinDriveMap& PinDrives(size_t index) const { return FDrives.at(index); }
    // The level a pin shows now (0 for a pin the board does not drive).
    int PinLevel(size_t index, std::string_view pin) const;
    // The board's time in ms, from a clock of the host (without one it stays 0).
    void SetClock(std::function<uint64_t()> clock) { FClock = std::move(clock); }
    uint64_t Now() const { return FClock ? FClock() : 0; }

    // The board's state in a file, and back (std::runtime_error when the
    // file cannot be read or written, or holds another chain). The pin
    // drives are part of it.
    void SaveState(const std::string& path) const;
    void LoadState(const std::string& path);
    // The chain a state file describes.
    static std::vector<DeviceDescription> ChainInStateFile(const std::string& path);

private:
    // Where the device at a chain position captures each pin (by upper-case
    // number), from the boundary-scan entity of its driver.
    void LearnPins(size_t index, const DispatchPtr& driver);
    void CapturePins(size_t index, BitVector& capture);
    void ProbePins(size_t index, HostJTagDevice& device);
    const PinDrive* FindDrive(size_t index, std::string_view pin) const;
    int LevelNow(const PinDrive& drive) const;

    std::unique_ptr<ChainSimulator> FSimulator;
    ComPtr<JtagChannel> FChannel;
    std::vector<ComPtr<HostTarvoDevice>> FDevices;
    std::vector<ComPtr<HostJTagDevice>> FJTagDevices;
    std::vector<PinDriveMap> FDrives;
    std::vector<uint64_t> FCaptures;
    std::vector<std::unordered_map<std::string, int32_t>> FObserveCells;
    std::function<uint64_t()> FClock;
};

// What the chain needs to know of the device a driver serves, asked through
// the driver's dispatch interface: name, identification code, instruction
// length and the boundary length of its boundary-scan entity (0 without one).
DeviceDescription DescribeDriver(IDispatch* driver);

} // namespace tvo::refhost
