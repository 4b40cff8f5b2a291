// Sample packs are scrambled files from anywhere: counts and lengths must be
// checked against what is there.
#include <cstddef>
#include <cstdint>

#include "mycommon/samples/WavePack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WavePack pack;
    if (pack.LoadBytes(data, size)) {
        volatile float sink = 0;
        for (int i = 0; i < pack.getCount(); ++i)
            if (pack.getLength(i) > 0) sink = sink + pack.getSamples(i)[pack.getLength(i) - 1];
        (void)sink;
    }
    return 0;
}
