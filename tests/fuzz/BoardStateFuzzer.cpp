// The simulated board's state files (tvo-host --board-state): any file either
// names a chain and restores a board of that chain, or is refused with
// std::runtime_error; a board that took it saves it back so that it reads
// again.
#include "FuzzSupport.h"
#include "refhost/SimulatedBoard.h"

#include <cstdio>
#include <stdexcept>

using namespace tvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = fuzz::WriteInput("board.txt", data, size);
    std::vector<refhost::DeviceDescription> chain;
    try {
        chain = refhost::SimulatedBoard::ChainInStateFile(file);
    } catch (const std::runtime_error&) {
        return 0;
    }
    std::unique_ptr<refhost::SimulatedBoard> board;
    try {
        board = std::make_unique<refhost::SimulatedBoard>(chain);
    } catch (const std::invalid_argument&) {
        return 0; // a chain that no board can have
    }
    try {
        board->LoadState(file);
    } catch (const std::runtime_error&) {
        return 0;
    }
    board->SaveState(file);
    refhost::SimulatedBoard again(chain);
    again.LoadState(file);
    return 0;
}
