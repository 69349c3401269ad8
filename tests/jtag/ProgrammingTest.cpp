// The plug-in's JTAG functions and the driver's device operations, against
// the simulated board through the host's channel, and against a recording
// channel where the exact calls matter.
#include "HostDoubles.h"
#include "JtagTestSupport.h"
#include "host/Dispids.h"
#include "jtag/BitBatch.h"
#include "jtag/TarvoUtils.h"
#include "plugin/Exports.h"
#include "refhost/SimulatedBoard.h"

#include <gtest/gtest.h>

namespace tvo::test {
namespace {

using refhost::BitstreamBytes;
using refhost::BitstreamDamage;
using refhost::BitstreamFormat;
using refhost::DeviceDescription;
using refhost::HostTarvoDevice;
using refhost::SimulatedBoard;
using refhost::test::ContentFor;
using refhost::test::ScratchFolder;
using refhost::test::Xc7v2000t;
using refhost::test::Xc7vx330t;
namespace driverOp = dispid::TarvoDriver;

// Asks the plug-in export for a driver at index 0 and wraps the returned pointer; a failing call
// is recorded as a test failure, but the pointer is still returned.
DispatchPtr NewDriver() {
    IDispatch* driver = nullptr;
    EXPECT_EQ(GetTarvoDriver_Plugin(0, &driver), S_OK);
    return DispatchPtr::Attach(driver);
}

// Binds a driver to a host device for the length of a test.
class Binding {
public:
    // Binding on construction and passing a null Variant on destruction leaves the driver without
    // a device even when an assertion ends the test early.
    Binding(DispatchPtr driver, DispatchPtr device) : FDriver(std::move(driver)) {
        CallDispatch(FDriver, driverOp::SetTarvoDevice, {Variant(device)});
    }
    ~Binding() { CallDispatch(FDriver, driverOp::SetTarvoDevice, {Variant(nullptr)}); }

private:
    DispatchPtr FDriver;
};

// A host device at `index` whose channel records every call; with a board,
// the calls reach its simulated chain.
struct Recorded {
    // Channel is declared before Device, so it is built first and Device can be constructed on it.
    // With a board, the recording channel forwards to the board's own channel; without one it gets
    // an empty pointer and only records.
    explicit Recorded(int32_t index, SimulatedBoard* board = nullptr,
                      DeviceDescription description = Xc7vx330t())
        : Channel(DispatchObject::Make<RecordingChannel>(
              board ? DispatchPtr(static_cast<IDispatch*>(&board->Channel())) : DispatchPtr())),
          Device(DispatchObject::Make<HostTarvoDevice>(index, DispatchPtr(Channel.Get()), description)) {}
    ComPtr<RecordingChannel> Channel;
    ComPtr<HostTarvoDevice> Device;
    DispatchPtr DeviceObject() const { return DispatchPtr(Device.Get()); }
};

ITarvoDriver View(const DispatchPtr& driver) {
    return ITarvoDriver(driver);
}

int32_t State(const DispatchPtr& driver) {
    return CallDispatch(driver, driverOp::GetDeviceState).ToInt32();
}
// The file reading and sending of the driver's ProgramDevice, without the
// clearing that the driver puts in front (DeviceOperations tests that).
int32_t Program(const DispatchPtr& driver, const std::string& file) {
    // 5 and 12 reappear in the recorded calls as the instruction scanned before the data and the
    // one shifted at the end.
    return ProgramDeviceFromFile(View(driver), file, 5, 12);
}
int32_t ProgramDevice(const DispatchPtr& driver, const std::string& file) {
    // Unlike Program, this goes through the driver's full dispatch operation, including the
    // clearing that comes first.
    return CallDispatch(driver, driverOp::ProgramDevice, {file}).ToInt32();
}

// ---------------------------------------------------------------------------
// Channel primitives.

TEST(JtagPrimitives, PadsDependOnTheChainIndex) {
    // The lead-in pad is 32 bits less the chain index, so index 0 gives 32 zero bits and index 3
    // gives 29; the trail pad stays 32 at either index.
    for (const auto& [index, leadIn] : std::vector<std::pair<int32_t, std::string>>{
             {0, "ShiftBits(0,32,false)"}, {3, "ShiftBits(0,29,false)"}}) {
        Recorded recorded(index);
        auto driver = DispatchObject::Make<FakeDriver>(recorded.DeviceObject(), "Virtex7");
        const ITarvoDriver view{DispatchPtr(driver.Get())};
        ShiftLeadInPad(view);
        ShiftTrailPad(view);
        EXPECT_EQ(recorded.Channel->Calls, (std::vector<std::string>{leadIn, "ShiftBits(0,32,false)"}));
    }
}

TEST(JtagPrimitives, NothingIsSentWithoutDriverDeviceOrChannel) {
    // With nothing to work on, each primitive has a fixed answer: no channel, chain index 0, -1
    // for a data read, state 0 and false for clearing.
    const ITarvoDriver none;
    EXPECT_FALSE(GetDriverChannel(none));
    EXPECT_EQ(GetDriverChainIndex(none), 0);
    EXPECT_EQ(ReadDataRegister32(host::JTagChannel(), 3, 8), -1);
    EXPECT_EQ(ReadDeviceState(none, 32), 0);
    EXPECT_FALSE(ClearConfiguration(none, 5, 13));
    // A bound device without a channel: same answers, and the driver reports them with success.
    auto device = DispatchObject::Make<HostTarvoDevice>(2, DispatchPtr(), Xc7vx330t());
    const DispatchPtr driver = NewDriver();
    Binding binding(driver, DispatchPtr(device.Get()));
    EXPECT_EQ(GetDriverChainIndex(View(driver)), 2);
    EXPECT_FALSE(GetDriverChannel(View(driver)));
    ShiftLeadInPad(View(driver));
    StartDevice(View(driver), 12);
    EXPECT_EQ(State(driver), 0);
    EXPECT_FALSE(CallDispatch(driver, driverOp::ResetDevice).ToBool());
    // 0xFFFFFFFF is the user code reported when nothing could be read.
    EXPECT_EQ(CallDispatch(driver, driverOp::ReadUserCode).ToUInt32(), 0xFFFFFFFFu);
    // A file that doesn't exist sends nothing and reports 0 bits.
    EXPECT_EQ(Program(driver, "/no/such/file.bit"), 0);
}

TEST(JtagPrimitives, StartDeviceVariantFollowsFamilyAndExtensionConfiguration) {
    ClientScope client;
    ScratchFolder scratch;
    // Two extensions name Kintex7; the first has an empty value, so the second decides.
    auto addExtension = [&](const std::string& folder, const std::string& ini, int32_t flag = 0) {
        std::filesystem::create_directories(scratch.Path(folder));
        scratch.Write(folder + "/TarvoConfig.ini", ini);
        client->Extensions.emplace_back(scratch.Path(folder), flag);
    };
    addExtension("flagged", "[General]\nDeviceFamily=Artix7\nUseUpdateIROnStart=1\n", 1);
    addExtension("virtex6", "[General]\nDeviceFamily=Virtex6\nUseUpdateIROnStart=0\n");
    addExtension("kintex-empty", "[general]\ndevicefamily=KINTEX7\nUseUpdateIROnStart=\n");
    addExtension("kintex", "[General]\nDeviceFamily=Kintex7\nUseUpdateIROnStart=2\n");
    addExtension("zynq", "[General]\nDeviceFamily=Zynq\nUseUpdateIROnStart=0\n");

    // The update-IR form shifts instruction 12 with flag 1, then clocks TMS 1 and 0; updateIRAll
    // adds 13 more clocks with TMS low.
    const std::vector<std::string> updateIR = {"MoveState(2,12)", "ShiftInstruction(12,1)", "ClockTms(1)",
                                               "ClockTms(0)"};
    std::vector<std::string> updateIRAll = updateIR;
    for (int i = 0; i < 13; ++i)
        updateIRAll.push_back("ClockTms(0)");
    // The other form shifts the same instruction with flag 0, moves from 13 to 5, gives the same
    // 13 low-TMS clocks and moves from 5 back to 2.
    std::vector<std::string> shiftDR = {"MoveState(2,12)", "ShiftInstruction(12,1)", "MoveState(13,5)"};
    for (int i = 0; i < 13; ++i)
        shiftDR.push_back("ClockTms(0)");
    shiftDR.push_back("MoveState(5,2)");

    for (const auto& [family, expected] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"vIRTEX6", updateIRAll}, // listed: no configuration file is consulted
             {"Spartan3ADSP", updateIRAll},
             {"Kintex7", updateIRAll}, // UseUpdateIROnStart=2
             {"Zynq", shiftDR},        // UseUpdateIROnStart=0
             {"Artix7", shiftDR},      // only a flagged extension names it
             {"Virtex7", shiftDR}}) {  // no file names it
        SCOPED_TRACE(family);
        Recorded recorded(1);
        auto driver = DispatchObject::Make<FakeDriver>(recorded.DeviceObject(), family);
        // The 12 handed to StartDevice is the instruction seen in the ShiftInstruction call.
        StartDevice(ITarvoDriver(DispatchPtr(driver.Get())), 12);
        EXPECT_EQ(recorded.Channel->Calls, expected);
    }
}

