#include "flow/ConsoleAppWrapper.h"

#include "flow/TextUtil.h"
#include "platform/Automation.h"
#include "platform/Dispatch.h"
#include "platform/Files.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tvo {

// ---------------------------------------------------------------------------
// Command lines.

static bool IsArgumentBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::vector<std::string> SplitCommandLine(std::string_view s) {
    std::vector<std::string> args;
    size_t i = 0;
    const size_t n = s.size();
    for (;;) {
        while (i < n && IsArgumentBlank(s[i]))
            ++i;
        if (i == n) break;
        std::string arg;
        bool quoted = false;
        while (i < n) {
            const char c = s[i];
            if (!quoted && IsArgumentBlank(c)) break;
            if (c == '\\') {
                size_t k = 0;
                while (i + k < n && s[i + k] == '\\')
                    ++k;
                if (i + k < n && s[i + k] == '"') {
                    arg.append(k / 2, '\\');
                    i += k;
                    if (k % 2) { // an escaped, literal quote
                        arg.push_back('"');
                        ++i;
                    }
                } else {
                    arg.append(k, '\\');
                    i += k;
                }
                continue;
            }
            if (c == '"') {
                quoted = !quoted;
                ++i;
                continue;
            }
            arg.push_back(c);
            ++i;
        }
        args.push_back(std::move(arg));
    }
    return args;
}

std::string QuoteCommandArgument(std::string_view arg) {
    if (!arg.empty() && arg.find_first_of(" \t\r\n\"") == std::string_view::npos) return std::string(arg);
    std::string r = "\"";
    size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            r.append(backslashes * 2 + 1, '\\');
        } else {
            r.append(backslashes, '\\');
        }
        backslashes = 0;
        r.push_back(c);
    }
    r.append(backslashes * 2, '\\'); // they stand before the closing quote
    r.push_back('"');
    return r;
}

// ---------------------------------------------------------------------------
// Output lines.

namespace {

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Length of the UTF-8 sequence that a lead byte announces (1 for a byte that
// cannot lead one).
size_t SequenceLength(unsigned char b) {
    if (b >= 0xF0 && b <= 0xF4) return 4;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xC2 && b <= 0xDF) return 2;
    return 1;
}

// Raw bytes as valid UTF-8: invalid bytes become the characters of the same
// value.
std::string DecodeOutput(std::string_view raw) {
    return Utf16ToUtf8(Utf8ToUtf16(raw));
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

} // namespace

void TConsoleOutputSplitter::Feed(std::string_view bytes) {
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == '\n') {
            if (!FAfterCR) FlushLine();
            FNewLine = true;
            FAfterCR = false;
        } else if (b == '\r') {
            FlushLine();
            FAfterCR = true;
        } else {
            FAfterCR = false;
            Append(b);
        }
    }
}

void TConsoleOutputSplitter::Append(unsigned char byte) {
    FBytes.push_back(static_cast<char>(byte));
    Settle(false);
}

// Counts the characters that the buffered bytes have completed, and cuts the
// line as soon as they reach the limit; a character that would take the line
// past it (two units of a surrogate pair, or the up to four characters of a
// sequence that does not decode) begins the next piece instead. A sequence
// still waiting for its continuation bytes is left for later (or, when final,
// taken as it is).
void TConsoleOutputSplitter::Settle(bool final) {
    while (FComplete < FBytes.size()) {
        const auto lead = static_cast<unsigned char>(FBytes[FComplete]);
        const size_t need = SequenceLength(lead);
        const size_t avail = FBytes.size() - FComplete;
        size_t k = 1;
        while (k < need && k < avail && IsContinuation(static_cast<unsigned char>(FBytes[FComplete + k])))
            ++k;
        if (k < need && k == avail && !final) return; // wait for the rest of the character
        const size_t units =
            lead < 0x80 ? 1 : Utf8ToUtf16(std::string_view(FBytes).substr(FComplete, k)).size();
        if (FUnits + units > MaxLineUnits) {
            CutPiece();
            continue;
        }
        FUnits += units;
        FComplete += k;
        if (FUnits == MaxLineUnits) CutPiece();
    }
}

// Delivers the whole characters buffered as a line of their own. The rest of
// a long line is not a redraw of this piece: it, too, begins a line, so that a
// reader of new lines only loses nothing.
void TConsoleOutputSplitter::CutPiece() {
    const std::string rest = FBytes.substr(FComplete);
    FBytes.resize(FComplete);
    FlushLine();
    FNewLine = true;
    FBytes = rest;
}

