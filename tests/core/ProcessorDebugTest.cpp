// Processor debug control of the generic driver: the control-register
// sequences of run control and the processor register transfers, asserted as
// the exact calls that reach the recording device and channel.
#include "TestSupport.h"

#include "host/Dispids.h"
#include "refhost/RecordingJtag.h"

namespace tvo {
namespace {

using refhost::RecordingJtag;
using test::Ask;
using test::Ok;
namespace d = dispid::TarvoDriver;

// The log texts the recording channel and device produce; Read is the control-register read that
// every run-control sequence checks.
const char* const Open = "channel.Open()";
const char* const Close = "channel.Close()";
const char* const Read = "device.ReadDebugRegister(64, 8)";
// Values are logged in decimal, so Write(0x14) expects the text ending in 20.
std::string Write(int value) {
    return "device.WriteDebugRegister(64, 8, " + std::to_string(value) + ")";
}

// Binds the driver to the recording device through Invoke, as the host does,
// and forgets the calls the binding made.
void Bind(TTarvoDriver& driver, RecordingJtag& jtag) {
    // Binding answers true; clearing the log afterwards leaves only the calls of the operation
    // under test.
    ASSERT_EQ(Ask(driver, d::SetTarvoDevice, {Variant(jtag.Device.Get())}), Ok("VT_BOOL:true"));
    jtag.Log->Clear();
}

// One run-control operation: Reads scripts the control register's answers, Calls is the exact log,
// Result the Ask text, and MaxOpenDepth the deepest nesting of channel Open calls.
struct SequenceCase {
    const char* Name;
    DISPID Dispid;
    std::vector<Variant> Args;
    std::vector<uint32_t> Reads; // what the control register reads, in order
    std::vector<std::string> Calls;
    std::string Result = "VT_EMPTY:";
    // Operations that pause first open the channel again inside their own session, which gives a
    // depth of 2.
    int MaxOpenDepth = 1;
};

// Pause writes enable and request: from 0x21 it writes 0x14, and from 0xFF it writes 0x54, so only
// bit 0x40, which the flag list does not name, survives alongside them. Reset and single step run
// the pause sequence nested, then write 0x34 and 0x14, or 0x14 and 0x16. RunSteps reads, pauses,
// writes 0x14, then one 0x16 per step, none for 0 or -2. The substitution step writes 0x15 and
// 0x17 between two 0x14 writes.
TEST(ProcessorDebug, RunControlSequences) {
    // Flags: 0x01 program select, 0x02 step, 0x04 request, 0x08 acknowledge,
    // 0x10 enable, 0x20 reset, 0x80 step-counter breakpoint. The recording
    // register keeps what was written, so reads after the scripted ones answer
    // the last value written.
    const SequenceCase cases[] = {
        {"pause clears reset and program select",
         d::PauseProcessor,
         {},
         {0x21},
         {Open, Read, Write(0x14), Read, Close}},
        {"pause clears every other flag",
         d::PauseProcessor,
         {},
         {0xFF},
         {Open, Read, Write(0x54), Read, Close}},
        {"continue writes request, then enable alone",
         d::ContinueProcessor,
         {},
         {0},
         {Open, Read, Write(0x14), Write(0x10), Read, Close}},
        {"reset pauses, then pulses reset",
         d::ResetProcessor,
         {},
         {0},
         {Open, Open, Read, Write(0x14), Read, Close, Write(0x34), Write(0x14), Read, Close},
         "VT_EMPTY:",
         2},
        {"single step pauses, then steps",
         d::SingleStepProcessor,
         {},
         {0x08},
         {Open, Open, Read, Write(0x14), Read, Close, Read, Write(0x14), Write(0x16), Read, Close},
         "VT_EMPTY:",
         2},
        {"run 0 steps writes once with step clear",
         d::RunSteps,
         {0},
         {0x20},
         {Open, Read, Open, Read, Write(0x14), Read, Close, Write(0x14), Read, Close},
         "VT_EMPTY:",
         2},
        {"run 3 steps",
         d::RunSteps,
         {3},
         {0},
         {Open, Read, Open, Read, Write(0x14), Read, Close, Write(0x14), Write(0x16), Write(0x16),
          Write(0x16), Read, Close},
         "VT_EMPTY:",
         2},
        {"run -2 steps writes no step",
         d::RunSteps,
         {-2},
         {0},
         {Open, Read, Open, Read, Write(0x14), Read, Close, Write(0x14), Read, Close},
         "VT_EMPTY:",
         2},
        {"step in substitution register",
         d::RunSingleStepInSubstitutionRegister,
         {},
         {0x20},
         {Open, Read, Write(0x14), Write(0x15), Write(0x17), Write(0x14), Read, Close}},
        {"paused: enable and acknowledge",
         d::ProcessorIsPaused,
         {},
         {0x18},
         {Open, Read, Close},
         "VT_BOOL:true"},
        {"not paused without acknowledge",
         d::ProcessorIsPaused,
         {},
         {0x14},
         {Open, Read, Close},
         "VT_BOOL:false"},
        {"reset flag", d::ProcessorIsReset, {}, {0x20}, {Open, Read, Close}, "VT_BOOL:true"},
        {"running: neither reset nor paused",
         d::ProcessorIsRunning,
         {},
         {0x10, 0x10},
         {Open, Read, Close, Open, Read, Close},
         "VT_BOOL:true"},
        {"reset registers scans instruction 2",
         d::ResetTarvoRegisters,
         {},
         {},
         {Open, "channel.ScanInstruction(2, 3)", Close}},
    };
    // ProcessorIsPaused needs enable and acknowledge, 0x18, so 0x14 answers false;
    // ProcessorIsRunning reads twice, each read in its own Open/Close session, and is true for
    // 0x10 with neither reset nor acknowledge set.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        test::TestDriver driver;
        RecordingJtag jtag(3);
        Bind(driver, jtag);
        jtag.Device->DebugReads.assign(c.Reads.begin(), c.Reads.end());
        EXPECT_EQ(Ask(driver, c.Dispid, c.Args), Ok(c.Result));
        EXPECT_EQ(jtag.Log->Texts(), c.Calls);
        // After every sequence the channel has been closed as often as it was opened, never closed
        // while not open, and never nested deeper than the case allows.
        EXPECT_EQ(jtag.Channel->OpenDepth(), 0);
        EXPECT_EQ(jtag.Channel->UnbalancedCloses(), 0);
        EXPECT_EQ(jtag.Channel->MaxOpenDepth(), c.Calls.empty() ? 0 : c.MaxOpenDepth);
    }
}

TEST(ProcessorDebug, RunControlNeedsADevice) {
    for (DISPID op : {d::PauseProcessor, d::ContinueProcessor, d::ResetProcessor, d::SingleStepProcessor,
                      d::RunSingleStepInSubstitutionRegister, d::ProcessorIsPaused, d::ProcessorIsReset,
                      d::ResetTarvoRegisters}) {
        test::TestDriver driver;
        // With no device bound, each listed operation fails with E_UNEXPECTED.
        EXPECT_EQ(Ask(driver, op), test::Fails(E_UNEXPECTED)) << op;
    }
    // Without a channel the control register is still reached through the
    // device, but resetting the registers needs the channel and sends nothing.
    test::TestDriver driver;
    RecordingJtag jtag;
    // With no channel, ProcessorIsReset still reads the control register, with no Open or Close
    // logged, and answers false.
    jtag.Device->Channel = nullptr;
    Bind(driver, jtag);
    EXPECT_EQ(Ask(driver, d::ResetTarvoRegisters), test::Fails(E_UNEXPECTED));
    EXPECT_TRUE(jtag.Log->Texts().empty());
    EXPECT_EQ(Ask(driver, d::ProcessorIsReset), Ok("VT_BOOL:false"));
    EXPECT_EQ(jtag.Log->Texts(), (std::vector<std::string>{Read}));
}

// The device throws on its first write; the driver passes E_UNEXPECTED back and the channel depth
// returns to 0, so the channel is closed on the failure path too.
TEST(ProcessorDebug, AFailingDeviceFailsTheSequenceAndClosesTheChannel) {
    test::TestDriver driver;
    RecordingJtag jtag;
    Bind(driver, jtag);
    // The handler is declared to return Variant but always throws.
    jtag.Device->On(dispid::TarvoDevice::WriteDebugRegister,
                    [](const DispatchArgs&) -> Variant { ThrowStatus(E_UNEXPECTED, "cable lost"); });
    EXPECT_EQ(Ask(driver, d::ResetProcessor), test::Fails(E_UNEXPECTED));
    EXPECT_EQ(jtag.Channel->OpenDepth(), 0);
}

// A processor with two registers: 16 bits at index 0, 8 bits at index 1.
class TwoRegisters : public test::TestDriver {
public:
    // Count is a public field, so tests can shrink or grow the register set; widths are fixed at
    // 16 bits for index 0 and 8 for every other index.
    int32_t GetProcessorRegisterCount() override { return Count; }
    uint32_t GetProcessorRegisterWidth(int32_t index) override { return index == 0 ? 16 : 8; }
    int32_t Count = 2;
};

// The eight calls every register transfer makes: an instruction scan and an 8-bit data write carry
// the register address, then a second instruction scan and the exchange carry the value, each
// shift framed by a pair of MoveState calls.
std::vector<std::string> Transfer(int address, const std::string& exchange) {
    return {"channel.ScanInstruction(3, 1)",
            "channel.MoveState(2, 5)",
            "channel.WriteData(" + std::to_string(address) + ", 8, 1)",
            "channel.MoveState(6, 2)",
            "channel.ScanInstruction(4, 1)",
            "channel.MoveState(2, 5)",
            exchange,
            "channel.MoveState(6, 2)"};
}

// Writes send the address with 0x80 set, 0x81 for register 0 and 0x82 for register 1, while a read
// of register 1 sends 0x02. The exchange width is the register's width, 16 bits for register 0, so
// 0x1234 goes out as 4660, and 0x100000005 keeps its low 32 bits as 5. A read returns the captured
// 0xAB as 171.
TEST(ProcessorDebug, RegisterTransfers) {
    struct Case {
        const char* Name;
        DISPID Dispid;
        std::vector<Variant> Args;
        std::vector<std::string> Calls;
        std::string Result;
    };
    const Case cases[] = {
        {"read",
         d::GetProcessorRegisterValue,
         {1},
         Transfer(0x02, "channel.ExchangeData(0, 8, 1)"),
         "VT_I4:171"},
        {"write marks the address",
         d::SetProcessorRegisterValue,
         {0, int64_t(0x1234)},
         Transfer(0x81, "channel.ExchangeData(4660, 16, 1)"),
         "VT_BOOL:true"},
        {"write keeps the low 32 bits",
         d::SetProcessorRegisterValue,
         {0, int64_t(0x100000005)},
         Transfer(0x81, "channel.ExchangeData(5, 16, 1)"),
         "VT_BOOL:true"},
        {"wide read",
         d::GetProcessorRegisterWideValue,
         {1},
         Transfer(0x02, "channel.ExchangeDataString(\"00000000\", 1)"),
         "VT_BSTR:10100101"},
        {"wide write pads on the left",
         d::SetProcessorRegisterWideValue,
         {1, "101"},
         Transfer(0x82, "channel.ExchangeDataString(\"00000101\", 1)"),
         "VT_BOOL:true"},
        {"wide write keeps the last bits",
         d::SetProcessorRegisterWideValue,
         {1, "1110000001"},
         Transfer(0x82, "channel.ExchangeDataString(\"10000001\", 1)"),
         "VT_BOOL:true"},
    };
    // Wide values are bit strings as wide as the register: a wide read sends eight zeros for the
    // 8-bit register and returns the captured text, and a wide write pads 101 on the left to
    // 00000101 or keeps the last eight of ten bits.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TwoRegisters driver;
        RecordingJtag jtag(1);
        Bind(driver, jtag);
        // Queues one numeric and one string reply for the exchange; each case uses only the one
        // its operation reads.
        jtag.Channel->CapturedData.push_back(0xAB);
        jtag.Channel->CapturedStrings.push_back("10100101");
        EXPECT_EQ(Ask(driver, c.Dispid, c.Args), Ok(c.Result));
        EXPECT_EQ(jtag.Log->Texts(), c.Calls);
    }
}