TEST(JtagPrimitives, ExtensionValuesAsTextIntegerAndBoolean) {
    ClientScope client;
    ScratchFolder scratch;
    int n = 0;
    auto extension = [&](const std::string& value) {
        // Each case gets its own folder and family name, so an extension from an earlier case
        // never answers a later one.
        const std::string folder = "ext" + std::to_string(n++);
        std::filesystem::create_directories(scratch.Path(folder));
        scratch.Write(folder + "/TarvoConfig.ini",
                      "[General]\nDeviceFamily=Fam" + folder + "\n[Start]\nMode=" + value + "\n");
        client->Extensions.emplace_back(scratch.Path(folder), 0);
        return "Fam" + folder;
    };
    struct Case {
        std::string Value;
        bool Found;
        int32_t Integer;
        bool Boolean;
    };
    // "yes" is found but isn't a number, so the integer becomes -1 while the boolean reads true;
    // an empty value counts as not found, with -1 and false; "$10" is read as hexadecimal, 16.
    for (const Case& c :
         {Case{"0", true, 0, false}, Case{"1", true, 1, true}, Case{"-1", true, -1, true},
          Case{"yes", true, -1, true}, Case{"", false, -1, false}, Case{"$10", true, 16, true}}) {
        SCOPED_TRACE(c.Value);
        const std::string family = extension(c.Value);
        std::string text;
        int32_t integer = 0;
        EXPECT_EQ(GetValueFromExtensions(family, "Mode", "Start", text), c.Found);
        EXPECT_EQ(text, c.Value);
        EXPECT_EQ(GetIntegerFromExtensions(family, "mode", "START", integer), c.Found);
        EXPECT_EQ(integer, c.Integer);
        EXPECT_EQ(GetBooleanFromExtensions(family, "Mode", "Start"), c.Boolean);
    }
    std::string text;
    // A family that no extension names answers false.
    EXPECT_FALSE(GetValueFromExtensions("Nobody", "Mode", "Start", text));
}

