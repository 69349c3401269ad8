// Device pictures (BMP files in the host's library folders): any file either
// decodes into a bitmap whose pixels its size accounts for, or is refused;
// a decoded bitmap written back decodes into the same bitmap.
#include "platform/Bitmap.h"

#include <cstdio>
#include <cstdlib>

using namespace tvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto bitmap = DecodeBitmap(std::string(reinterpret_cast<const char*>(data), size));
    if (!bitmap) return 0;
    if (bitmap->Width < 0 || bitmap->Height < 0 ||
        bitmap->Pixels.size() != size_t(bitmap->Width) * size_t(bitmap->Height) * 3) {
        std::fprintf(stderr, "a %dx%d bitmap with %zu pixel bytes\n", bitmap->Width, bitmap->Height,
                     bitmap->Pixels.size());
        std::abort();
    }
    const auto again = DecodeBitmap(EncodeBitmap(*bitmap));
    if (!again || again->Width != bitmap->Width || again->Height != bitmap->Height ||
        again->Pixels != bitmap->Pixels) {
        std::fprintf(stderr, "a written bitmap does not read back\n");
        std::abort();
    }
    return 0;
}
