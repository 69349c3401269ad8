// Tarvo.Utils: the plain functions through which a driver's device
// operations reach the hardware. None keeps a channel between calls: each
// starts from the driver's own dispatch interface, asks it for its host
// device, asks the device for its channel and chain index, performs one
// short sequence and lets every reference go.
#pragma once

#include "host/HostObjects.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tvo {

// A driver as the host sees it: its own IDispatch, called by DISPID, so that
// these functions work the same on any driver.
class ITarvoDriver : public host::HostObject {
public:
    using HostObject::HostObject;
    host::TarvoDevice GetTarvoDevice() const {
        return host::TarvoDevice(Call(dispid::TarvoDriver::GetTarvoDevice).ToDispatch());
    }
    std::string GetFamilyName() const { return Call(dispid::DeviceInformation::GetFamilyName).ToString(); }
    int32_t GetDeviceState() const { return Call(dispid::TarvoDriver::GetDeviceState).ToInt32(); }
};

// ---------------------------------------------------------------------------
// Channel primitives.

// The sequence bracket: Open when a device operation begins (its answer is
// not looked at), Close on every way out.
class TChannelBracket {
public:
    explicit TChannelBracket(const host::JTagChannel& channel) : FChannel(channel) { FChannel.Open(); }
    ~TChannelBracket() {
        try {
            FChannel.Close();
        } catch (...) {
        }
    }
    TChannelBracket(const TChannelBracket&) = delete;
    TChannelBracket& operator=(const TChannelBracket&) = delete;

private:
    const host::JTagChannel& FChannel;
};

// The channel of the driver's device; a null view when the driver is absent,
// has no device, or the device has no channel.
host::JTagChannel GetDriverChannel(const ITarvoDriver& driver);
// The device's position in its chain; 0 when the driver or its device is absent.
int32_t GetDriverChainIndex(const ITarvoDriver& driver);
// Zero bits in Shift-DR, inside the caller's Open/Close: 32 - chain index
// (with the bypass bits of the devices ahead they make one word), and 32.
void ShiftLeadInPad(const ITarvoDriver& driver);
void ShiftTrailPad(const ITarvoDriver& driver);
// Loads the instruction and reads 32 bits of the register it selects; all
// ones without a channel.
int32_t ReadDataRegister32(const host::JTagChannel& channel, int32_t chainIndex, int32_t instruction);
// Loads the start-up instruction and clocks the start-up sequence, inside the
// caller's Open/Close: through Update-IR and Run-Test/Idle for the families
// that need it (or whose extension configuration asks for it), otherwise in
// Shift-DR.
void StartDevice(const ITarvoDriver& driver, int32_t instruction);

// Parameters of a device family in the "TarvoConfig.ini" files of the
// installed extensions: the first extension, in the host's order, whose file
// names the family (General/DeviceFamily, ignoring case) and holds a
// non-empty value.
bool GetValueFromExtensions(const std::string& AFamilyName, const std::string& AParamName,
                            const std::string& SectionName, std::string& value);
bool GetIntegerFromExtensions(const std::string& AFamilyName, const std::string& AParamName,
                              const std::string& SectionName,
                              int32_t& value); // -1 for text that is no number
bool GetBooleanFromExtensions(const std::string& AFamilyName, const std::string& AParamName,
                              const std::string& SectionName);
// The same lookup over a given list of extension folders (the host's list
// without the entries it flags), for hosts and tests that hold one.
bool GetValueFromFolders(const std::vector<std::string>& folders, const std::string& AFamilyName,
                         const std::string& AParamName, const std::string& SectionName, std::string& value);
// Integer text as the platform reads it: optional sign, decimal digits or a
// $ or 0x hex prefix; `fallback` for anything else.
int32_t StrToIntDef(std::string_view text, int32_t fallback);

// ---------------------------------------------------------------------------
// Configuration.

// Programs the device from a bitstream file: the byte form for ".bit" and
// ".cor" (ignoring case), the text form otherwise. Answers the bit count
// (the byte form: file size x 8, header included; the text form: its
// "Bits:" count), 0 when nothing could be sent. With a clear instruction
// (>= 0), a file that reads as a bitstream is preceded by ClearConfiguration
// with it: the JTAG configuration flow of UG470 begins with JPROGRAM, and
// without it the configuration logic of a device whose last stream was cut
// off (cable pulled, power lost) takes the new stream as the rest of the old.
int32_t ProgramDeviceFromFile(const ITarvoDriver& driver, const std::string& fileName,
                              int32_t loadInstruction, int32_t startInstruction,
                              int32_t clearInstruction = -1);
bool ProgramFromBytes(const ITarvoDriver& driver, std::string_view bytes, int32_t loadInstruction,
                      int32_t startInstruction);
// `lines` are the lines of a text bitstream, without their line breaks.
bool ProgramFromText(const ITarvoDriver& driver, const std::vector<std::string_view>& lines,
                     int32_t loadInstruction, int32_t startInstruction);
// The pause after the TAP reset that begins a programming sequence (40 ms,
// for the cable and the device to settle). A program that drives only a
// simulated chain, which needs no settling, may shorten it.
void SetProgrammingResetPause(int milliseconds);
// JPROGRAM through the channel; true when the device then reads state 1.
bool ClearConfiguration(const ITarvoDriver& driver, int32_t loadInstruction, int32_t finalInstruction);
// 0 without a channel, 2 when the captured instruction register has a bit of
// the mask set, else 1.
int32_t ReadDeviceState(const ITarvoDriver& driver, int32_t stateMask);

// The bit count of a text bitstream: the first of lines 1-7 that holds
// "BITS:" (any case) followed by a positive whole number; 0 when none does.
int32_t TextBitCount(const std::vector<std::string_view>& lines);
// Splits text into lines at CR, LF or CR LF (a final line break ends the last line).
std::vector<std::string_view> SplitLines(std::string_view text);

} // namespace tvo
