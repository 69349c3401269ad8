// The tvo-host program as a person or a script runs it: the commands, their
// output and exit statuses, and bad input.
#include "TestSupport.h"
#include "tests/HostProcess.h"

#include <sstream>

namespace tvo {
namespace {

using test::HostRun;
using test::RunHost;

// Splits on '\n' only: a final newline adds no empty line, and a CR would stay in the line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(TvoHost, KindsListsEveryDriverKind) {
    const HostRun run = RunHost({"kinds"});
    EXPECT_EQ(run.Exit, 0);
    EXPECT_EQ(run.Err, "");
    const auto lines = Lines(run.Out);
    // Kinds are indexed 0 to 156, and kind 157 has no driver, as a later test checks.
    ASSERT_EQ(lines.size(), 157u);
    // "<index> <device name> 0x<8 upper-case hex digits>"
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // A device name may hold spaces, so the index ends at the first space and the code begins
        // after the last one. last > first + 1 requires a non-empty name between them.
        const size_t first = line.find(' '), last = line.rfind(' ');
        ASSERT_TRUE(first != std::string::npos && last > first + 1) << line;
        EXPECT_EQ(line.substr(0, first), std::to_string(i));
        const std::string code = line.substr(last + 1);
        // The code must be 10 characters: "0x" followed by upper-case hex digits only.
        EXPECT_TRUE(code.size() == 10 && code.rfind("0x", 0) == 0 &&
                    code.find_first_not_of("0123456789ABCDEF", 2) == std::string::npos)
            << line;
    }
}

// Output is always a status line and a result line showing the Variant's type and value. Arguments
// carry type prefixes such as i:, l:, b:, d: and s:, and bare words are accepted as well. A
// failing status exits 1 with an empty result.
TEST(TvoHost, InvokePrintsStatusAndResult) {
    struct Case {
        std::vector<std::string> Args;
        std::string Out;
        int Exit;
    };
    const Case cases[] = {
        {{"invoke", "0", "503789"}, "status=0x00000000\nresult=VT_I4:-1\n", 0},
        {{"invoke", "156", "503792"}, "status=0x00000000\nresult=VT_BSTR:.EDN\n", 0},
        {{"invoke", "0", "1023", "tarvodriver"}, "status=0x00000000\nresult=VT_BOOL:true\n", 0},
        {{"invoke", "0", "1023", "s:DevicePin"}, "status=0x00000000\nresult=VT_BOOL:false\n", 0},
        {{"invoke", "0", "503761", "Action=PauseProcessor"}, "status=0x00000000\nresult=VT_BOOL:false\n", 0},
        {{"invoke", "0", "508554", "i:0"}, "status=0x00000000\nresult=VT_I8:0\n", 0},
        {{"invoke", "0", "503760"}, "status=0x00000000\nresult=VT_DISPATCH:null\n", 0},
        {{"invoke", "0", "503762"}, "status=0x00000000\nresult=VT_EMPTY:\n", 0},
        {{"invoke", "0", "503766", "i:-1", "l:4294967296"}, "status=0x00000000\nresult=VT_BOOL:false\n", 0},
        {{"invoke", "0", "503815", "i:0", "b:true", "b:true", "b:false", "i:0", "d:1.5"},
         "status=0x00000000\nresult=VT_EMPTY:\n",
         0},
        // Failures print their status and exit 1.
        {{"invoke", "0", "1"}, "status=0x80004001\nresult=VT_EMPTY:\n", 1},
        {{"invoke", "0", "503761"}, "status=0x8002000E\nresult=VT_EMPTY:\n", 1},
        {{"invoke", "0", "503799", "s:seven"}, "status=0x80020005\nresult=VT_EMPTY:\n", 1},
        {{"invoke", "0", "503797"}, "status=0x8000FFFF\nresult=VT_EMPTY:\n", 1},
    };
    for (const auto& c : cases) {
        const HostRun run = RunHost(c.Args);
        // Args[2] is the dispid, which labels a failing case.
        EXPECT_EQ(run.Out, c.Out) << c.Args[2];
        EXPECT_EQ(run.Exit, c.Exit) << c.Args[2];
    }
}

// The --base-folder value reaches the plug-in through the published client. The answer is the
// file's full path, built from the folder path, which already ends in a slash.
TEST(TvoHost, PluginReachesTheHostClient) {
    // The constraint-file search asks the host's client for its base folder.
    test::ScratchFolder base;
    const std::string file = base.Write(".Constraint");
    const HostRun run = RunHost({"--base-folder", base.Path(), "invoke", "0", "503821"});
    EXPECT_EQ(run.Out, "status=0x00000000\nresult=VT_BSTR:" + file + "\n");
}

