#pragma once
// Reads a RIFF/WAVE file into one buffer per channel: 16-bit, 24-bit and
// 32-bit integer or 32-bit float samples, as the host's audio input.

#include <string>
#include <vector>

class WavReader {
public:
    // False with a message when the file is missing, not a WAVE file or in
    // a sample format other than the ones above.
    bool load(const std::string& path);
    const std::string& error() const { return errorText; }

    int channels() const { return static_cast<int>(data.size()); }
    int sampleRate() const { return rate; }
    long long frames() const { return data.empty() ? 0 : static_cast<long long>(data[0].size()); }
    // Sample of a channel at a frame; silence past the end or for a channel
    // the file does not have.
    float sample(int channel, long long frame) const;

private:
    std::vector<std::vector<float>> data;
    int rate = 0;
    std::string errorText;
};
