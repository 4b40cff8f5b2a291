/*
 * Allocates the 69 render buffers from one table and maps socket indexes to variables. Each output
 * socket maps to the variable of the buffer its module writes, and each input socket maps to its
 * entry in socketInput. Bits in the registry's socket definitions tell inputs from outputs.
 * routeCords then points every corded input at its output's buffer. It copies the pointer value
 * held at that moment, so after a reallocation an input keeps the old address until routeCords
 * runs again.
 */
#include "tarvon2/engine/render/RenderBuffers.h"

#include "tarvon2/registry/TarvonRegistry.h"

bool RenderBuffers::allocate(BufferManager<float>& m, long n) {
    // Each row holds the variable to point at its block and that block's channel count; rows
    // follow the order of the header's fields.
    struct Row { float** target; long channels; };
    const Row rows[kBufferCount] = {
        {&vcfEnvOut, 1}, {&vcaEnvOut, 1}, {&auxSum, 1},
        {&vco1Out, 2}, {&vco2Out, 2}, {&oscMix, 2}, {&sync, 2},
        {&vco1Freq, 1}, {&vco2Freq, 1}, {&vco1Pw, 1}, {&vco2Pw, 1},
        {&noiseOut, 1}, {&filterOut, 1}, {&spare14, 1}, {&cutoffCv, 1},
        {&spare16[0], 1}, {&spare16[1], 1}, {&spare16[2], 1}, {&spare16[3], 1},
        {&baseFreq, 1}, {&spare21, 1}, {&mgCv, 1}, {&mgAudio, 1},
        {&accentSweep, 1}, {&filterIn, 1},
        {&seqPitch, 1}, {&seqGate, 1}, {&seqTrigger, 1}, {&seqSlide, 1},
        {&seqAccent, 1}, {&seqNote, 1}, {&envFollower, 1},
        {&inverter1Out, 1}, {&inverter2Out, 1},
        {&attenuator1Out[0], 1}, {&attenuator1Out[1], 1}, {&attenuator1Out[2], 1}, {&attenuator1Out[3], 1},
        {&attenuator2Out[0], 1}, {&attenuator2Out[1], 1}, {&attenuator2Out[2], 1}, {&attenuator2Out[3], 1},
        {&mgFreq, 1}, {&mgAmount, 1}, {&midiNote, 1}, {&midiVelocity, 1},
        {&modWheel, 1}, {&pressure, 1}, {&spare49, 1},
        {&smoothCutoff, 1}, {&smoothResonance, 1}, {&smoothEnvMod, 1}, {&smoothMgRate, 1},
        {&smoothVco1Tune, 1}, {&smoothVco2Tune, 1}, {&smoothVco1Pw, 1}, {&smoothVco2Pw, 1},
        {&smoothVco1FilterMod, 1}, {&smoothVco2FreqMod, 1}, {&smoothShaper, 1},
        {&oscScratch[0], 2}, {&oscScratch[1], 2}, {&oscScratch[2], 2},
        {&filterScratch[0], 4}, {&filterScratch[1], 4}, {&filterScratch[2], 4}, {&filterScratch[3], 4},
        {&accentGate, 1}, {&smootherScratch, 4},
    };
    bool ok = true;
    // Calling before "&& ok" keeps allocating after a failure, so every variable that can get
    // memory still gets it.
    for (const Row& r : rows) ok = m.allocbuf(r.target, n, r.channels, kAlignment) && ok;
    return ok;
}

bool RenderBuffers::isInputSocket(int s) {
    // Bit 1 of kind marks an input and bit 2 an output; the index is checked first, so the table
    // is never read outside 0..41.
    return s >= 0 && s < kSocketCount && (tarvon::kSocketDefinitions[s].kind & 1) != 0;
}

bool RenderBuffers::isOutputSocket(int s) {
    return s >= 0 && s < kSocketCount && (tarvon::kSocketDefinitions[s].kind & 2) != 0;
}

float** RenderBuffers::socketTarget(int s) {
    if (s < 0 || s >= kSocketCount) return nullptr;
    // An input gets its cord variable; an output falls through to the switch, which names its
    // buffer variable.
    if (isInputSocket(s)) return &socketInput[s];
    switch (s) {
        case tarvon::kSockMgCvOutput: return &mgCv;
        case tarvon::kSockSeqGateCvOut: return &seqGate;
        case tarvon::kSockSeqNoteCvOut: return &seqNote;
        case tarvon::kSockSeqAccentCvOut: return &seqAccent;
        case tarvon::kSockMidiNoteCv: return &midiNote;
        case tarvon::kSockMidiVelocityCv: return &midiVelocity;
        case tarvon::kSockVcaEnvCvOut: return &vcaEnvOut;
        case tarvon::kSockVcfEnvCvOut: return &vcfEnvOut;
        case tarvon::kSockEnvelopeFollower: return &envFollower;
        case tarvon::kSockAttenuator1Out1_8: return &attenuator1Out[0];
        case tarvon::kSockAttenuator1Out1_2: return &attenuator1Out[1];
        case tarvon::kSockAttenuator1Out3_4: return &attenuator1Out[2];
        case tarvon::kSockInverter1Output: return &inverter1Out;
        case tarvon::kSockInverter2Output: return &inverter2Out;
        case tarvon::kSockAttenuator2Out1_8: return &attenuator2Out[0];
        case tarvon::kSockAttenuator2Out1_2: return &attenuator2Out[1];
        case tarvon::kSockAttenuator2Out3_4: return &attenuator2Out[2];
        case tarvon::kSockAttenuator2LagOut: return &attenuator2Out[3];
        case tarvon::kSockModWheel: return &modWheel;
        case tarvon::kSockAttenuator1Unipolar: return &attenuator1Out[3];
        case tarvon::kSockChannelPressure: return &pressure;
        // A socket without a case here, and one that is neither input nor output, gets null.
        default: return nullptr;
    }
}

void RenderBuffers::clearSocketInputs() {
    for (int s = 0; s < kSocketCount; ++s)
        if (isInputSocket(s)) socketInput[s] = nullptr;
}

RenderBuffers::Cords RenderBuffers::routeCords(const TarvonRouting& routing) {
    Cords cords;
    // The count includes cords that the checks below pass over.
    cords.count = routing.getNumConnections();
    // Clearing first means an input whose cord was removed reads null, not the buffer it had in
    // the last block.
    clearSocketInputs();
    for (int c = 0; c < cords.count; ++c) {
        // The editor edits the live routing; each end is read whole.
        const int o = __atomic_load_n(&routing.connection[c].output, __ATOMIC_RELAXED);
        // The two ends are loaded one after the other, so they may come from different edits; the
        // socket checks below pass over any pair that is not an output and an input.
        const int in = __atomic_load_n(&routing.connection[c].input, __ATOMIC_RELAXED);
        if (!isOutputSocket(o) || !isInputSocket(in)) continue;
        // When two cords feed one input, the later one in the routing wins.
        socketInput[in] = *socketTarget(o);
        // The flags build up over all cords that pass the checks; for example, a cord from the
        // MIDI velocity output sets fromNote.
        cords.fromMgCv |= o == tarvon::kSockMgCvOutput;
        cords.fromFollower |= o == tarvon::kSockEnvelopeFollower;
        cords.fromNote |= o == tarvon::kSockMidiNoteCv || o == tarvon::kSockMidiVelocityCv;
    }
    return cords;
}
