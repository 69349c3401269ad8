// tvo-host clockcore: the driver's clock-core generators against the
// reference host's clock-core objects.
//   check     whether the device realises a core's output "CLKOUT0"
//   template  fill a clock-core template and list the parameters written
//   netlist   write the clock-manager netlist of a target core
#include "host/Dispids.h"
#include "platform/Dispatch.h"
#include "refhost/Cli.h"
#include "refhost/clockcore/ClockCoreObjects.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace tvo::refhost {

namespace {

// A decimal number with "." as the decimal separator.
double ParseNumber(const std::string& text, const std::string& what) {
    // std::from_chars parses without the C locale, so "." is the separator everywhere; the checks
    // reject empty text, trailing characters ("12.5MHz" leaves ptr at 'M'), values out of range,
    // and the "inf" and "nan" that from_chars would otherwise accept.
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
        throw UsageError(what + " is not a decimal number: '" + text + "'");
    return value;
}

// Every separator splits and empty fields are kept: "a::b" gives "a", "" and "b", and an empty
// text gives one empty field, so callers can check the shape by counting fields.
std::vector<std::string> SplitFields(const std::string& text, char separator) {
    std::vector<std::string> fields;
    size_t start = 0;
    // For "OUT1:100" the first find stops at 4 and pushes "OUT1", start moves to 5, the next find
    // fails and the push after the loop adds "100".
    for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
        fields.push_back(text.substr(start, end - start));
    fields.push_back(text.substr(start));
    return fields;
}

// The HRESULT is printed as its unsigned bit pattern in eight uppercase hex digits; "0x" plus
// eight digits plus the terminator is 11 bytes, which fits the 16-byte buffer.
std::string StatusText(HRESULT status) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<uint32_t>(status));
    return text;
}

// The generator that the driver operation hands out, checked for its service.
DispatchPtr Generator(CommandContext& context, ArgList& args, DISPID operation, const char* service) {
    // --kind is consumed here, so callers must call Generator before RequireNoPositional; the kind
    // stays text and defaults to "0".
    const DispatchPtr driver = context.Driver(args.TakeOption("--kind").value_or("0"));
    // The driver operation takes no arguments, and its result must be a dispatch object; a null
    // result is reported as a missing generator.
    const DispatchPtr generator = CallDispatch(driver, operation).ToDispatch();
    if (!generator) throw OperationFailed(std::string("the driver hands out no ") + service);
    // Checking the service before returning means every caller can use the generator's operations
    // without checking it again.
    if (!SupportsServiceByDispatch(generator.Get(), service))
        throw OperationFailed(std::string("the driver's generator does not offer the service ") + service);
    return generator;
}

// Call this only after every option has been taken, so that whatever is still positional is a
// stray word.
void RequireNoPositional(const ArgList& args, const char* command) {
    if (!args.Positional().empty())
        throw UsageError(std::string("clockcore ") + command + ": unexpected argument");
}

int RunCheck(CommandContext& context, ArgList args) {
    // When --numerator is absent the map stays empty and the core has no CLKOUT0; --denominator
    // and --scale are then taken but ignored.
    std::map<std::string, ClockModifier> outputs;
    const auto numerator = args.TakeOption("--numerator");
    const auto denominator = args.TakeOption("--denominator");
    const auto scale = args.TakeOption("--scale");
    if (numerator) {
        // Denominator and Scale keep ClockModifier's own initial values unless they are given.
        ClockModifier data;
        data.Numerator = ParseNumber(*numerator, "--numerator");
        if (denominator) data.Denominator = ParseNumber(*denominator, "--denominator");
        if (scale) data.Scale = ParseNumber(*scale, "--scale");
        outputs["CLKOUT0"] = data;
    }
    // Options are all parsed before this, so a malformed number fails as a usage error before any
    // driver is created.
    const DispatchPtr generator =
        Generator(context, args, dispid::TarvoDriver::ClockCoreGenerator, "ClockCoreGenerator");
    RequireNoPositional(args, "check");
    // The output map is moved into the core object, which goes to the generator as the single
    // dispatch argument.
    const auto core = DispatchObject::Make<ClockCoreObject>(std::move(outputs));
    const bool answer =
        CallDispatch(generator, dispid::ClockCoreGenerator::CheckClockCore, {Variant(core.Get())}).ToBool();
    context.Out << "answer: " << (answer ? "true" : "false") << "\n";
    return 0;
}

