/*
 * Serves the remote_bitbang protocol to one client at a time. The constructor sets up a loopback
 * listening socket and a wake pipe. ServeOne polls on either the socket or the pipe, accepts a
 * client and feeds each received block through Execute, which turns pin commands into
 * ChainSimulator::Step calls and collects the TDO replies. Stop writes into the pipe, which every
 * wait also watches, so another thread can end ServeOne. The TCK and TRST levels carry over
 * between blocks and are reset for each new client.
 */
#include "refhost/sim/BitbangServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace tvo::refhost {

namespace {

// Reads errno, so it must be called before any other call that could change errno.
std::string SystemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

class Socket {
public:
    explicit Socket(int fd) : FFd(fd) {}
    // The Socket owns the descriptor, so every return from ServeOne, an exception included, closes
    // the client connection.
    ~Socket() {
        if (FFd >= 0) close(FFd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int Fd() const { return FFd; }

private:
    int FFd;
};

bool SendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising
        // SIGPIPE. A partial send loops for the rest, and a zero return counts as failure.
        const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

BitbangServer::BitbangServer(ChainSimulator& chain, uint16_t port) : FChain(chain) {
    FListen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (FListen < 0) throw std::runtime_error(SystemError("cannot open a socket"));
    const int yes = 1;
    // Lets the port be bound again while an earlier connection on it is still in TIME_WAIT.
    setsockopt(FListen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK); // never beyond this machine
    if (bind(FListen, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 || listen(FListen, 1) < 0) {
        // The message is built before close, so errno still reports the bind or listen failure.
        const std::string message = SystemError("cannot listen on 127.0.0.1:" + std::to_string(port));
        close(FListen);
        throw std::runtime_error(message);
    }
    socklen_t length = sizeof address;
    // For port 0 the system picks the port, and reading it back makes Port report the real one.
    getsockname(FListen, reinterpret_cast<sockaddr*>(&address), &length);
    FPort = ntohs(address.sin_port);
    // The non-blocking write end keeps Stop from blocking if the pipe is already full.
    if (pipe2(FWake, O_CLOEXEC | O_NONBLOCK) < 0) {
        close(FListen);
        throw std::runtime_error(SystemError("cannot create a pipe"));
    }
}

BitbangServer::~BitbangServer() {
    close(FListen);
    close(FWake[0]);
    close(FWake[1]);
}

void BitbangServer::Stop() {
    const char byte = 1;
    // Nothing here reads the byte back, so the pipe stays readable and every later wait in
    // ServeOne reports a stop at once.
    [[maybe_unused]] const ssize_t ignored = write(FWake[1], &byte, 1);
}

BitbangServer::Outcome BitbangServer::ServeOne(std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    // One deadline covers both the wait for a client and the whole session that follows.
    const auto deadline = Clock::now() + limit;
    // Waits for fd to become readable; 1 ready, 0 time up, -1 stopped.
    auto wait = [&](int fd) {
        for (;;) {
            int timeout = -1;
            if (limit.count() >= 0) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
                if (left.count() <= 0) return 0;
                // Polls for at most a second at a time and then rechecks the deadline: a 2500 ms
                // limit polls 1000, 1000 and 500 ms, then reports time up.
                timeout = static_cast<int>(left.count() > 1000 ? 1000 : left.count());
            }
            pollfd fds[2] = {{fd, POLLIN, 0}, {FWake[0], POLLIN, 0}};
            const int ready = poll(fds, 2, timeout);
            if (ready < 0 && errno != EINTR) throw std::runtime_error(SystemError("poll failed"));
            // An interrupted poll, or one that timed out, loops back to recheck the deadline.
            if (ready <= 0) continue;
            // The wake pipe is checked first, so a stop wins even when the socket has data ready.
            if (fds[1].revents) return -1;
            if (fds[0].revents) return 1;
        }
    };
    const int accepted = wait(FListen);
    if (accepted == 0) return Outcome::TimedOut;
    if (accepted < 0) return Outcome::Stopped;
    const Socket client(accept4(FListen, nullptr, nullptr, SOCK_CLOEXEC));
    if (client.Fd() < 0) throw std::runtime_error(SystemError("accept failed"));
    const int yes = 1;
    // Turns off Nagle's algorithm, so each reply goes out at once instead of waiting to be merged
    // with later data.
    setsockopt(client.Fd(), IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    // A new client starts with TCK low and TRST released, so the last client's levels neither hide
    // its first rising edge nor block its clocks.
    FTck = false;
    FTrst = false;
    char buffer[4096];
    std::string replies;
    for (;;) {
        const int ready = wait(client.Fd());
        if (ready == 0) return Outcome::TimedOut;
        if (ready < 0) return Outcome::Stopped;
        const ssize_t n = recv(client.Fd(), buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        // A zero-length recv means the client closed the connection.
        if (n <= 0) return Outcome::Disconnected;
        replies.clear();
        const bool quit = !Execute(buffer, static_cast<size_t>(n), replies);
        // Every 'R' of the block is answered before more input is awaited.
        if (!replies.empty() && !SendAll(client.Fd(), replies)) return Outcome::Disconnected;
        // The replies made before the Q were already sent above, before Quit is returned.
        if (quit) return Outcome::Quit;
    }
}

bool BitbangServer::Execute(const char* data, size_t size, std::string& replies) {
    for (size_t i = 0; i < size; ++i) {
        const char command = data[i];
        // Counts every byte, ignored ones and the Q included.
        ++FCommands;
        if (command >= '0' && command <= '7') {
            const int pins = command - '0';
            const bool tck = pins & 4;
            // Only a low-to-high change of TCK steps the chain, and never while TRST is held. For
            // example, "2" then "6" sets TMS with TCK low, then gives Step(true, false). Step's
            // TDO result is dropped here; TDO reaches the client only through R.
            if (tck && !FTck && !FTrst) FChain.Step(pins & 2, pins & 1);
            // TCK is tracked even while TRST is held, so if TRST is released with TCK high, TCK
            // must go low and then high again before the next step.
            FTck = tck;
        } else if (command == 'R') {
            replies += FChain.Tdo() ? '1' : '0';
        } else if (command >= 'r' && command <= 'u') {
            // (TRST, SRST) = r (0,0), s (0,1), t (1,0), u (1,1). TRST holds
            // the TAP controllers in Test-Logic-Reset; the devices have no
            // system reset.
            FTrst = command == 't' || command == 'u';
            // Each t or u resets the TAPs again as it arrives; r and s only release TRST.
            if (FTrst) FChain.TestReset();
        } else if (command == 'Q') {
            // Any commands after Q in the same block are not run.
            return false;
        }
        // 'B' and 'b' switch the blink LED; anything else is passed over.
    }
    return true;
}

} // namespace tvo::refhost
