// Device pictures: a 24-bit bitmap held in memory, read from and written to
// BMP files (1, 4, 8, 24 and 32 bits per pixel are read; 24 are written).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tvo {

struct Bitmap {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint8_t> Pixels; // blue, green, red per pixel; rows top to bottom

    uint8_t* Pixel(int32_t x, int32_t y) { return &Pixels[(size_t(y) * Width + x) * 3]; }
    const uint8_t* Pixel(int32_t x, int32_t y) const { return &Pixels[(size_t(y) * Width + x) * 3]; }
};

// Reads a BMP file; nullopt when the file is missing, truncated, or of a
// form not read here (compressed, implausibly large).
std::optional<Bitmap> LoadBitmapFile(const std::string& path);
std::optional<Bitmap> DecodeBitmap(const std::string& bytes);
std::string EncodeBitmap(const Bitmap& bitmap);
bool SaveBitmapFile(const Bitmap& bitmap, const std::string& path);

// Handles: a non-zero 32-bit number per registered bitmap, as the host's
// bitmap handles are. The bitmap must outlive its registration.
uint32_t RegisterBitmapHandle(const Bitmap* bitmap);
void UnregisterBitmapHandle(uint32_t handle);
const Bitmap* BitmapFromHandle(uint32_t handle);

} // namespace tvo
