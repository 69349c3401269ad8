// Clearing, programming and reading the state of the device over JTAG.
#include "jtag/BitBatch.h"
#include "jtag/TarvoUtils.h"

#include "platform/Files.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <sched.h>

namespace tvo {

namespace {

constexpr const char* ProgressCaption = "Programming Device Via JTag...";
// The largest file whose bit count (size x 8) a 32-bit result can carry.
constexpr uint64_t MaxByteFileSize = std::numeric_limits<int32_t>::max() / 8;
constexpr size_t MaxBitsText = 255;

int ResetPause = 40; // milliseconds

// A busy wait on the millisecond clock that yields the time slice on every pass.
void Wait(int milliseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < until)
        sched_yield();
}

// The start of a programming sequence: reset, the load instruction, Shift-DR
// and the lead-in pad.
void BeginLoad(const ITarvoDriver& driver, const host::JTagChannel& channel, int32_t index, int32_t load) {
    channel.Reset();
    Wait(ResetPause);
    channel.GotoState(dispid::TapState::RunTestIdle);
    channel.ScanInstruction(load, index);
    channel.MoveState(dispid::TapState::RunTestIdle, dispid::TapState::ShiftDR);
    ShiftLeadInPad(driver);
}

// The end of the data: the trailing pad, then through Exit1-DR back to
// Run-Test/Idle.
void EndLoad(const ITarvoDriver& driver, const host::JTagChannel& channel) {
    ShiftTrailPad(driver);
    channel.ClockTms(1);
    channel.MoveState(dispid::TapState::Exit1DR, dispid::TapState::RunTestIdle);
}

bool IsByteForm(const std::string& fileName) {
    const std::string ext = ExtractFileExt(fileName);
    return SameText(ext, ".bit") || SameText(ext, ".cor");
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The first line that starts with '0' or '1'; lines.size() when none does.
size_t FirstDataLine(const std::vector<std::string_view>& lines) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].empty() && (lines[i][0] == '0' || lines[i][0] == '1')) return i;
    return lines.size();
}

std::optional<std::string> ReadWholeFile(const std::string& fileName, uint64_t limit) {
    std::ifstream in(fileName, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<uint64_t>(size) > limit) return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) return std::nullopt;
    return bytes;
}

} // namespace

void SetProgrammingResetPause(int milliseconds) {
    ResetPause = milliseconds < 0 ? 0 : milliseconds;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

int32_t TextBitCount(const std::vector<std::string_view>& lines) {
    for (size_t i = 0; i < lines.size() && i < 7; ++i) {
        std::string upper(lines[i]);
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const size_t key = upper.find("BITS:");
        if (key == std::string::npos) continue;
        const std::string_view count = Trim(lines[i].substr(key + 5, MaxBitsText));
        int32_t value = 0;
        const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), value);
        // A count that is not a whole number, or is not positive, is passed over.
        if (count.empty() || error != std::errc() || end != count.data() + count.size() || value <= 0)
            continue;
        return value;
    }
    return 0;
}

int32_t ProgramDeviceFromFile(const ITarvoDriver& driver, const std::string& fileName,
                              int32_t loadInstruction, int32_t startInstruction, int32_t clearInstruction) {
    if (!GetDriverChannel(driver)) return 0;
    if (!FileExists(fileName)) return 0;
    // Only a file that reads as a bitstream costs the device its configuration.
    const auto clear = [&] {
        if (clearInstruction >= 0) ClearConfiguration(driver, loadInstruction, clearInstruction);
    };
    if (IsByteForm(fileName)) {
        // A file too large for its bit count to be told is not a bitstream.
        const auto bytes = ReadWholeFile(fileName, MaxByteFileSize);
        if (!bytes) return 0;
        const auto bitCount = static_cast<int32_t>(bytes->size() * 8);
        TBusyCursor cursor;
        clear();
        ProgramFromBytes(driver, *bytes, loadInstruction, startInstruction);
        return bitCount;
    }
    const auto text = ReadWholeFile(fileName, std::numeric_limits<uint64_t>::max());
    if (!text) return 0;
    const std::vector<std::string_view> lines = SplitLines(*text);
    if (lines.size() < 7) return 0;
    const int32_t bitCount = TextBitCount(lines);
    if (bitCount == 0) return 0;
    TBusyCursor cursor;
    clear();
    ProgramFromText(driver, lines, loadInstruction, startInstruction);
    return bitCount;
}

