// The board commands of tvo-host, run in-process against the built plug-in,
// and the files of the bitstream writer.
#include "refhost/Cli.h"
#include "JtagTestSupport.h"
#include "refhost/sim/ConfigPackets.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tvo::refhost::test {
namespace {

// Exit code and the two captured streams of one run.
struct HostRun {
    int Exit;
    std::string Out, Err;
};

// Runs the command line in this process with string streams for the two outputs, so every call
// starts with empty output.
HostRun Host(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int exit = RunCli(args, out, err);
    return {exit, out.str(), err.str()};
}

// The 330T described outright: the drivers answer no real device yet.
const std::string Chain330 = "XC7VX330T:0x03667093:6:2285";

// Reads four bytes from `at`, most significant first; bytes 00 00 01 02 give 0x102. The caller
// keeps at + 4 within bytes.
uint32_t BigEndian32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

TEST(BitstreamWriter, ByteFileHasHeaderSectionsAndConfigurationData) {
    BitstreamContent content = ContentFor(Xc7vx330t());
    const std::string bytes = BitstreamBytes(content, BitstreamFormat::Bit);
    const std::vector<uint32_t> words = BuildConfigurationWords(content);
    // 13 bytes, then sections a-d with 2-byte lengths, then e with 4.
    size_t at = 13;
    std::vector<std::string> sections;
    for (char key : {'a', 'b', 'c', 'd'}) {
        ASSERT_EQ(bytes[at], key);
        // Each section is its key byte, a two-byte big-endian length that counts the terminating
        // zero, then the text; a length of 31 gives 30 characters, and the next key lies 3 + 31
        // bytes further on.
        const size_t length =
            (static_cast<uint8_t>(bytes[at + 1]) << 8) | static_cast<uint8_t>(bytes[at + 2]);
        sections.push_back(bytes.substr(at + 3, length - 1)); // without the terminating zero
        at += 3 + length;
    }
    EXPECT_EQ(sections[0], "tvo_demo.ncd;UserID=0xFFFFFFFF");
    EXPECT_EQ(sections[1], "7vx330tffg1157");
    ASSERT_EQ(bytes[at], 'e');
    // The length in section e counts bytes, four per configuration word, and the words run to the
    // end of the file with nothing after them.
    EXPECT_EQ(BigEndian32(bytes, at + 1), words.size() * 4);
    ASSERT_EQ(bytes.size(), at + 5 + words.size() * 4);
    EXPECT_EQ(BigEndian32(bytes, at + 5), config::DummyWord);
    EXPECT_EQ(std::count(words.begin(), words.end(), config::SyncWord), 1);
    EXPECT_EQ(words.back(), config::NoopWord);

    // The text form: seven header lines ending with the bit count, then one
    // line per word.
    const std::string text = BitstreamBytes(content, BitstreamFormat::Rbt);
    std::istringstream lines(text);
    std::string line;
    // After seven reads, line holds the seventh header line.
    for (int i = 0; i < 7; ++i)
        std::getline(lines, line);
    EXPECT_EQ(line, "Bits:        \t" + std::to_string(words.size() * 32));
    std::getline(lines, line);
    EXPECT_EQ(line, std::string(32, '1'));
    // One newline per header line and per word, so the last word also ends with a newline.
    EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')), 7 + words.size());

    // Damage: one word changed, or the stream cut in the frame data.
    for (BitstreamDamage damage : {BitstreamDamage::Crc, BitstreamDamage::IdCode}) {
        content.Damage = damage;
        const std::vector<uint32_t> damaged = BuildConfigurationWords(content);
        // Crc and IdCode damage change words in place and keep the count.
        ASSERT_EQ(damaged.size(), words.size());
        size_t differing = 0;
        for (size_t i = 0; i < words.size(); ++i)
            differing += words[i] != damaged[i];
        EXPECT_EQ(differing, damage == BitstreamDamage::Crc ? 1u : 2u); // the IDCODE and the CRC over it
    }
    content.Damage = BitstreamDamage::Truncate;
    // A truncated stream must be shorter by more than one frame of words.
    EXPECT_LT(BuildConfigurationWords(content).size(), words.size() - config::WordsPerFrame);
}

TEST(BitstreamWriter, PartNameAndFrameCount) {
    // A name of the form XC, device, dash, grade digit with an optional L, package and an optional
    // trailing letter loses the XC, the dash, the grade and that letter; a name that does not
    // match, such as one without a grade digit, is only lowercased.
    EXPECT_EQ(PartName("XC7VX330T-2FFG1157C"), "7vx330tffg1157");
    EXPECT_EQ(PartName("XC7V2000T-2LFHG1761E"), "7v2000tfhg1761");
    EXPECT_EQ(PartName("Generic Tarvo Device"), "generic tarvo device");
    EXPECT_EQ(PartName("XC7VX330T-2FFG1157"), "7vx330tffg1157");
    EXPECT_EQ(PartName("XC7VX330T-FFG1157C"), "xc7vx330t-ffg1157c");
    EXPECT_EQ(FramesForConfigBits(229878496, 1), 71125u);
    EXPECT_EQ(FramesForConfigBits(447337216, 4), 34602u);
    // Even a bit count of -1 yields one frame.
    EXPECT_EQ(FramesForConfigBits(-1, 1), 1u);
}

TEST(BoardCommands, ProgramKeepStateResetAndReadBack) {
    ScratchFolder scratch;
    const std::string state = scratch.Path("board.state");
    BitstreamContent content = ContentFor(Xc7vx330t());
    content.UserCode = 0x00C0FFEE;
    const std::string file = scratch.Write("design.bit", BitstreamBytes(content, BitstreamFormat::Bit));

    // The described 330T followed by entry 0, so the board has two devices, and its state is
    // written to the state file.
    HostRun run = Host({"board", "--chain", Chain330 + ",0", "--board-state", state});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    EXPECT_NE(run.Out.find("devices: 2\ndevice0: XC7VX330T\ndevice0.idcode: 03667093\n"), std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("device0.done: false\ndevice1: "), std::string::npos) << run.Out;

    run = Host({"program", "0", file, "--board-state", state});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    // The bit count is the file size times eight, and state 2 follows a good load.
    EXPECT_EQ(run.Out, "bits: " + std::to_string(std::filesystem::file_size(file) * 8) + "\nstate: 2\n");
    // One fresh board per command, unless the state file keeps it.
    EXPECT_EQ(Host({"state", "0", "--board-state", state}).Out, "state: 2\n");
    // Without --board-state the board is built fresh from --chain, so the device is back at state
    // 1.
    EXPECT_EQ(Host({"state", "0", "--chain", Chain330}).Out, "state: 1\n");
    EXPECT_EQ(Host({"usercode", "0", "--board-state", state}).Out, "usercode: 00C0FFEE\n");
    // --index 1 reads the second device, which was never programmed.
    EXPECT_EQ(Host({"state", "0", "--board-state", state, "--index", "1"}).Out, "state: 1\n");

    run = Host({"reset", "0", "--board-state", state});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(run.Out, "reset: true\nstate: 1\n");
    EXPECT_EQ(Host({"state", "0", "--board-state", state}).Out, "state: 1\n");

    // A damaged bitstream: the bits went out, the device is not configured.
    content.Damage = BitstreamDamage::Crc;
    run = Host({"program", "0", scratch.Write("damaged.bit", BitstreamBytes(content, BitstreamFormat::Bit)),
                "--chain", Chain330});
    // A failed load exits 1, still reports its state on standard output and gives the reason on
    // standard error.
    EXPECT_EQ(run.Exit, 1);
    EXPECT_NE(run.Out.find("state: 1\n"), std::string::npos);
    EXPECT_NE(run.Err.find("not configured"), std::string::npos);
    run = Host({"program", "0", scratch.Path("missing.bit"), "--chain", Chain330});
    EXPECT_EQ(run.Exit, 1);
    // A missing file sends no bits and leaves the state at 1.
    EXPECT_EQ(run.Out, "bits: 0\nstate: 1\n");
}

TEST(BoardCommands, BitstreamCommandWritesFilesTheBoardAccepts) {
    // Kind 0 as the plug-in describes it: the bitstream carries the same
    // identification code as the board's device, and when the kind is a
    // device of the family the board configures from it.
    ScratchFolder scratch;
    const std::string file = scratch.Path("out.rbt");
    HostRun run = Host({"bitstream", "0", file, "--frames", "4", "--format", "rbt", "--startup", "jtag"});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    EXPECT_NE(run.Out.find("frames: 4\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("file: " + file + "\n"), std::string::npos) << run.Out;
    // The eight hex digits after "idcode: ".
    const std::string idcode = run.Out.substr(run.Out.find("idcode: ") + 8, 8);
    // Everything from "bits: " to the end, which only matches the first line of program below when
    // the bits line is the last one the bitstream command prints.
    const std::string bits = run.Out.substr(run.Out.find("bits: "));
    const HostRun board = Host({"board", "--chain", "0"});
    EXPECT_NE(board.Out.find("device0.idcode: " + idcode + "\n"), std::string::npos) << board.Out;
    run = Host({"program", "0", file});
    EXPECT_EQ(run.Out.substr(0, run.Out.find('\n') + 1), bits) << run.Err;
    // Configuration is checked only when the board lists dies for device 0.
    if (board.Out.find("device0.dies: ") != std::string::npos) {
        EXPECT_EQ(run.Exit, 0) << run.Err;
        EXPECT_NE(run.Out.find("state: 2\n"), std::string::npos);
    }
}

TEST(BoardCommands, UsageErrors) {
    ScratchFolder scratch;
    // A hand-written state file that the state command rejects with a message about the board
    // state.
    const std::string state = scratch.Write("other.state", "devices 0x1\nd0.idcode 0x1\n");
    struct Case {
        std::vector<std::string> Args;
        std::string Message;
    };
    for (const Case& c : std::vector<Case>{
             {{"board", "--chain", "X:1:2:3:4"}, "NAME:IDCODE:IRLENGTH"},
             {{"board", "--chain", "X:0x1:1"}, "instruction length 1"},
             {{"board", "--chain", "X:zz:6"}, "not a number"},
             {{"state", "0", "--chain", Chain330, "--index", "1"}, "outside the chain"},
             {{"state", "0", "--serve-bitbang", "0"}, "unknown option"},
             {{"board", "--serve-seconds", "5"}, "needs --serve-bitbang"},
             {{"board", "--serve-bitbang", "70000"}, "port 0..65535"},
             {{"bitstream", "0", scratch.Path("x.bit"), "--damage", "bogus"}, "--damage"},
             {{"bitstream", "0", scratch.Path("x.bit"), "--frames", "0"}, "--frames"},
             {{"program", "0"}, "usage: tvo-host program"},
             {{"state", "0", "--board-state", state}, "board state"},
         }) {
        const HostRun run = Host(c.Args);
        // The command and its last argument identify the failing case.
        EXPECT_EQ(run.Exit, 2) << c.Args[0] << " " << c.Args.back() << ": " << run.Err;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    }
}

} // namespace
} // namespace tvo::refhost::test
