// The bit batches of byte bitstreams, and the host's progress indicator and
// busy cursor as programming uses them.
//
// A byte bitstream goes out eight bytes at a time as one ShiftBitString of
// 64 '0'/'1' characters: each byte as the characters of its bits 0 to 7,
// each new byte in front of the ones before it. The host shifts the last
// character first, so the wire carries the bytes in file order, bit 7 first.
// This path carries every configuration bit, so it calls the channel's
// Invoke directly with a string it fills in place.
#pragma once

#include "host/HostObjects.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tvo {

class TBitBatchSender {
public:
    explicit TBitBatchSender(const host::JTagChannel& channel);
    ~TBitBatchSender();
    TBitBatchSender(const TBitBatchSender&) = delete;
    TBitBatchSender& operator=(const TBitBatchSender&) = delete;

    // Adds bytes; every full batch of eight is sent at once.
    void Add(const uint8_t* bytes, size_t count);
    // Sends what is left (one to seven bytes) as one shorter batch.
    void Flush();
    // One ShiftBitString(text, false), the text as given.
    void SendText(std::string_view text);

    // The batch text of up to eight bytes, as it is sent.
    static std::string BatchText(const uint8_t* bytes, size_t count);

private:
    void Send(char16_t* text);
    IDispatch* FChannel;
    char16_t* FBatch; // a 64-character string, refilled for every batch
    char16_t* FLine;  // a 32-character string for text lines
    uint8_t FPending[8];
    size_t FPendingCount = 0;
};

// The host's progress indicator, from Begin to End. Steps are collected and
// passed on in amounts of about a thousandth of the total, so that a large
// file costs the host a thousand calls, not one per byte; the amounts add up
// to every step taken. Without a host client it does nothing.
class TProgress {
public:
    TProgress(const std::string& caption, int32_t total);
    ~TProgress();
    TProgress(const TProgress&) = delete;
    TProgress& operator=(const TProgress&) = delete;
    void Step(int64_t amount = 1) {
        FPending += amount;
        if (FPending >= FChunk) Pass();
    }
    // Passes on the steps not yet passed and ends the indicator (once).
    void End();

private:
    void Pass();
    DispatchPtr FIndicator;
    int64_t FPending = 0;
    int64_t FChunk = 1;
};

// The host's busy cursor while it lives.
class TBusyCursor {
public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
    host::Client FClient;
};

} // namespace tvo
