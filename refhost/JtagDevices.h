// The host's device objects of a JTAG chain: the device a driver is bound to
// (ITarvoDevice) and the device as the chain sees it (IJTagDevice).
#pragma once

#include "platform/DispatchObject.h"
#include "refhost/JtagChannel.h"
#include "refhost/sim/SimDevice.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tvo::refhost {

// ITarvoDevice: chain position, channel, the bound driver, the debug
// registers of an on-chip debug interface (kept by the host), and the
// download-stage shortcuts that run the driver's own operations.
class HostTarvoDevice : public DispatchObject {
public:
    // The channel (any IJTagChannel) may be null: a device whose chain the
    // host cannot reach.
    HostTarvoDevice(int32_t chainIndex, DispatchPtr channel, DeviceDescription description);

    int32_t ChainIndex() const { return FChainIndex; }
    const DispatchPtr& Channel() const { return FChannel; }
    const DeviceDescription& Description() const { return FDescription; }
    // The driver serving this device (not counted: drivers live as long as
    // the host process).
    void SetDriver(DispatchPtr driver) { FDriver = std::move(driver); }
    const DispatchPtr& Driver() const { return FDriver; }

    uint32_t ReadDebugRegister(int32_t address, int32_t width) const;
    void WriteDebugRegister(int32_t address, int32_t width, uint32_t value);

private:
    std::string DeviceName() const;
    int32_t FChainIndex;
    DispatchPtr FChannel;
    DeviceDescription FDescription;
    DispatchPtr FDriver;
    std::map<int32_t, uint32_t> FDebugRegisters;
};

// A boundary-scan entity's cells and pins as sampling needs them, read once
// through the entity's dispatch interface (an entity does not change after
// it is built).
struct EntityLayout {
    struct Pin {
        DispatchPtr Object;
        std::string Number;
        bool Power = false;
        // The cell that captures the pin's level (an input, clock, bidirectional
        // or observe-only cell, else the pin's last cell); -1 without cells.
        int32_t ObserveCell = -1;
    };
    IDispatch* Entity = nullptr;
    int32_t BoundaryLength = 0;
    uint32_t Sample = 0xFFFFFFFF;
    std::vector<DispatchPtr> Cells; // by cell number (null where the entity has none)
    std::vector<Pin> Pins;
};
EntityLayout ReadEntityLayout(IDispatch* entity);

// IJTagDevice: what the host's device manager shows of a chain position,
// and boundary sampling into a boundary-scan entity.
class HostJTagDevice : public DispatchObject {
public:
    HostJTagDevice(int32_t chainIndex, ComPtr<JtagChannel> channel, DeviceDescription description,
                   DispatchPtr driver);

    // SAMPLE through the channel; stores each boundary cell's captured bit,
    // and each scan pin's (the bit of the cell that observes it), with
    // SetCurrentValue. A pin without cells (an entity built without the
    // vendor's cell tables) cannot be placed in the boundary register: it
    // takes the level the probe reports, when there is a probe that knows the
    // pin, else 1 for a power pin and 0 for the others. False without an
    // entity.
    bool SampleBoundary(IDispatch* entity);
    // The driver's entity, fetched once until RefreshEntity.
    DispatchPtr GetBSDLEntity();
    void RefreshEntity() {
        FEntity = nullptr;
        FLayout.reset();
    }
    // What the board drives on a pin (by number), or nothing.
    using PinProbe = std::function<std::optional<int>(const std::string& pinNumber)>;
    void SetPinProbe(PinProbe probe) { FPinProbe = std::move(probe); }
    // The board breaks the channel's and the devices' references to each
    // other when it goes.
    void Detach() { FChannel = nullptr; }

private:
    int32_t FChainIndex;
    ComPtr<JtagChannel> FChannel;
    DeviceDescription FDescription;
    DispatchPtr FDriver;
    DispatchPtr FEntity;
    std::unique_ptr<EntityLayout> FLayout;
    PinProbe FPinProbe;
};

} // namespace tvo::refhost
