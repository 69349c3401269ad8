/*
 * Converts between BMP file bytes and the in-memory 24-bit Bitmap, and keeps a process-wide table
 * from numeric handles to bitmaps. DecodeBitmap checks the header, the palette and the pixel-data
 * sizes against the buffer before reading any pixel, then turns each row into blue-green-red
 * triples stored top to bottom. EncodeBitmap writes the reverse: an uncompressed bottom-up 24-bit
 * file. The handle functions share one map and one counter, and the map holds the pointers without
 * owning them.
 */
#include "platform/Bitmap.h"

#include "platform/Files.h"

#include <cstring>
#include <map>

namespace tvo {

namespace {

// Little-endian reads; the caller must already know that at + 3 (or at + 1) lies inside b.
uint32_t U32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

void Put32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(char((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& b, uint16_t v) {
    b.push_back(char(v & 0xFF));
    b.push_back(char(v >> 8));
}

constexpr int32_t MaxSide = 16384;

} // namespace

std::optional<Bitmap> DecodeBitmap(const std::string& b) {
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
    const uint32_t dataOffset = U32(b, 10);
    const uint32_t headerSize = U32(b, 14);
    // The info header must be at least 40 bytes and lie wholly inside the buffer, because the
    // palette starts right after it.
    if (headerSize < 40 || 14 + size_t(headerSize) > b.size()) return std::nullopt;
    const auto width = static_cast<int32_t>(U32(b, 18));
    const auto rawHeight = static_cast<int32_t>(U32(b, 22));
    const uint16_t bits = U16(b, 28);
    const uint32_t compression = U32(b, 30);
    uint32_t paletteCount = U32(b, 46);
    // Only uncompressed data is read, plus compression 3 at 32 bits; those pixels are read by byte
    // position like any other 32-bit pixel.
    if (compression != 0 && !(compression == 3 && bits == 32)) return std::nullopt;
    // A negative height marks top-down rows, and INT32_MIN is refused because its negation would
    // overflow.
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN || width > MaxSide) return std::nullopt;
    const bool topDown = rawHeight < 0;
    const int32_t height = topDown ? -rawHeight : rawHeight;
    if (height > MaxSide) return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;

    const size_t paletteAt = 14 + headerSize;
    if (bits <= 8) {
        // A count of zero, or one larger than the depth allows, means a full palette, e.g. 16
        // entries for 4 bits.
        if (paletteCount == 0 || paletteCount > (1u << bits)) paletteCount = 1u << bits;
        if (paletteAt + size_t(paletteCount) * 4 > b.size()) return std::nullopt;
    }
    // Rows are padded to a multiple of 4 bytes: width 5 at 24 bits needs 15 bytes, so the stride
    // is ((120 + 31) / 32) * 4 = 16.
    const size_t stride = ((size_t(width) * bits + 31) / 32) * 4;
    if (dataOffset > b.size() || stride * size_t(height) > b.size() - dataOffset) return std::nullopt;

    Bitmap bmp;
    bmp.Width = width;
    bmp.Height = height;
    bmp.Pixels.resize(size_t(width) * height * 3);
    for (int32_t row = 0; row < height; ++row) {
        // Bottom-up files store the last image row first, so image row 0 reads file row height -
        // 1.
        const size_t src = dataOffset + stride * size_t(topDown ? row : height - 1 - row);
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* dst = bmp.Pixel(x, row);
            if (bits >= 24) {
                const size_t at = src + size_t(x) * (bits / 8);
                std::memcpy(dst, &b[at], 3);
            } else {
                const size_t bitIndex = size_t(x) * bits;
                const uint8_t byte = uint8_t(b[src + bitIndex / 8]);
                // Pixels are packed from the high bit down. At 4 bits, x = 2 gives bitIndex 8,
                // byte 1 and shift 4 (the high nibble), while x = 3 gives shift 0.
                const unsigned shift = 8 - bits - (bitIndex % 8);
                uint32_t index = (byte >> shift) & ((1u << bits) - 1);
                // An index past the palette falls back to entry 0 rather than reading outside the
                // checked palette.
                if (index >= paletteCount) index = 0;
                std::memcpy(dst, &b[paletteAt + index * 4], 3);
            }
        }
    }
    return bmp;
}

std::optional<Bitmap> LoadBitmapFile(const std::string& path) {
    const auto bytes = ReadFileBytes(path);
    if (!bytes) return std::nullopt;
    return DecodeBitmap(*bytes);
}

std::string EncodeBitmap(const Bitmap& bmp) {
    const size_t stride = ((size_t(bmp.Width) * 24 + 31) / 32) * 4;
    const uint32_t imageSize = static_cast<uint32_t>(stride * bmp.Height);
    std::string b;
    b += "BM";
    Put32(b, 54 + imageSize);
    Put32(b, 0);
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, static_cast<uint32_t>(bmp.Width));
    Put32(b, static_cast<uint32_t>(bmp.Height));
    Put16(b, 1);
    Put16(b, 24);
    Put32(b, 0);
    Put32(b, imageSize);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, 0);
    Put32(b, 0);
    // File rows run bottom-up, so the last image row is written first, each one followed by zero
    // padding up to the stride.
    for (int32_t row = bmp.Height - 1; row >= 0; --row) {
        b.append(reinterpret_cast<const char*>(bmp.Pixel(0, row)), size_t(bmp.Width) * 3);
        b.append(stride - size_t(bmp.Width) * 3, '\0');
    }
    return b;
}

bool SaveBitmapFile(const Bitmap& bitmap, const std::string& path) {
    return WriteFileBytes(path, EncodeBitmap(bitmap));
}

namespace {
std::map<uint32_t, const Bitmap*>& Handles() {
    static std::map<uint32_t, const Bitmap*> handles;
    return handles;
}
uint32_t NextHandle = 0x1000;
} // namespace

uint32_t RegisterBitmapHandle(const Bitmap* bitmap) {
    const uint32_t handle = NextHandle++;
    Handles()[handle] = bitmap;
    return handle;
}

void UnregisterBitmapHandle(uint32_t handle) { Handles().erase(handle); }

const Bitmap* BitmapFromHandle(uint32_t handle) {
    auto it = Handles().find(handle);
    return it == Handles().end() ? nullptr : it->second;
}

} // namespace tvo
