/*
 * Builds the word sequence of a configuration bitstream and writes it out in the byte form or the
 * raw-bits text form. BuildConfigurationWords runs WriteDie once per die. Each run uses a fresh
 * PacketWriter that appends to the shared word vector and keeps a running CRC over the register
 * writes. The damage options change the ID code, the first die's CRC check or the final length.
 * WriteBitstream derives the header's part name through PartName, puts the header in front and
 * streams the words out in chunks of about 1 MiB; BitstreamBytes does the same into a string.
 */
#include "refhost/BitstreamWriter.h"

#include "refhost/sim/ConfigPackets.h"

#include <cctype>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace tvo::refhost {

using namespace config;

namespace {

// The header's date and time are fixed, so that a stream written twice is
// the same file.
constexpr const char* HeaderDate = "2024/01/01";
constexpr const char* HeaderTime = "00:00:00";

// Collects packets and keeps the CRC as the device will compute it.
class PacketWriter {
public:
    // Appends to the caller's vector, which must outlive the writer. FCrc starts at zero for every
    // die, because WriteDie makes a new writer each time.
    explicit PacketWriter(std::vector<uint32_t>& words) : FWords(words) {}

    // Raw words never reach the CRC: sync, dummy and NOOP words and packet headers are not folded
    // into FCrc. A count of zero or less appends nothing.
    void Raw(uint32_t word, int count = 1) {
        for (int i = 0; i < count; ++i)
            FWords.push_back(word);
    }
    void Noop(int count = 1) { Raw(NoopWord, count); }
    void Write(uint32_t reg, uint32_t value) {
        Raw(Type1Write(reg, 1));
        Data(reg, value);
    }
    // RCRC is first written and folded into the CRC like any register write; only then is FCrc
    // cleared, so the CRC counts from the writes after it.
    void Command(uint32_t command) {
        Write(CMD, command);
        if (command == RCRC) FCrc = 0;
    }
    // A CRC check; `wrong` writes a value the device will refuse.
    void Crc(bool wrong) {
        // The CRC header and the check value go out raw, and FCrc restarts at zero afterwards, so
        // WriteDie's second check covers only the writes after the first. A wrong value differs
        // from the right one in the lowest bit only.
        Raw(Type1Write(CRC, 1));
        Raw(wrong ? FCrc ^ 0x1 : FCrc);
        FCrc = 0;
    }
    // The frame loop calls this directly, so all FDRI words share a single header while each one
    // still advances the CRC with FDRI as its register.
    void Data(uint32_t reg, uint32_t value) {
        FCrc = CrcStep(FCrc, reg, value);
        FWords.push_back(value);
    }

private:
    std::vector<uint32_t>& FWords;
    uint32_t FCrc = 0;
};

void WriteDie(std::vector<uint32_t>& words, const BitstreamContent& content, bool first, size_t* truncateAt) {
    PacketWriter out(words);
    // Only the first die's stream starts with eight dummy words; each later die follows straight
    // after the closing NOOPs of the die before it.
    if (first) out.Raw(DummyWord, 8);
    // Bus width detection (ignored on JTAG), then the sync word.
    out.Raw(BusWidthSync);
    out.Raw(BusWidthDetect);
    out.Raw(DummyWord, 2);
    out.Raw(SyncWord);
    out.Noop();
    out.Write(TIMER, 0);
    out.Write(WBSTAR, 0);
    out.Command(NULL_CMD);
    out.Noop();
    out.Command(RCRC);
    out.Noop(2);
    // Clears the startup clock field of the default COR0 and sets exactly one source; any Startup
    // value other than Jtag or User falls back to CCLK.
    uint32_t cor0Value = cor0::Default & ~cor0::SSCLKSRC_MASK;
    cor0Value |= content.Startup == StartupClock::Jtag   ? cor0::SSCLKSRC_JTAG
                 : content.Startup == StartupClock::User ? cor0::SSCLKSRC_USER
                                                         : cor0::SSCLKSRC_CCLK;
    out.Write(COR0, cor0Value);
    out.Write(COR1, 0);
    const uint32_t idCode = content.Damage == BitstreamDamage::IdCode
                                ? content.IdCode ^ 0x00010000 /* another part number */
                                : content.IdCode;
    out.Write(IDCODE, idCode);
    out.Command(SWITCH);
    out.Noop();
    out.Write(MASK, 0x00000401);
    out.Write(CTL0, 0x00000501);
    out.Write(MASK, 0);
    out.Write(CTL1, 0);
    out.Noop(8);
    out.Write(FAR, 0);
    out.Command(WCFG);
    out.Noop();
    // Frame data: one type 1 header without words, then a type 2 packet.
    const uint64_t frameWords = uint64_t(content.FramesPerDie) * WordsPerFrame;
    if (frameWords > MaxType2Words) throw std::invalid_argument("too many frames for one packet");
    out.Raw(Type1Write(FDRI, 0));
    out.Raw(Type2(Opcode::Write, static_cast<uint32_t>(frameWords)));
    // Configuration memory is mostly zero; some words carry a pattern.
    uint32_t pattern = content.IdCode ^ 0x9E3779B9u;
    for (uint64_t i = 0; i < frameWords; ++i) {
        uint32_t value = 0;
        if (i % 7 == 3) {
            pattern = pattern * 1664525u + 1013904223u;
            value = pattern;
        }
        out.Data(FDRI, value);
    }
    // Only the first call with a non-null pointer sets truncateAt, because later dies find it
    // nonzero. The cut lands halfway into the first die's frame data: with 1000 frame words ending
    // at size S, it is S - 500.
    if (truncateAt && !*truncateAt) *truncateAt = words.size() - static_cast<size_t>(frameWords / 2);
    // Only the first die's stream gets the wrong CRC; later dies keep correct checks.
    out.Crc(content.Damage == BitstreamDamage::Crc && first);
    out.Command(GRESTORE);
    out.Noop();
    out.Command(LFRM);
    out.Noop(100);
    out.Write(AXSS, content.UserCode);
    out.Command(START);
    out.Noop();
    out.Write(FAR, 0x03BE0000);
    out.Write(MASK, 0x00000501);
    out.Write(CTL0, 0x00000501);
    out.Crc(false);
    out.Noop(2);
    out.Command(DESYNC);
    // A single-die stream ends with 400 NOOPs; in a multi-die stream every die, the first
    // included, ends with 16.
    out.Noop(first && content.Dies == 1 ? 400 : 16);
}

// Key byte, then a two-byte big-endian length that counts the trailing NUL, then the text and the
// NUL. "00:00:00" has 8 characters, so its length bytes are 0x00 0x09. A length above 65535 would
// lose its high bits.
void PutSection(std::string& header, char key, const std::string& text) {
    const std::string value = text + '\0';
    header += key;
    header += static_cast<char>((value.size() >> 8) & 0xFF);
    header += static_cast<char>(value.size() & 0xFF);
    header += value;
}

} // namespace

