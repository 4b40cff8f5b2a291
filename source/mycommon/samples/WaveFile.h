#pragma once
// Reader for 16-bit PCM WAV (little-endian) and AIFF (big-endian) files.
// Only the first channel is kept. The file is untrusted: every size and
// offset is checked against the bytes actually read.
#include <cstdint>
#include <cstdio>

class WaveBuffer;

struct chunk_t {
    char id[4];
    std::uint32_t size;
};

// Reads one chunk header (identifier and little-endian size); false at end of file.
bool readChunk(chunk_t* chunk, FILE* file);

// Fills the buffer with the file's first channel scaled by 1/32767 and sets
// its sample rate. On failure the buffer is left empty (0 frames).
bool read_wave_iff(WaveBuffer* buffer, const char* path);

// The same from bytes already in memory (the file reader and the fuzzer use it).
bool read_wave_iff_bytes(WaveBuffer* buffer, const unsigned char* bytes, std::size_t size);
