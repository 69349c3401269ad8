/*
 * Implements BitVector and the free bit helpers over packed 64-bit words. Clear and shrinking keep
 * the old words, so every operation that grows the vector writes each bit it adds. Bits below Size
 * are therefore always meaningful, while words beyond it may hold stale bits. Extract, CopyBits
 * and CountZeros work directly on word arrays and read a second word only when a span crosses a
 * word boundary.
 */
#include "refhost/sim/Bits.h"

#include <array>
#include <stdexcept>

namespace tvo::refhost {

void BitVector::Resize(size_t count) {
    if (count > FSize) {
        Reserve(count);
        // Bits beyond the old size may hold stale values from before a Clear.
        for (size_t i = FSize; i < count && i % 64 != 0; ++i)
            Set(i, false);
        // From the first word lying wholly past the old size, whole words are zeroed at once.
        // Growing from 70 to 200 bits clears bits 70..127 one by one above, then zeroes words 2
        // and 3 here.
        for (size_t w = (FSize + 63) / 64; w < (count + 63) / 64; ++w)
            FWords[w] = 0;
    }
    FSize = count;
}

void BitVector::Push(bool value) {
    Reserve(FSize + 1);
    // Set writes the bit either way, because this position may hold a stale bit.
    Set(FSize, value);
    ++FSize;
}

void BitVector::PushBits(uint64_t value, int count) {
    if (count <= 0) return;
    // The mask keeps bits above count from landing in positions past the new size.
    if (count < 64) value &= (uint64_t(1) << count) - 1;
    Reserve(FSize + count);
    const size_t word = FSize / 64;
    const unsigned shift = FSize % 64;
    if (shift == 0)
        FWords[word] = value;
    else {
        // Keeps the low shift bits already pushed and overwrites the rest of the word. With Size
        // 60 and 10 bits, bits 0..3 go to positions 60..63 and the other 6 bits become word 1.
        FWords[word] = (FWords[word] & ((uint64_t(1) << shift) - 1)) | (value << shift);
        if (shift + count > 64) FWords[word + 1] = value >> (64 - shift);
    }
    FSize += count;
}

void BitVector::PushRepeated(bool value, size_t count) {
    const uint64_t fill = value ? ~uint64_t(0) : 0;
    while (count > 0) {
        // 150 repeated bits go in as chunks of 64, 64 and 22.
        const int chunk = count > 64 ? 64 : static_cast<int>(count);
        PushBits(fill, chunk);
        count -= chunk;
    }
}

void BitVector::Append(const uint64_t* words, size_t offset, size_t count) {
    Reserve(FSize + count);
    CopyBits(words, offset, FWords.data(), FSize, count);
    FSize += count;
}

uint64_t BitVector::Extract(size_t offset, int count) const {
    if (count <= 0) return 0;
    const size_t word = offset / 64;
    const unsigned shift = offset % 64;
    uint64_t value = FWords[word] >> shift;
    // The shift != 0 test avoids a shift by 64, which C++ leaves undefined.
    if (shift != 0 && shift + count > 64) value |= FWords[word + 1] << (64 - shift);
    // Masks off the bits past count, so stale bits never appear in the result.
    return count < 64 ? value & ((uint64_t(1) << count) - 1) : value;
}

std::string BitVector::ToString() const {
    std::string text(FSize, '0');
    for (size_t i = 0; i < FSize; ++i)
        if (Get(i)) text[i] = '1';
    return text;
}

BitVector BitVector::FromString(const std::string& text) {
    BitVector bits;
    for (char c : text) {
        // Spaces and any other separator throw too; empty text gives an empty vector.
        if (c != '0' && c != '1') throw std::invalid_argument("not a bit: '" + std::string(1, c) + "'");
        bits.Push(c == '1');
    }
    return bits;
}

bool operator==(const BitVector& a, const BitVector& b) {
    if (a.FSize != b.FSize) return false;
    // Compares in 64-bit chunks through Extract, which masks each chunk, so stale bits past Size
    // never affect equality.
    for (size_t i = 0; i < a.FSize; i += 64) {
        const int count = a.FSize - i >= 64 ? 64 : static_cast<int>(a.FSize - i);
        if (a.Extract(i, count) != b.Extract(i, count)) return false;
    }
    return true;
}

void CopyBits(const uint64_t* src, size_t srcOffset, uint64_t* dst, size_t dstOffset, size_t count) {
    while (count > 0) {
        const unsigned dstShift = dstOffset % 64;
        // Take as many bits as fit into the current destination word.
        size_t chunk = 64 - dstShift;
        // With dstOffset 60 and count 10 the copy runs in two chunks: 4 bits to finish word 0,
        // then 6 bits into word 1.
        if (chunk > count) chunk = count;
        const size_t srcWord = srcOffset / 64;
        const unsigned srcShift = srcOffset % 64;
        uint64_t value = src[srcWord] >> srcShift;
        if (srcShift != 0 && srcShift + chunk > 64) value |= src[srcWord + 1] << (64 - srcShift);
        // A full 64-bit chunk, possible only at a word boundary, needs its own mask because a
        // shift by 64 is undefined.
        const uint64_t mask = chunk == 64 ? ~uint64_t(0) : ((uint64_t(1) << chunk) - 1);
        uint64_t& target = dst[dstOffset / 64];
        // Only the chunk's bits in the target word change; the word's other bits are kept.
        target = (target & ~(mask << dstShift)) | ((value & mask) << dstShift);
        srcOffset += chunk;
        dstOffset += chunk;
        count -= chunk;
    }
}

size_t CountZeros(const uint64_t* words, size_t offset, size_t limit) {
    size_t count = 0;
    while (count < limit) {
        const size_t position = offset + count;
        const uint64_t word = words[position / 64] >> (position % 64);
        if (word != 0) {
            // The word was shifted so that position is bit 0. A nonzero word holds the next one
            // bit, and ctz counts the zeros before it; ctz is never taken of zero.
            count += static_cast<size_t>(__builtin_ctzll(word));
            break;
        }
        // An all-zero remainder adds the bits left in this word. From offset 62 with the next one
        // bit at 67, this adds 2, then ctz adds 3, for a count of 5.
        count += 64 - position % 64;
    }
    // Adding whole words can overshoot limit, so the count is clamped.
    return count < limit ? count : limit;
}

uint32_t ReverseBits32(uint32_t value) {
    // The table of mirrored bytes is built once, on the first call.
    static const auto table = [] {
        std::array<uint8_t, 256> t{};
        for (int i = 0; i < 256; ++i) {
            uint8_t r = 0;
            for (int b = 0; b < 8; ++b)
                if (i & (1 << b)) r |= static_cast<uint8_t>(0x80 >> b);
            t[i] = r;
        }
        return t;
    }();
    // Each byte is mirrored and placed in the opposite byte position, so 0x00000001 becomes
    // 0x80000000.
    return (uint32_t(table[value & 0xFF]) << 24) | (uint32_t(table[(value >> 8) & 0xFF]) << 16) |
           (uint32_t(table[(value >> 16) & 0xFF]) << 8) | table[value >> 24];
}

} // namespace tvo::refhost
