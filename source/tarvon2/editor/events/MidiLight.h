#pragma once
// The MIDI activity light, the skin's MIDILED (a skin may leave it out).
// Two signals reach it from the engine: the hook the engine calls for every
// MIDI event it takes (TarvonGui::setMidiLed, brought to the editor's
// thread), which lights it until the idle puts it out 75 ms later, and the
// engine's activity flag, which the idle copies onto it together with the
// other activity lights. The editor's thread does all of it.
class CMyMovieBitmap;

class MidiLight {
public:
    // How long the hook's light stays on, in editor ticks (milliseconds).
    static constexpr unsigned long kLitTicks = 75;

    MidiLight() = default;
    MidiLight(const MidiLight&) = delete;
    MidiLight& operator=(const MidiLight&) = delete;

    // The panel's light (null when the skin has none); it shows 0 or 1.
    void attach(CMyMovieBitmap* led);
    // The panel is gone: no light until the next attach.
    void forget() { led = nullptr; }
    // A new panel: the time-out counts from tick 0.
    void restartClock() { litAt = 0; }
    bool exists() const { return led != nullptr; }

    // The engine's hook: on lights it and starts its time-out, off puts it
    // out. Without a light nothing happens, the time-out included.
    void show(bool on, unsigned long now);
    // The idle: once kLitTicks have passed since the light was lit (or
    // since the last check), a lit light goes out.
    void putOutWhenDue(unsigned long now);
    // The idle's activity step: the light shows the engine's activity flag.
    void showActivity(int flag);

private:
    CMyMovieBitmap* led = nullptr;
    unsigned long litAt = 0;
};
