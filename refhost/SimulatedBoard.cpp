#include "refhost/SimulatedBoard.h"

#include "host/Dispids.h"
#include "platform/Files.h"
#include "refhost/sim/StateText.h"

#include <stdexcept>

namespace tvo::refhost {

namespace {
constexpr DISPID EntityGetBoundaryLength = dispid::BSDLEntity::GetBoundaryLength;

std::vector<int> IrLengths(const std::vector<DeviceDescription>& chain) {
    std::vector<int> lengths;
    for (const auto& device : chain)
        lengths.push_back(device.IrLength);
    return lengths;
}
} // namespace

SimulatedBoard::SimulatedBoard(const std::vector<DeviceDescription>& chain)
    : FSimulator(std::make_unique<ChainSimulator>(chain)),
      FChannel(DispatchObject::Make<JtagChannel>(*FSimulator, IrLengths(chain))) {
    for (size_t i = 0; i < chain.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        FDevices.push_back(
            DispatchObject::Make<HostTarvoDevice>(index, DispatchPtr(FChannel.Get()), chain[i]));
        FJTagDevices.push_back(
            DispatchObject::Make<HostJTagDevice>(index, FChannel, chain[i], DispatchPtr()));
        FChannel->SetJTagDevice(index, DispatchPtr(FJTagDevices.back().Get()));
    }
}

SimulatedBoard::~SimulatedBoard() {
    for (auto& device : FDevices) {
        if (!device->Driver()) continue;
        Variant ignored;
        TryCallDispatch(device->Driver().Get(), dispid::TarvoDriver::SetTarvoDevice, {Variant(nullptr)},
                        &ignored);
        device->SetDriver(nullptr);
    }
    for (size_t i = 0; i < FJTagDevices.size(); ++i) {
        FChannel->SetJTagDevice(static_cast<int32_t>(i), nullptr);
        FJTagDevices[i]->Detach();
    }
}

void SimulatedBoard::BindDriver(size_t index, DispatchPtr driver) {
    HostTarvoDevice& device = Device(index);
    const auto chainIndex = static_cast<int32_t>(index);
    device.SetDriver(driver);
    auto jtagDevice =
        DispatchObject::Make<HostJTagDevice>(chainIndex, FChannel, device.Description(), driver);
    FJTagDevices[index]->Detach();
    FJTagDevices[index] = jtagDevice;
    FChannel->SetJTagDevice(chainIndex, DispatchPtr(jtagDevice.Get()));
    if (driver) CallDispatch(driver, dispid::TarvoDriver::SetTarvoDevice, {Variant(DeviceObject(index))});
}

void SimulatedBoard::SaveState(const std::string& path) const {
    if (!WriteFileBytes(path, FSimulator->SaveState()))
        throw std::runtime_error("cannot write the board state to " + path);
}

void SimulatedBoard::LoadState(const std::string& path) {
    const auto text = ReadFileBytes(path);
    if (!text) throw std::runtime_error("cannot read the board state " + path);
    try {
        FSimulator->LoadState(*text);
    } catch (const std::exception& e) {
        throw std::runtime_error("board state " + path + ": " + e.what());
    }
}

std::vector<DeviceDescription> SimulatedBoard::ChainInStateFile(const std::string& path) {
    const auto text = ReadFileBytes(path);
    if (!text) throw std::runtime_error("cannot read the board state " + path);
    try {
        const StateText state = StateText::Parse(*text);
        const uint64_t count = state.Get("devices");
        if (count == 0 || count > 1000) throw std::runtime_error("it holds no chain");
        std::vector<DeviceDescription> chain;
        for (uint64_t d = 0; d < count; ++d) {
            const std::string prefix = "d" + std::to_string(d) + ".";
            DeviceDescription description;
            description.Name = state.GetText(prefix + "name");
            description.IdCode = static_cast<uint32_t>(state.Get(prefix + "idcode"));
            description.IrLength = static_cast<int>(state.Get(prefix + "ir-length") & 0xFF);
            description.BoundaryLength = static_cast<int>(state.Get(prefix + "boundary-length") & 0xFFFFFF);
            chain.push_back(description);
        }
        return chain;
    } catch (const std::exception& e) {
        throw std::runtime_error("board state " + path + ": " + e.what());
    }
}

DeviceDescription DescribeDriver(IDispatch* driver) {
    DeviceDescription description;
    description.Name = CallDispatch(driver, dispid::DeviceInformation::GetDeviceName).ToString();
    description.IdCode = CallDispatch(driver, dispid::DeviceInformation::GetIdCode).ToUInt32();
    description.IrLength = CallDispatch(driver, dispid::DeviceInformation::GetInstructionLength).ToInt32();
    const DispatchPtr entity = CallDispatch(driver, dispid::DeviceInformation::GetBSDLEntity).ToDispatch();
    if (entity) description.BoundaryLength = CallDispatch(entity, EntityGetBoundaryLength).ToInt32();
    return description;
}

} // namespace tvo::refhost