TEST(TvoHost, RecordShowsTheCallsOfAnOperation) {
    // The status and result are followed by the calls the operation made, in order, from opening
    // the channel to closing it.
    const HostRun run = RunHost({"record", "0", "503798", "--chain-index", "2", "--debug-read", "0"});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(run.Out, "status=0x00000000\nresult=VT_EMPTY:\n"
                       "call=channel.Open()\n"
                       "call=device.ReadDebugRegister(64, 8)\n"
                       "call=device.WriteDebugRegister(64, 8, 20)\n"
                       "call=device.WriteDebugRegister(64, 8, 16)\n"
                       "call=device.ReadDebugRegister(64, 8)\n"
                       "call=channel.Close()\n");
}

TEST(TvoHost, HelpListsEveryCommand) {
    // Both spellings of help print the usage, which must name each command and option.
    for (const char* help : {"--help", "help"}) {
        const HostRun run = RunHost({help});
        EXPECT_EQ(run.Exit, 0);
        for (const char* command : {"kinds", "invoke <kind> <dispid> [arg ...]", "record <kind> <dispid>",
                                    "--plugin PATH", "--options PATH", "--base-folder PATH"})
            EXPECT_NE(run.Out.find(command), std::string::npos) << command;
    }
}

// Bad input, whether a missing or unknown command or option, extra or malformed arguments, an
// unknown prefix, a missing option value, or a plug-in that is absent, not a shared object or
// lacking exports, leaves stdout empty. It prints exactly one stderr line starting "tvo-host: "
// and exits 2, apart from the 1 of a failing call.
TEST(TvoHost, BadInputIsOneLineOnStderrAndExit2) {
    test::ScratchFolder folder;
    const std::string notLibrary = folder.Write("Fake.TVO", "not a shared object");
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"--bogus", "kinds"},
        {"kinds", "extra"},
        {"invoke", "0"},
        {"invoke", "zero", "503380"},
        {"invoke", "0", "five"},
        {"invoke", "0", "503380", "q:1"},
        {"invoke", "0", "503799", "i:many"},
        {"invoke", "0", "503761", "b:yes"},
        {"record", "0", "503797", "--debug-read"},
        {"--plugin"},
        {"--plugin", folder.Path() + "Missing.TVO", "kinds"},
        {"--plugin", notLibrary, "kinds"},
        {"--plugin", ProgramFolder() + "libtvo_noexports.so", "kinds"},
        {"--plugin", ProgramFolder() + "libtvo_noexports.so", "invoke", "0", "503380"},
    };
    for (const auto& args : cases) {
        const HostRun run = RunHost(args);
        // Each case is labelled by its last argument, or "(none)" for the empty command line.
        const std::string shown = args.empty() ? "(none)" : args.back();
        EXPECT_EQ(run.Exit, 2) << shown;
        EXPECT_EQ(run.Out, "") << shown;
        EXPECT_EQ(Lines(run.Err).size(), 1u) << shown << ": " << run.Err;
        EXPECT_EQ(run.Err.rfind("tvo-host: ", 0), 0u) << run.Err;
    }
}

// Every "$ tvo-host ..." example of the README gives the output shown below it.
TEST(TvoHost, ReadmeExamplesHold) {
    const auto readme = ReadFileBytes(TVO_SOURCE_DIR "/README.md");
    ASSERT_TRUE(readme);
    const auto lines = Lines(*readme);
    int examples = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Arguments are split on whitespace, so an example cannot pass an argument containing a
        // space.
        const std::string prompt = "    $ tvo-host ";
        if (lines[i].rfind(prompt, 0) != 0) continue;
        std::vector<std::string> args;
        std::istringstream words(lines[i].substr(prompt.size()));
        for (std::string word; words >> word;)
            args.push_back(word);
        std::string expected;
        // The expected output is the run of four-space-indented lines after the prompt, up to an
        // unindented line or the next prompt, with the indent stripped and each line ended by
        // "\n".
        while (i + 1 < lines.size() && lines[i + 1].rfind("    ", 0) == 0 &&
               lines[i + 1].rfind(prompt, 0) != 0)
            expected += lines[++i].substr(4) + "\n";
        EXPECT_EQ(RunHost(args).Out, expected) << lines[i];
        ++examples;
    }
    // Without this check, a README with no examples would pass unnoticed.
    EXPECT_GT(examples, 0);
}

TEST(TvoHost, KindWithoutDriverFails) {
    // Kind 157 is one past the last listed kind. This is a failed call rather than bad input, so
    // it exits 1, not 2.
    const HostRun run = RunHost({"invoke", "157", "503380"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_EQ(Lines(run.Err).size(), 1u);
}

} // namespace
} // namespace tvo