int RunTemplate(CommandContext& context, ArgList args) {
    const auto input = args.TakeOption("--in");
    // The input frequency is required, but it is parsed only later, when the template object is
    // built.
    if (!input) throw UsageError("clockcore template needs --in MHZ");
    std::vector<TemplateTarget> targets;
    // The --target options keep their command-line order in the vector.
    for (const std::string& text : args.TakeAllOptions("--target")) {
        const auto fields = SplitFields(text, ':');
        // Exactly one colon is accepted: "CLKOUT0:100:5" has three fields and is rejected.
        if (fields.size() != 2) throw UsageError("--target takes NAME:MHZ, not '" + text + "'");
        targets.push_back({fields[0], ParseNumber(fields[1], "target frequency")});
    }
    std::vector<TemplateActual> actuals;
    for (const std::string& text : args.TakeAllOptions("--actual")) {
        const auto fields = SplitFields(text, ':');
        // For "OUT1:0:4:2:90" the name is OUT1, 0 is parsed as an integer, and 4, 2 and 90 are
        // parsed as decimals for multiply, divide and phase.
        if (fields.size() != 5)
            throw UsageError("--actual takes NAME:TARGETINDEX:MULTIPLY:DIVIDE:PHASE, not '" + text + "'");
        actuals.push_back({fields[0], ParseInt(fields[1], "target index"), ParseNumber(fields[2], "multiply"),
                           ParseNumber(fields[3], "divide"), ParseNumber(fields[4], "phase")});
    }
    const DispatchPtr generator = Generator(context, args, dispid::TarvoDriver::ClockCoreTemplateGenerator,
                                            "ClockCoreTemplateGenerator");
    RequireNoPositional(args, "template");
    // The input clock travels as its own target named CLKIN, holding the --in frequency, apart
    // from the --target list.
    const auto tmpl = DispatchObject::Make<ClockCoreTemplateObject>(
        TemplateTarget{"CLKIN", ParseNumber(*input, "--in")}, std::move(targets), std::move(actuals));
    Variant answer;
    // TryCallDispatch returns the status instead of throwing, so the parameters below are printed
    // even when the call failed.
    const HRESULT status = TryCallDispatch(generator.Get(), dispid::ClockCoreTemplateGenerator::FillTemplate,
                                           {Variant(tmpl.Get())}, &answer);
    // The answer is printed only on success; on failure there is no answer line.
    if (Succeeded(status)) context.Out << "answer: " << (answer.ToBool() ? "true" : "false") << "\n";
    // What was written stays written, also when the call failed.
    for (const TemplateParameter& p : tmpl->Parameters())
        context.Out << p.Name << " [flag " << (p.Flag ? "true" : "false") << "] = " << p.Value << "\n";
    // The failure is raised only after the parameters are printed, and it carries the status in
    // hex.
    if (Failed(status)) throw OperationFailed("FillTemplate failed with status " + StatusText(status));
    return 0;
}

