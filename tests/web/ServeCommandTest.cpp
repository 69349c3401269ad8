// tvo-host serve as a script runs it: the port it prints, its end after
// --seconds, and bad arguments.
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace tvo {
namespace {

struct HostRun {
    int Exit = -1;
    std::string Out, Err;
};

// Runs tvo-host from the build folder, its output caught in files.
HostRun RunHost(std::vector<std::string> args) {
    char folderTemplate[] = "/tmp/tvo-serve-XXXXXX";
    const std::string folder = mkdtemp(folderTemplate);
    const std::string outPath = folder + "/out", errPath = folder + "/err";
    std::vector<std::string> argv = {ProgramFolder() + "tvo-host", "--options", folder + "/options"};
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0) _exit(127);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> raw;
        for (auto& a : argv)
            raw.push_back(a.data());
        raw.push_back(nullptr);
        execv(raw[0], raw.data());
        _exit(127);
    }
    HostRun run;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.Exit = WEXITSTATUS(status);
    run.Out = ReadFileBytes(outPath).value_or("");
    run.Err = ReadFileBytes(errPath).value_or("");
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    std::remove((folder + "/options").c_str());
    rmdir(folder.c_str());
    return run;
}

TEST(ServeCommand, ServesUntilItsTimeIsUp) {
    const HostRun run = RunHost({"serve", "37", "--seconds", "1"});
    EXPECT_EQ(run.Exit, 0) << run.Err;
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
        EXPECT_EQ(run.Out.find("serve-port"), std::string::npos) << "served despite " << run.Err;
    }
}

} // namespace
} // namespace tvo
