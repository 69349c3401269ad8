/*
 * Turns byte streams into '0'/'1' UTF-16 strings and shifts them out through the channel's
 * ShiftBitString. It also keeps the host's progress indicator and busy cursor tied to object
 * lifetimes. TBitBatchSender keeps up to seven bytes in FPending between Add calls and refills its
 * one 64-character string for each full batch. Send calls Invoke directly with that string. Flush
 * sends any remainder in a string of exactly the right length. TProgress collects steps, and its
 * End moves the indicator out so the host's End is called at most once. TBusyCursor restores the
 * cursor when it is destroyed.
 */
#include "jtag/BitBatch.h"

#include <array>
#include <cstring>

namespace tvo {

namespace {

constexpr uint32_t BatchBytes = 8;
constexpr uint32_t BatchChars = BatchBytes * 8;
// SendText reuses FLine only for text of exactly this length.
constexpr uint32_t LineChars = 32;

// The eight characters of a byte, bit 0 first.
const std::array<std::array<char16_t, 8>, 256>& ByteChars() {
    // Built on first use. Each entry lists bits 0 to 7; for example, 0x05 gives "10100000".
    static const auto table = [] {
        std::array<std::array<char16_t, 8>, 256> t{};
        for (int value = 0; value < 256; ++value)
            for (int bit = 0; bit < 8; ++bit)
                t[value][bit] = (value >> bit) & 1 ? u'1' : u'0';
        return t;
    }();
    return table;
}

// Byte i of the batch goes to characters (count - 1 - i) * 8 ... + 7.
void FillBatch(char16_t* text, const uint8_t* bytes, size_t count) {
    const auto& table = ByteChars();
    // Each copy moves 16 bytes, which are eight char16_t. With count 2, byte 0 fills characters 8
    // to 15 and byte 1 fills 0 to 7. No terminator is written; the caller's string length bounds
    // the text.
    for (size_t i = 0; i < count; ++i)
        std::memcpy(text + (count - 1 - i) * 8, table[bytes[i]].data(), 16);
}

BSTR AllocString(uint32_t length) {
    // A null source allocates length characters without filling them; FillBatch writes every one
    // before the string is sent.
    BSTR text = SysAllocStringLen(nullptr, length);
    if (!text) throw std::bad_alloc();
    return text;
}

} // namespace

TBitBatchSender::TBitBatchSender(const host::JTagChannel& channel)
    : FChannel(channel.Get()), FBatch(AllocString(BatchChars)), FLine(AllocString(LineChars)) {}

TBitBatchSender::~TBitBatchSender() {
    SysFreeString(FBatch);
    SysFreeString(FLine);
}

// The same layout that Send receives. For bytes {0x01, 0x80} the result is "0000000110000000".
// Narrowing each unit to char is exact because only '0' and '1' occur.
std::string TBitBatchSender::BatchText(const uint8_t* bytes, size_t count) {
    std::u16string text(count * 8, u'0');
    FillBatch(text.data(), bytes, count);
    return std::string(text.begin(), text.end());
}

// For example, with 5 bytes pending and 12 added: 3 complete the pending batch, which is sent; 8
// go straight from the caller's buffer without copying; 1 stays pending.
void TBitBatchSender::Add(const uint8_t* bytes, size_t count) {
    while (FPendingCount > 0 && count > 0) {
        FPending[FPendingCount++] = *bytes++;
        --count;
        if (FPendingCount == BatchBytes) {
            FillBatch(FBatch, FPending, BatchBytes);
            // The count is reset before Send, so if Send throws, these bytes are dropped and not
            // resent.
            FPendingCount = 0;
            Send(FBatch);
        }
    }
    for (; count >= BatchBytes; bytes += BatchBytes, count -= BatchBytes) {
        FillBatch(FBatch, bytes, BatchBytes);
        Send(FBatch);
    }
    for (; count > 0; --count)
        FPending[FPendingCount++] = *bytes++;
}

void TBitBatchSender::Flush() {
    if (FPendingCount == 0) return;
    // FBatch has a fixed length of 64, so a shorter batch needs its own string, for example 24
    // characters for 3 bytes.
    BSTR text = AllocString(static_cast<uint32_t>(FPendingCount * 8));
    FillBatch(text, FPending, FPendingCount);
    FPendingCount = 0;
    try {
        Send(text);
    } catch (...) {
        SysFreeString(text);
        throw;
    }
    SysFreeString(text);
}

void TBitBatchSender::SendText(std::string_view text) {
    // Each byte is widened to one UTF-16 unit, which gives the same text as the UTF-8 path for
    // ASCII such as "0" and "1".
    if (text.size() == LineChars) {
        for (size_t i = 0; i < LineChars; ++i)
            FLine[i] = static_cast<unsigned char>(text[i]);
        Send(FLine);
        return;
    }
    BSTR line = BstrFromUtf8(text);
    try {
        Send(line);
    } catch (...) {
        SysFreeString(line);
        throw;
    }
    SysFreeString(line);
}

// The string is borrowed and not freed here. The result and the three EXCEPINFO strings are
// released whether or not the call fails, and the host's description, if any, is added to the
// thrown message.
void TBitBatchSender::Send(char16_t* text) {
    // ShiftBitString(bits, exit = false); dispatch arguments lie in reverse.
    VARIANT args[2];
    args[0].vt = VT_BOOL;
    args[0].boolVal = VARIANT_FALSE;
    args[1].vt = VT_BSTR;
    args[1].bstrVal = text;
    DISPPARAMS params{args, nullptr, 2, 0};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO info{};
    uint32_t argErr = 0;
    const HRESULT status = FChannel->Invoke(dispid::JTagChannel::ShiftBitString, IID_NULL, 0, DISPATCH_METHOD,
                                            &params, &result, &info, &argErr);
    VariantClear(&result);
    std::string description;
    if (info.bstrDescription) description = Utf8FromBstr(info.bstrDescription);
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
    if (Failed(status))
        ThrowStatus(status,
                    "ShiftBitString failed" + (description.empty() ? std::string() : ": " + description));
}

TProgress::TProgress(const std::string& caption, int32_t total) {
    const host::Client client = host::Client::GetClient();
    if (!client) return;
    FIndicator = client.GetProgressIndicator();
    if (!FIndicator) return;
    CallDispatch(FIndicator, dispid::ProgressIndicator::Begin, {caption, total});
    // Steps go to the host in chunks of about a thousandth of the total. For example, a total of
    // 250000 gives chunks of 250, which is about 1000 host calls; totals up to 1000 give chunks of
    // 1.
    FChunk = total > 1000 ? total / 1000 : 1;
}

TProgress::~TProgress() {
    try {
        // Errors are swallowed because a destructor may run while an exception is already in
        // flight; after an explicit End this call does nothing.
        End();
    } catch (...) {
    }
}

void TProgress::Pass() {
    // At most one chunk builds up between passes, so the count fits the int32 that the host takes.
    const auto amount = static_cast<int32_t>(FPending);
    FPending = 0;
    if (FIndicator && amount > 0) CallDispatch(FIndicator, dispid::ProgressIndicator::Step, {amount});
}

void TProgress::End() {
    if (!FIndicator) return;
    // The indicator is taken out first, so a second End or the destructor returns at once even if
    // this call throws.
    const DispatchPtr indicator = std::move(FIndicator);
    FIndicator = nullptr;
    const auto amount = static_cast<int32_t>(FPending);
    FPending = 0;
    try {
        if (amount > 0) CallDispatch(indicator, dispid::ProgressIndicator::Step, {amount});
    } catch (...) {
        Variant ignored;
        TryCallDispatch(indicator.Get(), dispid::ProgressIndicator::End, {}, &ignored);
        throw;
    }
    CallDispatch(indicator, dispid::ProgressIndicator::End);
}

TBusyCursor::TBusyCursor() : FClient(host::Client::GetClient()) {
    // If BusyCursor throws, construction fails and no destructor runs, so RestoreCursor is not
    // called.
    if (FClient) FClient.BusyCursor();
}

TBusyCursor::~TBusyCursor() {
    try {
        if (FClient) FClient.RestoreCursor();
    } catch (...) {
    }
}

} // namespace tvo