std::vector<uint32_t> BuildConfigurationWords(const BitstreamContent& content) {
    if (content.Dies < 1 || content.Dies > 8) throw std::invalid_argument("a device has 1 to 8 dies");
    std::vector<uint32_t> words;
    // Reserves room for the frame words of every die plus 1000 for the packets around them; this
    // only avoids reallocation and does not cap the size.
    words.reserve(static_cast<size_t>(content.FramesPerDie) * WordsPerFrame * content.Dies + 1000);
    size_t truncateAt = 0;
    for (int die = 0; die < content.Dies; ++die)
        WriteDie(words, content, die == 0,
                 content.Damage == BitstreamDamage::Truncate ? &truncateAt : nullptr);
    // The cut point lies inside the first die, so truncation also drops every later die.
    if (content.Damage == BitstreamDamage::Truncate) words.resize(truncateAt);
    return words;
}

// Integer division drops any remainder. Zero or negative bits, fewer than one die, or a result
// below one frame all give 1.
uint32_t FramesForConfigBits(int64_t configBits, int dies) {
    if (configBits <= 0 || dies < 1) return 1;
    const int64_t frames = configBits / 32 / WordsPerFrame / dies;
    return frames < 1 ? 1 : static_cast<uint32_t>(frames);
}

std::string PartName(const std::string& deviceName) {
    auto lower = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    // XC<die>-<speed grade: a digit, maybe a letter><package: three letters, digits><temperature grade>
    const size_t dash = deviceName.find('-');
    // A name with no dash, a dash within the first three characters, or no XC at its start (in
    // either case) is returned lower-cased as it is.
    if (dash == std::string::npos || dash <= 2 || lower(deviceName.substr(0, 2)) != "xc")
        return lower(deviceName);
    const std::string grade = deviceName.substr(dash + 1);
    size_t at = 0;
    // Walks the text after the dash: one digit, then a run of letters. With "2LFFG1157E" the run
    // has four letters; the first belongs to the speed grade and is skipped.
    if (at >= grade.size() || !digit(grade[at])) return lower(deviceName);
    ++at;
    size_t letters = 0;
    while (at + letters < grade.size() && letter(grade[at + letters]))
        ++letters;
    if (letters == 4) { // the speed grade's own letter (2L, 2G)
        ++at;
        letters = 3;
    }
    if (letters != 3) return lower(deviceName);
    size_t end = at + 3;
    while (end < grade.size() && digit(grade[end]))
        ++end;
    // The package must end in at least one digit and may be followed by at most one more
    // character, which must be a letter.
    if (end == at + 3 || grade.size() - end > 1 || (end < grade.size() && !letter(grade[end])))
        return lower(deviceName);
    // Drops XC and the speed grade. XC7V2000T-2LFLG1925E gives "7V2000T" plus "FLG1925",
    // lower-cased to 7v2000tflg1925.
    return lower(deviceName.substr(2, dash - 2) + grade.substr(at, end - at));
}