TEST(JtagPrimitives, StateComesFromBitFiveOfTheCapturedInstruction) {
    // Only bit 5 (value 32) counts: 35 and 0x31 have it set and give state 2, while 3 lacks it and
    // gives 1; the 32 passed to ReadDeviceState is that bit's value.
    for (const auto& [captured, state] :
         std::vector<std::pair<int32_t, int32_t>>{{35, 2}, {3, 1}, {0x31, 2}}) {
        Recorded recorded(0);
        recorded.Channel->Capture = captured;
        auto driver = DispatchObject::Make<FakeDriver>(recorded.DeviceObject(), "Virtex7");
        EXPECT_EQ(ReadDeviceState(ITarvoDriver(DispatchPtr(driver.Get())), 32), state);
        // One capture scan, with the channel opened before it and closed after it.
        EXPECT_EQ(recorded.Channel->Calls,
                  (std::vector<std::string>{"Open()", "ScanInstructionCapture(-1,0)", "Close()"}));
    }
}

// ---------------------------------------------------------------------------
// Bitstream files.

TEST(BitstreamFiles, ByteFormSendsFromTheFirstRunOfFourFFBytesInBatches) {
    ScratchFolder scratch;
    Recorded recorded(0);
    const DispatchPtr driver = NewDriver();
    Binding binding(driver, recorded.DeviceObject());

    // Four FF bytes at offset 1 start the data, so 5 bytes are sent but the full 6 bytes are
    // reported (48 bits). The newest byte, 12h, leads as 01001000 (bit 0 first), followed by the
    // four FF bytes as 32 ones.
    const std::string small = scratch.Write("small.BIT", std::string("\x00\xFF\xFF\xFF\xFF\x12", 6));
    EXPECT_EQ(Program(driver, small), 48);
    EXPECT_EQ(recorded.Channel->CallsOf("ShiftBitString"),
              (std::vector<std::string>{"ShiftBitString(0100100011111111111111111111111111111111,false)"}));

    // 17 bytes after the run: 21 bytes in three batches of 64, 64 and 40 characters.
    std::string bytes = "hdr\xFF\xFF\xFF\xFF";
    for (int i = 0; i < 17; ++i)
        bytes += static_cast<char>(i);
    recorded.Channel->Calls.clear();
    // The count reported is the whole file, header included: 3 + 4 + 17 = 24 bytes, 192 bits.
    EXPECT_EQ(Program(driver, scratch.Write("batches.cor", bytes)), static_cast<int32_t>(bytes.size() * 8));
    const auto batches = recorded.Channel->CallsOf("ShiftBitString");
    ASSERT_EQ(batches.size(), 3u);
    const size_t prefix = std::string("ShiftBitString(").size(), suffix = std::string(",false)").size();
    // Each batch holds at most 8 bytes (64 characters), so the 21 bytes split as 8, 8 and 5 (40
    // characters).
    EXPECT_EQ(batches[0].size() - prefix - suffix, 64u);
    EXPECT_EQ(batches[1].size() - prefix - suffix, 64u);
    EXPECT_EQ(batches[2].size() - prefix - suffix, 40u);
    // The first batch: FF FF FF FF 00 01 02 03, newest byte in front, bit 0 first.
    const uint8_t first[] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 1, 2, 3};
    EXPECT_EQ(batches[0], "ShiftBitString(" + TBitBatchSender::BatchText(first, 8) + ",false)");
    // Within a batch the bytes are reversed (03, 02, 01, 00), and each is written bit 0 first.
    EXPECT_EQ(TBitBatchSender::BatchText(first + 4, 4), "11000000"
                                                        "01000000"
                                                        "10000000"
                                                        "00000000");

    // The whole sequence around the data.
    const std::vector<std::string> calls = recorded.Channel->Calls;
    const std::vector<std::string> head = {"Open()",         "Reset()",
                                           "GotoState(2)",   "ScanInstruction(5,0)",
                                           "MoveState(2,5)", "ShiftBits(0,32,false)"};
    // The three batches occupy calls 6 to 8: before them come the open, reset, instruction 5 and
    // the 32-bit lead-in pad; after them come the trail pad, a TMS clock, the return to state 2
    // and instruction 12.
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 6), head);
    const std::vector<std::string> tail = {"ShiftBits(0,32,false)",  "ClockTms(1)",
                                           "MoveState(6,2)",         "MoveState(2,12)",
                                           "ShiftInstruction(12,0)", "MoveState(13,5)"};
    EXPECT_EQ(std::vector<std::string>(calls.begin() + 9, calls.begin() + 15), tail);
    EXPECT_EQ(calls.back(), "Close()");

    // No run of four FFh bytes: the frame of the sequence, no data.
    recorded.Channel->Calls.clear();
    // FF FF FF 00 FF has no run of four FF bytes: the file's 40 bits are reported, the frame is
    // sent, and no data goes out, so the closing ShiftInstruction is the only one.
    EXPECT_EQ(Program(driver, scratch.Write("nodata.bit", std::string("\xFF\xFF\xFF\x00\xFF", 5))), 40);
    EXPECT_TRUE(recorded.Channel->CallsOf("ShiftBitString").empty());
    EXPECT_EQ(recorded.Channel->CallsOf("ShiftInstruction").size(), 1u);
}

