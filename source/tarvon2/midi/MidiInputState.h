#pragma once
// What the engine remembers of incoming MIDI between messages: the keys
// held (with their press order for mono legato), the sustain pedal, mod
// wheel, channel pressure and pitch bend.
//
// The held keys are also cleared from the user-interface thread (note-mode
// change) and by the render loop while a patch loads, so they are relaxed
// atomics; the controller values are written by the MIDI handler and read
// by the render loop, both on the audio thread, and by the editor's idle.

#include <atomic>

class MidiInputState {
public:
    static constexpr int kKeys = 128;
    static constexpr int kBendCentre = 8192;

    MidiInputState() { resetAll(); }
    MidiInputState(const MidiInputState&) = delete;
    MidiInputState& operator=(const MidiInputState&) = delete;

    // Held flags, key ages and the age counter.
    void clearHeldKeys();
    // Everything back to the start-up values.
    void resetAll();

    // Pattern mode: a held key is just marked.
    void pressKey(int key) { setHeld(key, 1); }
    // Mono mode: the flag is the velocity (kept non-zero) and the key gets
    // the newest age.
    void pressKeyMono(int key, int velocity);
    void releaseKey(int key) { setHeld(key, 0); }
    int getHeld(int key) const;

    int countHeld() const;
    // The held key pressed most recently (greatest age), -1 when none.
    int newestHeld() const;
    // The highest-numbered held key, -1 when none.
    int highestHeld() const;

    void setSustain(int on) { sustain.store(on ? 1 : 0, std::memory_order_relaxed); }
    int getSustain() const { return sustain.load(std::memory_order_relaxed); }
    void setWheelMsb(int v) { wheelMsb.store(v, std::memory_order_relaxed); }
    void setWheelLsb(int v) { wheelLsb.store(v, std::memory_order_relaxed); }
    void setPressure(int v) { pressure.store(v, std::memory_order_relaxed); }
    void setBend(int v) { bend.store(v, std::memory_order_relaxed); }
    int getWheelMsb() const { return wheelMsb.load(std::memory_order_relaxed); }
    int getWheelLsb() const { return wheelLsb.load(std::memory_order_relaxed); }
    int getPressure() const { return pressure.load(std::memory_order_relaxed); }
    int getBend() const { return bend.load(std::memory_order_relaxed); }

    // Controller 121: pedal, wheel and bend back to rest; pressure stays.
    void resetControllers();

    // Wheel as the render loop uses it: -1 at rest .. +1 fully up.
    double wheelValue() const;
    // Pressure 0..1.
    double pressureValue() const { return getPressure() / 127.0; }
    // Frequency ratio of the bend for a range in semitones.
    double bendRatio(int rangeSemitones) const;

private:
    static bool validKey(int key) { return key >= 0 && key < kKeys; }
    void setHeld(int key, int value);

    std::atomic<unsigned char> held[kKeys];
    std::atomic<int> age[kKeys];
    std::atomic<int> ageCounter;
    std::atomic<int> sustain;
    std::atomic<int> wheelMsb;
    std::atomic<int> wheelLsb;
    std::atomic<int> pressure;
    std::atomic<int> bend;
};
