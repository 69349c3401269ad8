// Runs one external console program, captures what it writes to standard
// output and standard error through one pipe, cuts the stream into lines and
// hands each line to its owner, while the caller keeps the host alive by
// pumping its event loop. Used by the vendor-tool stages of the build flow;
// the runner itself knows nothing of flows, options or messages.
//
// On Linux the program is started with posix_spawn, directly and never
// through a shell. The command line is the program name (quoted when it holds
// a blank) followed by a blank and the parameters; it is split into the
// program and its arguments by these rules, which are those of the usual
// Windows C runtime so that command texts written for the vendor tools keep
// their meaning:
//   - arguments are separated by blanks (spaces, tabs, line breaks) outside
//     quotes;
//   - a double quote opens or closes a quoted part, in which blanks belong to
//     the argument; the quote itself is not part of it ("" is an empty
//     argument);
//   - 2n backslashes followed by a double quote stand for n backslashes and
//     the quote opens or closes a quoted part; 2n+1 backslashes followed by a
//     double quote stand for n backslashes and a literal double quote;
//   - a backslash that is not followed by a double quote is a backslash.
// Nothing else is special: ; $ ` * ? < > | & and the like reach the program as
// they are. QuoteCommandArgument writes one argument by these rules.
//
// The child runs in a process group of its own, which stands for the job:
// Abort and the time-out kill the whole group, so that helper programs that a
// tool starts go with it.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace tvo {

// An error of the operating system, with its code (errno) and message.
class EOSError : public std::runtime_error {
public:
    EOSError(int code, const std::string& message) : std::runtime_error(message), Code(code) {}
    int Code;
};

using TOutputLineEvent = std::function<void(const std::string& ALine)>;
using TProcessMessagesEvent = std::function<void()>;

// Exit codes of the runner's own making.
constexpr uint32_t STILL_ACTIVE = 259;                 // the run timed out
constexpr uint32_t STATUS_CONTROL_C_EXIT = 0xC000013A; // the runner ended the program

// Splits a command line into program and arguments by the rules above.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);
// One argument written so that SplitCommandLine gives it back unchanged
// (quoted only when it needs to be).
std::string QuoteCommandArgument(std::string_view argument);

// Cuts a byte stream into lines. Bytes are decoded as UTF-8; a byte that is
// not part of a valid UTF-8 sequence is kept as the character of the same
// value, so nothing is lost. A carriage return ends a line; a line feed ends
// a line too unless it directly follows a carriage return (so CR LF and a
// bare LF both end one line), and marks the next line as a new one; text
// ended by a bare carriage return is a redraw of the line before it (a
// progress counter). A long line is delivered in pieces of at most 513
// UTF-16 units without waiting for its end (a piece ends early rather than
// split a character), and its rest begins a new line. A line that begins with
// "File:" or ends with "file Not found" is held back and prefixed to the next
// line ("File: x.ngd: next line"); one followed by another such line is
// delivered on its own.
class TConsoleOutputSplitter {
public:
    static constexpr size_t MaxLineUnits = 513;

    // Called for every line cut (also a held-back one), before delivery.
    std::function<void()> OnCut;
    // Called for every line delivered; newLine tells whether it begins a new
    // output line or redraws the one before.
    std::function<void(const std::string& line, bool newLine)> OnLine;

    void Feed(std::string_view bytes);
    // Cuts what is buffered as a line (an empty one when nothing is).
    void FlushLine();
    // A held-back "File:" line that no further line followed is delivered on
    // its own, so that it is not lost.
    void FlushPending();

private:
    void Append(unsigned char byte);
    void Settle(bool final);
    void CutPiece();

    std::string FBytes;    // the line so far, raw
    size_t FComplete = 0;  // FBytes[0, FComplete) holds whole characters
    size_t FUnits = 0;     // UTF-16 units of those characters
    bool FNewLine = true;  // the next line delivered begins a new line
    bool FAfterCR = false; // the last byte was a carriage return
    std::string FPrefix;   // a held-back "File:" line
    bool FHasPrefix = false;
};

