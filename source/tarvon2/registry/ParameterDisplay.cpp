/*
 * Turns a parameter's value, normally 0..1, into the text shown for it. formatParameterDisplay
 * looks up the parameter's DisplayKind and either prints it directly or passes it to a helper
 * here. Some helpers also read the sample rate, tempo, note length and sync settings from the
 * DisplayContext. getFilterModeText maps any mode onto the six short names of FilterModeNames.h.
 */
#include "tarvon2/registry/ParameterDisplay.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "mycommon/text/TextHelpers.h"
#include "tarvon2/dsp/base/DspMath.h"
#include "tarvon2/registry/FilterModeNames.h"
#include "tarvon2/registry/TarvonRegistry.h"

namespace tarvon {

namespace {

constexpr double kLn10 = 2.30258509299405;
constexpr double kDelayLineLength = 65536.0;  // the delay line's longest delay in samples

// Tempo multipliers of the synchronised rates and delay times.
constexpr float kTempoMultipliers[15] = {1.0f / 8, 1.0f / 7, 1.0f / 6, 1.0f / 5, 1.0f / 4,
                                         1.0f / 3, 1.0f / 2, 1.0f,     2.0f,     3.0f,
                                         4.0f,     5.0f,     6.0f,     7.0f,     8.0f};

const char* const kOscWaveforms[] = {"Saw", "Square", "Pulse", "Triangle", "Sine"};
const char* const kFootages[] = {"16'", "8'", "4'"};
const char* const kMgWaveforms[] = {"Saw", "Square", "Triangle", "Sample&Hold", "Decay"};

// Example: OscWaveform with v = 0.6 gives x = 2.4 and picks index 2, "Pulse"; v = 1 gives 4,
// "Sine".
template <size_t N>
void pickName(char* text, double x, const char* const (&names)[N]) {
    // x is truncated toward zero; a result outside the list leaves the text empty
    if (!(x > -1.0 && x < static_cast<double>(N))) return;
    copy_text(text, kDisplayTextSize, names[dsp::safe_trunc(x, 0, static_cast<int>(N) - 1)]);
}

// v = 0 gives 1/8, v = 0.5 gives index 7 and so 1, and v = 1 gives 8.
float tempoMultiplier(double v) { return kTempoMultipliers[dsp::safe_trunc(v * 14.0, 0, 14)]; }

void envelopeTime(char* text, double v, double k) {
    // The exponent runs from -k at v = 0 to 4 at v = 1, so times span e^-k seconds (about 0.9 ms
    // for k = 7) up to about 54.6 s.
    float seconds = static_cast<float>(std::exp(-k * (1.0 - v) + 4.0 * v));
    timeunits(seconds, text);
}

void glideTime(char* text, double v, double rate) {
    // A zero, negative or NaN rate falls back to 44100 Hz because the coefficients divide by it.
    if (!(rate > 0.0)) rate = 44100.0;
    double shortest = kLn10 / (0.01 * rate);
    double longest = kLn10 / (1.0 * rate);
    // The coefficient is interpolated linearly but the shown time is its reciprocal, so v = 0
    // shows 10 ms, v = 1 shows 1000 ms and v = 0.5 only about 20 ms; the rate cancels out.
    double coefficient = shortest + (longest - shortest) * v;
    std::snprintf(text, kDisplayTextSize, "%5.0f ms", 2302.58509299405 / (rate * coefficient));
}

void mgRate(char* text, double v, const DisplayContext& c) {
    // Either sync switch gives tempo multiples: tempo 120 with v = 0 gives m = 1/8 and 0.25 Hz,
    // printed as a divisor since m is below 1.
    if (c.delaySync != 0 || c.mgBpmSync > 0.5f) {
        float m = tempoMultiplier(v);
        double hz = m * c.tempo / 60.0;
        if (m >= 1.0f)
            std::snprintf(text, kDisplayTextSize, "Bpm*%.1f (%.2f Hz)", m, hz);
        else
            std::snprintf(text, kDisplayTextSize, "Bpm/%.1f (%.2f Hz)", 1.0 / m, hz);
    } else {
        // The free rate doubles every fourteenth of the range, from 0.10 Hz at v = 0 to 1638.40 Hz
        // at v = 1.
        std::snprintf(text, kDisplayTextSize, "%4.2f Hz", 0.1 * std::pow(2.0, 14.0 * v));
    }
}

void delayTime(char* text, double v, const DisplayContext& c) {
    if (c.delaySync != 0 || c.delayBpmSync > 0.5f) {
        float m = tempoMultiplier(v);
        if (m > 1.0f)
            std::snprintf(text, kDisplayTextSize, "Bpm * %.2f", m);
        else if (m < 1.0f)
            std::snprintf(text, kDisplayTextSize, "Bpm / %.2f", 1.0 / m);
        else
            copy_text(text, kDisplayTextSize, "Bpm");
    } else {
        double rate = c.sampleRate > 0.0f ? c.sampleRate : 44100.0;
        // The free delay runs from 15 ms at v = 0 to the whole delay line at v = 1, about 1486 ms
        // at 44100 Hz.
        std::snprintf(text, kDisplayTextSize, "%5.0f ms",
                      15.0 * (1.0 - v) + v * 1000.0 * kDelayLineLength / rate);
    }
}

void colourBar(char* text, double v) {
    copy_text(text, kDisplayTextSize, "R -[         ]- W");
    // The nine spaces between the brackets sit at indexes 4 to 12, so v = 0.5 marks index 8, the
    // middle; a value rounding outside 0..8 leaves no marker.
    double n = std::floor(v * 8.0 + 0.5);
    if (n >= 0.0 && n <= 8.0) text[4 + static_cast<int>(n)] = '|';
}

}  // namespace

void formatParameterDisplay(int index, float value, const DisplayContext& context, char* text) {
    // Clearing first means a kind with no case below, or an out-of-range pickName, yields an empty
    // string.
    text[0] = 0;
    if (index < 0 || index >= kNumParameters) {
        copy_text(text, kDisplayTextSize, "N/A");
        return;
    }
    const double v = value;
    const int n = kDisplayTextSize;
    switch (kParameterDefinitions[index].display) {
        case DisplayKind::NotAvailable: copy_text(text, n, "N/A"); break;
        case DisplayKind::Percent: std::snprintf(text, n, "%2.0f%%", v * 100.0); break;
        case DisplayKind::PercentDoubled: std::snprintf(text, n, "%2.0f%%", v * 200.0); break;
        case DisplayKind::PercentDecibels:
            // The log is taken only for positive values; the +6 makes v = 1 read +6.00 dB and v =
            // 0.5 about -0.02 dB.
            if (v > 0.0)
                std::snprintf(text, n, "%2.0f%% (%+.2fdB)", v * 100.0,
                              static_cast<float>(20.0 * std::log10(v) + 6.0));
            else
                std::snprintf(text, n, "%2.0f%% (-inf dB)", v * 100.0);
            break;
        case DisplayKind::PercentOff:
            std::snprintf(text, n, v > 0.0 ? "%2.0f%%" : "%2.0f%% (Off)", v * 100.0);
            break;
        case DisplayKind::Semitones24: std::snprintf(text, n, "%+4.2f Semitones", (v - 0.5) * 24.0); break;
        case DisplayKind::Semitones96: std::snprintf(text, n, "%+4.2f Semitones", (v - 0.5) * 96.0); break;
        case DisplayKind::CutoffHz:
            std::snprintf(text, n, "%5.0f Hz",
                          std::exp(3.55382348974682 * v * v * v - 5.10927176843211 * v * v +
                                   7.84564704666656 * v + 3.63197300287164));
            break;
        case DisplayKind::OnOff: copy_text(text, n, v > 0.5 ? "On" : "Off"); break;
        case DisplayKind::OscWaveform: pickName(text, v * 4.0, kOscWaveforms); break;
        case DisplayKind::Footage: pickName(text, v * 2.0, kFootages); break;
        case DisplayKind::ModTarget: copy_text(text, n, v > 0.0 ? "VCO-1 -> VCO-2" : "VCO-2 -> VCF"); break;
        case DisplayKind::MgWaveform: pickName(text, v * 4.0, kMgWaveforms); break;
        case DisplayKind::ColourBar: colourBar(text, v); break;
        case DisplayKind::EnvTime7: envelopeTime(text, v, 7.0); break;
        case DisplayKind::EnvTime8: envelopeTime(text, v, 8.0); break;
        case DisplayKind::EnvTime9: envelopeTime(text, v, 9.0); break;
        case DisplayKind::GlideMs: glideTime(text, v, context.sampleRate); break;
        case DisplayKind::PercentMs: {
            double rate = context.sampleRate > 0.0f ? context.sampleRate : 44100.0;
            // At the context defaults, v = 0.5 gives 62.5 ms before rounding.
            std::snprintf(text, n, "%2.0f%%, %5.0f ms", v * 100.0, v * context.noteLength / rate * 1000.0);
            break;
        }
        case DisplayKind::MgRate: mgRate(text, v, context); break;
        case DisplayKind::DelayTime: delayTime(text, v, context); break;
        case DisplayKind::SingleMulti: copy_text(text, n, v < 0.5 ? "Single" : "Multi"); break;
        case DisplayKind::SequencerMidi: copy_text(text, n, v > 0.5 ? "Sequencer" : "Midi"); break;
        case DisplayKind::ConverterInverter:
            copy_text(text, n, v > 0.5 ? "Voltage Converter" : "Inverter");
            break;
    }
}

const char* getFilterModeText(int mode) {
    // Adding 6 before the second modulo keeps negative modes in range: -1 gives row 5, "24dBSO
    // 2x", and 7 gives row 1, "18dB".
    return kFilterModeNames[((mode % kEarlierFilterModes) + kEarlierFilterModes) % kEarlierFilterModes].shortName;
}

}  // namespace tarvon
