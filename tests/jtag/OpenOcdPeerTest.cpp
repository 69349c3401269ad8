// OpenOCD, an independent JTAG master, against the simulated board through
// its remote_bitbang server: it must find the device, load a bitstream from
// the bitstream writer and read DONE back from the status register, as it
// does with real hardware.
#include "ChildProcess.h"
#include "JtagTestSupport.h"
#include "refhost/sim/BitbangServer.h"
#include "refhost/sim/ConfigPackets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace tvo::refhost::test {
namespace {

using tvo::test::ChildProcess;
using tvo::test::FindProgram;
using namespace std::chrono_literals;

// The command line of OpenOCD against a bitbang server on this machine.
std::vector<std::string> OpenOcd(const std::string& program, uint16_t port,
                                 const std::vector<std::string>& commands) {
    // OpenOCD connects over loopback to the bitbang server on the given port, loads the xc7 target
    // script and runs init, then the caller's commands in order.
    std::vector<std::string> args = {program,
                                     "-c",
                                     "adapter driver remote_bitbang",
                                     "-c",
                                     "remote_bitbang host 127.0.0.1",
                                     "-c",
                                     "remote_bitbang port " + std::to_string(port),
                                     "-f",
                                     "cpld/xilinx-xc7.cfg",
                                     "-c",
                                     "init"};
    for (const auto& command : commands) {
        args.push_back("-c");
        args.push_back(command);
    }
    // shutdown comes last so OpenOCD exits once the commands are done, which lets the caller wait
    // for its exit code.
    args.push_back("-c");
    args.push_back("shutdown");
    return args;
}

// The value OpenOCD prints for `virtex2 read_stat`; nullopt when it printed none.
std::optional<uint32_t> PrintedStatus(const std::string& output) {
    const std::string key = "virtex2 status register: 0x";
    // Only the first print is read, so callers pass a substring of the output to pick the read
    // before or after the load.
    const size_t at = output.find(key);
    if (at == std::string::npos || output.size() < at + key.size() + 8) return std::nullopt;
    const std::string digits = output.substr(at + key.size(), 8);
    // Exactly eight lowercase hex digits must follow the key; a shorter tail or any other
    // character answers nullopt instead of a misread number.
    if (digits.find_first_not_of("0123456789abcdef") != std::string::npos) return std::nullopt;
    return static_cast<uint32_t>(std::stoul(digits, nullptr, 16));
}

class OpenOcdPeer : public ::testing::Test {
protected:
    void SetUp() override {
        FOpenOcd = FindProgram("openocd");
        // Skipping in SetUp keeps the test body from running without the program.
        if (FOpenOcd.empty()) GTEST_SKIP() << "openocd is not installed; scripts/install-deps installs it";
    }
    std::string FOpenOcd;
};

TEST_F(OpenOcdPeer, FindsTheDeviceLoadsABitstreamAndReadsDone) {
    // OpenOCD loads no JSTART: a bitstream that starts on CCLK starts by
    // itself, one that starts on the JTAG clock does not.
    for (const StartupClock startup : {StartupClock::Cclk, StartupClock::Jtag}) {
        // started is the expected DONE state, checked both in OpenOCD's last status print and in
        // the simulator.
        const bool started = startup == StartupClock::Cclk;
        SCOPED_TRACE(started ? "cclk" : "jtag");
        ScratchFolder scratch;
        BitstreamContent content = ContentFor(Xc7vx330t(), 20);
        content.Startup = startup;
        const std::string file = scratch.Write("design.bit", BitstreamBytes(content, BitstreamFormat::Bit));
        ChainSimulator chain({Xc7vx330t()});
        // Given port 0, the server's listening port is read back through Port() to build OpenOCD's
        // command line.
        BitbangServer server(chain, 0);
        BitbangServer::Outcome outcome = BitbangServer::Outcome::Stopped;
        // ServeOne blocks for up to 120 seconds, so it runs on its own thread while this one runs
        // OpenOCD; outcome is read only after join, which orders the thread's write before the
        // read.
        std::thread serving([&] { outcome = server.ServeOne(120s); });

        ChildProcess openocd(
            OpenOcd(FOpenOcd, server.Port(),
                    {"scan_chain", "virtex2 read_stat 0", "pld load 0 " + file, "virtex2 read_stat 0"}));
        const auto exit = openocd.Wait(120s);
        // On a timeout, stopping the server keeps join from waiting out the server's own 120
        // seconds.
        if (!exit) server.Stop(); // otherwise the server sees OpenOCD go
        serving.join();
        const std::string& output = openocd.Output();
        ASSERT_TRUE(exit.has_value()) << output;
        EXPECT_EQ(*exit, 0) << output;
        EXPECT_NE(output.find("tap/device found: 0x03667093"), std::string::npos) << output;
        EXPECT_EQ(output.find("UNEXPECTED"), std::string::npos) << output;
        const size_t load = output.find("pld load");
        // Searching only the text before "pld load" keeps the first status read from being
        // confused with the second; without that marker the whole output is searched.
        const auto before = PrintedStatus(output.substr(0, load == std::string::npos ? output.size() : load));
        ASSERT_TRUE(before.has_value()) << output;
        EXPECT_EQ(*before & config::stat::DONE, 0u);
        // rfind finds the last status print, the read after the load.
        const size_t last = output.rfind("virtex2 status register");
        ASSERT_NE(last, std::string::npos);
        const auto after = PrintedStatus(output.substr(last));
        ASSERT_TRUE(after.has_value()) << output;
        EXPECT_EQ((*after & config::stat::DONE) != 0, started) << output;
        EXPECT_EQ(*after & (config::stat::CRC_ERROR | config::stat::ID_ERROR), 0u);
        EXPECT_EQ(chain.Device(0).Done(), started);
        // Twenty frames per die were written, so the die holds 20 frames of words whether or not
        // startup followed.
        EXPECT_EQ(chain.Device(0).Die(0).FrameWords(), 20u * config::WordsPerFrame);
        // A quit from OpenOCD's shutdown or a dropped connection both count as a normal end;
        // Stopped, the value set before serving, is not accepted.
        EXPECT_TRUE(outcome == BitbangServer::Outcome::Quit ||
                    outcome == BitbangServer::Outcome::Disconnected);
    }
}

// tvo-host serving the board that the plug-in worked on.
class ServedHost {
public:
    // Collects the child's output lines until the bitbang-port line appears; Port stays 0 if the
    // output ends or no line comes within 60 seconds, which the tests assert against.
    explicit ServedHost(const std::vector<std::string>& args) : FProcess(args) {
        while (auto line = FProcess.ReadLine(60s)) {
            Lines.push_back(*line);
            if (line->rfind("bitbang-port: ", 0) == 0) {
                // 14 is the length of "bitbang-port: ".
                Port = static_cast<uint16_t>(std::stoi(line->substr(14)));
                break;
            }
        }
    }
    std::optional<int> Wait() { return FProcess.Wait(60s); }
    const std::string& Output() const { return FProcess.Output(); }
    // The value of the first "key: value" result line with this key.
    std::string Value(const std::string& key) const {
        // rfind with position 0 is a starts-with test; only the lines collected up to the port
        // line are searched.
        for (const auto& line : Lines)
            if (line.rfind(key + ": ", 0) == 0) return line.substr(key.size() + 2);
        // A missing key answers a descriptive text rather than an empty string, so a failed
        // comparison shows which line was absent.
        return "(no " + key + " line)";
    }
    std::vector<std::string> Lines;
    uint16_t Port = 0;

private:
    ChildProcess FProcess;
};

std::string HostProgram() {
    std::error_code error;
    // tvo-host is expected beside this test binary, found through the /proc/self/exe link; if the
    // link can't be read, the answer is the bare name tvo-host.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (self.parent_path() / "tvo-host").string();
}

TEST_F(OpenOcdPeer, SeesWhatThePluginDidToTheServedBoard) {
    ScratchFolder scratch;
    const std::string file =
        scratch.Write("design.bit", BitstreamBytes(ContentFor(Xc7vx330t()), BitstreamFormat::Bit));
    const std::string state = scratch.Path("board.state");
    // Carries the same four values as Xc7vx330t(), separated by colons.
    const std::string chain = "XC7VX330T:0x03667093:6:2285";
    // Each status read is a separate OpenOCD run against the served port; a bad exit or a missing
    // print records a failure but still answers 0, so the DONE checks that follow still run.
    auto readStat = [&](uint16_t port) {
        ChildProcess openocd(OpenOcd(FOpenOcd, port, {"virtex2 read_stat 0"}));
        const auto exit = openocd.Wait(60s);
        EXPECT_EQ(exit, std::optional<int>(0)) << openocd.Output();
        const auto status = PrintedStatus(openocd.Output());
        EXPECT_TRUE(status.has_value()) << openocd.Output();
        return status.value_or(0);
    };

    // The host programs the board and then serves it over bitbang, so OpenOCD can read its status
    // before the host exits.
    ServedHost programmed({HostProgram(), "program", "0", file, "--chain", chain, "--board-state", state,
                           "--serve-bitbang", "0", "--serve-seconds", "60"});
    ASSERT_NE(programmed.Port, 0) << programmed.Output();
    // State 2 is what the driver reports after programming and 1 after clearing, as the
    // DeviceOperations tests also show.
    EXPECT_EQ(programmed.Value("state"), "2");
    EXPECT_NE(readStat(programmed.Port) & config::stat::DONE, 0u);
    EXPECT_EQ(programmed.Wait(), std::optional<int>(0)) << programmed.Output();

    // The next command finds the programmed board in the state file; the
    // plug-in clears it, and OpenOCD sees DONE low.
    ServedHost cleared({HostProgram(), "reset", "0", "--board-state", state, "--serve-bitbang", "0",
                        "--serve-seconds", "60"});
    ASSERT_NE(cleared.Port, 0) << cleared.Output();
    // The reset run only has a configured device to clear because it loads the board state written
    // by the program run.
    EXPECT_EQ(cleared.Value("reset"), "true");
    EXPECT_EQ(cleared.Value("state"), "1");
    EXPECT_EQ(readStat(cleared.Port) & config::stat::DONE, 0u);
    EXPECT_EQ(cleared.Wait(), std::optional<int>(0)) << cleared.Output();
}

} // namespace
} // namespace tvo::refhost::test
