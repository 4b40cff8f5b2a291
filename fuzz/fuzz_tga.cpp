// Targa files come from anywhere: the reader must refuse or read any byte
// string without stepping outside it or allocating what it does not hold.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "mycommon/pixels/Image_t.h"
#include "mycommon/pixels/Targa.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<Image_t> image = readTargaBytes(data, size);
    if (image) {
        // Every pixel of a loaded picture is there, with nothing above red.
        std::uint32_t high = 0;
        for (long i = 0, n = static_cast<long>(image->getWidth()) * image->getHeight(); i < n; ++i)
            high |= image->getData()[i] >> 24;
        if (high != 0) __builtin_trap();
    }
    return 0;
}
