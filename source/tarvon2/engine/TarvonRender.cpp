// The synthesis objects, the render buffers and the render calls.
#include <cstring>

#include "tarvon2/engine/Tarvon.h"

// Voices, delay lines, phaser, flanger, smoothers and the envelope follower:
// filled in when the render loop joins the modules.
void Tarvon::createSynthesis() {}
void Tarvon::destroySynthesis() {}

// The pattern sequencers: filled in when the render loop drives them.
void Tarvon::createSequencers() {}
void Tarvon::destroySequencers() {}

// The buffer manager and its render buffers: filled in with the render loop.
void Tarvon::createBufferManager() {}
void Tarvon::allocateBuffers() {}
void Tarvon::destroyBuffers() {}
void Tarvon::reallocateBuffers(int blockSize) {}

// Until the modules render, a block is silence.
void Tarvon::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
    for (int channel = 0; channel < 2; ++channel)
        if (outputs[channel]) std::memset(outputs[channel], 0, sizeof(float) * sampleFrames);
}

// The accumulating render adds nothing until the modules render.
void Tarvon::process(float** inputs, float** outputs, VstInt32 sampleFrames) {}

// Event queueing: filled in with the render loop; nothing is taken yet.
VstInt32 Tarvon::processEvents(VstEvents* events) { return 0; }

// One stretch through the module graph: filled in with the render loop.
void Tarvon::block_process(float** inputs, float** outputs, int offset, int n) {}

// The event splitter's walk over a host block: filled in with the render loop.
void Tarvon::event_and_audio_process(float** inputs, float** outputs, int sampleFrames) {}
