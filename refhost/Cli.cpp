/*
 * Runs the reference host's command line. Commands register themselves into a name-sorted list
 * during static initialisation. RunCli removes the leading global options, finds the named
 * command, runs it with a CommandContext, and turns any exception that escapes into one line on
 * err and an exit status. The context builds the ReferenceHost only when a command first asks for
 * it, and the plug-in and drivers are reached through that host. ArgList lets a command remove its
 * options by name before it asks for what is left as positional arguments.
 */
#include "refhost/Cli.h"

#include "platform/Files.h"
#include "platform/Variant.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace tvo::refhost {

namespace {
// The list is a function-local static so that CommandRegistration objects built during static
// initialisation of other source files find it ready, whatever order those files are initialised
// in.
std::vector<Command>& Registry() {
    static std::vector<Command> commands;
    return commands;
}
} // namespace

CommandRegistration::CommandRegistration(Command command) {
    auto& commands = Registry();
    commands.push_back(std::move(command));
    // Sorting after each insertion keeps the list ordered by name whatever order the registering
    // files run in, so --help lists commands alphabetically; if two commands share a name, RunCli
    // runs whichever of them comes first in the list.
    std::sort(commands.begin(), commands.end(), [](const Command& a, const Command& b) { return a.Name < b.Name; });
}

const std::vector<Command>& Commands() { return Registry(); }

ReferenceHost& CommandContext::Host() {
    // The host is made once per context and later calls return the same object; its echo goes to
    // Err so that plug-in reports stay apart from the command's own output on Out.
    if (!FHost) {
        FHost = std::make_unique<ReferenceHost>(FConfig);
        FHost->SetEcho(&Err);
        // The count of options-file lines the host could not read is reported once, when the host
        // is made.
        if (const size_t damaged = FHost->Options().SkippedLines())
            Err << "tvo-host: " << damaged << " unreadable line(s) of the options file " << FConfig.OptionsFile
                << " left as they are\n";
    }
    return *FHost;
}

PluginLoader& CommandContext::Plugin() {
    // A plug-in that cannot be loaded raises PluginError; rethrowing it as UsageError makes RunCli
    // exit with status 2 instead of 1.
    try {
        return Host().Plugin();
    } catch (const PluginError& e) {
        throw UsageError(e.what());
    }
}

DispatchPtr CommandContext::Driver(const std::string& kindText) {
    // A kind that is not a number fails here as a UsageError, before the plug-in is loaded.
    const int32_t kind = ParseInt(kindText, "kind");
    DispatchPtr driver = Plugin().CreateDriver(kind);
    if (!driver) throw OperationFailed("the plug-in has no driver for kind " + std::to_string(kind));
    return driver;
}

