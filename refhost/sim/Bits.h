// Packed bit sequences: bit i of a sequence is bit (i % 64) of word i / 64.
// The JTAG cable seam and the chain simulator pass TMS, TDI and TDO as such
// sequences, bit 0 being the first TCK cycle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tvo::refhost {

class BitVector {
public:
    BitVector() = default;
    explicit BitVector(size_t count) : FWords((count + 63) / 64, 0), FSize(count) {}

    size_t Size() const { return FSize; }
    bool Empty() const { return FSize == 0; }
    // Drops every bit but keeps the storage, so that a reused vector does not allocate.
    void Clear() { FSize = 0; }
    // Grows with zero bits or shrinks.
    void Resize(size_t count);

    bool Get(size_t index) const { return (FWords[index / 64] >> (index % 64)) & 1; }
    void Set(size_t index, bool value) {
        const uint64_t mask = uint64_t(1) << (index % 64);
        if (value)
            FWords[index / 64] |= mask;
        else
            FWords[index / 64] &= ~mask;
    }
    void Push(bool value);
    // Appends `count` (0..64) bits of value, bit 0 first.
    void PushBits(uint64_t value, int count);
    // Appends `count` copies of one bit.
    void PushRepeated(bool value, size_t count);
    // Appends bits [offset, offset + count) of another packed sequence.
    void Append(const uint64_t* words, size_t offset, size_t count);
    // Bits [offset, offset + count) as an integer, bit `offset` in bit 0; count <= 64.
    uint64_t Extract(size_t offset, int count) const;

    const uint64_t* Words() const { return FWords.data(); }
    uint64_t* Words() { return FWords.data(); }

    // "0"/"1" text, bit 0 first, and back; FromString throws std::invalid_argument
    // for any other character.
    std::string ToString() const;
    static BitVector FromString(const std::string& text);

    friend bool operator==(const BitVector& a, const BitVector& b);

private:
    void Reserve(size_t count) {
        if (FWords.size() * 64 < count) FWords.resize((count + 63) / 64, 0);
    }
    std::vector<uint64_t> FWords;
    size_t FSize = 0;
};

// Copies `count` bits from src (starting at bit srcOffset) to dst (starting at
// bit dstOffset); the destination words must exist.
void CopyBits(const uint64_t* src, size_t srcOffset, uint64_t* dst, size_t dstOffset, size_t count);

// The number of consecutive zero bits from `offset`, at most `limit`.
size_t CountZeros(const uint64_t* words, size_t offset, size_t limit);

// Bits [offset, offset + 32) of a packed sequence; the bits must exist.
inline uint32_t Extract32(const uint64_t* words, size_t offset) {
    const size_t word = offset / 64;
    const unsigned shift = offset % 64;
    uint64_t value = words[word] >> shift;
    if (shift > 32) value |= words[word + 1] << (64 - shift);
    return static_cast<uint32_t>(value);
}

uint32_t ReverseBits32(uint32_t value);

} // namespace tvo::refhost
