// tvo-host as a person or a script runs it: a separate process from the build
// folder, started without a shell, its output caught in files.
#pragma once

#include "platform/Files.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace tvo::test {

struct HostRun {
    int Exit = -1; // -1: it did not end by itself
    std::string Out, Err;
};

// Runs tvo-host with the arguments and an options store of its own; waits for
// it to end.
inline HostRun RunHost(const std::vector<std::string>& args) {
    char folderTemplate[] = "/tmp/tvo-host-XXXXXX";
    const char* made = mkdtemp(folderTemplate);
    if (!made) return {};
    const std::string folder = made;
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
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return run;
}

} // namespace tvo::test
