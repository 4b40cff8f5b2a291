#pragma once
// The values a render block derives once, at its start, from the
// parameters, the sample rate, the tempo and the pitch bend. Everything
// per-sample in the block reads these instead of the live parameters, so a
// parameter moved by the editor mid-block takes effect at the next block.

namespace render {

constexpr int kNumParameters = 73;

// Resonance above one half opens the accent's attack (0 below).
float ResonanceEnvelopeMapping(float x);
// 0 at 0, 1 at 1, steeper towards the top.
float EnvelopeModulationMapping(float x);

// Envelope and follower times in seconds: exp(-k (1 - p) + 4 p), with
// k = 9 for attacks, 8 for decays, 7 for releases.
float envelopeTime(float p, double k);

// Entry truncate(p x 14) of 1/8, 1/7 .. 1/2, 1, 2 .. 8 (single precision),
// the tempo multipliers of the MG rate and the delay times.
float tempoMultiplier(float p);
double tempoMultiplierDouble(float p);

struct BlockInputs {
    const float* parameters = nullptr;   // kNumParameters values, taken within 0..1
    float rate = 44100.0f;
    double tempo = 120.0;
    bool mgTempoSync = false;            // DelaySync state on, or P66 > 0.5
    double bendRatio = 1.0;
};

struct BlockConstants {
    float P[kNumParameters];   // read by name: P[tarvon::kFilterCutoff]

    float rate;                // the block's sample rate
    float nyquist, quarter, invRate;
    float resMap;
    double accentRise, accentFall;
    double cS, cM, cShaper;
    int mgWave;
    float mgAmount;
    double mgRate;
    double glideCoef;
    int vco1Wave, vco2Wave;
    double range1, range2;
    float tune1, tune2;
    // The two envelopes' times, the same for every voice.
    float vcfAttack, vcfDecay, vcfRelease, vcfAccentDecay;
    float vcaAttack, vcaDecay, vcaRelease;

    void compute(const BlockInputs& in);
    // After a patch load the smoothers and glides jump to their targets.
    void jumpToTargets() { cS = cM = glideCoef = 1.0; }
};

}  // namespace render