// An index below 0, an index equal to the count, or any index when the count is 0 returns the
// defaults 0, false, "0" and false, and no call reaches the device or channel.
TEST(ProcessorDebug, RegisterAccessOutOfRangeTouchesNothing) {
    struct Case {
        int32_t Count;
        int32_t Index;
    };
    for (const Case& c : {Case{2, -1}, Case{2, 2}, Case{0, 0}}) {
        TwoRegisters driver;
        driver.Count = c.Count;
        RecordingJtag jtag(1);
        Bind(driver, jtag);
        EXPECT_EQ(Ask(driver, d::GetProcessorRegisterValue, {c.Index}), Ok("VT_I4:0"));
        EXPECT_EQ(Ask(driver, d::SetProcessorRegisterValue, {c.Index, int64_t(1)}), Ok("VT_BOOL:false"));
        EXPECT_EQ(Ask(driver, d::GetProcessorRegisterWideValue, {c.Index}), Ok("VT_BSTR:0"));
        EXPECT_EQ(Ask(driver, d::SetProcessorRegisterWideValue, {c.Index, "1"}), Ok("VT_BOOL:false"));
        EXPECT_TRUE(jtag.Log->Texts(true).empty()) << c.Count << " " << c.Index;
    }
}

TEST(ProcessorDebug, RegisterAccessWithoutChannelOrAddress) {
    // No channel: reads answer 0 and "0", writes true, nothing is sent.
    TwoRegisters driver;
    RecordingJtag jtag(1);
    jtag.Device->Channel = nullptr;
    Bind(driver, jtag);
    EXPECT_EQ(Ask(driver, d::GetProcessorRegisterValue, {0}), Ok("VT_I4:0"));
    EXPECT_EQ(Ask(driver, d::SetProcessorRegisterValue, {0, int64_t(9)}), Ok("VT_BOOL:true"));
    EXPECT_EQ(Ask(driver, d::GetProcessorRegisterWideValue, {0}), Ok("VT_BSTR:0"));
    EXPECT_EQ(Ask(driver, d::SetProcessorRegisterWideValue, {0, "1"}), Ok("VT_BOOL:true"));
    EXPECT_TRUE(jtag.Log->Texts().empty());

    // A register beyond the eight addresses fails instead of reading past them.
    TwoRegisters many;
    // With nine registers, index 8 passes the count check but lies beyond the eight addresses, so
    // it fails with E_UNEXPECTED before any call; index 7 succeeds, and its address write, the
    // third call, is logged as 144.
    many.Count = 9;
    RecordingJtag jtag2(1);
    Bind(many, jtag2);
    EXPECT_EQ(Ask(many, d::GetProcessorRegisterValue, {8}), test::Fails(E_UNEXPECTED));
    EXPECT_TRUE(jtag2.Log->Texts().empty());
    EXPECT_EQ(Ask(many, d::GetProcessorRegisterValue, {7}).Status, S_OK);
    EXPECT_EQ(jtag2.Log->Texts()[2], "channel.WriteData(144, 8, 1)");
}

} // namespace
} // namespace tvo