class TConsoleAppWrapper {
public:
    // ARedirect sets Redirect, Hide and WaitUntilFinish at once.
    TConsoleAppWrapper(std::string AApplicationName, std::string AParameters,
                       std::vector<std::string> AEnvStr, std::string AWorkDir, TOutputLineEvent AOnNewLine,
                       TOutputLineEvent AOnUpdateLine, bool ARedirect, bool AUseProcessMsgs);
    ~TConsoleAppWrapper(); // aborts a program still running
    TConsoleAppWrapper(const TConsoleAppWrapper&) = delete;
    TConsoleAppWrapper& operator=(const TConsoleAppWrapper&) = delete;

    // Runs the program once and answers its exit code: STILL_ACTIVE when the
    // time-out ended the run, STATUS_CONTROL_C_EXIT when Abort or Terminate
    // ended it, 128 + the signal number when another signal killed it, and 0
    // at once when WaitUntilFinish is false or a run is already in progress.
    // The time-out counts 100 ms polls; AResetTimeoutOnOutput restarts it at
    // every line. AStdOutputHandle, when not -1, is a file descriptor that
    // replaces the pipe as standard output (standard error stays on the pipe).
    // A program that cannot be started raises EOSError with the system's
    // message.
    uint32_t Execute(int32_t ATimeoutSeconds, bool AResetTimeoutOnOutput, int AStdOutputHandle = -1);
    // Kills the program and everything it started, at once.
    void Abort();
    // Asks the program and everything it started to close (SIGTERM), waits up
    // to Timeout milliseconds for the program to end, then aborts it.
    void Terminate(int32_t Timeout);

    // The command line of a run: the program name, quoted when it holds a
    // blank, a blank, and the parameters.
    std::string CommandLine() const;

    const std::string& ApplicationName() const { return FApplicationName; }
    void SetApplicationName(std::string value) { FApplicationName = std::move(value); }
    const std::string& Parameters() const { return FParameters; }
    void SetParameters(std::string value) { FParameters = std::move(value); }
    // The child's environment, entries "name=value"; empty means that the
    // child inherits the caller's environment.
    const std::vector<std::string>& EnvStr() const { return FEnvStr; }
    void SetEnvStr(std::vector<std::string> value) { FEnvStr = std::move(value); }
    const std::string& WorkDir() const { return FWorkDir; }
    void SetWorkDir(std::string value) { FWorkDir = std::move(value); }
    void SetOnNewLine(TOutputLineEvent value) { FOnNewLine = std::move(value); }
    void SetOnUpdateLine(TOutputLineEvent value) { FOnUpdateLine = std::move(value); }
    bool Redirect() const { return FRedirect; }
    void SetRedirect(bool value) { FRedirect = value; }
    // Kept for callers written for windowed systems; a console program has no
    // window to hide here.
    bool Hide() const { return FHide; }
    void SetHide(bool value) { FHide = value; }
    bool UseProcessMsgs() const { return FUseProcessMsgs; }
    void SetUseProcessMsgs(bool value) { FUseProcessMsgs = value; }
    bool WaitUntilFinish() const { return FWaitUntilFinish; }
    void SetWaitUntilFinish(bool value) { FWaitUntilFinish = value; }
    // One turn of the host's event loop, called while waiting when
    // UseProcessMsgs is set (without it the runner only yields).
    void SetOnProcessMessages(TProcessMessagesEvent value) { FOnProcessMessages = std::move(value); }

    bool Executing() const { return FExecuting; }
    pid_t ProcessID() const { return FProcessID; }

private:
    void Pump();
    void Drain(int fd, size_t budget);
    bool ChildEnded(); // reaps the child when it has ended
    void WaitForChild(int pipeFd, int milliseconds);
    void KillGroup(int signal);
    uint32_t ExitCodeOf(int status) const;

    std::string FApplicationName;
    std::string FParameters;
    std::vector<std::string> FEnvStr;
    std::string FWorkDir;
    TOutputLineEvent FOnNewLine;
    TOutputLineEvent FOnUpdateLine;
    bool FRedirect;
    bool FHide;
    pid_t FProcessID = 0; // the child, also its process group (0: none)
    bool FExecuting = false;
    bool FUseProcessMsgs;
    bool FWaitUntilFinish;
    TProcessMessagesEvent FOnProcessMessages;

    bool FReaped = false; // the child has been waited for; FStatus holds its end
    int FStatus = 0;
    bool FKilledByUs = false; // Abort, Terminate or the time-out ended it
    TConsoleOutputSplitter FSplitter;
};

} // namespace tvo
