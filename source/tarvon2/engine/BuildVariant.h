#pragma once
// The instrument and the effect are built from the same sources; the one
// compile definition TARVON_FX picks the effect. Everything the two builds
// do differently in the engine is asked here, so the shared code reads as a
// question about behaviour rather than about the build.

namespace BuildVariant {

#if defined(TARVON_FX) && TARVON_FX
constexpr bool kEffect = true;
#else
constexpr bool kEffect = false;
#endif

// With keys selecting patterns the instrument ties the sequencer to the
// keyboard; the effect runs on until the user (or a loaded patch) stops it,
// so its pattern keeps playing over the host's audio.

// Releasing the last held key stops the sequencer and releases voice 0.
constexpr bool sequencerStopsOnKeyRelease() { return !kEffect; }
// Controller 123 (all notes off) stops the sequencer.
constexpr bool sequencerStopsOnAllNotesOff() { return !kEffect; }
// A panic (also every suspend by the host) stops the sequencer.
constexpr bool sequencerStopsOnPanic() { return !kEffect; }

}  // namespace BuildVariant
