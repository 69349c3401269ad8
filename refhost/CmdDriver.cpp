// Commands that talk to drivers directly: list the kinds, invoke one operation.
#include "host/Dispids.h"
#include "platform/Dispatch.h"
#include "refhost/Cli.h"
#include "refhost/RecordingJtag.h"

#include <charconv>
#include <cstdio>
#include <ostream>

namespace tvo::refhost {

namespace {

// Drivers are created for kinds 0 to DriverCount-1 in order, and a null driver for any kind stops
// the whole listing with an error.
int RunKinds(CommandContext& context, const std::vector<std::string>& args) {
    if (!ArgList(args).Positional().empty()) throw UsageError("kinds takes no arguments");
    PluginLoader& plugin = context.Plugin();
    const int32_t count = plugin.DriverCount();
    for (int32_t kind = 0; kind < count; ++kind) {
        const DispatchPtr driver = plugin.CreateDriver(kind);
        if (!driver) throw OperationFailed("the plug-in has no driver for kind " + std::to_string(kind));
        // The name is passed through OneLine so that each kind keeps to one output line.
        const std::string name = CallDispatch(driver, dispid::DeviceInformation::GetDeviceName).ToString();
        const uint32_t code = CallDispatch(driver, dispid::DeviceInformation::GetIdCode).ToUInt32();
        context.Out << kind << " " << OneLine(name) << " 0x" << Hex8(code) << "\n";
    }
    return 0;
}

// One argument of `invoke`: i:<int>, l:<int64>, d:<double>, b:true|false,
// s:<text>; text without a prefix is a string.
Variant ParseInvokeArgument(const std::string& arg) {
    // A prefix counts only when it is non-empty and all letters: "12:30" and ":x" stay strings,
    // while "C:\dir" is read as the unknown prefix "C" and rejected.
    const size_t colon = arg.find(':');
    bool prefixed = colon != std::string::npos && colon > 0;
    for (size_t i = 0; prefixed && i < colon; ++i)
        if (!std::isalpha(static_cast<unsigned char>(arg[i]))) prefixed = false;
    if (!prefixed) return Variant(arg);
    const std::string prefix = arg.substr(0, colon);
    const std::string value = arg.substr(colon + 1);
    // s: lets text that looks prefixed pass as a string: "s:i:5" gives the string "i:5".
    if (prefix == "s") return Variant(value);
    if (prefix == "i") return Variant(ParseInt(value, "argument " + arg));
    // Parsed as base-10 int64 over the whole value; "l:0x10" stops at 'x' and is rejected, as is a
    // value outside the int64 range.
    if (prefix == "l") {
        int64_t v = 0;
        auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        if (value.empty() || ec != std::errc() || ptr != value.data() + value.size())
            throw UsageError("not a 64-bit integer: " + arg);
        return Variant(v);
    }
    if (prefix == "d") {
        // Unlike ParseNumber in the clockcore command, this accepts the "inf" and "nan" forms that
        // from_chars parses.
        double v = 0;
        auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        if (value.empty() || ec != std::errc() || ptr != value.data() + value.size())
            throw UsageError("not a number: " + arg);
        return Variant(v);
    }
    if (prefix == "b") {
        // Only the exact lowercase words are accepted; "True" and "1" raise an error.
        if (value == "true") return Variant(true);
        if (value == "false") return Variant(false);
        throw UsageError("a Boolean is true or false: " + arg);
    }
    throw UsageError("unknown argument prefix '" + prefix + ":' in " + arg + " (use i:, l:, d:, b: or s:)");
}

// Calls one operation and prints its status and result; the exit status is
// 1 when the operation failed.
int InvokeAndPrint(CommandContext& context, const DispatchPtr& driver, int32_t dispid,
                   const std::vector<Variant>& arguments) {
    // TryCallDispatch reports failure through the status, so status and result are printed in both
    // cases.
    Variant result;
    const HRESULT status = TryCallDispatch(driver.Get(), dispid, arguments, &result);
    context.Out << "status=0x" << Hex8(static_cast<uint32_t>(status)) << "\n";
    context.Out << "result=" << OneLine(result.Describe()) << "\n";
    return Failed(status) ? 1 : 0;
}

int RunInvoke(CommandContext& context, const std::vector<std::string>& args) {
    // No options are parsed: args[0] is the kind, args[1] the DISPID, and everything after them is
    // an argument in the given order.
    if (args.size() < 2) throw UsageError("invoke needs a kind and a DISPID");
    const int32_t dispid = ParseInt(args[1], "DISPID");
    std::vector<Variant> arguments;
    for (size_t i = 2; i < args.size(); ++i) arguments.push_back(ParseInvokeArgument(args[i]));
    return InvokeAndPrint(context, context.Driver(args[0]), dispid, arguments);
}

// As invoke, with the driver bound to a recording device and channel; prints
// every call the operation sent to them.
int RunRecord(CommandContext& context, const std::vector<std::string>& argsIn) {
    // Options are taken out first, so they may appear anywhere and the positionals are left as
    // kind, DISPID and arguments.
    ArgList list(argsIn);
    const auto chainIndex = list.TakeOption("--chain-index");
    const auto debugReads = list.TakeAllOptions("--debug-read");
    const auto captured = list.TakeAllOptions("--capture");
    const std::vector<std::string> args = list.Positional();
    if (args.size() < 2) throw UsageError("record needs a kind and a DISPID");
    const int32_t dispid = ParseInt(args[1], "DISPID");
    std::vector<Variant> arguments;
    for (size_t i = 2; i < args.size(); ++i) arguments.push_back(ParseInvokeArgument(args[i]));

    // The chain index defaults to 0; the queued values are parsed before the driver is touched, so
    // a bad value fails early.
    RecordingJtag jtag(chainIndex ? ParseInt(*chainIndex, "chain index") : 0);
    for (const auto& value : debugReads) jtag.Device->DebugReads.push_back(ParseInt(value, "debug register value"));
    for (const auto& value : captured) jtag.Channel->CapturedData.push_back(ParseInt(value, "captured value"));
    const DispatchPtr driver = context.Driver(args[0]);
    // The recording device is bound first and the log is then cleared, so calls made while binding
    // are not printed as calls of the operation.
    CallDispatch(driver, dispid::TarvoDriver::SetTarvoDevice, {Variant(jtag.Device.Get())});
    jtag.Log->Clear();
    const int exitStatus = InvokeAndPrint(context, driver, dispid, arguments);
    for (const auto& call : jtag.Log->Texts()) context.Out << "call=" << OneLine(call) << "\n";
    // The driver is unbound after the log is printed, and the operation's exit status is returned.
    CallDispatch(driver, dispid::TarvoDriver::SetTarvoDevice, {Variant(nullptr)});
    return exitStatus;
}

// Each registration pairs the command name, its usage line, its help text and its handler.
const CommandRegistration kinds{{"kinds", "", "one line per driver kind: <index> <device name> 0x<IDCODE>", RunKinds}};
const CommandRegistration invoke{
    {"invoke", "<kind> <dispid> [arg ...]",
     "call one driver operation through Invoke; arguments i:<int> l:<int64> d:<double> b:true|false s:<text> "
     "(plain text is a string), in operation order; prints status= and result=",
     RunInvoke}};
const CommandRegistration record{
    {"record", "<kind> <dispid> [arg ...] [--chain-index N] [--debug-read V]... [--capture V]...",
     "as invoke, with the driver bound to a recording device and JTAG channel: debug register reads answer "
     "the --debug-read values in order, captured data the --capture values; prints status=, result= and one "
     "call= line per call the operation sent to the device or channel",
     RunRecord}};

} // namespace
} // namespace tvo::refhost
