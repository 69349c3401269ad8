// The command-line front of the reference host. Each command lives in its own
// source file and registers itself with a static CommandRegistration; main()
// parses the global options, finds the command and maps errors to exit codes:
// 0 success, 1 the operation failed, 2 a usage error.
#pragma once

#include "refhost/PluginLoader.h"
#include "refhost/ReferenceHost.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tvo::refhost {

// Bad input from the user: printed as one line on stderr, exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The operation ran and failed: printed as one line on stderr, exit status 1.
class OperationFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CommandContext {
public:
    CommandContext(std::ostream& out, std::ostream& err, HostConfig config)
        : Out(out), Err(err), FConfig(std::move(config)) {}
    std::ostream& Out;
    std::ostream& Err;

    // The host services, made on first use; they echo what the plug-in
    // reports (output lines, messages, dialogs, progress) on Err.
    ReferenceHost& Host();
    // The plug-in, loaded on first use (UsageError when it cannot be).
    PluginLoader& Plugin();
    // A new driver of the kind; UsageError for a kind that is not a number,
    // OperationFailed when the plug-in answers no driver.
    DispatchPtr Driver(const std::string& kindText);

private:
    HostConfig FConfig;
    std::unique_ptr<ReferenceHost> FHost;
};

struct Command {
    std::string Name;
    std::string Usage; // arguments, as --help shows them
    std::string Summary;
    std::function<int(CommandContext&, const std::vector<std::string>&)> Run;
};

struct CommandRegistration {
    explicit CommandRegistration(Command command);
};

const std::vector<Command>& Commands();

// Runs the reference host with the given arguments (without the program name).
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Helpers for commands.
int32_t ParseInt(const std::string& text, const std::string& what); // UsageError when not an integer
std::string Hex8(uint32_t value);                                     // 8 upper-case hex digits
std::string OneLine(const std::string& text);                         // CR and LF as \r and \n

// Options of the form --name VALUE or --flag, after the positional arguments.
class ArgList {
public:
    explicit ArgList(std::vector<std::string> args) : FArgs(std::move(args)) {}
    // Removes and answers the value of --name (UsageError when the value is missing).
    std::optional<std::string> TakeOption(const std::string& name);
    std::vector<std::string> TakeAllOptions(const std::string& name);
    bool TakeFlag(const std::string& name);
    // The remaining arguments; UsageError for an unknown option left over.
    std::vector<std::string> Positional() const;

private:
    std::vector<std::string> FArgs;
};

} // namespace tvo::refhost