uint64_t WriteBitstream(const BitstreamContent& content, BitstreamFormat format, std::ostream& out) {
    const std::vector<uint32_t> words = BuildConfigurationWords(content);
    // Counts the words left after any truncation, so a truncated stream reports its shorter
    // length.
    const uint64_t bits = uint64_t(words.size()) * 32;
    const std::string design = content.DesignName + ".ncd;UserID=0xFFFFFFFF";
    const std::string part = PartName(content.DeviceName);
    std::string chunk;
    chunk.reserve(1 << 20);
    // Writes whatever chunk holds and empties it; the loops call it each time chunk reaches 1 MiB,
    // and once more after the last word.
    auto flush = [&] {
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        chunk.clear();
    };
    if (format == BitstreamFormat::Bit) {
        // 13 bytes of preamble, sections a-d (2-byte lengths), then e with a
        // 4-byte length and the data, all big-endian.
        static const char preamble[] = {0x00,       0x09, 0x0F,       char(0xF0), 0x0F, char(0xF0), 0x0F,
                                        char(0xF0), 0x0F, char(0xF0), 0x00,       0x00, 0x01};
        chunk.append(preamble, sizeof preamble);
        PutSection(chunk, 'a', design);
        PutSection(chunk, 'b', part);
        PutSection(chunk, 'c', HeaderDate);
        PutSection(chunk, 'd', HeaderTime);
        // The e section has a four-byte length that counts the data bytes only, four per word.
        const uint64_t bytes = uint64_t(words.size()) * 4;
        chunk += 'e';
        for (int shift = 24; shift >= 0; shift -= 8)
            chunk += static_cast<char>((bytes >> shift) & 0xFF);
        // Every word goes out most significant byte first.
        for (uint32_t word : words) {
            for (int shift = 24; shift >= 0; shift -= 8)
                chunk += static_cast<char>((word >> shift) & 0xFF);
            if (chunk.size() >= (1 << 20)) flush();
        }
    } else {
        chunk += "Xilinx ASCII Bitstream\n";
        chunk += "Created by tvo-host\n";
        chunk += "Design name: \t" + design + "\n";
        chunk += "Architecture:\tvirtex7\n";
        chunk += "Part:        \t" + part + "\n";
        chunk += "Date:        \t" + std::string(HeaderDate) + " " + HeaderTime + "\n";
        // The Bits line gives words times 32, which equals the number of '0'/'1' characters that
        // follow, line breaks not counted.
        chunk += "Bits:        \t" + std::to_string(bits) + "\n";
        for (uint32_t word : words) {
            for (int bit = 31; bit >= 0; --bit)
                chunk += ((word >> bit) & 1) ? '1' : '0';
            chunk += '\n';
            if (chunk.size() >= (1 << 20)) flush();
        }
    }
    flush();
    // Errors are checked only after the final flush; a write that fails on the way leaves the
    // stream failed, and the failure is reported here.
    if (!out) throw std::runtime_error("cannot write the bitstream");
    return bits;
}

std::string BitstreamBytes(const BitstreamContent& content, BitstreamFormat format) {
    std::ostringstream out;
    WriteBitstream(content, format, out);
    return std::move(out).str();
}

} // namespace tvo::refhost
