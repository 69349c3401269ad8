/*
 * Starts a program with fork and execve, with its standard output and standard error both sent
 * into one pipe whose read end the parent keeps. Output is gathered by poll-bounded reads into one
 * buffer, which ReadLine hands out line by line while Output() keeps all of it. Wait drains the
 * pipe until it closes before it reaps the process, so nothing written just before exit is lost,
 * and on timeout it stops the process. Stop tries SIGTERM for about a second, then SIGKILL, and
 * records -1 so later calls do nothing.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tvo::test {

// Walks PATH, or /usr/bin:/bin when PATH is unset, and returns the first candidate this process
// may execute; an empty entry stands for the current folder.
std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

ChildProcess::ChildProcess(const std::vector<std::string>& args) {
    int fds[2];
    // O_CLOEXEC keeps both pipe ends out of the new program; dup2 does not copy that flag, so only
    // the copies on 1 and 2 survive execve.
    if (pipe2(fds, O_CLOEXEC) < 0) throw std::runtime_error("pipe failed");
    // argv points into the strings of args, and argv[0] must be a full path because execve does no
    // PATH search, which is what FindProgram is for.
    std::vector<char*> argv;
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    FPid = fork();
    if (FPid < 0) throw std::runtime_error("fork failed");
    if (FPid == 0) {
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        execve(argv[0], argv.data(), environ);
        // Reached only when execve failed; 127 becomes the exit code Wait reports, and _exit skips
        // the exit handlers and buffers copied from the parent.
        _exit(127);
    }
    // With the parent's write end closed, read sees end of file once the child's copies are
    // closed.
    close(fds[1]);
    FOut = fds[0];
}

ChildProcess::~ChildProcess() {
    Stop();
    if (FOut >= 0) close(FOut);
}

void ChildProcess::Stop() {
    if (FExit || FPid <= 0) return;
    kill(FPid, SIGTERM);
    // Up to 50 checks, 20 ms apart, so about one second, before SIGKILL.
    for (int i = 0; i < 50; ++i) {
        int status = 0;
        if (waitpid(FPid, &status, WNOHANG) == FPid) {
            // -1 marks a stopped process, so a later Wait returns -1 at once.
            FExit = -1;
            return;
        }
        usleep(20000);
    }
    kill(FPid, SIGKILL);
    int status = 0;
    waitpid(FPid, &status, 0);
    FExit = -1;
}

// Appends at most 4096 bytes per call. Returns false on timeout, poll error or end of file; end of
// file or a read error also closes the pipe and sets FOut to -1, which is what lets Wait go on to
// reap.
bool ChildProcess::ReadMore(std::chrono::milliseconds limit) {
    if (FOut < 0) return false;
    pollfd fd{FOut, POLLIN, 0};
    const int ready = poll(&fd, 1, static_cast<int>(limit.count()));
    if (ready <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(FOut, buffer, sizeof buffer);
    if (n <= 0) {
        close(FOut);
        FOut = -1;
        return false;
    }
    FOutput.append(buffer, static_cast<size_t>(n));
    return true;
}

// FLineStart is the first byte not yet returned, so lines are handed out without erasing FOutput;
// a last piece that has no newline is never returned as a line.
std::optional<std::string> ChildProcess::ReadLine(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const size_t end = FOutput.find('\n', FLineStart);
        if (end != std::string::npos) {
            std::string line = FOutput.substr(FLineStart, end - FLineStart);
            FLineStart = end + 1;
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !ReadMore(left)) return std::nullopt;
    }
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!FExit) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            Stop();
            return std::nullopt;
        }
        if (FOut >= 0) {
            // Reads in slices of at most 100 ms so the deadline is checked again.
            ReadMore(std::chrono::milliseconds(std::min<long>(left.count(), 100)));
            continue;
        }
        int status = 0;
        const pid_t done = waitpid(FPid, &status, WNOHANG);
        if (done == FPid) {
            // A process ended by a signal reports 128 plus its number, as shells do, so SIGKILL
            // gives 137.
            FExit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        usleep(10000);
    }
    return FExit;
}

} // namespace tvo::test
