#pragma once
// Display texts of parameter values: the wording of the floating value
// display and of the host's generic parameter view.

namespace tarvon {

enum class DisplayKind {
    NotAvailable,       // "N/A"
    Percent,
    PercentDoubled,     // VCF Tracking: value x 200
    PercentDecibels,    // Master Volume
    PercentOff,         // Delay Amount: "(Off)" at 0
    Semitones24,
    Semitones96,
    CutoffHz,
    OnOff,
    OscWaveform,
    Footage,
    ModTarget,
    MgWaveform,
    ColourBar,
    EnvTime7,
    EnvTime8,
    EnvTime9,
    GlideMs,
    PercentMs,          // Gate time
    MgRate,
    DelayTime,
    SingleMulti,
    SequencerMidi,
    ConverterInverter,
};

// What a display text depends on besides the value itself.
struct DisplayContext {
    double tempo = 120.0;        // beats per minute
    float sampleRate = 44100.0f;
    double noteLength = 5512.5;  // samples per sixteenth note
    int delaySync = 0;           // the DelaySync state
    float mgBpmSync = 0.0f;      // parameter 66
    float delayBpmSync = 0.0f;   // parameter 67
};

// Every display text fits in this many bytes, terminator included.
constexpr int kDisplayTextSize = 32;

// The display text of value for parameter index into text (kDisplayTextSize
// bytes). Indexes outside 0..72 give "N/A".
void formatParameterDisplay(int index, float value, const DisplayContext& context, char* text);

// Short name of a filter mode, chosen by mode modulo 6 (a negative mode counts
// from the end of the list).
const char* getFilterModeText(int mode);

}  // namespace tarvon
