// The simulated board as the host sees it: the chain simulator, the host's
// channel over it, and a host device object for each chain position, to
// which drivers are bound.
#pragma once

#include "refhost/JtagChannel.h"
#include "refhost/JtagDevices.h"
#include "refhost/sim/ChainSimulator.h"

#include <memory>
#include <string>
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
    // The chain's device object at a position (IJTagDevice); replaced when a
    // driver is bound there.
    HostJTagDevice& JTagDevice(size_t index) { return *FJTagDevices.at(index); }

    // Binds a driver to a chain position, as the host does: the driver's
    // SetTarvoDevice with the host device, and the device and the chain's
    // device object answer with the driver. The board unbinds it when it goes.
    void BindDriver(size_t index, DispatchPtr driver);

    // The board's state in a file, and back (std::runtime_error when the
    // file cannot be read or written, or holds another chain).
    void SaveState(const std::string& path) const;
    void LoadState(const std::string& path);
    // The chain a state file describes.
    static std::vector<DeviceDescription> ChainInStateFile(const std::string& path);

private:
    std::unique_ptr<ChainSimulator> FSimulator;
    ComPtr<JtagChannel> FChannel;
    std::vector<ComPtr<HostTarvoDevice>> FDevices;
    std::vector<ComPtr<HostJTagDevice>> FJTagDevices;
};

// What the chain needs to know of the device a driver serves, asked through
// the driver's dispatch interface: name, identification code, instruction
// length and the boundary length of its boundary-scan entity (0 without one).
DeviceDescription DescribeDriver(IDispatch* driver);

} // namespace tvo::refhost
