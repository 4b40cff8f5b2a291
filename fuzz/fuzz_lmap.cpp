// Light maps come from anywhere: the reader must refuse or read any byte
// string without stepping outside it or allocating what it does not hold.
#include <cstddef>
#include <cstdint>

#include "mycommon/pixels/Image_t.h"
#include "mycommon/pixels/LightMapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Image_t image;
    if (read_light_map_bytes(data, size, image)) {
        // A loaded map has every pixel it claims, each a light byte in red.
        std::uint32_t others = 0;
        for (long i = 0, n = static_cast<long>(image.getWidth()) * image.getHeight(); i < n; ++i)
            others |= image.getData()[i] & 0xFF00FFFFu;
        if (others != 0) __builtin_trap();
    }
    return 0;
}