TEST(BitstreamFiles, TextFormTakesItsCountFromTheFirstSevenLines) {
    ScratchFolder scratch;
    Recorded recorded(0);
    const DispatchPtr driver = NewDriver();
    Binding binding(driver, recorded.DeviceObject());
    // Each data line goes out reversed and cut to its first 32 characters: the leading 1111 and 28
    // zeros become 28 zeros then 1111, and "01" becomes "10".
    const std::string word40 = "1111000000000000000000000000000000001010"; // 40 characters
    struct Case {
        std::string Name;
        std::vector<std::string> Lines;
        int32_t Bits;
        std::vector<std::string> Sent;
    };
    const std::vector<std::string> header = {"Xilinx ASCII Bitstream", "x", "x", "x", "x", "x"};
    auto with = [&](std::vector<std::string> lines, const std::vector<std::string>& data) {
        lines.insert(lines.end(), data.begin(), data.end());
        return lines;
    };
    // The count must fall in the first seven lines (eighth.txt has it on line eight) and the file
    // must reach seven lines (six.rbt has only six); in later, a count of 0 on line two gives way
    // to 77 on line five.
    for (const Case& c : {
             Case{"three.rbt",
                  with({"a", "b", "Bits:   1024", "d", "e", "f", "g"}, {word40, "01", "", "x"}),
                  1024,
                  {"ShiftBitString(00000000000000000000000000001111,false)", "ShiftBitString(10,false)",
                   "ShiftBitString(,false)", "ShiftBitString(x,false)"}},
             Case{"later",
                  with({"a", "BITS: 0", "c", "d", "bits:77", "f", "g"}, {"1"}),
                  77,
                  {"ShiftBitString(1,false)"}},
             Case{"eighth.txt", with(header, {"h", "Bits: 5", "1"}), 0, {}},
             Case{"six.rbt", {"Bits: 5", "1", "1", "1", "1", "1"}, 0, {}},
             Case{"nodata.rbt", with(header, {"Bits: 64", "x"}), 64, {}},
             Case{"crlf.rbt", with(header, {"bits: 12 \r", "1010\r"}), 12, {"ShiftBitString(0101,false)"}},
         }) {
        SCOPED_TRACE(c.Name);
        std::string text;
        for (const auto& line : c.Lines)
            text += line + "\n";
        recorded.Channel->Calls.clear();
        EXPECT_EQ(Program(driver, scratch.Write(c.Name, text)), c.Bits);
        EXPECT_EQ(recorded.Channel->CallsOf("ShiftBitString"), c.Sent);
        // Nothing reaches the channel when there is no count; with a count but no data line only the frame.
        EXPECT_EQ(recorded.Channel->CallsOf("Open").size(), c.Bits && !c.Sent.empty() ? 1u : 0u);
    }
}