int RunNetlist(CommandContext& context, const std::vector<std::string>& rawArgs) {
    // Takes the raw vector rather than an ArgList because the full argument list is recorded in
    // CommandLine below.
    ArgList args(rawArgs);
    TargetCoreSettings settings;
    const auto input = args.TakeOption("--in");
    if (!input) throw UsageError("clockcore netlist needs --in MHZ");
    settings.InputFrequency = ParseNumber(*input, "--in");
    for (const std::string& text : args.TakeAllOptions("--out")) {
        const auto fields = SplitFields(text, ':');
        // "B:1:25:off" passes, since it has four fields ending in "off" and letter B; "E:1:25" and
        // "B:1" fail.
        const bool shapeOk = (fields.size() == 3 || (fields.size() == 4 && fields[3] == "off")) &&
                             fields[0].size() == 1 && fields[0][0] >= 'A' && fields[0][0] <= 'D';
        if (!shapeOk)
            throw UsageError("--out takes L:MODE:VALUE[:off] with L from A to D, not '" + text + "'");
        // 'A' to 'D' map to indexes 0 to 3, so repeating a letter overwrites the earlier --out.
        TargetOutput& out = settings.Outputs[fields[0][0] - 'A'];
        out.Mode = ParseInt(fields[1], "output mode");
        out.Value = ParseNumber(fields[2], "output value");
        // An output is enabled only when no ":off" suffix was given.
        out.Enabled = fields.size() == 3;
    }
    // Without --name the CoreName of TargetCoreSettings is left as it was.
    if (auto name = args.TakeOption("--name")) settings.CoreName = *name;
    if (auto library = args.TakeOption("--library")) settings.Parameters["LibraryName"] = *library;
    if (auto primitive = args.TakeOption("--primitive")) settings.Parameters["PrimitiveName"] = *primitive;
    // The raw arguments are joined with single spaces and no quoting, including --kind:
    // {"--in","50"} gives "clockcore netlist --in 50".
    std::string commandLine = "clockcore netlist";
    for (const std::string& arg : rawArgs)
        commandLine += " " + arg;
    settings.CommandLine = commandLine;

    const DispatchPtr generator =
        Generator(context, args, dispid::TarvoDriver::ClockGeneratorTargetCore, "TargetCoreGenerator");
    RequireNoPositional(args, "netlist");
    // The file object starts empty and collects the netlist lines the generator writes into it.
    const auto file = DispatchObject::Make<TextFileObject>();
    const auto core = DispatchObject::Make<TargetCoreObject>(std::move(settings));
    // nullptr asks for no result; success is judged from the status and the core's error list.
    const HRESULT status = TryCallDispatch(generator.Get(), dispid::TargetCoreGenerator::GenerateTargetCore,
                                           {Variant(file.Get()), Variant(core.Get())}, nullptr);
    // Lines and errors are printed before the status check, so partial output is visible even on
    // failure.
    for (const std::string& line : file->Lines())
        context.Out << line << "\n";
    for (const std::string& error : core->Errors())
        context.Err << error << "\n";
    if (Failed(status)) throw OperationFailed("GenerateTargetCore failed with status " + StatusText(status));
    // Reported errors alone give exit status 1, even when the call itself succeeded.
    return core->Errors().empty() ? 0 : 1;
}

// The first argument picks the subcommand and the rest are passed on; check and template get an
// ArgList, while netlist gets the raw vector.
int RunClockCore(CommandContext& context, const std::vector<std::string>& args) {
    if (args.empty()) throw UsageError("clockcore needs a subcommand: check, template or netlist");
    const std::string sub = args.front();
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (sub == "check") return RunCheck(context, ArgList(rest));
    if (sub == "template") return RunTemplate(context, ArgList(rest));
    if (sub == "netlist") return RunNetlist(context, rest);
    throw UsageError("unknown clockcore subcommand: " + sub + " (check, template or netlist)");
}

// Holds the command's name, usage line, help text and handler.
const CommandRegistration clockcore{
    {"clockcore",
     "check [--numerator N [--denominator D] [--scale S]] | template --in MHZ [--target NAME:MHZ]... "
     "[--actual NAME:TARGETINDEX:MULTIPLY:DIVIDE:PHASE]... | netlist --in MHZ [--out L:MODE:VALUE[:off]]... "
     "[--name CORE] [--library LIB] [--primitive NAME]; each takes [--kind K] (default 0)",
     "the clock-core generators: check prints answer: true|false (without --numerator the core has no "
     "CLKOUT0; denominator and scale default to 1); template prints answer: and every parameter written as "
     "NAME [flag true|false] = VALUE; netlist prints the netlist lines and the errors reported on stderr "
     "(exit status 1 when one was reported). Numbers use a decimal point.",
     RunClockCore}};

} // namespace
} // namespace tvo::refhost
