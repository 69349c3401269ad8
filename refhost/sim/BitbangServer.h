// OpenOCD's remote_bitbang protocol in front of the simulated chain, on the
// loopback interface only. The master sends one ASCII byte per command:
// '0'..'7' set TCK (bit 2), TMS (bit 1) and TDI (bit 0), and the TAP clocks
// on the rising edge of TCK; 'R' asks for TDO and is the only command with a
// reply ('0' or '1'); 'r' 's' 't' 'u' set TRST and SRST; 'B' 'b' (the blink
// LED) are ignored; 'Q' ends the session.
#pragma once

#include "refhost/sim/ChainSimulator.h"

#include <chrono>
#include <cstdint>

namespace tvo::refhost {

class BitbangServer {
public:
    // Listens on 127.0.0.1:port, or on a free port for 0. Throws
    // std::runtime_error when the port cannot be had.
    BitbangServer(ChainSimulator& chain, uint16_t port);
    ~BitbangServer();
    BitbangServer(const BitbangServer&) = delete;
    BitbangServer& operator=(const BitbangServer&) = delete;

    uint16_t Port() const { return FPort; }

    enum class Outcome { Quit, Disconnected, TimedOut, Stopped };
    // Waits for one master and serves it until it quits or disconnects, or
    // until the time is up (a negative time: no limit), or Stop is called.
    Outcome ServeOne(std::chrono::milliseconds limit);
    // Makes ServeOne return soon; may be called from another thread.
    void Stop();

    uint64_t Commands() const { return FCommands; }

private:
    // Runs the commands of one received block; collects the replies.
    bool Execute(const char* data, size_t size, std::string& replies);

    ChainSimulator& FChain;
    int FListen = -1;
    int FWake[2] = {-1, -1};
    uint16_t FPort = 0;
    bool FTck = false;
    bool FTrst = false;
    uint64_t FCommands = 0;
};

} // namespace tvo::refhost