void TConsoleOutputSplitter::FlushLine() {
    Settle(true);
    if (OnCut) OnCut();
    std::string line = DecodeOutput(FBytes);
    FBytes.clear();
    FComplete = 0;
    FUnits = 0;
    // A file name line that the tool follows with its message: hold it back
    // and put it in front of the next line.
    if (EndsWith(line, "file Not found") || line.compare(0, 5, "File:") == 0) {
        // One held back already had no line after it: it goes on its own
        // rather than being lost.
        FlushPending();
        FPrefix = std::move(line);
        FHasPrefix = true;
        return;
    }
    if (FHasPrefix) {
        line = FPrefix + ": " + Trim(line);
        FPrefix.clear();
        FHasPrefix = false;
    }
    const bool newLine = FNewLine;
    FNewLine = false;
    if (OnLine) OnLine(line, newLine);
}

void TConsoleOutputSplitter::FlushPending() {
    if (!FHasPrefix) return;
    std::string line = std::move(FPrefix);
    FPrefix.clear();
    FHasPrefix = false;
    const bool newLine = FNewLine;
    FNewLine = false;
    if (OnLine) OnLine(line, newLine);
}

// ---------------------------------------------------------------------------
// The runner.

namespace {

constexpr int PollMilliseconds = 100;
constexpr int SliceMilliseconds = 10;
constexpr size_t ReadBlock = 513;
constexpr size_t DrainBudget = 64 * 1024;     // per drain while the program runs
constexpr size_t FinalDrainBudget = 16 << 20; // after it ended (helpers may still write)

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : FFd(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int Get() const { return FFd; }
    void Reset() {
        if (FFd >= 0) close(FFd);
        FFd = -1;
    }

private:
    int FFd = -1;
};

std::string SystemMessage(int code) {
    return std::strerror(code);
}

// The caller's PATH, replaced by the child's for the length of one run so
// that the program is searched for along the child's path.
class PathSwap {
public:
    explicit PathSwap(const std::vector<std::string>& env) {
        for (const auto& entry : env) {
            const size_t eq = entry.find('=');
            if (eq == std::string::npos || !SameText(std::string_view(entry).substr(0, eq), "PATH")) continue;
            if (const char* saved = getenv("PATH")) FSaved = saved;
            setenv("PATH", entry.c_str() + eq + 1, 1);
            FChanged = true;
            break;
        }
    }
    ~PathSwap() {
        if (!FChanged) return;
        if (FSaved)
            setenv("PATH", FSaved->c_str(), 1);
        else
            unsetenv("PATH");
    }
    PathSwap(const PathSwap&) = delete;
    PathSwap& operator=(const PathSwap&) = delete;

private:
    std::optional<std::string> FSaved;
    bool FChanged = false;
};

// Children started without waiting for them; reaped when they have ended so
// that they do not linger as zombies.
std::vector<pid_t>& DetachedChildren() {
    static std::vector<pid_t> children;
    return children;
}

void ReapDetachedChildren() {
    auto& children = DetachedChildren();
    std::erase_if(children, [](pid_t pid) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&Actions);
        posix_spawnattr_init(&Attr);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&Actions);
        posix_spawnattr_destroy(&Attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    posix_spawn_file_actions_t Actions;
    posix_spawnattr_t Attr;
};

void Check(int error, const char* what) {
    if (error) throw EOSError(error, std::string(what) + ": " + SystemMessage(error));
}

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

TConsoleAppWrapper::TConsoleAppWrapper(std::string AApplicationName, std::string AParameters,
                                       std::vector<std::string> AEnvStr, std::string AWorkDir,
                                       TOutputLineEvent AOnNewLine, TOutputLineEvent AOnUpdateLine,
                                       bool ARedirect, bool AUseProcessMsgs)
    : FApplicationName(std::move(AApplicationName)), FParameters(std::move(AParameters)),
      FEnvStr(std::move(AEnvStr)), FWorkDir(std::move(AWorkDir)), FOnNewLine(std::move(AOnNewLine)),
      FOnUpdateLine(std::move(AOnUpdateLine)), FRedirect(ARedirect), FHide(ARedirect),
      FUseProcessMsgs(AUseProcessMsgs), FWaitUntilFinish(ARedirect) {}

TConsoleAppWrapper::~TConsoleAppWrapper() {
    Abort();
}

std::string TConsoleAppWrapper::CommandLine() const {
    std::string app = FApplicationName;
    if (app.find(' ') != std::string::npos) {
        if (app.front() != '"') app.insert(app.begin(), '"');
        if (app.back() != '"') app.push_back('"');
    }
    return app + " " + FParameters;
}

void TConsoleAppWrapper::Pump() {
    if (FUseProcessMsgs && FOnProcessMessages)
        FOnProcessMessages();
    else
        sched_yield();
}

void TConsoleAppWrapper::KillGroup(int signal) {
    if (FProcessID <= 0 || FReaped) return;
    FKilledByUs = true;
    // The child leads its own group; while it is not reaped its id cannot be
    // taken by another process, so the signal reaches only what it started.
    killpg(FProcessID, signal);
}

bool TConsoleAppWrapper::ChildEnded() {
    if (FReaped) return true;
    if (FProcessID <= 0) return true;
    // Look without reaping: the zombie keeps the process and group id reserved
    // until Execute is done with them.
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(FProcessID), &info, WEXITED | WNOHANG | WNOWAIT) < 0) {
        // Someone else reaped it (a host that ignores SIGCHLD): it has ended,
        // its exit code is gone.
        if (errno == ECHILD) {
            FReaped = true;
            FStatus = 0;
            return true;
        }
        return false;
    }
    return info.si_pid == FProcessID;
}

