// The host's device objects of a JTAG chain: the device a driver is bound to
// (ITarvoDevice) and the device as the chain sees it (IJTagDevice).
#pragma once

#include "platform/DispatchObject.h"
#include "refhost/JtagChannel.h"
#include "refhost/sim/SimDevice.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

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

// IJTagDevice: what the host's device manager shows of a chain position,
// and boundary sampling into a boundary-scan entity.
class HostJTagDevice : public DispatchObject {
public:
    HostJTagDevice(int32_t chainIndex, ComPtr<JtagChannel> channel, DeviceDescription description,
                   DispatchPtr driver);

    // SAMPLE through the channel; stores each boundary cell's captured bit,
    // and each scan pin's (the bit of its last cell; 1 for a power pin, 0
    // for other pins without cells), with SetCurrentValue. False without an
    // entity.
    bool SampleBoundary(IDispatch* entity);
    // Where the level of a pin the entity gives no boundary cell comes from
    // (a simulated board that knows its pins): asked by the pin's number,
    // nothing for 0. Without it such pins read 0.
    using PinLevelSource = std::function<std::optional<int32_t>(const std::string& pinNumber)>;
    void SetPinLevelSource(PinLevelSource source) { FPinLevels = std::move(source); }
    // The driver's entity, fetched once until RefreshEntity.
    DispatchPtr GetBSDLEntity();
    void RefreshEntity() { FEntity = nullptr; }
    // The board breaks the channel's and the devices' references to each
    // other when it goes.
    void Detach() { FChannel = nullptr; }

private:
    int32_t FChainIndex;
    ComPtr<JtagChannel> FChannel;
    DeviceDescription FDescription;
    DispatchPtr FDriver;
    DispatchPtr FEntity;
    PinLevelSource FPinLevels;
};

} // namespace tvo::refhost