// Accepts decimal or 0x/0X hexadecimal, with an optional leading minus. Hex values up to
// 0xFFFFFFFF keep their 32-bit pattern: "0x80000000" parses as 2147483648, passes the range check
// because the base is 16, and returns INT32_MIN. The same number written in decimal is out of
// range.
int32_t ParseInt(const std::string& text, const std::string& what) {
    int64_t value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    int base = 10;
    bool negative = false;
    if (begin != end && *begin == '-') {
        negative = true;
        ++begin;
    }
    // The prefix is only taken when more characters follow it, so "0x" alone is parsed as decimal
    // and rejected for its trailing 'x'.
    if (end - begin > 2 && begin[0] == '0' && (begin[1] == 'x' || begin[1] == 'X')) {
        base = 16;
        begin += 2;
    }
    auto [ptr, ec] = std::from_chars(begin, end, value, base);
    // begin == end rejects "" and "-"; ptr != end rejects trailing text such as "12abc"; the cap
    // keeps hex input within 32 bits before the sign is applied.
    if (begin == end || ec != std::errc() || ptr != end || value > 0xFFFFFFFFll)
        throw UsageError(what + " is not a number: '" + text + "'");
    if (negative) value = -value;
    // "-0x80000001" becomes -2147483649 here and fails the lower bound.
    if (value < INT32_MIN || (value > INT32_MAX && base == 10)) throw UsageError(what + " is out of range: '" + text + "'");
    // Casting through uint32_t keeps the bit pattern of hex values above INT32_MAX.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

std::string Hex8(uint32_t value) {
    // A 32-bit value prints as exactly eight digits with %08X, so 16 bytes leave room for the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

// Only CR and LF are escaped, so a value with line breaks still prints on one key: value line;
// backslashes already in the text pass through unchanged.
std::string OneLine(const std::string& text) {
    std::string r;
    r.reserve(text.size());
    for (char c : text) {
        if (c == '\n')
            r += "\\n";
        else if (c == '\r')
            r += "\\r";
        else
            r += c;
    }
    return r;
}

// Only the first occurrence of name is taken, and the argument after it becomes the value even if
// it starts with "--". Both are erased so that Positional no longer sees them.
std::optional<std::string> ArgList::TakeOption(const std::string& name) {
    auto it = std::find(FArgs.begin(), FArgs.end(), name);
    if (it == FArgs.end()) return std::nullopt;
    if (it + 1 == FArgs.end()) throw UsageError("option " + name + " needs a value");
    std::string value = *(it + 1);
    FArgs.erase(it, it + 2);
    return value;
}

std::vector<std::string> ArgList::TakeAllOptions(const std::string& name) {
    std::vector<std::string> values;
    while (auto value = TakeOption(name)) values.push_back(*value);
    return values;
}

bool ArgList::TakeFlag(const std::string& name) {
    auto it = std::find(FArgs.begin(), FArgs.end(), name);
    if (it == FArgs.end()) return false;
    // Only the first occurrence is removed; a repeated flag is left behind and Positional reports
    // it as an unknown option.
    FArgs.erase(it);
    return true;
}

std::vector<std::string> ArgList::Positional() const {
    // Call this after every TakeOption and TakeFlag the command accepts, since anything still
    // shaped like --name counts as unknown. A bare "--" and single-dash arguments pass through as
    // positional.
    for (const auto& arg : FArgs)
        if (arg.size() > 2 && arg.rfind("--", 0) == 0) throw UsageError("unknown option: " + arg);
    return FArgs;
}

// The options file of the person running the host; "" (memory only) when
// there is no home folder.
static std::string DefaultOptionsFile() {
    // XDG_CONFIG_HOME takes precedence over HOME, and an empty variable counts as unset.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config) return JoinPath(config, "tvo-host/options");
    const char* home = std::getenv("HOME");
    if (home && *home) return JoinPath(home, ".config/tvo-host/options");
    return {};
}

static void PrintHelp(std::ostream& out) {
    out << "tvo-host: the reference host of the Quorin.TVO device-driver plug-in\n\n"
           "usage: tvo-host [--plugin PATH] [--options PATH] [--base-folder PATH] <command> [arguments]\n\n"
           "  --plugin PATH   load this plug-in instead of Quorin.TVO beside the program\n"
           "  --options PATH  keep the host's options in this file (default: tvo-host/options\n"
           "                  under $XDG_CONFIG_HOME or ~/.config)\n"
           "  --base-folder PATH  the host's base folder (default: the program's folder)\n\n"
           "commands:\n";
    for (const auto& command : Commands()) {
        out << "  " << command.Name;
        if (!command.Usage.empty()) out << " " << command.Usage;
        out << "\n      " << command.Summary << "\n";
    }
    out << "\nexit status: 0 success, 1 the operation failed, 2 usage error\n";
}

int RunCli(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    HostConfig config;
    config.OptionsFile = DefaultOptionsFile();
    try {
        // Global options are read only before the command name, and parsing stops at the first
        // argument not starting with "--": in "tvo-host state 1 --plugin X", --plugin goes to the
        // command, not here.
        while (!args.empty() && args.front().rfind("--", 0) == 0) {
            const std::string option = args.front();
            args.erase(args.begin());
            if (option == "--help" || option == "-h") {
                PrintHelp(out);
                return 0;
            }
            if (option == "--plugin" || option == "--options" || option == "--base-folder") {
                if (args.empty()) throw UsageError("option " + option + " needs a path");
                (option == "--plugin"    ? config.PluginPath
                 : option == "--options" ? config.OptionsFile
                                         : config.BaseFolder) = args.front();
                args.erase(args.begin());
                continue;
            }
            throw UsageError("unknown option: " + option);
        }
        if (args.empty()) throw UsageError("no command given (tvo-host --help lists them)");
        // "help" as a command name prints the same text as --help and loads nothing.
        if (args.front() == "help") {
            PrintHelp(out);
            return 0;
        }
        const auto& commands = Commands();
        auto it = std::find_if(commands.begin(), commands.end(),
                               [&](const Command& c) { return c.Name == args.front(); });
        if (it == commands.end()) throw UsageError("unknown command: " + args.front());
        // The context, and with it the host and plug-in, is made only after the command is found,
        // so an unknown command loads nothing.
        CommandContext context(out, err, config);
        return it->Run(context, std::vector<std::string>(args.begin() + 1, args.end()));
    } catch (const UsageError& e) {
        err << "tvo-host: " << e.what() << "\n";
        return 2;
    } catch (const OperationFailed& e) {
        err << "tvo-host: " << e.what() << "\n";
        return 1;
    } catch (const DispatchError& e) {
        char status[16];
        // The dispatch status is appended as 0x plus eight hex digits.
        std::snprintf(status, sizeof status, "0x%08X", static_cast<uint32_t>(e.Status));
        err << "tvo-host: " << e.what() << " (status " << status << ")\n";
        return 1;
    } catch (const std::exception& e) {
        err << "tvo-host: " << e.what() << "\n";
        return 1;
    }
}

} // namespace tvo::refhost
