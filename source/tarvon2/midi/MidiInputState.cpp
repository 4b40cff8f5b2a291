/*
 * Keeps the key and controller state as relaxed atomics. pressKeyMono stamps each press with a
 * rising counter that newestHeld compares, highestHeld scans by key number, and the wheel and bend
 * values feed the two conversions at the end.
 */
#include "tarvon2/midi/MidiInputState.h"

#include <cmath>

void MidiInputState::clearHeldKeys() {
    for (int k = 0; k < kKeys; ++k) {
        held[k].store(0, std::memory_order_relaxed);
        age[k].store(0, std::memory_order_relaxed);
    }
    ageCounter.store(0, std::memory_order_relaxed);
}

void MidiInputState::resetAll() {
    clearHeldKeys();
    sustain.store(0, std::memory_order_relaxed);
    wheelMsb.store(0, std::memory_order_relaxed);
    wheelLsb.store(0, std::memory_order_relaxed);
    pressure.store(0, std::memory_order_relaxed);
    bend.store(kBendCentre, std::memory_order_relaxed);
}

void MidiInputState::setHeld(int key, int value) {
    if (validKey(key)) held[key].store(static_cast<unsigned char>(value), std::memory_order_relaxed);
}

// Velocity 0 is stored as 1 so the key still reads as held. The age is the counter's value before
// it steps, so the first press after a clear gets age 0.
void MidiInputState::pressKeyMono(int key, int velocity) {
    if (!validKey(key)) return;
    setHeld(key, velocity > 0 ? velocity : 1);
    const int a = ageCounter.load(std::memory_order_relaxed);
    age[key].store(a, std::memory_order_relaxed);
    ageCounter.store(a + 1, std::memory_order_relaxed);
}

int MidiInputState::getHeld(int key) const {
    return validKey(key) ? held[key].load(std::memory_order_relaxed) : 0;
}

int MidiInputState::countHeld() const {
    int n = 0;
    for (int k = 0; k < kKeys; ++k) n += held[k].load(std::memory_order_relaxed) != 0 ? 1 : 0;
    return n;
}

// The comparison is strict, so among equal ages the lowest key wins. Keys marked by pressKey keep
// whatever age they last had.
int MidiInputState::newestHeld() const {
    int best = -1;
    int bestAge = 0;
    for (int k = 0; k < kKeys; ++k) {
        if (held[k].load(std::memory_order_relaxed) == 0) continue;
        const int a = age[k].load(std::memory_order_relaxed);
        if (best < 0 || a > bestAge) {
            best = k;
            bestAge = a;
        }
    }
    return best;
}

int MidiInputState::highestHeld() const {
    for (int k = kKeys - 1; k >= 0; --k)
        if (held[k].load(std::memory_order_relaxed) != 0) return k;
    return -1;
}

void MidiInputState::resetControllers() {
    setSustain(0);
    setWheelMsb(0);
    setWheelLsb(0);
    setBend(kBendCentre);
}

// MSB 127 with LSB 127 gives 16383 x 2 / 16383 - 1 = +1; MSB 64 with LSB 0 gives a value just
// above 0.
double MidiInputState::wheelValue() const {
    return ((getWheelMsb() * 128 + getWheelLsb()) * 2) / 16383.0 - 1.0;
}

// With range 2, bend 16383 gives 2^((1 - 0.5) x 2 x 2 / 12) = 2^(1/6), about 1.122, and bend 0
// gives its inverse. The centre, 8192, gives a ratio just above 1.
double MidiInputState::bendRatio(int rangeSemitones) const {
    return std::pow(2.0, (getBend() / 16383.0 - 0.5) * 2.0 * rangeSemitones / 12.0);
}
