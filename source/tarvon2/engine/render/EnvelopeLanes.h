#pragma once
// Where the envelopes of several voices leave their output when they run
// side by side. Alone, every step of an envelope waits on the step before;
// the envelopes of up to kVoices voices therefore run as one group, ahead
// of the voices' other stages, each pair into a slot of its own, and each
// voice takes its pair's output from its slot when its turn comes.

#include "tarvon2/engine/render/BufferManager.h"

class EnvelopeLanes {
public:
    static constexpr int kVoices = 8;

    // The slots' buffers, from the engine's buffer manager (which also
    // re-sizes them with the block size). False when one failed.
    bool allocate(BufferManager<float>& manager, long blockSize);
    bool ready() const { return ready_; }

    float* filterEnvelope(int slot) const { return buffers[2 * slot]; }
    float* amplitudeEnvelope(int slot) const { return buffers[2 * slot + 1]; }

private:
    float* buffers[2 * kVoices] = {};
    bool ready_ = false;
};
