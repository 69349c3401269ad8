/*
 * Implements the two dispatch objects the host hands out for one position of a JTAG chain.
 * HostTarvoDevice reports its chain index, channel and bound driver, keeps debug registers in a
 * map on the host side, and forwards the download-stage calls to whatever driver SetDriver bound.
 * HostJTagDevice answers the device manager's queries. Through SampleBoundary it runs a SAMPLE
 * scan on its channel and writes each captured bit into the boundary cells and scan pins of a
 * boundary-scan entity. The entity is fetched from the driver only when first needed and cached
 * until RefreshEntity.
 */
#include "refhost/JtagDevices.h"

#include "host/Dispids.h"

namespace tvo::refhost {

namespace {

// Boundary-scan objects served by the plug-in.
namespace bsdl {
using namespace dispid::BSDLEntity;
constexpr DISPID PinGetKind = dispid::ScanPin::GetKind;
constexpr DISPID PinGetBoundaryCellCount = dispid::ScanPin::GetBoundaryCellCount;
constexpr DISPID PinGetBoundaryCell = dispid::ScanPin::GetBoundaryCell;
constexpr DISPID CellGetCellNumber = dispid::BoundaryCell::GetCellNumber;
constexpr int32_t PinKindPower = 6; // eScanPinKind_Power
} // namespace bsdl

// Mask of the low width bits, used to cut debug-register values to their width: width 8 gives
// 0xFF, width 0 or less gives 0, and 32 or more gives all bits.
uint32_t WidthMask(int32_t width) {
    if (width <= 0) return 0;
    // The 32-and-above case is split off because shifting a 32-bit unsigned value by 32 is
    // undefined in C++.
    return width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1;
}

} // namespace

HostTarvoDevice::HostTarvoDevice(int32_t chainIndex, DispatchPtr channel, DeviceDescription description)
    : FChainIndex(chainIndex), FChannel(std::move(channel)), FDescription(std::move(description)) {
    // The name and description getters answer from the bound driver when there is one and from the
    // description otherwise; the driver can be bound after construction, so each call checks
    // FDriver again.
    AddService("TarvoDevice");
    namespace id = dispid::TarvoDevice;
    On(id::GetChainIndex, [this](const DispatchArgs&) { return Variant(FChainIndex); });
    On(id::GetJTagChannel, [this](const DispatchArgs&) { return Variant(FChannel); });
    On(id::GetDriver, [this](const DispatchArgs&) { return Variant(FDriver); });
    On(id::GetDeviceName, [this](const DispatchArgs&) { return Variant(DeviceName()); });
    On(id::GetDeviceDescription, [this](const DispatchArgs&) {
        if (FDriver) return CallDispatch(FDriver, dispid::DeviceInformation::GetDeviceDescription);
        return Variant(FDescription.Name);
    });
    // The download stage's shortcuts run the bound driver's own operations.
    auto driverCall = [this](DISPID op, const std::vector<Variant>& args) {
        // The check happens at call time, not at registration, so Reset, GetDeviceState and
        // ProgramFromFile fail with E_UNEXPECTED until SetDriver binds a driver and work from then
        // on.
        if (!FDriver)
            ThrowStatus(E_UNEXPECTED, "no driver is bound to device " + std::to_string(FChainIndex));
        return CallDispatch(FDriver.Get(), op, args);
    };
    On(id::Reset,
       [driverCall](const DispatchArgs&) { return driverCall(dispid::TarvoDriver::ResetDevice, {}); });
    On(id::GetDeviceState, [driverCall](const DispatchArgs&) {
        return Variant(driverCall(dispid::TarvoDriver::GetDeviceState, {}).ToInt32());
    });
    On(id::ProgramFromFile, [driverCall](const DispatchArgs& a) {
        return driverCall(dispid::TarvoDriver::ProgramDevice, {Variant(a.Str(0))});
    });
    // Arguments are address, width and, for the write, the value; both calls go to the host-side
    // map, not to the driver.
    On(id::ReadDebugRegister,
       [this](const DispatchArgs& a) { return Variant(ReadDebugRegister(a.Int(0), a.Int(1))); });
    On(id::WriteDebugRegister, [this](const DispatchArgs& a) {
        // The value is masked on write: writing 0x1234 with width 8 stores 0x34, and a later read
        // with width 4 returns 0x4.
        WriteDebugRegister(a.Int(0), a.Int(1), a.UInt(2));
        return Variant();
    });
    On(id::BeginAccess, [this](const DispatchArgs&) {
        // Without a channel, BeginAccess and EndAccess do nothing and still return an empty value.
        if (FChannel) CallDispatch(FChannel, dispid::JTagChannel::Open);
        return Variant();
    });
    On(id::EndAccess, [this](const DispatchArgs&) {
        if (FChannel) CallDispatch(FChannel, dispid::JTagChannel::Close);
        return Variant();
    });
}

std::string HostTarvoDevice::DeviceName() const {
    if (FDriver) return CallDispatch(FDriver, dispid::DeviceInformation::GetDeviceName).ToString();
    return FDescription.Name;
}

uint32_t HostTarvoDevice::ReadDebugRegister(int32_t address, int32_t width) const {
    const auto it = FDebugRegisters.find(address);
    // An address never written reads 0, whatever the width.
    return it == FDebugRegisters.end() ? 0 : it->second & WidthMask(width);
}

void HostTarvoDevice::WriteDebugRegister(int32_t address, int32_t width, uint32_t value) {
    FDebugRegisters[address] = value & WidthMask(width);
}

HostJTagDevice::HostJTagDevice(int32_t chainIndex, ComPtr<JtagChannel> channel, DeviceDescription description,
                               DispatchPtr driver)
    : FChainIndex(chainIndex), FChannel(std::move(channel)), FDescription(std::move(description)),
      FDriver(std::move(driver)) {
    AddService("JTagDevice");
    namespace id = dispid::JTagDevice;
    On(id::GetBSDLEntity, [this](const DispatchArgs&) { return Variant(GetBSDLEntity()); });
    On(id::GetDeviceInformation, [this](const DispatchArgs&) { return Variant(FDriver); });
    On(id::GetDisplayName, [this](const DispatchArgs&) {
        std::string name = FDescription.Name;
        if (FDriver) name = CallDispatch(FDriver, dispid::DeviceInformation::GetDeviceName).ToString();
        // With chain index 3 this gives "3: " followed by the name, and the driver's name replaces
        // the description's when a driver was given.
        return Variant(std::to_string(FChainIndex) + ": " + name);
    });
    // The host's device manager keys its entries by identification code and
    // instruction length.
    On(id::GetManagerValue1, [this](const DispatchArgs&) { return Variant(FDescription.IdCode); });
    On(id::GetManagerValue2, [this](const DispatchArgs&) { return Variant(int32_t(FDescription.IrLength)); });
    On(id::SampleBoundary,
       [this](const DispatchArgs& a) { return Variant(SampleBoundary(a.Object(0).Get())); });
    On(id::RefreshEntity, [this](const DispatchArgs&) {
        RefreshEntity();
        return Variant();
    });
}

DispatchPtr HostJTagDevice::GetBSDLEntity() {
    // A null answer from the driver is not cached, so the driver is asked again on the next call.
    if (!FEntity && FDriver)
        FEntity = CallDispatch(FDriver, dispid::DeviceInformation::GetBSDLEntity).ToDispatch();
    return FEntity;
}

bool HostJTagDevice::SampleBoundary(IDispatch* entity) {
    if (!entity || !FChannel) return false;
    // The SAMPLE opcode is read before the length check, so both calls reach the entity even when
    // sampling then returns false.
    const int32_t length = CallDispatch(entity, bsdl::GetBoundaryLength).ToInt32();
    const auto sample = static_cast<int32_t>(CallDispatch(entity, bsdl::GetInstruction_SAMPLE).ToUInt32());
    if (length <= 0) return false;
    // Loads SAMPLE into the instruction register, then shifts out length bits of the boundary
    // register, so captured bit n belongs to cell n.
    FChannel->ScanInstruction(sample, FChainIndex);
    // The boundary register, cell 0 next to TDO first.
    const BitVector captured = FChannel->ScanDataBits(length, FChainIndex);
    // Cell numbers outside 0..length-1 read 0: with length 4, cell 7 gives 0 while cell 2 gives
    // captured bit 2.
    auto cellBit = [&](int32_t cell) {
        return cell >= 0 && cell < length && captured.Get(size_t(cell)) ? 1 : 0;
    };
    const int32_t cells = CallDispatch(entity, bsdl::GetBoundaryCellCount).ToInt32();
    // Cells are addressed by their index in the entity, so the entity's i-th cell takes captured
    // bit i.
    for (int32_t i = 0; i < cells; ++i) {
        const DispatchPtr cell = CallDispatch(entity, bsdl::GetBoundaryCell, {i}).ToDispatch();
        if (cell) CallDispatch(cell, dispid::BSDLValueHolder::SetCurrentValue, {cellBit(i)});
    }
    const int32_t pins = CallDispatch(entity, bsdl::GetPinCount).ToInt32();
    for (int32_t i = 0; i < pins; ++i) {
        const DispatchPtr pin = CallDispatch(entity, bsdl::GetPin, {i}).ToDispatch();
        if (!pin) continue;
        // A power pin starts at 1 and any other pin at 0; a pin with boundary cells then takes the
        // bit of its last cell, which replaces that default.
        int32_t value = CallDispatch(pin, bsdl::PinGetKind).ToInt32() == bsdl::PinKindPower ? 1 : 0;
        const int32_t pinCells = CallDispatch(pin, bsdl::PinGetBoundaryCellCount).ToInt32();
        if (pinCells > 0) {
            const DispatchPtr cell = CallDispatch(pin, bsdl::PinGetBoundaryCell, {pinCells - 1}).ToDispatch();
            if (cell) value = cellBit(CallDispatch(cell, bsdl::CellGetCellNumber).ToInt32());
        } else if (FPinLevels && value == 0) {
            if (const auto level = FPinLevels(CallDispatch(pin, dispid::ScanPin::GetPinNumber).ToString()))
                value = *level;
        }
        CallDispatch(pin, dispid::BSDLValueHolder::SetCurrentValue, {value});
    }
    return true;
}

} // namespace tvo::refhost
