/*
 * Turns the board options of a tvo-host command into a simulated board and brings that board to
 * its end. TakeBoardOptions strips the shared options from the argument list and checks their
 * ranges. The BoardSession constructor then builds the chain: from --chain, from an existing state
 * file, or as copies of the command's own device. It restores the saved state and applies the pin
 * drives in the order given. Finish must run after the command's own work: it serves the board to
 * an outside bitbang master when a port was asked for, and only then saves the state file.
 */
#include "refhost/BoardSession.h"

#include "platform/Files.h"
#include "refhost/sim/BitbangServer.h"

#include <cctype>
#include <chrono>
#include <ostream>
#include <sstream>

namespace tvo::refhost {

namespace {

// How long a served board waits for its master when --serve-seconds is not given.
constexpr int32_t DefaultServeSeconds = 600;

// "[N:]PIN=VALUE": the chain index (default 0) and "PIN=VALUE".
PinDriveOption PinDrive(const std::string& text, const char* option) {
    // The returned pin still carries its "=VALUE", which the callers parse and strip. A colon
    // counts as a chain index only if it comes before the first '='. So "1:DONE=0" gives index 1
    // and pin "DONE=0", while in "DONE=a:b" the colon stays in the value.
    PinDriveOption drive;
    std::string rest = text;
    const size_t colon = rest.find(':');
    const size_t equals = rest.find('=');
    if (colon != std::string::npos && colon < equals) {
        const int32_t index = ParseInt(rest.substr(0, colon), std::string(option) + " chain index");
        if (index < 0) throw UsageError(std::string(option) + " takes a chain index of 0 or more: " + text);
        drive.Index = static_cast<size_t>(index);
        rest.erase(0, colon + 1);
    }
    const size_t eq = rest.find('=');
    // Rejects a missing name or a missing value: "=1" and "DONE=" both fail.
    if (eq == std::string::npos || eq == 0 || eq + 1 == rest.size())
        throw UsageError(std::string(option) + " is [N:]PIN=VALUE, not '" + text + "'");
    drive.Pin = rest;
    return drive;
}

// One entry of --chain: a driver kind, or a device described outright as
// NAME:IDCODE:IRLENGTH[:BOUNDARYLENGTH].
DeviceDescription ChainEntry(CommandContext& context, const std::string& entry) {
    // An entry without a colon names a driver kind, and its description comes from that driver.
    if (entry.find(':') == std::string::npos) return DescribeDriver(context.Driver(entry).Get());
    std::vector<std::string> fields;
    std::istringstream parts(entry);
    // getline yields no field after a trailing colon, so "X:1:5:" reads as three fields.
    for (std::string field; std::getline(parts, field, ':');)
        fields.push_back(field);
    if (fields.size() < 3 || fields.size() > 4 || fields[0].empty())
        throw UsageError("a device is a kind or NAME:IDCODE:IRLENGTH[:BOUNDARYLENGTH], not '" + entry + "'");
    DeviceDescription description;
    description.Name = fields[0];
    description.IdCode = static_cast<uint32_t>(ParseInt(fields[1], "identification code"));
    description.IrLength = ParseInt(fields[2], "instruction length");
    if (fields.size() == 4) description.BoundaryLength = ParseInt(fields[3], "boundary length");
    return description;
}

std::vector<DeviceDescription> ResolveChain(CommandContext& context, const BoardOptions& options,
                                            const std::optional<std::string>& kind) {
    std::vector<DeviceDescription> chain;
    // --chain wins over the state file. The state file is consulted only if it already exists, so
    // the first command given a new --board-state still builds its chain from the other branches.
    if (options.Chain) {
        std::string entry;
        std::istringstream entries(*options.Chain);
        while (std::getline(entries, entry, ','))
            chain.push_back(ChainEntry(context, entry));
        if (chain.empty()) throw UsageError("--chain names no device");
    } else if (options.StateFile && FileExists(*options.StateFile)) {
        try {
            // A chain that cannot be read from the state file is reported as a usage error.
            chain = SimulatedBoard::ChainInStateFile(*options.StateFile);
        } catch (const std::runtime_error& e) {
            throw UsageError(e.what());
        }
    } else {
        // Without a chain: the command's device, at its index, in a chain of its kind.
        const DeviceDescription device = DescribeDriver(context.Driver(kind.value_or("0")).Get());
        // Fills indices 0 to Index with the same device: "--index 2" gives three identical
        // devices, with the command's device last.
        chain.assign(static_cast<size_t>(options.Index) + 1, device);
    }
    // Only a chain from --chain or from the state file can be too short here; the filled chain
    // always reaches the index.
    if (static_cast<size_t>(options.Index) >= chain.size())
        throw UsageError("--index " + std::to_string(options.Index) + " is outside the chain of " +
                         std::to_string(chain.size()) + " devices");
    return chain;
}

} // namespace

// ---------------------------------------------------------------------------

BoardOptions TakeBoardOptions(ArgList& args, bool indexed, bool serving) {
    BoardOptions options;
    options.Chain = args.TakeOption("--chain");
    options.StateFile = args.TakeOption("--board-state");
    // Levels and toggles share one list, every --pin entry before every --toggle entry. So in the
    // constructor, a toggle on a pin that was also given a level starts from that level.
    for (const std::string& drive : args.TakeAllOptions("--pin")) {
        PinDriveOption option = PinDrive(drive, "--pin");
        // Parses the text after '=' as the level, then cuts the pin back to its name; PinDrive has
        // already made sure an '=' is there.
        option.Level = ParseInt(option.Pin.substr(option.Pin.find('=') + 1), "--pin level");
        if (*option.Level != 0 && *option.Level != 1)
            throw UsageError("--pin takes the level 0 or 1: " + drive);
        option.Pin.erase(option.Pin.find('='));
        options.Drives.push_back(std::move(option));
    }
    for (const std::string& drive : args.TakeAllOptions("--toggle")) {
        PinDriveOption option = PinDrive(drive, "--toggle");
        const int32_t ms = ParseInt(option.Pin.substr(option.Pin.find('=') + 1), "--toggle time");
        if (ms < 1) throw UsageError("--toggle takes a time of at least 1 ms: " + drive);
        option.ToggleMs = static_cast<uint32_t>(ms);
        option.Pin.erase(option.Pin.find('='));
        options.Drives.push_back(std::move(option));
    }
    if (indexed) {
        // --index is taken only for indexed commands and defaults to 0; other commands leave it in
        // the arguments.
        if (auto index = args.TakeOption("--index")) options.Index = ParseInt(*index, "--index");
        if (options.Index < 0) throw UsageError("--index must not be negative");
    }
    if (serving) {
        if (auto port = args.TakeOption("--serve-bitbang")) {
            // Port 0 asks for any free port; Serve later prints the port actually bound.
            options.ServePort = ParseInt(*port, "--serve-bitbang");
            if (*options.ServePort < 0 || *options.ServePort > 65535)
                throw UsageError("--serve-bitbang takes a port 0..65535 (0: any free port)");
        }
        if (auto seconds = args.TakeOption("--serve-seconds")) {
            options.ServeSeconds = ParseInt(*seconds, "--serve-seconds");
            if (*options.ServeSeconds <= 0) throw UsageError("--serve-seconds must be positive");
            // This check runs only when --serve-seconds is given; when it is absent, the wait is
            // 600 seconds.
            if (!options.ServePort) throw UsageError("--serve-seconds needs --serve-bitbang");
        }
    }
    return options;
}

BoardSession::BoardSession(CommandContext& context, const BoardOptions& options,
                           const std::optional<std::string>& kind)
    : FContext(context), FOptions(options) {
    try {
        // Errors the board raises for a chain it cannot build become usage errors.
        FBoard = std::make_unique<SimulatedBoard>(ResolveChain(context, options, kind));
    } catch (const std::invalid_argument& e) {
        throw UsageError(e.what());
    }
    // The saved state is loaded after the chain is built, so it overrides the fresh board; the pin
    // drives come last and override the loaded drives.
    if (options.StateFile && FileExists(*options.StateFile)) {
        try {
            FBoard->LoadState(*options.StateFile);
        } catch (const std::runtime_error& e) {
            throw UsageError(e.what());
        }
    }
    for (const PinDriveOption& drive : options.Drives) {
        if (drive.Index >= FBoard->DeviceCount())
            throw UsageError("pin " + drive.Pin + ": chain index " + std::to_string(drive.Index) +
                             " is outside the chain of " + std::to_string(FBoard->DeviceCount()) +
                             " devices");
        // A new level makes the pin steady; a toggle keeps the level it starts from.
        SimulatedBoard::PinDrive now;
        const auto& drives = FBoard->PinDrives(drive.Index);
        std::string key = drive.Pin;
        // The existing drive is looked up under the upper-cased name, so "done" finds a drive
        // stored as "DONE"; DrivePin still gets the name as typed.
        for (char& c : key)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (const auto it = drives.find(key); it != drives.end()) now = it->second;
        // A level sets ToggleMs to 0; a toggle keeps the current level and sets only the period.
        // --pin 0:DONE=1 --toggle 0:DONE=50 gives level 1 toggling every 50 ms.
        if (drive.Level) now = {*drive.Level, 0};
        if (drive.ToggleMs) now.ToggleMs = *drive.ToggleMs;
        FBoard->DrivePin(drive.Index, drive.Pin, now.Level, now.ToggleMs);
    }
}

BoardSession::~BoardSession() = default;

void BoardSession::Finish() {
    // Serving comes before saving, so the saved state includes what the outside master did.
    if (FOptions.ServePort) Serve();
    if (FOptions.StateFile) FBoard->SaveState(*FOptions.StateFile);
}

void BoardSession::Serve() {
    // TakeBoardOptions has kept the port within 0..65535, so the cast to 16 bits loses nothing.
    BitbangServer server(FBoard->Simulator(), static_cast<uint16_t>(*FOptions.ServePort));
    FContext.Out << "bitbang-port: " << server.Port() << std::endl;
    // The limit is in milliseconds and computed in 64 bits; the default of 600 seconds gives
    // 600000 ms.
    const auto limit =
        std::chrono::milliseconds(int64_t(FOptions.ServeSeconds.value_or(DefaultServeSeconds)) * 1000);
    // The name is picked by the numeric value of ServeOne's result, so the array's order must
    // follow that result's values 0 to 3.
    static const char* names[] = {"quit", "disconnected", "timed out", "stopped"};
    FContext.Out << "bitbang: " << names[static_cast<int>(server.ServeOne(limit))] << std::endl;
}

DispatchPtr BindDriver(CommandContext& context, BoardSession& session, const std::string& kind,
                       int32_t index) {
    // Returns the very object that was bound, so calls through it act on the board's device at
    // that index.
    DispatchPtr driver = context.Driver(kind);
    session.Board().BindDriver(static_cast<size_t>(index), driver);
    return driver;
}

const char* ChainHelp = "the chain: kinds, or devices as NAME:IDCODE:IRLENGTH[:BOUNDARYLENGTH], "
                        "the first next to TDI";
const char* PinHelp = "--pin [N:]PIN=0|1 drives a level on a pin of the device at chain index N (default 0), "
                      "--toggle [N:]PIN=MS toggles it every MS ms of the host's clock";

} // namespace tvo::refhost
