// Writes configuration bitstreams for the simulated board and for demos:
// the byte form (.bit: the vendor's header with sections a to e, then the
// configuration data) and the raw-bits text form (.rbt: header lines with a
// "Bits:" count, then one line of 32 '0'/'1' characters per word). The
// configuration data follows the 7-series sequence of UG470 (bus width
// detection, sync, RCRC, COR0, IDCODE, frame data through FDRI, CRC, START,
// DESYNC), with a real CRC. A stacked device gets one sub-stream per die.
#pragma once

#include "refhost/sim/ConfigEngine.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace tvo::refhost {

enum class BitstreamFormat { Bit, Rbt };

// Deliberate faults, for tests: a wrong CRC, the identification code of
// another device, and a stream cut off in the middle of the frame data.
enum class BitstreamDamage { None, Crc, IdCode, Truncate };

struct BitstreamContent {
    std::string DeviceName; // e.g. XC7VX330T-2FFG1157C; gives the part name of the header
    uint32_t IdCode = 0;
    int Dies = 1;
    uint32_t FramesPerDie = 100;
    StartupClock Startup = StartupClock::Cclk;
    BitstreamDamage Damage = BitstreamDamage::None;
    uint32_t UserCode = 0xFFFFFFFF;
    std::string DesignName = "tvo_demo";
};

// The configuration data, one 32-bit word per entry, in the order sent.
std::vector<uint32_t> BuildConfigurationWords(const BitstreamContent& content);

// The frames per die that give a bitstream of about `configBits` bits (the
// device's configuration memory size); at least one.
uint32_t FramesForConfigBits(int64_t configBits, int dies);

// The part name of the header: XC7VX330T-2FFG1157C gives 7vx330tffg1157; a
// name of another shape is lower-cased as it is.
std::string PartName(const std::string& deviceName);

// Writes the whole file; answers the number of configuration data bits.
uint64_t WriteBitstream(const BitstreamContent& content, BitstreamFormat format, std::ostream& out);
// The same into memory.
std::string BitstreamBytes(const BitstreamContent& content, BitstreamFormat format);

} // namespace tvo::refhost