TEST(BitstreamFiles, ProgressAndBusyCursorAlsoWhenTheCableFails) {
    ClientScope client;
    ScratchFolder scratch;
    Recorded recorded(0);
    const DispatchPtr driver = NewDriver();
    Binding binding(driver, recorded.DeviceObject());
    const std::string bytes = BitstreamBytes(ContentFor(Xc7vx330t()), BitstreamFormat::Bit);
    const std::string file = scratch.Write("design.bit", bytes);
    // For the byte form the indicator counts bytes: Begin gets the file size and the steps add up
    // to it.
    EXPECT_EQ(Program(driver, file), static_cast<int32_t>(bytes.size() * 8));
    EXPECT_EQ(client->Events,
              (std::vector<std::string>{
                  "BusyCursor", "Begin(Programming Device Via JTag...," + std::to_string(bytes.size()) + ")",
                  "Step", "End", "RestoreCursor"}));
    EXPECT_EQ(client->Steps, static_cast<int64_t>(bytes.size()));

    // The text form counts lines.
    const std::string rbt = BitstreamBytes(ContentFor(Xc7vx330t()), BitstreamFormat::Rbt);
    client->Events.clear();
    client->Steps = 0;
    Program(driver, scratch.Write("design.rbt", rbt));
    const auto lines = static_cast<int64_t>(SplitLines(rbt).size());
    EXPECT_EQ(client->Events[1], "Begin(Programming Device Via JTag...," + std::to_string(lines) + ")");
    // For the text form Begin gets the number of lines, but steps cover only the lines after the
    // first seven.
    EXPECT_EQ(client->Steps, lines - 7);

    // The cable fails in the middle: a failure status, and the channel, the
    // indicator and the cursor are all given back.
    client->Events.clear();
    // FailOn makes the recording channel fail at ShiftBitString; the failure arrives as a
    // DispatchError carrying E_FAIL.
    recorded.Channel->FailOn = dispid::JTagChannel::ShiftBitString;
    try {
        Program(driver, file);
        ADD_FAILURE() << "no error";
    } catch (const DispatchError& e) {
        EXPECT_EQ(e.Status, static_cast<HRESULT>(0x80004005));
    }
    // OpenCount 0 shows the channel was closed even though the call threw.
    EXPECT_EQ(recorded.Channel->OpenCount, 0);
    EXPECT_EQ(client->Events.back(), "RestoreCursor");
    EXPECT_EQ(client->Events[client->Events.size() - 2], "End");
}

// ---------------------------------------------------------------------------
// The device operations on the simulated board.

