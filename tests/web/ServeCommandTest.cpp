// tvo-host serve as a script runs it: the port it prints, its end after
// --seconds, and bad arguments.
#include "tests/HostProcess.h"

#include <gtest/gtest.h>

namespace tvo {
namespace {

using test::HostRun;
using test::RunHost;

// Kind 37 run for one second must serve, report where it serves and then stop by itself with exit
// code 0, all without being killed.
TEST(ServeCommand, ServesUntilItsTimeIsUp) {
    const HostRun run = RunHost({"serve", "37", "--seconds", "1"});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    // rfind at position 0 matches only at the start, so the port line must come before anything
    // else the command prints.
    EXPECT_EQ(run.Out.rfind("serve-port: ", 0), 0u) << run.Out;
    EXPECT_NE(run.Out.find("serve-url: http://127.0.0.1:"), std::string::npos);
    EXPECT_NE(run.Out.find("serve: stopped"), std::string::npos);
}

TEST(ServeCommand, BadArgumentsAreUsageErrors) {
    struct Case {
        std::vector<std::string> Args;
        int Exit;
        const char* Says;
    };
    // Exit 2 marks arguments rejected before anything starts; exit 1 marks arguments that parse
    // but cannot be carried out, such as a kind with no driver or a project folder without its
    // project.ini.
    const Case cases[] = {
        {{"serve"}, 2, "usage: tvo-host serve"},
        {{"serve", "37", "38"}, 2, "usage: tvo-host serve"},
        {{"serve", "x"}, 2, "kind is not a number"},
        {{"serve", "37", "--port", "70000"}, 2, "--port takes a port"},
        {{"serve", "37", "--port"}, 2, "needs a value"},
        {{"serve", "37", "--seconds", "0"}, 2, "--seconds must be positive"},
        {{"serve", "37", "--colour", "blue"}, 2, "unknown option: --colour"},
        {{"serve", "9999"}, 1, "no driver for kind 9999"},
        {{"serve", "37", "--seconds", "1", "--project", "/nonexistent/fpga"}, 1, "project.ini"},
    };
    for (const Case& c : cases) {
        const HostRun run = RunHost(c.Args);
        EXPECT_EQ(run.Exit, c.Exit) << c.Args.back() << ": " << run.Err;
        EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
        // No case may print a port line, so none of them got as far as listening.
        EXPECT_EQ(run.Out.find("serve-port"), std::string::npos) << "served despite " << run.Err;
    }
}

} // namespace
} // namespace tvo
