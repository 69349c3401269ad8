// Runs an outside program for a test: output captured (stdout and stderr
// together), a bounded wait, and the process stopped by its own id when the
// test is done with it.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tvo::test {

// The full path of a program on PATH, empty when there is none.
std::string FindProgram(const std::string& name);

class ChildProcess {
public:
    // Throws std::runtime_error when the program cannot be started.
    explicit ChildProcess(const std::vector<std::string>& args);
    ~ChildProcess(); // stops the process if it still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of output, or nullopt when the process ended or the time is up.
    std::optional<std::string> ReadLine(std::chrono::milliseconds limit);
    // Waits for the end; the rest of the output is collected. nullopt when
    // the time is up (the process is then stopped).
    std::optional<int> Wait(std::chrono::milliseconds limit);
    // Everything read so far.
    const std::string& Output() const { return FOutput; }

private:
    bool ReadMore(std::chrono::milliseconds limit);
    void Stop();
    pid_t FPid = -1;
    int FOut = -1;
    std::string FOutput;
    size_t FLineStart = 0;
    std::optional<int> FExit;
};

} // namespace tvo::test
