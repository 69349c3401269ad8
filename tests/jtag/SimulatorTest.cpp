// The simulated chain: the TAP controller, the IEEE 1149.1 registers and the
// 7-series configuration engine, driven pin by pin.
#include "JtagTestSupport.h"
#include "refhost/TapState.h"
#include "refhost/sim/ConfigPackets.h"

#include <gtest/gtest.h>

#include <random>

namespace tvo::refhost::test {
namespace {

using namespace config;

constexpr uint32_t CfgIn = 0x05, CfgOut = 0x04, JProgram = 0x0B, JStart = 0x0C, UserCode = 0x08,
                   Sample = 0x01, Bypass = 0x3F;

TEST(TapController, EveryStateReachesResetWithFiveOnesAndPathsAreShortest) {
    for (int s = 1; s < TapStateCount; ++s) {
        TapState state = static_cast<TapState>(s);
        for (int i = 0; i < 5; ++i)
            state = NextTapState(state, true);
        EXPECT_EQ(state, TapState::TestLogicReset) << TapStateName(static_cast<TapState>(s));
        for (int t = 1; t < TapStateCount; ++t) {
            const TmsPath path = FindTmsPath(static_cast<TapState>(s), static_cast<TapState>(t));
            TapState walked = static_cast<TapState>(s);
            for (int i = 0; i < path.Count; ++i)
                walked = NextTapState(walked, (path.Bits >> i) & 1);
            EXPECT_EQ(walked, static_cast<TapState>(t));
            EXPECT_LE(path.Count, 8);
        }
    }
    struct Case {
        TapState From, To;
        uint32_t Bits;
        int Count;
    };
    for (const Case& c : {Case{TapState::RunTestIdle, TapState::ShiftDR, 0b001, 3},
                          Case{TapState::RunTestIdle, TapState::ShiftIR, 0b0011, 4},
                          Case{TapState::Exit1DR, TapState::RunTestIdle, 0b01, 2},
                          Case{TapState::Exit1IR, TapState::ShiftDR, 0b0011, 4},
                          Case{TapState::ShiftDR, TapState::RunTestIdle, 0b011, 3},
                          Case{TapState::RunTestIdle, TapState::RunTestIdle, 0, 0},
                          Case{TapState::Unknown, TapState::RunTestIdle, 0b011111, 6}}) {
        const TmsPath path = FindTmsPath(c.From, c.To);
        EXPECT_EQ(path.Count, c.Count) << TapStateName(c.From) << " -> " << TapStateName(c.To);
        EXPECT_EQ(path.Bits, c.Bits) << TapStateName(c.From) << " -> " << TapStateName(c.To);
    }
}

TEST(ChainSimulator, ChainDiscoveryReadsIdentificationCodesAndBypassBits) {
    // As a JTAG master finds a chain: after reset, one long DR scan of ones
    // reads each device's IDCODE (or its bypass bit), the one next to TDO
    // first; after them the ones come back.
    ChainSimulator chain({Xc7vx330t(), NoIdDevice(), Xc7v2000t(), OtherDevice()});
    PinDriver pins(chain);
    pins.Reset();
    BitVector ones;
    ones.PushRepeated(true, 200);
    const BitVector out = pins.Scan(false, ones);
    EXPECT_EQ(out.Extract(0, 32), OtherDevice().IdCode);
    EXPECT_EQ(out.Extract(32, 32), Xc7v2000t().IdCode);
    EXPECT_EQ(out.Extract(64, 1), 0u); // no IDCODE: the bypass register, captured 0
    EXPECT_EQ(out.Extract(65, 32), Xc7vx330t().IdCode);
    EXPECT_EQ(out.Extract(97, 64), ~uint64_t(0));

    // IR scan of ones: each instruction register captures ...01.
    BitVector irOnes;
    irOnes.PushRepeated(true, 8 + 24 + 4 + 6);
    const BitVector ir = pins.Scan(true, irOnes);
    EXPECT_EQ(ir.Extract(0, 8), 0x01u);
    EXPECT_EQ(ir.Extract(8, 24), 0x451451u); // four dies: INIT_B high, DONE low
    EXPECT_EQ(ir.Extract(32, 4), 0x1u);
    EXPECT_EQ(ir.Extract(36, 6), 0x11u);
    // All of them are in BYPASS now: one bit each.
    EXPECT_EQ(pins.ScanDR(0b1111111, 7), 0b1110000u);
}

// Loads an instruction into a single device and sends configuration data.
void Configure(PinDriver& pins, const std::vector<uint32_t>& words, int irLength = 6) {
    pins.Reset();
    pins.ScanIR(CfgIn, irLength);
    pins.Scan(false, WordBits(words));
}

TEST(ChainSimulator, ProgrammingOnCclkStartsByItselfAndSurvivesReset) {
    ChainSimulator chain({Xc7vx330t()});
    PinDriver pins(chain);
    BitstreamContent content = ContentFor(Xc7vx330t());
    content.UserCode = 0x12345678;
    pins.Reset();
    EXPECT_EQ(pins.ScanIR(UserCode, 6), 0x11u);
    EXPECT_EQ(pins.ScanDR(0, 32), 0xFFFFFFFFu);

    Configure(pins, BuildConfigurationWords(content));
    EXPECT_TRUE(chain.Device(0).Done());
    EXPECT_EQ(chain.Device(0).Die(0).FrameWords(), 3u * WordsPerFrame);
    pins.Reset(); // configuration survives Test-Logic-Reset; the instruction is IDCODE again
    EXPECT_EQ(pins.ScanDR(0, 32), Xc7vx330t().IdCode);
    EXPECT_EQ(pins.ScanIR(UserCode, 6), 0x31u); // DONE and INIT_B
    EXPECT_EQ(pins.ScanDR(0, 32), 0x12345678u);

    pins.ScanIR(JProgram, 6);
    EXPECT_FALSE(chain.Device(0).Done());
    EXPECT_EQ(pins.ScanIR(Bypass, 6), 0x11u);
    EXPECT_EQ(chain.Device(0).Die(0).FrameWords(), 0u);
}

TEST(ChainSimulator, JtagStartupClockRunsOnlyWhileJstartIsLoaded) {
    ChainSimulator chain({Xc7vx330t()});
    PinDriver pins(chain);
    BitstreamContent content = ContentFor(Xc7vx330t());
    content.Startup = StartupClock::Jtag;
    Configure(pins, BuildConfigurationWords(content));
    pins.Clock(false, 100); // clocks in Run-Test/Idle under CFG_IN do nothing
    EXPECT_FALSE(chain.Device(0).Done());
    pins.ScanIR(JStart, 6);
    EXPECT_FALSE(chain.Device(0).Done()) << "DONE comes in phase 4";
    pins.Clock(false, 3);
    EXPECT_TRUE(chain.Device(0).Done());
    EXPECT_FALSE(chain.Device(0).Die(0).EndOfStartup());
    pins.Clock(false, 10);
    EXPECT_TRUE(chain.Device(0).Die(0).EndOfStartup());
}

TEST(ChainSimulator, DamagedBitstreamsLeaveTheDeviceUnconfigured) {
    struct Case {
        BitstreamDamage Damage;
        uint32_t StatError;
        uint64_t IrCapture;
    };
    for (const Case& c :
         {Case{BitstreamDamage::Crc, stat::CRC_ERROR, 0x01},
          Case{BitstreamDamage::IdCode, stat::ID_ERROR, 0x11}, Case{BitstreamDamage::Truncate, 0, 0x11}}) {
        SCOPED_TRACE(static_cast<int>(c.Damage));
        ChainSimulator chain({Xc7vx330t()});
        PinDriver pins(chain);
        BitstreamContent content = ContentFor(Xc7vx330t());
        content.Damage = c.Damage;
        Configure(pins, BuildConfigurationWords(content));
        pins.ScanIR(JStart, 6);
        pins.Clock(false, 20);
        EXPECT_FALSE(chain.Device(0).Done());
        EXPECT_EQ(pins.ScanIR(Bypass, 6), c.IrCapture); // a CRC error pulls INIT_B low
        EXPECT_EQ(chain.Device(0).Die(0).Stat() & (stat::CRC_ERROR | stat::ID_ERROR), c.StatError);
        // JPROGRAM clears the error; a good stream then configures.
        pins.ScanIR(JProgram, 6);
        Configure(pins, BuildConfigurationWords(ContentFor(Xc7vx330t())));
        EXPECT_TRUE(chain.Device(0).Done());
    }
}

TEST(ChainSimulator, StatusReadbackThroughCfgOut) {
    // A status read as a JTAG master does it: sync, a type 1 read of STAT,
    // NOOPs, then CFG_OUT shifts the word out most significant bit first.
    ChainSimulator chain({Xc7vx330t()});
    PinDriver pins(chain);
    auto readStat = [&] {
        pins.Reset();
        pins.ScanIR(CfgIn, 6);
        pins.Scan(false, WordBits({SyncWord, Type1Read(STAT, 1), NoopWord, NoopWord, NoopWord}));
        pins.ScanIR(CfgOut, 6);
        const BitVector out = pins.Scan(false, BitVector(32));
        uint32_t value = 0;
        for (size_t i = 0; i < 32; ++i)
            value = (value << 1) | (out.Get(i) ? 1 : 0);
        return value;
    };
    EXPECT_EQ(readStat() & stat::DONE, 0u);
    pins.ScanIR(JProgram, 6);
    Configure(pins, BuildConfigurationWords(ContentFor(Xc7vx330t())));
    const uint32_t status = readStat();
    EXPECT_NE(status & stat::DONE, 0u);
    EXPECT_NE(status & stat::EOS, 0u);
    EXPECT_EQ(status & (stat::CRC_ERROR | stat::ID_ERROR), 0u);
}

TEST(ChainSimulator, StackedDeviceIsDoneWhenEveryDieHasStarted) {
    ChainSimulator chain({Xc7v2000t()});
    PinDriver pins(chain);
    const std::vector<uint32_t> words = BuildConfigurationWords(ContentFor(Xc7v2000t()));
    BitstreamContent threeDies = ContentFor(Xc7v2000t());
    threeDies.Dies = 3;
    // Three of the four sub-streams: three dies started, the device is not done.
    Configure(pins, BuildConfigurationWords(threeDies), 24);
    EXPECT_TRUE(chain.Device(0).Die(0).DoneReleased());
    EXPECT_FALSE(chain.Device(0).Die(3).DoneReleased());
    EXPECT_FALSE(chain.Device(0).Done());
    EXPECT_EQ(pins.ScanIR(0xFFFFFF, 24), 0x451451u);

    pins.ScanIR(JProgram, 24); // in the last die's field, as a 6-bit code sent to a 24-bit register lands
    Configure(pins, words, 24);
    EXPECT_TRUE(chain.Device(0).Done());
    EXPECT_EQ(pins.ScanIR(0xFFFFFF, 24), 0xC71C71u); // DONE and INIT_B in every field
    // A die whose sub-stream is for another device keeps the device from DONE.
    BitstreamContent damaged = ContentFor(Xc7v2000t());
    damaged.Damage = BitstreamDamage::IdCode;
    pins.ScanIR(JProgram, 24);
    Configure(pins, BuildConfigurationWords(damaged), 24);
    EXPECT_FALSE(chain.Device(0).Done());
}

TEST(ChainSimulator, SampleCapturesThePinsAndPreloadFillsTheLatches) {
    ChainSimulator chain({Xc7vx330t()});
    PinDriver pins(chain);
    BitVector states(2285);
    states.Set(0, true);
    states.Set(1000, true);
    states.Set(2284, true);
    chain.Device(0).SetPinStates(states);
    pins.Reset();
    pins.ScanIR(Sample, 6);
    BitVector pattern(2285);
    pattern.Set(7, true);
    EXPECT_EQ(pins.Scan(false, pattern), states);
    EXPECT_EQ(chain.Device(0).BoundaryLatches(), pattern);
}

TEST(ChainSimulator, SavedStateRestoresConfigurationAndRefusesAnotherChain) {
    ChainSimulator chain({Xc7vx330t()});
    PinDriver pins(chain);
    Configure(pins, BuildConfigurationWords(ContentFor(Xc7vx330t())));
    const std::string saved = chain.SaveState();

    ChainSimulator restored({Xc7vx330t()});
    restored.LoadState(saved);
    EXPECT_TRUE(restored.Device(0).Done());
    EXPECT_EQ(restored.Device(0).Die(0).FrameWords(), 3u * WordsPerFrame);

    ChainSimulator other({Xc7v2000t()});
    EXPECT_THROW(other.LoadState(saved), std::runtime_error);
    std::string damaged = saved;
    damaged.replace(damaged.find("d0.die0.eos"), 11, "d0.die0.xxx");
    ChainSimulator untouched({Xc7vx330t()});
    EXPECT_THROW(untouched.LoadState(damaged), std::runtime_error);
    EXPECT_FALSE(untouched.Device(0).Done());
}

TEST(ConfigCrc, TableFormMatchesTheBitwiseDefinition) {
    std::mt19937 random(7);
    uint32_t table = 0, bitwise = 0;
    for (int i = 0; i < 10000; ++i) {
        const uint32_t reg = random() & 0x1F, data = random();
        table = CrcStep(table, reg, data);
        bitwise = CrcStepBitwise(bitwise, reg, data);
        ASSERT_EQ(table, bitwise);
    }
}

} // namespace
} // namespace tvo::refhost::test