bool ProgramFromBytes(const ITarvoDriver& driver, std::string_view bytes, int32_t loadInstruction,
                      int32_t startInstruction) {
    const host::JTagChannel channel = GetDriverChannel(driver);
    if (!channel) return false;
    const int32_t index = GetDriverChainIndex(driver);
    TChannelBracket bracket(channel);
    BeginLoad(driver, channel, index, loadInstruction);
    TProgress progress(ProgressCaption, static_cast<int32_t>(bytes.size()));
    // Configuration data starts at the first run of four FFh bytes; those
    // four and everything after them are sent. Header bytes count for the
    // progress as well.
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    size_t start = bytes.size();
    for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
        const void* found = std::memchr(data + i, 0xFF, bytes.size() - i);
        if (!found) break;
        i = static_cast<size_t>(static_cast<const uint8_t*>(found) - data);
        if (i + 4 <= bytes.size() && data[i + 1] == 0xFF && data[i + 2] == 0xFF && data[i + 3] == 0xFF) {
            start = i;
            break;
        }
    }
    const size_t header = start < bytes.size() ? start + 3 : bytes.size();
    progress.Step(static_cast<int64_t>(header));
    TBitBatchSender sender(channel);
    constexpr size_t Chunk = 64 * 1024;
    for (size_t position = start; position < bytes.size(); position += Chunk) {
        const size_t count = bytes.size() - position < Chunk ? bytes.size() - position : Chunk;
        sender.Add(data + position, count);
        // The run's first three bytes were counted with the header.
        progress.Step(static_cast<int64_t>(position == start ? count - 3 : count));
    }
    sender.Flush();
    EndLoad(driver, channel);
    StartDevice(driver, startInstruction);
    progress.End();
    return true;
}

bool ProgramFromText(const ITarvoDriver& driver, const std::vector<std::string_view>& lines,
                     int32_t loadInstruction, int32_t startInstruction) {
    const size_t first = FirstDataLine(lines);
    if (first == lines.size()) return false;
    const host::JTagChannel channel = GetDriverChannel(driver);
    if (!channel) return false;
    const int32_t index = GetDriverChainIndex(driver);
    TChannelBracket bracket(channel);
    BeginLoad(driver, channel, index, loadInstruction);
    TProgress progress(ProgressCaption, static_cast<int32_t>(lines.size()));
    TBitBatchSender sender(channel);
    std::string reversed;
    for (size_t i = first; i < lines.size(); ++i) {
        // The first 32 characters, reversed: the host shifts the last
        // character first, so the line goes out first character first.
        const std::string_view line = lines[i].substr(0, 32);
        reversed.assign(line.rbegin(), line.rend());
        sender.SendText(reversed);
        progress.Step();
    }
    EndLoad(driver, channel);
    progress.End();
    StartDevice(driver, startInstruction);
    return true;
}

bool ClearConfiguration(const ITarvoDriver& driver, int32_t loadInstruction, int32_t finalInstruction) {
    const host::JTagChannel channel = GetDriverChannel(driver);
    if (!channel) return false;
    const int32_t index = GetDriverChainIndex(driver);
    {
        TChannelBracket bracket(channel);
        channel.ScanInstruction(loadInstruction, index);
        channel.MoveState(dispid::TapState::RunTestIdle, dispid::TapState::ShiftDR);
        ShiftLeadInPad(driver);
        channel.ShiftBits(0, 32, false);
        channel.ShiftBits(0, 32, false);
        // The word E0000000h, most significant bit first.
        std::string word;
        for (int bit = 31; bit >= 0; --bit)
            word += ((0xE0000000u >> bit) & 1) ? '1' : '0';
        channel.ShiftBitString(std::string(word.rbegin(), word.rend()), false);
        channel.ClockTms(1);
        channel.MoveState(dispid::TapState::Exit1DR, dispid::TapState::RunTestIdle);
        channel.ScanInstruction(11, index); // JPROGRAM
        channel.ScanInstruction(finalInstruction, index);
        for (int i = 0; i < 13; ++i)
            channel.ClockTms(0);
        channel.GotoState(dispid::TapState::RunTestIdle);
    }
    return driver.GetDeviceState() == 1;
}

int32_t ReadDeviceState(const ITarvoDriver& driver, int32_t stateMask) {
    const host::JTagChannel channel = GetDriverChannel(driver);
    if (!channel) return 0;
    const int32_t index = GetDriverChainIndex(driver);
    int32_t captured = 0;
    {
        TChannelBracket bracket(channel);
        captured = channel.ScanInstructionCapture(-1, index);
    }
    return (captured & stateMask) != 0 ? 2 : 1;
}

} // namespace tvo
