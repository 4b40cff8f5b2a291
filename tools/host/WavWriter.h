#pragma once
// Writes interleaved audio frames as a RIFF/WAVE file: 32-bit float or
// 16-bit integer samples.

#include <cstdint>
#include <cstdio>
#include <string>

class WavWriter {
public:
    enum class Format { Float32, Int16 };

    WavWriter() = default;
    ~WavWriter();  // finishes the file when still open
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool open(const std::string& path, int channels, int sampleRate, Format format);
    // Appends frames from one buffer per channel.
    bool write(const float* const* channelData, int frames);
    // Writes the sizes into the header and closes the file.
    bool close();

    int64_t framesWritten() const { return frames; }

private:
    bool writeHeader();

    std::FILE* file = nullptr;
    int channels = 0;
    int sampleRate = 0;
    Format format = Format::Float32;
    int64_t frames = 0;
    bool ok = false;
};
