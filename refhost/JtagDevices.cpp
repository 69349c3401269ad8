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
constexpr DISPID PinGetPinNumber = dispid::ScanPin::GetPinNumber;
constexpr DISPID CellGetCellNumber = dispid::BoundaryCell::GetCellNumber;
constexpr DISPID CellGetCellFunction = dispid::BoundaryCell::GetCellFunction;
constexpr int32_t PinKindPower = 6; // eScanPinKind_Power
// TCellFunction values of the cells that capture a pin's level.
constexpr int32_t FunctionInput = 1;
constexpr int32_t FunctionClock = 2;
constexpr int32_t FunctionBiDir = 8;
constexpr int32_t FunctionObserveOnly = 9;
} // namespace bsdl

uint32_t WidthMask(int32_t width) {
    if (width <= 0) return 0;
    return width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1;
}

} // namespace

HostTarvoDevice::HostTarvoDevice(int32_t chainIndex, DispatchPtr channel, DeviceDescription description)
    : FChainIndex(chainIndex), FChannel(std::move(channel)), FDescription(std::move(description)) {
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
    On(id::ReadDebugRegister,
       [this](const DispatchArgs& a) { return Variant(ReadDebugRegister(a.Int(0), a.Int(1))); });
    On(id::WriteDebugRegister, [this](const DispatchArgs& a) {
        WriteDebugRegister(a.Int(0), a.Int(1), a.UInt(2));
        return Variant();
    });
    On(id::BeginAccess, [this](const DispatchArgs&) {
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
    if (!FEntity && FDriver)
        FEntity = CallDispatch(FDriver, dispid::DeviceInformation::GetBSDLEntity).ToDispatch();
    return FEntity;
}

EntityLayout ReadEntityLayout(IDispatch* entity) {
    // The pin numbers and the cells' functions are read where the entity
    // tells them; what sampling needs beyond that must be there.
    EntityLayout layout;
    layout.Entity = entity;
    layout.BoundaryLength = CallDispatch(entity, bsdl::GetBoundaryLength).ToInt32();
    layout.Sample = CallDispatch(entity, bsdl::GetInstruction_SAMPLE).ToUInt32();
    const int32_t cells = CallDispatch(entity, bsdl::GetBoundaryCellCount).ToInt32();
    for (int32_t i = 0; i < cells; ++i)
        layout.Cells.push_back(CallDispatch(entity, bsdl::GetBoundaryCell, {i}).ToDispatch());
    const int32_t pins = CallDispatch(entity, bsdl::GetPinCount).ToInt32();
    for (int32_t i = 0; i < pins; ++i) {
        EntityLayout::Pin pin;
        pin.Object = CallDispatch(entity, bsdl::GetPin, {i}).ToDispatch();
        if (!pin.Object) continue;
        Variant number;
        if (Succeeded(TryCallDispatch(pin.Object.Get(), bsdl::PinGetPinNumber, {}, &number)))
            pin.Number = number.ToString();
        pin.Power = CallDispatch(pin.Object, bsdl::PinGetKind).ToInt32() == bsdl::PinKindPower;
        const int32_t pinCells = CallDispatch(pin.Object, bsdl::PinGetBoundaryCellCount).ToInt32();
        for (int32_t c = 0; c < pinCells; ++c) {
            const DispatchPtr cell = CallDispatch(pin.Object, bsdl::PinGetBoundaryCell, {c}).ToDispatch();
            if (!cell) continue;
            const int32_t number = CallDispatch(cell, bsdl::CellGetCellNumber).ToInt32();
            // An entity that does not tell the cells' functions observes a pin
            // with its last cell.
            Variant functionValue;
            const int32_t function =
                Succeeded(TryCallDispatch(cell.Get(), bsdl::CellGetCellFunction, {}, &functionValue))
                    ? functionValue.ToInt32()
                    : 0;
            const bool observes = function == bsdl::FunctionInput || function == bsdl::FunctionClock ||
                                  function == bsdl::FunctionBiDir || function == bsdl::FunctionObserveOnly;
            if (observes || c == pinCells - 1) {
                pin.ObserveCell = number;
                if (observes) break;
            }
        }
        layout.Pins.push_back(std::move(pin));
    }
    return layout;
}

bool HostJTagDevice::SampleBoundary(IDispatch* entity) {
    if (!entity || !FChannel) return false;
    if (!FLayout || FLayout->Entity != entity) FLayout = std::make_unique<EntityLayout>(ReadEntityLayout(entity));
    const EntityLayout& layout = *FLayout;
    const int32_t length = layout.BoundaryLength;
    if (length <= 0) return false;
    FChannel->ScanInstruction(static_cast<int32_t>(layout.Sample), FChainIndex);
    // The boundary register, cell 0 next to TDO first.
    const BitVector captured = FChannel->ScanDataBits(length, FChainIndex);
    auto cellBit = [&](int32_t cell) {
        return cell >= 0 && cell < length && captured.Get(size_t(cell)) ? 1 : 0;
    };
    for (size_t i = 0; i < layout.Cells.size(); ++i)
        if (layout.Cells[i])
            CallDispatch(layout.Cells[i], dispid::BSDLValueHolder::SetCurrentValue, {cellBit(int32_t(i))});
    for (const EntityLayout::Pin& pin : layout.Pins) {
        int32_t value = pin.Power ? 1 : 0;
        if (pin.ObserveCell >= 0) {
            value = cellBit(pin.ObserveCell);
        } else if (FPinProbe) {
            if (const std::optional<int> level = FPinProbe(pin.Number)) value = *level;
        }
        CallDispatch(pin.Object, dispid::BSDLValueHolder::SetCurrentValue, {value});
    }
    return true;
}

} // namespace tvo::refhost
