#pragma once
// Settings and memory of a flanger. It holds state only: no audio passes
// through it.

#include <array>

class FlangerUnit {
public:
    static constexpr int kBufferLength = 1024;

    FlangerUnit() { buffer.fill(0.0f); }
    FlangerUnit(const FlangerUnit&) = delete;
    FlangerUnit& operator=(const FlangerUnit&) = delete;

    float getBufferSample(int i) const { return (i >= 0 && i < kBufferLength) ? buffer[i] : 0.0f; }
    int getIndex() const { return index; }

private:
    std::array<float, kBufferLength> buffer;
    int index = 0;
};
