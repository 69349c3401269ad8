// Commands on the simulated board: describe it, program, clear and read the
// device through the plug-in's driver operations, write bitstreams, and
// serve the board to an outside JTAG master (remote_bitbang).
#include "host/Dispids.h"
#include "platform/Dispatch.h"
#include "platform/Files.h"
#include "refhost/BitstreamWriter.h"
#include "refhost/BoardSession.h"

#include <charconv>
#include <fstream>
#include <ostream>
#include <sstream>

namespace tvo::refhost {

namespace {

namespace driverOp = dispid::TarvoDriver;

// The state as an integer; the state command's summary gives 0 no channel, 1 not configured, 2
// configured, and RunProgram checks for 2.
int32_t DeviceState(const DispatchPtr& driver) {
    return CallDispatch(driver, driverOp::GetDeviceState).ToInt32();
}

// Prints one key: value line per fact, keyed deviceN.* for the chain device at index N, so the
// output can be matched line by line.
int RunBoard(CommandContext& context, const std::vector<std::string>& argsIn) {
    ArgList args(argsIn);
    const BoardOptions options = TakeBoardOptions(args, false, true);
    // Options are taken first, so a leftover word or an unknown --option is a usage error.
    if (!args.Positional().empty()) throw UsageError("board takes only options");
    // No kind is passed, so the session is built without binding a driver.
    BoardSession session(context, options, std::nullopt);
    ChainSimulator& chain = session.Board().Simulator();
    context.Out << "devices: " << chain.DeviceCount() << "\n";
    for (size_t i = 0; i < chain.DeviceCount(); ++i) {
        const SimDevice& device = chain.Device(i);
        const std::string key = "device" + std::to_string(i);
        context.Out << key << ": " << OneLine(device.Description().Name) << "\n";
        context.Out << key << ".idcode: " << Hex8(device.Description().IdCode) << "\n";
        context.Out << key << ".ir-length: " << device.Description().IrLength << "\n";
        context.Out << key << ".boundary-length: " << device.Description().BoundaryLength << "\n";
        // One line per driven pin with its level, plus the toggle period when ToggleMs is
        // non-zero.
        for (const auto& [pin, drive] : session.Board().PinDrives(i)) {
            context.Out << key << ".pin." << pin << ": " << drive.Level;
            if (drive.ToggleMs) context.Out << " toggles every " << drive.ToggleMs << " ms";
            context.Out << "\n";
        }
        // Die count and the done flag are printed only for Series 7 devices.
        if (!device.IsSeries7()) continue;
        context.Out << key << ".dies: " << device.DieCount() << "\n";
        context.Out << key << ".done: " << (device.Done() ? "true" : "false") << "\n";
    }
    // Everything printed is flushed to the stream before Finish is called.
    context.Out << std::flush;
    session.Finish();
    return 0;
}

// The count includes the kind. program asks for 2 (kind and file), so rest is {file}; reset, state
// and usercode ask for 1 and get an empty rest. Any other count throws the usage line as a
// UsageError.
std::pair<std::string, std::vector<std::string>> KindAndRest(ArgList& args, size_t count, const char* usage) {
    std::vector<std::string> positional = args.Positional();
    if (positional.size() != count) throw UsageError(std::string("usage: tvo-host ") + usage);
    const std::string kind = positional.front();
    return {kind, std::vector<std::string>(positional.begin() + 1, positional.end())};
}

int RunProgram(CommandContext& context, const std::vector<std::string>& argsIn) {
    ArgList args(argsIn);
    const BoardOptions options = TakeBoardOptions(args, true, true);
    const auto [kind, rest] = KindAndRest(args, 2, "program <kind> <file> [--index N]");
    BoardSession session(context, options, kind);
    // The driver is bound to the chain device at options.Index.
    const DispatchPtr driver = BindDriver(context, session, kind, options.Index);
    // ProgramDevice receives the file path and answers the number of bits it sent.
    const int32_t bits = CallDispatch(driver, driverOp::ProgramDevice, {rest[0]}).ToInt32();
    const int32_t state = DeviceState(driver);
    context.Out << "bits: " << bits << "\nstate: " << state << std::endl;
    // Results are printed and Finish runs before the checks below throw, so a failed programming
    // still reports bits and state.
    session.Finish();
    // Zero bits sent is reported as a missing or non-bitstream file.
    if (bits == 0) throw OperationFailed("nothing was sent: " + rest[0] + " is missing or not a bitstream");
    // Any state but 2 (configured) after programming is a failure with exit status 1.
    if (state != 2) throw OperationFailed("the device is not configured after programming");
    return 0;
}

int RunReset(CommandContext& context, const std::vector<std::string>& argsIn) {
    ArgList args(argsIn);
    const BoardOptions options = TakeBoardOptions(args, true, true);
    const auto [kind, rest] = KindAndRest(args, 1, "reset <kind> [--index N]");
    BoardSession session(context, options, kind);
    const DispatchPtr driver = BindDriver(context, session, kind, options.Index);
    // ResetDevice answers whether the configuration was cleared; a false answer is printed first,
    // then becomes exit status 1.
    const bool reset = CallDispatch(driver, driverOp::ResetDevice).ToBool();
    const int32_t state = DeviceState(driver);
    context.Out << "reset: " << (reset ? "true" : "false") << "\nstate: " << state << std::endl;
    session.Finish();
    if (!reset) throw OperationFailed("the device was not cleared");
    return 0;
}

int RunState(CommandContext& context, const std::vector<std::string>& argsIn) {
    ArgList args(argsIn);
    const BoardOptions options = TakeBoardOptions(args, true, false);
    const auto [kind, rest] = KindAndRest(args, 1, "state <kind> [--index N]");
    BoardSession session(context, options, kind);
    const DispatchPtr driver = BindDriver(context, session, kind, options.Index);
    context.Out << "state: " << DeviceState(driver) << std::endl;
    session.Finish();
    return 0;
}

int RunUserCode(CommandContext& context, const std::vector<std::string>& argsIn) {
    ArgList args(argsIn);
    const BoardOptions options = TakeBoardOptions(args, true, false);
    const auto [kind, rest] = KindAndRest(args, 1, "usercode <kind> [--index N]");
    BoardSession session(context, options, kind);
    const DispatchPtr driver = BindDriver(context, session, kind, options.Index);
    // The user code is read as an unsigned 32-bit value and printed as eight hex digits.
    context.Out << "usercode: " << Hex8(CallDispatch(driver, driverOp::ReadUserCode).ToUInt32()) << std::endl;
    session.Finish();
    return 0;
}

// Writes a synthetic bitstream without a board session; the driver supplies only its description
// and configuration memory size.
int RunBitstream(CommandContext& context, const std::vector<std::string>& argsIn) {
    ArgList args(argsIn);
    // Every option is taken before KindAndRest so that its Positional check sees only the kind and
    // OUT.
    const auto frames = args.TakeOption("--frames");
    const std::string startup = args.TakeOption("--startup").value_or("cclk");
    const std::string format = args.TakeOption("--format").value_or("bit");
    const std::string damage = args.TakeOption("--damage").value_or("none");
    const auto [kind, rest] =
        KindAndRest(args, 2,
                    "bitstream <kind> OUT [--frames N] [--startup cclk|jtag] [--format bit|rbt] "
                    "[--damage crc|idcode|truncate]");
    // All option values are checked before the driver is made, so a bad value is a usage error and
    // the plug-in is never loaded.
    BitstreamContent content;
    if (startup == "cclk")
        content.Startup = StartupClock::Cclk;
    else if (startup == "jtag")
        content.Startup = StartupClock::Jtag;
    else
        throw UsageError("--startup is cclk or jtag, not '" + startup + "'");
    // The format is only checked here; it picks Bit or Rbt when the file is written.
    if (format != "bit" && format != "rbt") throw UsageError("--format is bit or rbt, not '" + format + "'");
    // "none" leaves content.Damage at its default.
    if (damage == "crc")
        content.Damage = BitstreamDamage::Crc;
    else if (damage == "idcode")
        content.Damage = BitstreamDamage::IdCode;
    else if (damage == "truncate")
        content.Damage = BitstreamDamage::Truncate;
    else if (damage != "none")
        throw UsageError("--damage is crc, idcode or truncate, not '" + damage + "'");

    const DispatchPtr driver = context.Driver(kind);
    const DeviceDescription device = DescribeDriver(driver.Get());
    content.DeviceName = device.Name;
    content.IdCode = device.IdCode;
    // Dies come from an instruction length that is a multiple of 6 above 6: IrLength 24 gives 4
    // dies and 12 gives 2, while 6, 9 or 10 give 1.
    content.Dies = device.IrLength > 6 && device.IrLength % 6 == 0 ? device.IrLength / 6 : 1;
    if (frames) {
        const int32_t count = ParseInt(*frames, "--frames");
        // Counts outside 1..1000000 are rejected.
        if (count < 1 || count > 1000000) throw UsageError("--frames takes 1..1000000");
        content.FramesPerDie = static_cast<uint32_t>(count);
    } else {
        // The device's configuration memory size gives a file of realistic
        // size; a driver that does not know it gets a small one.
        const int32_t memory = CallDispatch(driver, dispid::DeviceInformation::GetConfigMemorySize).ToInt32();
        // A size of zero or less falls back to 100 frames per die.
        content.FramesPerDie = memory > 0 ? FramesForConfigBits(memory, content.Dies) : 100;
    }
    // Binary mode writes the bytes unchanged on every platform.
    std::ofstream out(rest[0], std::ios::binary);
    if (!out) throw OperationFailed("cannot write " + rest[0]);
    const uint64_t bits =
        WriteBitstream(content, format == "rbt" ? BitstreamFormat::Rbt : BitstreamFormat::Bit, out);
    // Closing flushes the buffer, so checking the stream afterwards also catches write errors that
    // only show up at flush.
    out.close();
    if (!out) throw OperationFailed("cannot write " + rest[0]);
    context.Out << "file: " << rest[0] << "\ndevice: " << OneLine(content.DeviceName)
                << "\nidcode: " << Hex8(content.IdCode) << "\ndies: " << content.Dies
                << "\nframes: " << content.FramesPerDie << "\nbits: " << bits << "\n";
    return 0;
}


// Each registration is a static object; building it during static initialisation adds the command
// to the registry, which is how RunCli and --help find it.
const CommandRegistration board{
    {"board",
     "[--chain <kind>,<kind>...] [--board-state FILE] [--pin [N:]PIN=0|1]... [--toggle [N:]PIN=MS]... "
     "[--serve-bitbang PORT [--serve-seconds S]]",
     std::string("describe the simulated board; --chain gives ") + ChainHelp + "; " + PinHelp +
         "; --serve-bitbang serves it to an outside JTAG master (remote_bitbang, 127.0.0.1; port 0 picks "
         "one) "
         "until it disconnects or S seconds (default 600) pass",
     RunBoard}};
const CommandRegistration program{{"program",
                                   "<kind> <file> [--index N] [--chain ...] [--board-state FILE] "
                                   "[--serve-bitbang PORT [--serve-seconds S]]",
                                   "program the device at chain index N (default 0) from a .bit/.cor or text "
                                   "bitstream; prints bits and state",
                                   RunProgram}};
const CommandRegistration reset{
    {"reset",
     "<kind> [--index N] [--chain ...] [--board-state FILE] [--serve-bitbang PORT [--serve-seconds S]]",
     "clear the device's configuration; prints reset and state", RunReset}};
const CommandRegistration state{{"state", "<kind> [--index N] [--chain ...] [--board-state FILE]",
                                 "the device state: 0 no channel, 1 not configured, 2 configured", RunState}};
const CommandRegistration usercode{{"usercode", "<kind> [--index N] [--chain ...] [--board-state FILE]",
                                    "the device's user code as 8 hex digits", RunUserCode}};
const CommandRegistration bitstream{
    {"bitstream",
     "<kind> OUT [--frames N] [--startup cclk|jtag] [--format bit|rbt] [--damage crc|idcode|truncate]",
     "write a bitstream for the kind: realistic size unless --frames N per die; damaged variants for tests",
     RunBitstream}};

} // namespace
} // namespace tvo::refhost
