// Sample files come from anywhere: the WAV/AIFF reader must reject or read
// any byte string without stepping outside it.
#include <cstddef>
#include <cstdint>

#include "mycommon/samples/WaveBuffer.h"
#include "mycommon/samples/WaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WaveBuffer buffer;
    if (read_wave_iff_bytes(&buffer, data, size)) {
        // A successful read gives a buffer whose every frame can be read.
        volatile float sink = buffer.maxabs(-1, -1);
        (void)sink;
    }
    return 0;
}
