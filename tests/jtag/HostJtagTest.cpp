// The host's JTAG channel and device objects over the simulated chain.
#include "JtagTestSupport.h"
#include "host/Dispids.h"
#include "refhost/SimulatedBoard.h"

#include <gtest/gtest.h>

namespace tvo::refhost::test {
namespace {

namespace id = dispid::JTagChannel;

// Keeps only the HRESULT of a dispatch call and drops the result, so the tests can check the error
// a caller gets.
HRESULT Status(IDispatch* object, DISPID dispid, const std::vector<Variant>& args) {
    Variant result;
    return TryCallDispatch(object, dispid, args, &result);
}

// Device 0 next to TDI: a 7-series FPGA, a device without IDCODE, a stacked FPGA.
class HostJtag : public ::testing::Test {
protected:
    // Channel refers into Board, so Board is declared first; members are built in declaration
    // order.
    HostJtag() : Board({Xc7vx330t(), NoIdDevice(), Xc7v2000t()}), Channel(Board.Channel()) {}
    SimulatedBoard Board;
    JtagChannel& Channel;
};

TEST_F(HostJtag, ScansAddressOneDeviceAndBypassTheOthers) {
    Channel.ScanInstruction(0x09, 0); // IDCODE
    // Only device 0's 32 bits come back; the channel handles the bits of the bypassed devices
    // itself.
    EXPECT_EQ(static_cast<uint32_t>(Channel.ScanData(0, 32, 0)), Xc7vx330t().IdCode);
    Channel.ScanInstruction(0x249249, 2); // IDCODE in every die's field
    EXPECT_EQ(static_cast<uint32_t>(Channel.ScanData(0, 32, 2)), Xc7v2000t().IdCode);
    // A scan leaves the TAP in Run-Test/Idle.
    EXPECT_EQ(Channel.State(), TapState::RunTestIdle);
    // The captured instruction register of each device on its own.
    EXPECT_EQ(Channel.ScanInstructionCapture(-1, 0), 0x11);
    EXPECT_EQ(Channel.ScanInstructionCapture(-1, 1), 0x1);
    EXPECT_EQ(Channel.ScanInstructionCapture(-1, 2), 0x451451);
    // Bit text in and out: the last character is the first bit. 64 bits
    // through the 32-bit identification register of a device alone in its
    // chain: the captured code comes out first, then the last 32 characters
    // of the text sent.
    SimulatedBoard single({Xc7vx330t()});
    single.Channel().ScanInstruction(0x09, 0);
    const std::string idCode = "00000011011001100111000010010011"; // 03667093h
    const std::string first = "11110000111100001111000011110000", last = "10000000000000000000000000000011";
    // The last 32 characters are shifted in first, starting from their end; they leave the
    // register after the captured code, so they stand to its left in the answer.
    EXPECT_EQ(single.Channel().ExchangeDataString(Utf8ToUtf16(first + last), 0), last + idCode);
    EXPECT_EQ(single.Channel().State(), TapState::Exit1DR);
    // ExchangeData and WriteData end in Exit1-DR, ShiftInstruction in Exit1-IR.
    Channel.ScanInstruction(0x09, 2);
    // State 5 is Shift-DR, as the moves in StateMovesAndNestedOpen show, so ExchangeData starts
    // shifting at once.
    Channel.MoveState(2, 5);
    EXPECT_EQ(static_cast<uint32_t>(Channel.ExchangeData(0, 32, 2)), Xc7v2000t().IdCode);
    EXPECT_EQ(Channel.State(), TapState::Exit1DR);
    // State 12 is Shift-IR, which ShiftInstruction needs.
    Channel.MoveState(6, 12);
    Channel.ShiftInstruction(0x3F, 1);
    EXPECT_EQ(Channel.State(), TapState::Exit1IR);
}

TEST_F(HostJtag, BitTextGoesLastCharacterFirstAndMustBeBits) {
    Channel.ScanInstruction(0x09, 0);
    Channel.GotoState(5);
    // 33 bits through the whole chain (bypass, bypass, IDCODE register).
    Channel.ShiftBitString(u"1" + std::u16string(32, u'0'), false);
    EXPECT_EQ(Channel.State(), TapState::ShiftDR);
    // With true the last bit leaves Shift-DR, so the TAP ends in Exit1-DR; the false before kept
    // it in Shift-DR.
    Channel.ShiftBits(0, 2, true);
    EXPECT_EQ(Channel.State(), TapState::Exit1DR);
    // Through dispatch, with the kinds of errors a caller can make.
    IDispatch* channel = &Channel;
    EXPECT_EQ(Status(channel, id::ShiftBitString, {Variant("01x1"), Variant(false)}), E_INVALIDARG);
    // A bad character after 70 good ones is still found.
    EXPECT_EQ(Status(channel, id::ShiftBitString, {Variant(std::string(70, '1') + "2"), Variant(false)}),
              E_INVALIDARG);
    // Device 3 lies past the three-device chain, and a negative length is refused.
    EXPECT_EQ(Status(channel, id::ScanData, {Variant(0), Variant(32), Variant(3)}), E_INVALIDARG);
    EXPECT_EQ(Status(channel, id::ScanData, {Variant(0), Variant(-1), Variant(0)}), E_INVALIDARG);
    EXPECT_EQ(Status(channel, id::GotoState, {Variant(17)}), E_INVALIDARG);
    EXPECT_EQ(Status(channel, id::MoveState, {Variant(0), Variant(2)}), E_INVALIDARG);
    // With one argument the call fails on the argument count before any value is looked at.
    EXPECT_EQ(Status(channel, id::ScanInstruction, {Variant(1)}), DISP_E_BADPARAMCOUNT);
    // A negative count shifts nothing and succeeds, and an empty string with true also succeeds,
    // with the TAP still in Exit1-DR.
    EXPECT_EQ(Status(channel, id::ShiftBits, {Variant(0), Variant(-3), Variant(false)}),
              S_OK); // nothing to shift
    EXPECT_EQ(Status(channel, id::ShiftBitString, {Variant(""), Variant(true)}), S_OK);
    EXPECT_EQ(Channel.State(), TapState::Exit1DR);
}

TEST_F(HostJtag, StateMovesAndNestedOpen) {
    IDispatch* channel = &Channel;
    // Open nests: each Open raises the count, each Close lowers it, and it never drops below zero.
    EXPECT_TRUE(CallDispatch(channel, id::Open).ToBool());
    EXPECT_TRUE(CallDispatch(channel, id::Open).ToBool());
    CallDispatch(channel, id::Close);
    EXPECT_EQ(Channel.OpenCount(), 1);
    CallDispatch(channel, id::Close);
    CallDispatch(channel, id::Close); // one too many is harmless
    EXPECT_EQ(Channel.OpenCount(), 0);

    CallDispatch(channel, id::Reset);
    EXPECT_EQ(Board.Simulator().State(), TapState::TestLogicReset);
    CallDispatch(channel, id::GotoState, {12});
    EXPECT_EQ(Board.Simulator().State(), TapState::ShiftIR);
    // One TMS clock of 1 from Shift-IR reaches Exit1-IR.
    CallDispatch(channel, id::ClockTms, {1});
    EXPECT_EQ(Channel.State(), TapState::Exit1IR);
    CallDispatch(channel, id::MoveState, {13, 5});
    EXPECT_EQ(Board.Simulator().State(), TapState::ShiftDR);
    // A wrong "from" state: the host follows what the clocks did to the TAP.
    CallDispatch(channel, id::MoveState, {2, 5}); // from Shift-DR: 1, 0, 0 -> Exit1, Pause, Pause
    EXPECT_EQ(Channel.State(), Board.Simulator().State());
    EXPECT_EQ(Channel.State(), TapState::PauseDR);
    const DispatchPtr port = CallDispatch(channel, id::GetPort).ToDispatch();
    EXPECT_TRUE(SupportsServiceByDispatch(port.Get(), "JtagPort"));
}

TEST_F(HostJtag, DevicesAnswerForTheirChainPosition) {
    // A stand-in driver: name, state and the operations the download stage runs.
    auto driver = DispatchObject::Make<DispatchObject>();
    driver->On(dispid::DeviceInformation::GetDeviceName,
               [](const DispatchArgs&) { return Variant("XC7VX330T"); });
    driver->On(dispid::TarvoDriver::SetTarvoDevice, [](const DispatchArgs&) { return Variant(true); });
    driver->On(dispid::TarvoDriver::GetDeviceState, [](const DispatchArgs&) { return Variant(uint8_t(2)); });
    driver->On(dispid::TarvoDriver::ProgramDevice,
               [](const DispatchArgs& a) { return Variant(static_cast<int32_t>(a.Str(0).size())); });
    auto entity = DispatchObject::Make<DispatchObject>();
    driver->On(dispid::DeviceInformation::GetBSDLEntity,
               [entity](const DispatchArgs&) { return Variant(DispatchPtr(entity.Get())); });
    Board.BindDriver(0, DispatchPtr(driver.Get()));

    const DispatchPtr device = Board.DeviceObject(0);
    namespace dev = dispid::TarvoDevice;
    EXPECT_EQ(CallDispatch(device, dev::GetChainIndex).ToInt32(), 0);
    EXPECT_EQ(CallDispatch(device, dev::GetJTagChannel).ToDispatch().Get(),
              static_cast<IDispatch*>(&Channel));
    EXPECT_EQ(CallDispatch(device, dev::GetDeviceName).ToString(), "XC7VX330T");
    EXPECT_EQ(CallDispatch(device, dev::GetDeviceState).ToInt32(), 2);
    EXPECT_EQ(CallDispatch(device, dev::ProgramFromFile, {"a.bit"}).ToInt32(), 5);
    // 0x1234 written with width 8 reads back as 0x34, its low eight bits, and the unwritten
    // address 0x41 reads 0.
    CallDispatch(device, dev::WriteDebugRegister, {0x40, 8, 0x1234});
    EXPECT_EQ(CallDispatch(device, dev::ReadDebugRegister, {0x40, 8}).ToInt32(), 0x34);
    EXPECT_EQ(CallDispatch(device, dev::ReadDebugRegister, {0x41, 8}).ToInt32(), 0);
    // BeginAccess opens the channel and EndAccess closes it again.
    CallDispatch(device, dev::BeginAccess);
    EXPECT_EQ(Channel.OpenCount(), 1);
    CallDispatch(device, dev::EndAccess);
    EXPECT_EQ(Channel.OpenCount(), 0);
    // No driver at position 1: its own description, and the shortcuts fail.
    EXPECT_EQ(CallDispatch(Board.DeviceObject(1), dev::GetDeviceName).ToString(), "NoId");
    // With no driver bound, the device's shortcut calls fail with E_UNEXPECTED.
    EXPECT_EQ(Status(Board.DeviceObject(1).Get(), dev::Reset, {}), E_UNEXPECTED);

    namespace jd = dispid::JTagDevice;
    const DispatchPtr jtagDevice = Channel.GetJTagDevice(0);
    // The display name is the chain position, a colon and the device name.
    EXPECT_EQ(CallDispatch(jtagDevice, jd::GetDisplayName).ToString(), "0: XC7VX330T");
    EXPECT_EQ(CallDispatch(jtagDevice, jd::GetManagerValue1).ToUInt32(), Xc7vx330t().IdCode);
    // The JTAG device passes on the very entity object of the bound driver.
    EXPECT_EQ(CallDispatch(jtagDevice, jd::GetBSDLEntity).ToDispatch().Get(),
              static_cast<IDispatch*>(entity.Get()));
    EXPECT_EQ(CallDispatch(Channel.GetJTagDevice(2), jd::GetDisplayName).ToString(),
              "2: XC7V2000T-2FHG1761C");
    // Position 3 is past the end of the chain and gives a null pointer.
    EXPECT_FALSE(Channel.GetJTagDevice(3));
}

TEST_F(HostJtag, SampleBoundaryStoresCellAndPinValues) {
    // A small entity: five cells; pin A has cells 1 and 2 (output, input),
    // pin B is a power pin, pin C a ground pin.
    std::vector<int32_t> cellValues(5, -1);
    std::map<std::string, int32_t> pinValues;
    std::vector<DispatchPtr> cells;
    for (int32_t i = 0; i < 5; ++i) {
        auto cell = DispatchObject::Make<DispatchObject>();
        cell->On(503501, [i](const DispatchArgs&) { return Variant(i); });
        // These handlers capture cellValues, pinValues and cells by reference, so those locals
        // must outlive every call, which they do within this test.
        cell->On(dispid::BSDLValueHolder::SetCurrentValue, [&cellValues, i](const DispatchArgs& a) {
            return cellValues[size_t(i)] = a.Int(0), Variant();
        });
        cells.emplace_back(cell.Get());
    }
    auto pin = [&](const std::string& name, int32_t kind, std::vector<int32_t> pinCells) {
        auto object = DispatchObject::Make<DispatchObject>();
        object->On(503493, [kind](const DispatchArgs&) { return Variant(kind); });
        object->On(503495, [pinCells](const DispatchArgs&) { return Variant(int32_t(pinCells.size())); });
        object->On(503496, [&cells, pinCells](const DispatchArgs& a) {
            return Variant(cells[size_t(pinCells.at(size_t(a.Int(0))))]);
        });
        object->On(dispid::BSDLValueHolder::SetCurrentValue, [&pinValues, name](const DispatchArgs& a) {
            return pinValues[name] = a.Int(0), Variant();
        });
        return DispatchPtr(object.Get());
    };
    const std::vector<DispatchPtr> pins = {pin("A", 0, {1, 2}), pin("B", 6, {}), pin("C", 7, {})};
    auto entity = DispatchObject::Make<DispatchObject>();
    entity->On(503461, [](const DispatchArgs&) { return Variant(int32_t(5)); });
    entity->On(503479, [](const DispatchArgs&) { return Variant(int32_t(1)); });
    entity->On(503469, [](const DispatchArgs&) { return Variant(int32_t(5)); });
    entity->On(503464, [&cells](const DispatchArgs& a) { return Variant(cells.at(size_t(a.Int(0)))); });
    entity->On(503467, [](const DispatchArgs&) { return Variant(int32_t(3)); });
    entity->On(503462, [&pins](const DispatchArgs& a) { return Variant(pins.at(size_t(a.Int(0)))); });

    // One device with a boundary register of five cells, matching the entity; bits 2 and 4 of its
    // pin states are set.
    SimulatedBoard board({{"Small", 0x03667093, 6, 5}});
    BitVector states(5);
    states.Set(2, true);
    states.Set(4, true);
    board.Simulator().Device(0).SetPinStates(states);
    const DispatchPtr jtagDevice = board.Channel().GetJTagDevice(0);
    EXPECT_TRUE(
        CallDispatch(jtagDevice, dispid::JTagDevice::SampleBoundary, {Variant(DispatchPtr(entity.Get()))})
            .ToBool());
    // Each cell gets the sampled bit at its index. Pin A takes 1 from its input cell 2, not 0 from
    // its output cell 1; the power pin reads 1 and the ground pin 0.
    EXPECT_EQ(cellValues, (std::vector<int32_t>{0, 0, 1, 0, 1}));
    EXPECT_EQ(pinValues, (std::map<std::string, int32_t>{{"A", 1}, {"B", 1}, {"C", 0}}));
    // A null entity makes SampleBoundary answer false.
    EXPECT_FALSE(CallDispatch(jtagDevice, dispid::JTagDevice::SampleBoundary, {Variant(nullptr)}).ToBool());
}

} // namespace
} // namespace tvo::refhost::test
