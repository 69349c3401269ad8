/*
 * Simulates a board that drives pin levels into a JTAG chain and hands a driver for each position
 * its host device. The constructor creates the chain simulator and the channel, and a host device
 * plus a JTAG device object for each position. It also hooks each simulated device's pin capture
 * to CapturePins, which writes driven levels into the boundary-register cells learned from the
 * bound driver's entity. BindDriver swaps in a new JTAG device object, learns the pins again and
 * hands the driver the host device; the destructor undoes these bindings and hooks. Pin drives are
 * saved after the simulator's own state text in the same file.
 */
#include "refhost/SimulatedBoard.h"

#include "host/Dispids.h"
#include "platform/Dispatch.h"
#include "platform/Files.h"
#include "refhost/sim/StateText.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace tvo::refhost {

namespace {
constexpr DISPID EntityGetBoundaryLength = dispid::BSDLEntity::GetBoundaryLength;

// One instruction-register length per device, in chain order, for the channel.
std::vector<int> IrLengths(const std::vector<DeviceDescription>& chain) {
    std::vector<int> lengths;
    for (const auto& device : chain)
        lengths.push_back(device.IrLength);
    return lengths;
}
} // namespace

SimulatedBoard::SimulatedBoard(const std::vector<DeviceDescription>& chain)
    : FSimulator(std::make_unique<ChainSimulator>(chain)),
      FChannel(DispatchObject::Make<JtagChannel>(*FSimulator, IrLengths(chain))), FDrives(chain.size()), FCaptures(chain.size()),
      FObserveCells(chain.size()) {
    for (size_t i = 0; i < chain.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        FDevices.push_back(
            DispatchObject::Make<HostTarvoDevice>(index, DispatchPtr(FChannel.Get()), chain[i]));
        FJTagDevices.push_back(
            DispatchObject::Make<HostJTagDevice>(index, FChannel, chain[i], DispatchPtr()));
        ProbePins(i, *FJTagDevices.back());
        FChannel->SetJTagDevice(index, DispatchPtr(FJTagDevices.back().Get()));
        // The hook captures this, which is why the destructor clears it.
        FSimulator->Device(i).SetPinSource([this, i](BitVector& capture) { CapturePins(i, capture); });
    }
}

SimulatedBoard::~SimulatedBoard() {
    for (auto& device : FDevices) {
        if (!device->Driver()) continue;
        Variant ignored;
        // TryCallDispatch keeps a failing driver from throwing out of the destructor; its result
        // is discarded.
        TryCallDispatch(device->Driver().Get(), dispid::TarvoDriver::SetTarvoDevice, {Variant(nullptr)},
                        &ignored);
        device->SetDriver(nullptr);
    }
    for (size_t i = 0; i < FJTagDevices.size(); ++i) {
        // Channel entries, probes and pin sources all hold lambdas or references into this board,
        // so all are cleared before it goes.
        FChannel->SetJTagDevice(static_cast<int32_t>(i), nullptr);
        FJTagDevices[i]->Detach();
        FJTagDevices[i]->SetPinProbe(nullptr);
        FSimulator->Device(i).SetPinSource(nullptr);
    }
}

void SimulatedBoard::DrivePin(size_t index, const std::string& pin, int level, uint32_t toggleMs) {
    // Any nonzero level is stored as 1; driving the same pin again, in any case, replaces its
    // earlier drive.
    FDrives.at(index)[UpperCase(pin)] = {level ? 1 : 0, toggleMs};
}

void SimulatedBoard::ReleasePin(size_t index, const std::string& pin) {
    FDrives.at(index).erase(UpperCase(pin));
}

