// The simulated board of one tvo-host command: the options the board
// commands share (the chain, a state file that carries the board from one
// command to the next, the index of the device the command works on, the
// levels driven on pins, serving the board to an outside JTAG master), the
// board built from them, and its end (served, saved).
#pragma once

#include "refhost/Cli.h"
#include "refhost/SimulatedBoard.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tvo::refhost {

// A level driven on a pin: --pin [N:]PIN=0|1 and --toggle [N:]PIN=MS.
struct PinDriveOption {
    size_t Index = 0;
    std::string Pin;
    std::optional<int> Level;
    std::optional<uint32_t> ToggleMs;
};

struct BoardOptions {
    std::optional<std::string> Chain;
    std::optional<std::string> StateFile;
    std::optional<int32_t> ServePort;
    std::optional<int32_t> ServeSeconds;
    int32_t Index = 0;
    std::vector<PinDriveOption> Drives;
};

// Takes the board options off the arguments: always --chain, --board-state,
// --pin and --toggle; --index for commands on one device (indexed); the
// --serve-bitbang options for commands that serve the board (serving).
BoardOptions TakeBoardOptions(ArgList& args, bool indexed, bool serving);

// The board of one command: built, restored from --board-state, given the
// pin drives, and after the command's own work served to an outside master
// and saved.
class BoardSession {
public:
    BoardSession(CommandContext& context, const BoardOptions& options,
                 const std::optional<std::string>& kind);
    ~BoardSession();
    SimulatedBoard& Board() { return *FBoard; }
    void Finish();

private:
    void Serve();

    CommandContext& FContext;
    BoardOptions FOptions;
    std::unique_ptr<SimulatedBoard> FBoard;
};

// The driver of a kind, bound to the device at an index.
DispatchPtr BindDriver(CommandContext& context, BoardSession& session, const std::string& kind,
                       int32_t index);

// What a board command's --help says of --chain and of the pin options.
extern const char* ChainHelp;
extern const char* PinHelp;

} // namespace tvo::refhost