TEST(DeviceOperations, ProgramThenStateTwoClearThenStateOne) {
    ScratchFolder scratch;
    for (const auto& [name, format] : std::vector<std::pair<std::string, BitstreamFormat>>{
             {"design.bit", BitstreamFormat::Bit}, {"design.rbt", BitstreamFormat::Rbt}}) {
        SCOPED_TRACE(name);
        // The target sits in the middle of a chain of three.
        SimulatedBoard board({Xc7vx330t(), Xc7vx330t(), Xc7vx330t()});
        const DispatchPtr driver = NewDriver();
        // Binding to DeviceObject(1) targets the middle device, so only device 1 may end with DONE
        // while its neighbours stay unconfigured.
        Binding binding(driver, board.DeviceObject(1));
        auto content = ContentFor(Xc7vx330t());
        content.UserCode = 0xC0DE0001;
        const std::string bytes = BitstreamBytes(content, format);
        const std::string file = scratch.Write(name, bytes);
        // State 1 before programming and 2 after, as for an unconfigured and a configured device.
        EXPECT_EQ(State(driver), 1);
        const int32_t bits = ProgramDevice(driver, file);
        // The byte form reports the whole file in bits, header included, while the text form
        // reports its header count, here the configuration words times 32.
        EXPECT_EQ(bits, format == BitstreamFormat::Bit
                            ? static_cast<int32_t>(bytes.size() * 8)
                            : static_cast<int32_t>(refhost::BuildConfigurationWords(content).size() * 32));
        EXPECT_EQ(State(driver), 2);
        EXPECT_TRUE(board.Simulator().Device(1).Done());
        EXPECT_FALSE(board.Simulator().Device(0).Done());
        EXPECT_FALSE(board.Simulator().Device(2).Done());
        // The user code read back is the one written into the bitstream.
        EXPECT_EQ(CallDispatch(driver, driverOp::ReadUserCode).ToUInt32(), 0xC0DE0001u);
        EXPECT_TRUE(CallDispatch(driver, driverOp::ResetDevice).ToBool());
        EXPECT_EQ(State(driver), 1);
        // Each operation closes the channel it opened, so no opening is left behind.
        EXPECT_EQ(board.Channel().OpenCount(), 0);
    }
}

TEST(DeviceOperations, DamagedBitstreamLeavesStateOne) {
    ScratchFolder scratch;
    for (BitstreamDamage damage :
         {BitstreamDamage::Crc, BitstreamDamage::IdCode, BitstreamDamage::Truncate}) {
        SCOPED_TRACE(static_cast<int>(damage));
        SimulatedBoard board({Xc7vx330t()});
        const DispatchPtr driver = NewDriver();
        Binding binding(driver, board.DeviceObject(0));
        auto content = ContentFor(Xc7vx330t());
        content.Damage = damage;
        const std::string bytes = BitstreamBytes(content, BitstreamFormat::Bit);
        // The operation reports the bits it sent; only the state tells.
        EXPECT_EQ(ProgramDevice(driver, scratch.Write("damaged.bit", bytes)),
                  static_cast<int32_t>(bytes.size() * 8));
        // State 1 is the only sign of failure, since the bit count matches a good load.
        EXPECT_EQ(State(driver), 1);
        // Clearing and a good bitstream recover the device.
        EXPECT_TRUE(CallDispatch(driver, driverOp::ResetDevice).ToBool());
        // A positive count means data was sent; state 2 confirms the good bitstream configured the
        // device.
        EXPECT_GT(ProgramDevice(driver, scratch.Write("good.bit", BitstreamBytes(ContentFor(Xc7vx330t()),
                                                                                 BitstreamFormat::Bit))),
                  0);
        EXPECT_EQ(State(driver), 2);
    }
}

TEST(DeviceOperations, StackedDeviceAndJtagStartupClock) {
    ScratchFolder scratch;
    // Xc7v2000t has a 24-bit instruction register, so ContentFor gives 24 / 6 = 4 dies, while the
    // 6-bit Xc7vx330t in front gets 1.
    SimulatedBoard board({Xc7vx330t(), Xc7v2000t()});
    const DispatchPtr driver = NewDriver();
    Binding binding(driver, board.DeviceObject(1));
    auto content = ContentFor(Xc7v2000t());
    content.Startup = refhost::StartupClock::Jtag; // started by the driver's JSTART sequence
    EXPECT_GT(
        ProgramDevice(driver, scratch.Write("v2000t.bit", BitstreamBytes(content, BitstreamFormat::Bit))), 0);
    EXPECT_EQ(State(driver), 2);
    // All four dies must reach end of startup, not just the first.
    for (int die = 0; die < 4; ++die)
        EXPECT_TRUE(board.Simulator().Device(1).Die(die).EndOfStartup());
    // Clearing the stacked device brings the state back to 1.
    EXPECT_TRUE(CallDispatch(driver, driverOp::ResetDevice).ToBool());
    EXPECT_EQ(State(driver), 1);
}

} // namespace
} // namespace tvo::test
