#include "flow/ConsoleAppWrapper.h"

#include "TestSupport.h"
#include "platform/Automation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace tvo {
namespace {

using test::ReadText;
using test::StandinTool;
using test::TempDir;

// What a run delivered: "N:" for a new line, "U:" for a redrawn one.
struct Recorder {
    std::vector<std::string> Lines;
    TOutputLineEvent NewLine() {
        return [this](const std::string& line) { Lines.push_back("N:" + line); };
    }
    TOutputLineEvent UpdateLine() {
        return [this](const std::string& line) { Lines.push_back("U:" + line); };
    }
};

// Runs the stand-in tool with the given arguments and records its lines.
struct ToolRun {
    Recorder Out;
    TConsoleAppWrapper Runner;
    explicit ToolRun(const std::string& args, std::vector<std::string> env = {}, std::string workDir = {})
        : Runner(StandinTool(), args, std::move(env), std::move(workDir), Out.NewLine(), Out.UpdateLine(),
                 true, true) {}
    uint32_t Execute(int32_t timeoutSeconds = 60, bool reset = false) {
        return Runner.Execute(timeoutSeconds, reset);
    }
};

TEST(CommandLine, ProgramQuotingAndParameters) {
    struct Case {
        const char* App;
        const char* Params;
        const char* Expected;
    } cases[] = {
        {"/opt/my tools/map", "-w top.ngd", "\"/opt/my tools/map\" -w top.ngd"},
        {"\"/opt/my tools/map\"", "-w", "\"/opt/my tools/map\" -w"},
        {"/opt/my tools/map\"", "", "\"/opt/my tools/map\" "},
        {"/opt/tools/map", "", "/opt/tools/map "},
    };
    for (const auto& c : cases) {
        TConsoleAppWrapper runner(c.App, c.Params, {}, {}, nullptr, nullptr, true, false);
        EXPECT_EQ(runner.CommandLine(), c.Expected) << c.App;
    }
}

TEST(CommandLine, SplitRules) {
    struct Case {
        const char* Line;
        std::vector<std::string> Args;
    } cases[] = {
        {"  map  -o  top.ncd ", {"map", "-o", "top.ncd"}},
        {"\"/opt/my tools/map\" \"a b\" c", {"/opt/my tools/map", "a b", "c"}},
        {"x \"\" y", {"x", "", "y"}},
        {"say a\\\"b", {"say", "a\"b"}},                    // \" is a literal quote
        {"say \"dir\\\\\" next", {"say", "dir\\", "next"}}, // \\" is a backslash, then the quote
        {"C:\\Xilinx\\bin\\map.exe -p", {"C:\\Xilinx\\bin\\map.exe", "-p"}},
        {"a;b $HOME `id` |&<>*", {"a;b", "$HOME", "`id`", "|&<>*"}},
        {"ab\"c d\"e", {"abc de"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitCommandLine(c.Line), c.Args) << c.Line;

    for (std::string arg : {"plain", "", "two words", "quote\"inside", "trailing\\", "both \\\"\\", "\t"}) {
        EXPECT_EQ(SplitCommandLine("tool " + QuoteCommandArgument(arg)),
                  (std::vector<std::string>{"tool", arg}))
            << arg;
    }
}

TEST(ConsoleRunner, LinesAndFinalFlush) {
    struct Case {
        const char* Output;
        std::vector<std::string> Lines;
    } cases[] = {
        // CR LF: one line each, then the final flush delivers an empty line.
        {"one\\r\\ntwo\\r\\n", {"N:one", "N:two", "N:"}},
        // A bare LF ends a line as well.
        {"one\\ntwo\\n", {"N:one", "N:two", "N:"}},
        // A last line without a line end arrives with the final flush.
        {"one\\r\\ntail", {"N:one", "N:tail"}},
        // Progress redrawn with bare CRs: the first text after a line feed is
        // a new line, the following ones redraw it.
        {"first\\r\\n10%\\r20%\\r", {"N:first", "N:10%", "U:20%", "U:"}},
        {"50%\\r100%\\ndone\\n", {"N:50%", "U:100%", "N:done", "N:"}},
        // A "File:" line is held back and put in front of the next one, trimmed.
        {"File: top.ngd\\r\\n   cannot open  \\r\\nnext\\r\\n",
         {"N:File: top.ngd: cannot open", "N:next", "N:"}},
        {"top.ucf file Not found\\r\\nlater\\r\\n", {"N:top.ucf file Not found: later", "N:"}},
        // A "File:" line at the very end is not lost, nor one that another follows.
        {"File: last.ncd", {"N:File: last.ncd"}},
        {"File: a.ngd\\r\\nFile: b.ngd\\r\\n  gone\\r\\n", {"N:File: a.ngd", "N:File: b.ngd: gone", "N:"}},
        // UTF-8 is decoded; a byte that is not valid UTF-8 stays as the
        // character of the same value.
        {"caf\\xC3\\xA9 \\xFF \\xE2\\x82\\r\\n", {"N:caf\xC3\xA9 \xC3\xBF \xC3\xA2\xC2\x82", "N:"}},
    };
    for (const auto& c : cases) {
        ToolRun run(QuoteCommandArgument("--raw") + " " + QuoteCommandArgument(c.Output));
        EXPECT_EQ(run.Execute(), 0u);
        EXPECT_EQ(run.Out.Lines, c.Lines) << c.Output;
    }
}

TEST(ConsoleRunner, LongLinesComeInPiecesWithoutSplittingCharacters) {
    std::string ascii(600, 'a');
    std::string wide;
    for (int i = 0; i < 600; ++i)
        wide += "\\xC3\\xA9"; // é
    ToolRun run("--raw " + ascii + wide + "\\r\\n");
    EXPECT_EQ(run.Execute(), 0u);
    std::string e513, e87;
    for (int i = 0; i < 513; ++i)
        e513 += "\xC3\xA9";
    for (int i = 0; i < 87; ++i)
        e87 += "\xC3\xA9";
    // 600 a's, then 600 é's: pieces of 513 characters, each a line of its own.
    ASSERT_EQ(run.Out.Lines.size(), 4u);
    EXPECT_EQ(run.Out.Lines[0], "N:" + std::string(513, 'a'));
    EXPECT_EQ(run.Out.Lines[1],
              "N:" + std::string(87, 'a') + std::string(e513.begin(), e513.begin() + 426 * 2));
    EXPECT_EQ(run.Out.Lines[2], "N:" + std::string(e513.begin(), e513.begin() + 174 * 2));
    EXPECT_EQ(run.Out.Lines[3], "N:");
}

TEST(ConsoleRunner, APieceNeverExceedsTheLimitAtACharacterOfSeveralUnits) {
    // 512 units, then a character of two units (a surrogate pair) or a
    // sequence that does not decode (four characters): it begins the next piece.
    for (const std::string& tail :
         {std::string("\\xF0\\x9F\\x98\\x80"), std::string("\\xF0\\x8F\\x98\\x80")}) {
        ToolRun run("--raw " + std::string(512, 'a') + tail + "b\\r\\n");
        EXPECT_EQ(run.Execute(), 0u);
        ASSERT_EQ(run.Out.Lines.size(), 3u) << tail;
        EXPECT_EQ(run.Out.Lines[0], "N:" + std::string(512, 'a')) << tail;
        EXPECT_EQ(run.Out.Lines[1].back(), 'b') << tail;
        EXPECT_LE(Utf8ToUtf16(run.Out.Lines[1].substr(2)).size(), TConsoleOutputSplitter::MaxLineUnits);
    }
}

TEST(ConsoleRunner, StandardErrorFloodAndExitCode) {
    ToolRun run("--say out --err problem --lines 3000 --exit 3");
    EXPECT_EQ(run.Execute(), 3u);
    const auto& lines = run.Out.Lines;
    ASSERT_EQ(lines.size(), 3003u); // 300 kB through a 64 kB pipe, nothing lost
    EXPECT_EQ(lines[0], "N:out");
    EXPECT_EQ(lines[1], "N:problem");
    EXPECT_EQ(lines[2].substr(0, 5), "N:0..");
    EXPECT_EQ(lines[3001].substr(0, 7), "N:2999.");
}

TEST(ConsoleRunner, HostileFileNamesReachTheToolUnchanged) {
    TempDir dir;
    const std::string hostile = dir / "it's a \"file\"; rm -rf $HOME `id` $(id) & | > < * \\ end\\";
    const std::string listFile = dir / "args";
    ToolRun run("--write " + QuoteCommandArgument(hostile) + " --args-to " + QuoteCommandArgument(listFile));
    EXPECT_EQ(run.Execute(), 0u);
    EXPECT_TRUE(FileExists(hostile));
    EXPECT_EQ(ReadText(listFile),
              "--write" + std::string(1, '\0') + hostile + '\0' + "--args-to" + '\0' + listFile + '\0');
}

TEST(ConsoleRunner, EnvironmentWorkingFolderAndPath) {
    TempDir dir;
    // A program found only along the child's PATH.
    const std::string renamed = dir / "tvo-renamed-tool";
    std::filesystem::copy_file(StandinTool(), renamed);
    const std::string callerPath = getenv("PATH") ? getenv("PATH") : "";
    {
        TConsoleAppWrapper runner("tvo-renamed-tool",
                                  "--cwd-to " + QuoteCommandArgument(dir / "cwd") + " --env-to MARK " +
                                      QuoteCommandArgument(dir / "env"),
                                  {"MARK=set", "path=" + dir.Path()}, dir.Path(), nullptr, nullptr, true,
                                  false);
        EXPECT_EQ(runner.Execute(60, false), 0u);
    }
    EXPECT_EQ(ReadText(dir / "cwd"), std::filesystem::canonical(dir.Path()).string());
    EXPECT_EQ(ReadText(dir / "env"), "set");
    EXPECT_EQ(getenv("PATH") ? getenv("PATH") : "", callerPath);

    // Without a block the child inherits the caller's environment; a block
    // without PATH leaves the caller's PATH alone.
    setenv("TVO_FLOW_MARK", "inherited", 1);
    ToolRun inherit("--env-to TVO_FLOW_MARK " + QuoteCommandArgument(dir / "inherited"));
    inherit.Execute();
    EXPECT_EQ(ReadText(dir / "inherited"), "inherited");
    ToolRun own("--env-to TVO_FLOW_MARK " + QuoteCommandArgument(dir / "own"), {"OTHER=1"});
    own.Execute();
    EXPECT_EQ(ReadText(dir / "own"), "<unset>");
    EXPECT_EQ(getenv("PATH") ? getenv("PATH") : "", callerPath);
}

TEST(ConsoleRunner, ProgramThatCannotStartRaisesTheSystemMessage) {
    TConsoleAppWrapper missing("/nonexistent/tvo-no-such-tool", "", {}, {}, nullptr, nullptr, true, false);
    try {
        missing.Execute(60, false);
        FAIL() << "no error";
    } catch (const EOSError& e) {
        EXPECT_EQ(e.Code, ENOENT);
        EXPECT_NE(std::string(e.what()).find("/nonexistent/tvo-no-such-tool: No such file or directory"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(missing.Executing());

    TConsoleAppWrapper noFolder(StandinTool(), "", {}, "/nonexistent/folder", nullptr, nullptr, true, false);
    EXPECT_THROW(noFolder.Execute(60, false), EOSError);
    TConsoleAppWrapper empty("", "", {}, {}, nullptr, nullptr, true, false);
    EXPECT_THROW(empty.Execute(60, false), EOSError);
}

TEST(ConsoleRunner, TimeOutEndsTheRunWithStillActive) {
    TempDir dir;
    // A zero time-out ends the run after the first poll; the output so far
    // is delivered and the program (with its helper) is killed.
    ToolRun run("--say started --spawn-sleeper " + QuoteCommandArgument(dir / "pid") + " --sleep 20000");
    EXPECT_EQ(run.Execute(0), STILL_ACTIVE);
    EXPECT_EQ(run.Out.Lines.front(), "N:started");
    const long helper = std::atol(ReadText(dir / "pid").c_str());
    ASSERT_GT(helper, 0);
    for (int i = 0; i < 200 && test::ProcessAlive(helper); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(test::ProcessAlive(helper));

    // Output restarts the time-out when asked to: eight lines 200 ms apart
    // outlast a one-second time-out only with the reset.
    std::string chatty;
    for (int i = 0; i < 8; ++i)
        chatty += " --say tick --sleep 200";
    ToolRun reset(chatty);
    EXPECT_EQ(reset.Execute(1, true), 0u);
    EXPECT_EQ(reset.Out.Lines.size(), 9u);
    ToolRun noReset(chatty);
    EXPECT_EQ(noReset.Execute(1, false), STILL_ACTIVE);
}

TEST(ConsoleRunner, AbortKillsTheProcessTree) {
    TempDir dir;
    Recorder out;
    int pumps = 0;
    TConsoleAppWrapper* self = nullptr;
    uint32_t nested = 1;
    TConsoleAppWrapper runner(
        StandinTool(), "--spawn-sleeper " + QuoteCommandArgument(dir / "pid") + " --say ready --sleep 20000",
        {}, {},
        [&](const std::string& line) {
            out.Lines.push_back(line);
            if (line == "ready") {
                nested = self->Execute(60, false); // a run is in progress: 0 at once
                self->Abort();
            }
        },
        nullptr, true, true);
    self = &runner;
    runner.SetOnProcessMessages([&] { ++pumps; });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(runner.Execute(60, false), STATUS_CONTROL_C_EXIT);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(nested, 0u);
    EXPECT_GT(pumps, 0);
    EXPECT_FALSE(runner.Executing());
    const long helper = std::atol(ReadText(dir / "pid").c_str());
    ASSERT_GT(helper, 0);
    for (int i = 0; i < 200 && test::ProcessAlive(helper); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(test::ProcessAlive(helper));
}

TEST(ConsoleRunner, TerminateAsksThenKills) {
    for (const char* extra : {"", "--ignore-term"}) {
        TConsoleAppWrapper* self = nullptr;
        TConsoleAppWrapper runner(
            StandinTool(), std::string(extra) + " --say ready --sleep 20000", {}, {},
            [&](const std::string& line) {
                if (line == "ready") self->Terminate(300);
            },
            nullptr, true, false);
        self = &runner;
        EXPECT_EQ(runner.Execute(60, false), STATUS_CONTROL_C_EXIT) << extra;
    }
}

TEST(ConsoleRunner, WithoutWaitingReturnsAtOnce) {
    TempDir dir;
    ToolRun run("--say hidden --sleep 300 --write " + QuoteCommandArgument(dir / "done"));
    run.Runner.SetWaitUntilFinish(false);
    EXPECT_EQ(run.Execute(), 0u);
    EXPECT_FALSE(FileExists(dir / "done")); // returned while the program still sleeps
    EXPECT_TRUE(run.Out.Lines.empty());
    EXPECT_FALSE(run.Runner.Executing());
    for (int i = 0; i < 300 && !FileExists(dir / "done"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(FileExists(dir / "done")); // the program ran on by itself
}

} // namespace
} // namespace tvo
