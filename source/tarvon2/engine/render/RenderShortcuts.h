#pragma once
// The render loop's shortcuts, one switch each. A shortcut skips work whose
// result is already known or cheaper to have another way, and renders bit
// for bit what the long way renders; each switch is read where its
// shortcut is taken. The usual render takes them all (the default); none()
// is the reference path, each voice alone and every stage in turn, that
// the tests hold the usual render and every switch on its own to.
//
// A new shortcut is one line below (the render-path tests then ask for a
// row of their own for it).

namespace render {

struct RenderShortcuts {
    // Every shortcut taken: the usual render.
    constexpr RenderShortcuts() : RenderShortcuts(true) {}
    // No shortcut taken: the reference path.
    static constexpr RenderShortcuts none() { return RenderShortcuts(false); }

private:
    explicit constexpr RenderShortcuts(bool taken) : taken(taken) {}
    bool taken;   // what every switch starts as (declared before them)

public:
    bool quietVoicesWait = taken;          // a silent voice is not set up every block, only when it sounds again
    bool noteSocketsOnDemand = taken;      // a voice's note sockets are not written unless a cord reads them (the last voice's still are)
    bool envelopeLanes = taken;            // voices' envelopes do not wait for their turns: several run side by side ahead
    bool envelopePairs = taken;            // a voice's two envelopes do not run one after the other but step together
    bool amplifierLagLanes = taken;        // the amplifier lags of the voices in the lanes do not run each alone but side by side
    bool smootherGroup = taken;            // the three parameter smoothers do not run one after the other but step together
    bool settledWheelAndPressure = taken;  // a settled wheel or pressure smoother is not stepped: its ripple fills the block
    bool settledAccentFall = taken;        // the accent sweep falling with the gate shut is not stepped once its ripple repeats
    bool settledOutputGain = taken;        // the output gain settled on the volume is not stepped: its ripple fills the block
    bool sharedTuneFactors = taken;        // the VCOs' tuning factors free of cords and MG are not looked up per voice but once a block
    bool oscillatorPairs = taken;          // two VCOs that do not hear each other do not run one after the other but step together
    bool heldPitchCutoff = taken;          // the cutoff of a held, unmodulated pitch skips the per-sample carried states
    bool keyTrackingOnChange = taken;      // key tracking is not looked up every sample, only when the base frequency moves
    bool settledFilterCoefficients = taken;  // a filter whose cutoff and resonance only repeat a pair of values works out two samples' coefficients, not every sample's
    bool repeatingPitch = taken;           // tuning factors and a held pitch whose inputs only repeat a pair of values are worked out for two samples, the rest filled
    bool repeatingOscillatorFrequency = taken;  // an oscillator whose frequency only repeats a pair of values works out two periods and increments, not every sample's
    bool oscillatorPhaseRuns = taken;      // a free-running oscillator's runs of steps with one increment, which add exactly, are the phase plus a multiple of the step, not one step after the other
    bool filterCoefficientsInLoop = taken; // filters in lanes work out their coefficients in the lanes' loop, across the lanes, not in a pass of their own ahead of it
    bool lagsInFilterLoop = taken;         // the amplifier lags of the voices in the lanes step in their filters' own loop where the filters run in lanes, not in a loop of their own
    bool unslidSequencerPitch = taken;     // the sequencer's pitch in a block without a slide is left as it is, not glided sample by sample
};

}  // namespace render
