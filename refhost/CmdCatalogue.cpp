// Commands that read a driver's device description: its device-information
// answers and its package pins, through Invoke as any host reads them.
#include "host/Dispids.h"
#include "platform/Dispatch.h"
#include "refhost/Cli.h"

#include <algorithm>
#include <array>
#include <ostream>

namespace tvo::refhost {

namespace {

namespace di = dispid::DeviceInformation;
namespace dp = dispid::DevicePin;

// How each operation's answer is formatted: Code as 0x hex, Object by the service it supports.
enum class Answer { Text, Integer, Code, Boolean, Object };
// The single argument passed: none, index 0, or the empty string.
enum class Argument { None, Index, Name };

struct InfoOperation {
    const char* Name;
    DISPID Id;
    Answer Kind;
    Argument Arg = Argument::None;
};

// The device-information operations in slot order. Operations that take an
// index are asked for index 0, GetDeviceParameter for the empty name.
constexpr std::array<InfoOperation, 46> InfoOperations = {{
    {"GetIdCode", di::GetIdCode, Answer::Code},
    {"GetDeviceName", di::GetDeviceName, Answer::Text},
    {"GetDeviceDescription", di::GetDeviceDescription, Answer::Text},
    {"GetFamilyName", di::GetFamilyName, Answer::Text},
    {"GetFamilyDescription", di::GetFamilyDescription, Answer::Text},
    {"GetLibraryName", di::GetLibraryName, Answer::Text},
    {"GetVendorPrimitiveLibraryName", di::GetVendorPrimitiveLibraryName, Answer::Text},
    {"GetBaseName", di::GetBaseName, Answer::Text},
    {"GetEquivalentGatesForBase", di::GetEquivalentGatesForBase, Answer::Integer},
    {"GetMaxIOForBase", di::GetMaxIOForBase, Answer::Integer},
    {"GetPackageTypeId", di::GetPackageTypeId, Answer::Text},
    {"GetPackageTypeName", di::GetPackageTypeName, Answer::Text},
    {"GetPackageTypeDescription", di::GetPackageTypeDescription, Answer::Text},
    {"GetPackageId", di::GetPackageId, Answer::Text},
    {"GetPackageName", di::GetPackageName, Answer::Text},
    {"GetPackageDescription", di::GetPackageDescription, Answer::Text},
    {"GetPackageDimensions", di::GetPackageDimensions, Answer::Text},
    {"GetTemperatureGradeId", di::GetTemperatureGradeId, Answer::Text},
    {"GetTemperatureGradeName", di::GetTemperatureGradeName, Answer::Text},
    {"GetTemperatureGradeDescription", di::GetTemperatureGradeDescription, Answer::Text},
    {"GetSpeedGradeId", di::GetSpeedGradeId, Answer::Text},
    {"GetSpeedGradeName", di::GetSpeedGradeName, Answer::Text},
    {"GetSpeedGradeDescription", di::GetSpeedGradeDescription, Answer::Text},
    {"GetOptionDesignatorId", di::GetOptionDesignatorId, Answer::Text},
    {"GetOptionDesignatorName", di::GetOptionDesignatorName, Answer::Text},
    {"GetOptionDesignatorDescription", di::GetOptionDesignatorDescription, Answer::Text},
    {"GetBSDLFilename", di::GetBSDLFilename, Answer::Text},
    {"GetBSDLEntity", di::GetBSDLEntity, Answer::Object},
    {"GetVendorName", di::GetVendorName, Answer::Text},
    {"GetInstructionLength", di::GetInstructionLength, Answer::Integer},
    {"GetDevicePinCount", di::GetDevicePinCount, Answer::Integer},
    {"GetDeviceIOCount", di::GetDeviceIOCount, Answer::Integer},
    {"GetDevicePin", di::GetDevicePin, Answer::Object, Argument::Index},
    {"GetDownloadFileExtensions", di::GetDownloadFileExtensions, Answer::Text},
    {"GetDSPMultiplierCount", di::GetDSPMultiplierCount, Answer::Integer},
    {"GetClockManagerCount", di::GetClockManagerCount, Answer::Integer},
    {"GetMemorySize", di::GetMemorySize, Answer::Integer},
    {"GetTerminationSupport", di::GetTerminationSupport, Answer::Boolean},
    {"GetGlobalClockCount", di::GetGlobalClockCount, Answer::Integer},
    {"GetConfigMemorySize", di::GetConfigMemorySize, Answer::Integer},
    {"GetDiffPairCount", di::GetDiffPairCount, Answer::Integer},
    {"GetHighSpeedDiffPairCount", di::GetHighSpeedDiffPairCount, Answer::Integer},
    {"GetIOStandardCount", di::GetIOStandardCount, Answer::Integer},
    {"GetIOStandard", di::GetIOStandard, Answer::Object, Argument::Index},
    {"GetDeviceDisplayName", di::GetDeviceDisplayName, Answer::Text},
    {"GetDeviceParameter", di::GetDeviceParameter, Answer::Text, Argument::Name},
}};

// The status as 0x plus eight upper-case hex digits, as RunInfo prints it for a failed operation.
std::string StatusText(HRESULT status) {
    return "0x" + Hex8(static_cast<uint32_t>(status));
}

// An object by the service it answers to, with the index it was asked for.
std::string DescribeObject(const DispatchPtr& object, const InfoOperation& op) {
    // The services are tried in this order and the first one supported names the object. An Index
    // operation adds " 0", so GetDevicePin prints "DevicePin 0" and GetBSDLEntity prints
    // "BSDLEntity"; an object supporting none of them prints "object".
    if (!object) return "null";
    for (const char* service : {"DevicePin", "DeviceIOStandard", "BSDLEntity"}) {
        if (!SupportsServiceByDispatch(object.Get(), service)) continue;
        return op.Arg == Argument::Index ? std::string(service) + " 0" : std::string(service);
    }
    return "object";
}

std::string DescribeAnswer(const Variant& value, const InfoOperation& op) {
    switch (op.Kind) {
    case Answer::Text: return OneLine(value.ToString());
    case Answer::Integer: return std::to_string(value.ToInt32());
    case Answer::Code: return "0x" + Hex8(value.ToUInt32());
    case Answer::Boolean: return value.ToBool() ? "true" : "false";
    case Answer::Object: return DescribeObject(value.ToDispatch(), op);
    }
    // Reached only for a Kind value outside the listed enumerators.
    return {};
}

// Every operation is asked even after one fails, giving one line each. The exit status is 0 only
// when every call succeeded and every answer converted, otherwise 1.
int RunInfo(CommandContext& context, const std::vector<std::string>& args) {
    const auto positional = ArgList(args).Positional();
    if (positional.size() != 1) throw UsageError("info needs a kind");
    const DispatchPtr driver = context.Driver(positional[0]);
    bool allAnswered = true;
    for (const auto& op : InfoOperations) {
        std::vector<Variant> arguments;
        // Index operations get int32 0 and GetDeviceParameter the empty string; every other
        // operation gets no argument.
        if (op.Arg == Argument::Index) arguments.emplace_back(int32_t(0));
        if (op.Arg == Argument::Name) arguments.emplace_back(std::string());
        Variant result;
        // TryCallDispatch hands back the status instead of throwing, so a failing operation
        // becomes a line of output rather than ending the command.
        const HRESULT status = TryCallDispatch(driver.Get(), op.Id, arguments, &result);
        std::string answer;
        if (Failed(status)) {
            answer = "failed with status " + StatusText(status);
            allAnswered = false;
        } else {
            try {
                answer = DescribeAnswer(result, op);
            } catch (const DispatchError&) {
                answer = "unexpected answer " + OneLine(result.Describe());
                allAnswered = false;
            }
        }
        context.Out << op.Name << ": " << answer << "\n";
    }
    return allAnswered ? 0 : 1;
}

// The role flags of a pin in bit order, each with the query that answers it.
struct PinFlag {
    const char* Name;
    DISPID Id;
};
// The array order is the order flag names appear in the joined flags text.
constexpr std::array<PinFlag, 16> PinFlags = {{
    {"IO", dp::GetIsIOPin},
    {"VREF", dp::GetIsVREFPin},
    {"CLK", dp::GetIsCLKPin},
    {"Special", dp::GetIsSpecialPin},
    {"InputOnly", dp::GetIsInputOnlyPin},
    {"DCIP", dp::GetIsDCIP_Pin},
    {"DCIN", dp::GetIsDCIN_Pin},
    {"DiffP", dp::GetIsDiffP_Pin},
    {"DiffN", dp::GetIsDiffN_Pin},
    {"HDiffP", dp::GetIsHDiffP_Pin},
    {"HDiffN", dp::GetIsHDiffN_Pin},
    {"TransmitDiff", dp::GetIsTransmitDiffPin},
    {"ReceiveDiff", dp::GetIsReceiveDiffPin},
    {"ClkDiffP", dp::GetIsClkDiffP_Pin},
    {"ClkDiffN", dp::GetIsClkDiffN_Pin},
    {"DLL", dp::GetIsDLLPin},
}};

struct PinLine {
    // The field order matches the header array in RunPins.
    std::array<std::string, 7> Fields; // index, pin, bank, diff_id, clk_diff_id, flags, standards
};

// Flags are joined by "|" in PinFlags order: a pin answering true only for IO and CLK gets
// "IO|CLK", and one answering none gets an empty field. Each flag costs one call.
PinLine ReadPin(const DispatchPtr& pin, int32_t index) {
    std::string flags;
    for (const auto& flag : PinFlags) {
        if (!CallDispatch(pin, flag.Id).ToBool()) continue;
        if (!flags.empty()) flags += "|";
        flags += flag.Name;
    }
    return {{std::to_string(index), CallDispatch(pin, dp::GetPinNumber).ToString(),
             CallDispatch(pin, dp::GetIOBank).ToString(), CallDispatch(pin, dp::GetDifferentialId).ToString(),
             CallDispatch(pin, dp::GetClkDifferentialId).ToString(), flags,
             std::to_string(CallDispatch(pin, dp::GetIOStandardCount).ToInt32())}};
}

// A field is quoted only when it holds a comma, quote, CR or LF, with inner quotes doubled: a"b
// becomes "a""b". Plain text is returned unchanged.
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

int RunPins(CommandContext& context, const std::vector<std::string>& args) {
    ArgList list(args);
    const bool csv = list.TakeFlag("--csv");
    const auto positional = list.Positional();
    if (positional.size() != 1) throw UsageError("pins needs a kind");
    const DispatchPtr driver = context.Driver(positional[0]);
    // A count of zero or less leaves the loop empty and prints only the header.
    const int32_t count = CallDispatch(driver, di::GetDevicePinCount).ToInt32();

    const std::array<std::string, 7> header = {"index",       "pin",   "bank",     "diff_id",
                                               "clk_diff_id", "flags", "standards"};
    std::vector<PinLine> lines;
    for (int32_t index = 0; index < count; ++index) {
        // Pins answered as null are skipped, not printed as empty rows, so the index column can
        // have gaps and lines.size() can be below count.
        const DispatchPtr pin = CallDispatch(driver, di::GetDevicePin, {index}).ToDispatch();
        if (pin) lines.push_back(ReadPin(pin, index));
    }

    // CSV escapes each field; the table below prints fields unescaped.
    if (csv) {
        for (size_t i = 0; i < header.size(); ++i)
            context.Out << (i ? "," : "") << header[i];
        context.Out << "\n";
        for (const auto& line : lines) {
            for (size_t i = 0; i < line.Fields.size(); ++i)
                context.Out << (i ? "," : "") << CsvField(line.Fields[i]);
            context.Out << "\n";
        }
    } else {
        // A readable table: the flags last, as they vary most in width.
        const std::array<size_t, 7> order = {0, 1, 2, 3, 4, 6, 5};
        // Each column is as wide as its longest entry, header included. With "index" setting width
        // 5, a row index "12" is followed by 5 - 2 + 2 = 5 spaces, keeping two spaces between
        // columns.
        std::array<size_t, 7> width{};
        for (size_t i = 0; i < header.size(); ++i)
            width[i] = header[i].size();
        for (const auto& line : lines)
            for (size_t i = 0; i < line.Fields.size(); ++i)
                width[i] = std::max(width[i], line.Fields[i].size());
        auto print = [&](const std::array<std::string, 7>& fields) {
            std::string text;
            for (size_t column = 0; column < order.size(); ++column) {
                const size_t i = order[column];
                text += fields[i];
                // Every column except the last (flags, by the order above) is padded to its width.
                if (column + 1 < order.size()) text += std::string(width[i] - fields[i].size() + 2, ' ');
            }
            // An empty flags field leaves the padding of the standards column at the end of the
            // line; this trims it.
            while (!text.empty() && text.back() == ' ')
                text.pop_back();
            context.Out << text << "\n";
        };
        print(header);
        for (const auto& line : lines)
            print(line.Fields);
    }

    // The count goes to stderr so that the table or CSV on stdout stays clean for parsing.
    context.Err << "tvo-host: the vendor's package data supplies " << lines.size() << " of the " << count
                << " pin rows of this device";
    // The note is added only when a device reporting pins got no row at all.
    if (lines.empty() && count > 0) context.Err << " (there is no package file for its die and package)";
    context.Err << "\n";
    return 0;
}

const CommandRegistration info{{"info", "<kind>",
                                "one line <operation>: <answer> for each of the 46 device-information "
                                "operations in slot order; objects by their service and index",
                                RunInfo}};
const CommandRegistration pins{
    {"pins", "<kind> [--csv]",
     "the package pins: index, ball, bank, pair ids, role flags and number of I/O "
     "standards (a table, or CSV with --csv); on stderr how many rows the vendor's "
     "package data supplies",
     RunPins}};

} // namespace
} // namespace tvo::refhost
