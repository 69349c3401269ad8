// Bitstream files as the driver's ProgramDevice reads them, byte form (.bit)
// or text form (.rbt), chosen by the first input byte with the device (one
// die or stacked). The driver is bound to a fresh simulated board for every
// input, so the bits travel through the host channel into the simulated
// configuration engine, which reads them as the device would. Whatever the
// file holds, the call answers and the device reads a state.
#include "FuzzSupport.h"
#include "host/Dispids.h"
#include "jtag/TarvoUtils.h"
#include "plugin/Exports.h"
#include "refhost/SimulatedBoard.h"

#include <cstdlib>

using namespace tvo;

namespace {

IDispatch* Driver(int kind) {
    IDispatch* driver = nullptr;
    if (Failed(GetTarvoDriver_Plugin(kind, &driver)) || !driver) std::abort();
    return driver; // drivers live as long as the process
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The simulated chain needs no settling time after a reset.
    SetProgrammingResetPause(0);
    static IDispatch* const singleDie = Driver(37); // XC7VX330T-1FFG1157C
    static IDispatch* const stacked = Driver(0);    // XC7V2000T, four dies
    IDispatch* const driver = (data[0] & 2) ? stacked : singleDie;
    const std::string file =
        fuzz::WriteInput((data[0] & 1) ? "design.rbt" : "design.bit", data + 1, size - 1);

    refhost::SimulatedBoard board({refhost::DescribeDriver(driver)});
    board.BindDriver(0, DispatchPtr(driver));
    Variant bits, state;
    TryCallDispatch(driver, dispid::TarvoDriver::ProgramDevice, {Variant(file)}, &bits);
    if (Failed(TryCallDispatch(driver, dispid::TarvoDriver::GetDeviceState, {}, &state)) ||
        board.Channel().OpenCount() != 0)
        std::abort();
    return 0;
}