const SimulatedBoard::PinDrive* SimulatedBoard::FindDrive(size_t index, std::string_view pin) const {
    const auto& drives = FDrives.at(index);
    // Pin numbers come in upper case as a rule: no copy for them.
    const bool upper = std::none_of(pin.begin(), pin.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    // The std::less<> map allows lookup by string_view, so only a pin containing lower-case
    // letters is copied and upper-cased.
    const auto it = upper ? drives.find(pin) : drives.find(UpperCase(std::string(pin)));
    return it == drives.end() ? nullptr : &it->second;
}

int SimulatedBoard::LevelNow(const PinDrive& drive) const {
    // Worked example: Level 1, ToggleMs 250: at 600 ms, 600/250 = 2 is even, giving 1; at 800 ms,
    // 3 is odd, giving 0. A ToggleMs of 0 never toggles and is never divided by.
    const bool toggled = drive.ToggleMs != 0 && (Now() / drive.ToggleMs) % 2 == 1;
    return drive.Level ^ (toggled ? 1 : 0);
}

int SimulatedBoard::PinLevel(size_t index, std::string_view pin) const {
    const PinDrive* drive = FindDrive(index, pin);
    return drive ? LevelNow(*drive) : 0;
}

void SimulatedBoard::LearnPins(size_t index, const DispatchPtr& driver) {
    auto& cells = FObserveCells.at(index);
    // Cleared first, so the cells of a previous driver never remain, even when the new driver is
    // null or has no entity.
    cells.clear();
    try {
        const DispatchPtr entity =
            driver ? CallDispatch(driver, dispid::DeviceInformation::GetBSDLEntity).ToDispatch() : nullptr;
        if (!entity) return;
        for (const EntityLayout::Pin& pin : ReadEntityLayout(entity.Get()).Pins)
            if (pin.ObserveCell >= 0) cells.emplace(UpperCase(pin.Number), pin.ObserveCell);
    } catch (const DispatchError&) {
        // A driver whose entity does not read has no pins the board can drive
        // through the boundary register.
        cells.clear();
    }
}

void SimulatedBoard::CapturePins(size_t index, BitVector& capture) {
    // Counted on every capture, even when no driven pin lands in a known cell.
    ++FCaptures[index];
    const auto& cells = FObserveCells[index];
    for (const auto& [pin, drive] : FDrives[index]) {
        const auto it = cells.find(pin);
        // A drive on a pin without a learned cell, or whose cell lies past the captured register,
        // is ignored.
        if (it != cells.end() && it->second >= 0 && static_cast<size_t>(it->second) < capture.Size())
            capture.Set(static_cast<size_t>(it->second), LevelNow(drive) != 0);
    }
}

void SimulatedBoard::ProbePins(size_t index, HostJTagDevice& device) {
    device.SetPinProbe([this, index](const std::string& pin) -> std::optional<int> {
        const PinDrive* drive = FindDrive(index, pin);
        // Unlike PinLevel, an undriven pin gives no value here rather than 0.
        if (!drive) return std::nullopt;
        return LevelNow(*drive);
    });
}

void SimulatedBoard::BindDriver(size_t index, DispatchPtr driver) {
    // Device uses at, so an index outside the chain throws before anything changes.
    HostTarvoDevice& device = Device(index);
    const auto chainIndex = static_cast<int32_t>(index);
    device.SetDriver(driver);
    auto jtagDevice =
        DispatchObject::Make<HostJTagDevice>(chainIndex, FChannel, device.Description(), driver);
    // The old JTAG device object is detached and its probe cleared before the new one replaces it
    // in the list and in the channel.
    FJTagDevices[index]->Detach();
    FJTagDevices[index]->SetPinProbe(nullptr);
    FJTagDevices[index] = jtagDevice;
    ProbePins(index, *jtagDevice);
    FChannel->SetJTagDevice(chainIndex, DispatchPtr(jtagDevice.Get()));
    LearnPins(index, driver);
    // Called last, so the driver sees a host device whose channel entry and pin cells are already
    // in place; a null driver leaves the position unbound and makes no call.
    if (driver) CallDispatch(driver, dispid::TarvoDriver::SetTarvoDevice, {Variant(DeviceObject(index))});
}

void SimulatedBoard::SaveState(const std::string& path) const {
    StateText drives;
    for (size_t d = 0; d < FDrives.size(); ++d) {
        const std::string prefix = "d" + std::to_string(d) + ".";
        // Keys per device: for device 0 driving "A3" at level 1 without toggling, "d0.drives" is 1
        // and "d0.drive0." has pin A3, level 1 and toggle-ms 0.
        drives.Put(prefix + "drives", FDrives[d].size());
        size_t k = 0;
        for (const auto& [pin, drive] : FDrives[d]) {
            const std::string key = prefix + "drive" + std::to_string(k++) + ".";
            drives.PutText(key + "pin", pin);
            drives.Put(key + "level", static_cast<uint64_t>(drive.Level));
            drives.Put(key + "toggle-ms", drive.ToggleMs);
        }
    }
    // The drive entries follow the simulator's state text in one file.
    if (!WriteFileBytes(path, FSimulator->SaveState() + drives.Text()))
        throw std::runtime_error("cannot write the board state to " + path);
}

void SimulatedBoard::LoadState(const std::string& path) {
    const auto text = ReadFileBytes(path);
    if (!text) throw std::runtime_error("cannot read the board state " + path);
    try {
        const StateText state = StateText::Parse(*text);
        // Everything is parsed into a new table first, and FDrives is replaced only after the
        // simulator's state also loads, so a failure leaves the drives unchanged.
        std::vector<PinDriveMap> drives(FDrives.size());
        // The device count comes from this board, not the file; a device without a "drives" key
        // gets no drives.
        for (size_t d = 0; d < drives.size(); ++d) {
            const std::string prefix = "d" + std::to_string(d) + ".";
            const uint64_t count = state.Get(prefix + "drives", 0);
            if (count > 100000) throw std::runtime_error("device " + std::to_string(d) + " has too many pin drives");
            for (uint64_t k = 0; k < count; ++k) {
                const std::string key = prefix + "drive" + std::to_string(k) + ".";
                const uint64_t toggle = state.Get(key + "toggle-ms");
                // A toggle time is rejected when it does not fit in the 32-bit ToggleMs.
                if (toggle > 0xFFFFFFFFu) throw std::runtime_error("a pin toggles too slowly");
                drives[d][UpperCase(state.GetText(key + "pin"))] = {state.Get(key + "level") ? 1 : 0,
                                                                 static_cast<uint32_t>(toggle)};
            }
        }
        FSimulator->LoadState(*text);
        FDrives = std::move(drives);
    } catch (const std::exception& e) {
        // Any failure is raised again with the file path in front of it.
        throw std::runtime_error("board state " + path + ": " + e.what());
    }
}

std::vector<DeviceDescription> SimulatedBoard::ChainInStateFile(const std::string& path) {
    const auto text = ReadFileBytes(path);
    if (!text) throw std::runtime_error("cannot read the board state " + path);
    try {
        const StateText state = StateText::Parse(*text);
        const uint64_t count = state.Get("devices");
        // A count of 0 or above 1000 is treated as a file without a chain.
        if (count == 0 || count > 1000) throw std::runtime_error("it holds no chain");
        std::vector<DeviceDescription> chain;
        for (uint64_t d = 0; d < count; ++d) {
            const std::string prefix = "d" + std::to_string(d) + ".";
            DeviceDescription description;
            description.Name = state.GetText(prefix + "name");
            description.IdCode = static_cast<uint32_t>(state.Get(prefix + "idcode"));
            // Only the low 8 bits of the instruction length and the low 24 bits of the boundary
            // length are kept.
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
    // Without an entity the boundary length keeps its default.
    if (entity) description.BoundaryLength = CallDispatch(entity, EntityGetBoundaryLength).ToInt32();
    return description;
}

} // namespace tvo::refhost
