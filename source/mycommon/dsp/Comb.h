#pragma once
// A comb delay buffer: 1024 doubles, zeroed at construction, and a position.
// It holds memory only; nothing processes audio through it yet.

#include <array>

class Comb {
public:
    static constexpr int kLength = 1024;

    Comb();
    Comb(const Comb&) = delete;
    Comb& operator=(const Comb&) = delete;

    int getLength() const { return length; }
    int getPosition() const { return position; }
    double getSample(int i) const;   // 0 outside the buffer

private:
    int length;
    std::array<double, kLength> buffer;
    int position;
};