uint32_t TConsoleAppWrapper::ExitCodeOf(int status) const {
    if (WIFEXITED(status)) return static_cast<uint32_t>(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        if (FKilledByUs && (sig == SIGKILL || sig == SIGTERM)) return STATUS_CONTROL_C_EXIT;
        return 128u + static_cast<uint32_t>(sig);
    }
    return 0;
}

// Reads what the pipe holds, up to `budget` bytes; answers false once the
// pipe is at its end (every writer gone).
static bool DrainPipe(int fd, size_t budget, TConsoleOutputSplitter& splitter) {
    char buffer[ReadBlock];
    size_t total = 0;
    while (total < budget) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            splitter.Feed(std::string_view(buffer, static_cast<size_t>(got)));
            total += static_cast<size_t>(got);
            continue;
        }
        if (got == 0) return false;
        if (errno == EINTR) continue;
        return true; // EAGAIN: nothing more for now
    }
    return true;
}

uint32_t TConsoleAppWrapper::Execute(int32_t ATimeoutSeconds, bool AResetTimeoutOnOutput,
                                     int AStdOutputHandle) {
    if (FExecuting) return 0;
    ReapDetachedChildren();
    PathSwap pathSwap(FEnvStr);

    const std::vector<std::string> argv = SplitCommandLine(CommandLine());
    if (argv.empty() || argv[0].empty())
        throw EOSError(ENOENT, "Cannot run a program: no program name given");
    if (!FWorkDir.empty() && !DirectoryExists(FWorkDir))
        throw EOSError(ENOENT,
                       "Cannot run " + argv[0] + ": the working folder " + FWorkDir + " does not exist");

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        const int error = errno;
        throw EOSError(error, "Cannot create a pipe: " + SystemMessage(error));
    }
    UniqueFd readEnd(fds[0]);
    UniqueFd writeEnd(fds[1]);

    SpawnSetup setup;
    Check(posix_spawn_file_actions_addopen(&setup.Actions, 0, "/dev/null", O_RDONLY, 0),
          "Cannot run a program");
    if (FRedirect) {
        if (FWaitUntilFinish) {
            const int out = AStdOutputHandle >= 0 ? AStdOutputHandle : writeEnd.Get();
            Check(posix_spawn_file_actions_adddup2(&setup.Actions, out, 1), "Cannot run a program");
            Check(posix_spawn_file_actions_adddup2(&setup.Actions, writeEnd.Get(), 2),
                  "Cannot run a program");
        } else {
            // Nobody will read the pipe: its output goes nowhere rather than
            // into a pipe whose reader is gone.
            if (AStdOutputHandle >= 0)
                Check(posix_spawn_file_actions_adddup2(&setup.Actions, AStdOutputHandle, 1),
                      "Cannot run a program");
            else
                Check(posix_spawn_file_actions_addopen(&setup.Actions, 1, "/dev/null", O_WRONLY, 0),
                      "Cannot run a program");
            Check(posix_spawn_file_actions_addopen(&setup.Actions, 2, "/dev/null", O_WRONLY, 0),
                  "Cannot run a program");
        }
    }
    if (!FWorkDir.empty())
        Check(posix_spawn_file_actions_addchdir_np(&setup.Actions, FWorkDir.c_str()), "Cannot run a program");
    // Its own process group (the job), default signal handling and no blocked
    // signals, whatever the host has set up for itself.
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    Check(posix_spawnattr_setflags(&setup.Attr,
                                   POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK),
          "Cannot run a program");
    Check(posix_spawnattr_setpgroup(&setup.Attr, 0), "Cannot run a program");
    Check(posix_spawnattr_setsigdefault(&setup.Attr, &all), "Cannot run a program");
    Check(posix_spawnattr_setsigmask(&setup.Attr, &none), "Cannot run a program");

    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (const auto& e : FEnvStr)
        env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);

    pid_t pid = 0;
    const int error = posix_spawnp(&pid, argv[0].c_str(), &setup.Actions, &setup.Attr, args.data(),
                                   FEnvStr.empty() ? environ : env.data());
    if (error) throw EOSError(error, "Cannot run " + argv[0] + ": " + SystemMessage(error));

    FExecuting = true;
    FProcessID = pid;
    FReaped = false;
    FStatus = 0;
    FKilledByUs = false;
    writeEnd.Reset(); // the pipe reports its end once the child and its helpers are gone

    if (!FWaitUntilFinish) {
        DetachedChildren().push_back(pid);
        FExecuting = false;
        FProcessID = 0;
        return 0;
    }

    // On every way out: a child still running is ended with everything it
    // started (an exception from a line handler must not leave it behind),
    // and the child is reaped.
    struct EndOfRun {
        TConsoleAppWrapper& R;
        ~EndOfRun() {
            if (!R.FReaped && R.FProcessID > 0) {
                if (!R.ChildEnded()) R.KillGroup(SIGKILL);
                int status = 0;
                if (!R.FReaped && waitpid(R.FProcessID, &status, 0) == R.FProcessID) R.FStatus = status;
                R.FReaped = true;
            }
            R.FExecuting = false;
            R.FProcessID = 0;
            R.FSplitter.OnCut = nullptr;
            R.FSplitter.OnLine = nullptr;
        }
    } endOfRun{*this};

    fcntl(readEnd.Get(), F_SETFL, fcntl(readEnd.Get(), F_GETFL) | O_NONBLOCK);
    bool pipeOpen = true;
    int ticks = 0;
    FSplitter = TConsoleOutputSplitter();
    FSplitter.OnCut = [&] {
        if (AResetTimeoutOnOutput) ticks = 0;
    };
    FSplitter.OnLine = [&](const std::string& line, bool newLine) {
        if (newLine) {
            if (FOnNewLine) FOnNewLine(line);
        } else if (FOnUpdateLine) {
            FOnUpdateLine(line);
        }
        Pump();
    };

    // Waits up to one poll period for the child to end, reading its output as
    // it comes so that it never blocks on a full pipe.
    const auto waitForChild = [&] {
        const int64_t deadline = NowMs() + PollMilliseconds;
        while (!ChildEnded()) {
            const int64_t left = deadline - NowMs();
            if (left <= 0) return false;
            pollfd p{readEnd.Get(), POLLIN, 0};
            const int slice = static_cast<int>(std::min<int64_t>(left, SliceMilliseconds));
            if (pipeOpen) {
                if (poll(&p, 1, slice) > 0) pipeOpen = DrainPipe(readEnd.Get(), DrainBudget, FSplitter);
            } else {
                poll(nullptr, 0, slice);
            }
        }
        return true;
    };

    bool timedOut = false;
    while (!waitForChild()) {
        Pump();
        if (pipeOpen) pipeOpen = DrainPipe(readEnd.Get(), DrainBudget, FSplitter);
        ++ticks;
        if (double(ticks) * PollMilliseconds > double(ATimeoutSeconds) * 1000.0) {
            timedOut = true;
            break;
        }
    }
    if (pipeOpen) DrainPipe(readEnd.Get(), FinalDrainBudget, FSplitter);

    uint32_t exitCode = STILL_ACTIVE;
    if (!timedOut) {
        int status = 0;
        if (!FReaped && waitpid(FProcessID, &status, 0) == FProcessID) FStatus = status;
        FReaped = true;
        exitCode = ExitCodeOf(FStatus);
    }
    FSplitter.FlushLine();
    FSplitter.FlushPending();
    if (timedOut) KillGroup(SIGKILL); // reaped on the way out
    return exitCode;
}

void TConsoleAppWrapper::Abort() {
    if (!FExecuting) return;
    KillGroup(SIGKILL);
    FExecuting = false;
}

void TConsoleAppWrapper::Terminate(int32_t Timeout) {
    if (!FExecuting || FProcessID <= 0) return;
    KillGroup(SIGTERM);
    const int64_t deadline = NowMs() + std::max<int32_t>(Timeout, 0);
    bool ended = ChildEnded();
    while (!ended && NowMs() < deadline) {
        poll(nullptr, 0, SliceMilliseconds);
        ended = ChildEnded();
    }
    if (!ended) Abort();
    FExecuting = false;
}

} // namespace tvo
