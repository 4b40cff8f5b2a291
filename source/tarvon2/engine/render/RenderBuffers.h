#pragma once
// The engine's render buffers: one pointer variable per signal that the
// modules exchange, plus the variables of the 21 input sockets, which own no
// buffer and point at an output's buffer only while a cord joins them.
// All voices share these buffers; each voice's modules write them in turn.

#include "tarvon2/engine/render/BufferManager.h"
#include "tarvon2/engine/render/EnvelopeLanes.h"
#include "tarvon2/engine/render/FilterLanes.h"
#include "tarvon2/patch/TarvonRouting.h"

struct RenderBuffers {
    static constexpr int kBufferCount = 69;
    static constexpr int kSocketCount = 42;
    static constexpr long kAlignment = 32;

    // In the order start-up allocates them; "2x" buffers hold a block at
    // the oscillators' double rate, "4x" ones four interleaved channels.
    float* vcfEnvOut = nullptr;        // socket 19
    float* vcaEnvOut = nullptr;        // socket 18
    float* auxSum = nullptr;
    float* vco1Out = nullptr;          // 2x
    float* vco2Out = nullptr;          // 2x
    float* oscMix = nullptr;           // 2x
    float* sync = nullptr;             // 2x
    float* vco1Freq = nullptr;
    float* vco2Freq = nullptr;
    float* vco1Pw = nullptr;
    float* vco2Pw = nullptr;
    float* noiseOut = nullptr;
    float* filterOut = nullptr;
    float* spare14 = nullptr;
    float* cutoffCv = nullptr;
    float* spare16[4] = {};
    float* baseFreq = nullptr;
    float* spare21 = nullptr;
    float* mgCv = nullptr;             // socket 4
    float* mgAudio = nullptr;
    float* accentSweep = nullptr;
    float* filterIn = nullptr;
    float* seqPitch = nullptr;
    float* seqGate = nullptr;          // socket 11
    float* seqTrigger = nullptr;
    float* seqSlide = nullptr;
    float* seqAccent = nullptr;        // socket 13
    float* seqNote = nullptr;          // socket 12
    float* envFollower = nullptr;      // socket 20
    float* inverter1Out = nullptr;     // socket 26
    float* inverter2Out = nullptr;     // socket 28
    float* attenuator1Out[4] = {};     // sockets 22, 23, 24, 40
    float* attenuator2Out[4] = {};     // sockets 30, 31, 32, 33
    float* mgFreq = nullptr;
    float* mgAmount = nullptr;
    float* midiNote = nullptr;         // socket 14
    float* midiVelocity = nullptr;     // socket 15
    float* modWheel = nullptr;         // socket 39
    float* pressure = nullptr;         // socket 41
    float* spare49 = nullptr;
    float* smoothCutoff = nullptr;
    float* smoothResonance = nullptr;
    float* smoothEnvMod = nullptr;
    float* smoothMgRate = nullptr;
    float* smoothVco1Tune = nullptr;
    float* smoothVco2Tune = nullptr;
    float* smoothVco1Pw = nullptr;
    float* smoothVco2Pw = nullptr;
    float* smoothVco1FilterMod = nullptr;
    float* smoothVco2FreqMod = nullptr;
    float* smoothShaper = nullptr;
    float* oscScratch[3] = {};         // 2x, oscillator outputs 2, 4, 3
    float* filterScratch[4] = {};      // 4x, filter inputs 2..5
    float* accentGate = nullptr;
    float* smootherScratch = nullptr;  // 4x

    // Where voices leave their filter work to run together (allocated
    // after the 69, by the engine).
    FilterLanes lanes;
    // Where the voices' envelopes run side by side (allocated with the lanes).
    EnvelopeLanes envelopeLanes;

    // Variables of the input sockets, by socket index (output indexes unused).
    float* socketInput[kSocketCount] = {};

    // The 69 allocations, in order. False when one failed.
    bool allocate(BufferManager<float>& manager, long blockSize);

    // The variable a socket stands for: an output's buffer variable or an
    // input's cord variable; null for an index outside 0..41.
    float** socketTarget(int socket);
    static bool isInputSocket(int socket);
    static bool isOutputSocket(int socket);

    // Every input socket's variable := null (no cord).
    void clearSocketInputs();

    // What the cords of a block start from.
    struct Cords {
        int count = 0;              // cords in the routing
        bool fromMgCv = false;      // one starts at the MG CV output
        bool fromFollower = false;  // one starts at the envelope follower
        bool fromNote = false;      // one starts at the MIDI note or velocity output
    };
    // Each input socket's variable := the buffer of the output its cord
    // comes from, null without a cord; cords between sockets that are not an
    // output and an input are passed over.
    Cords routeCords(const TarvonRouting& routing);
};
