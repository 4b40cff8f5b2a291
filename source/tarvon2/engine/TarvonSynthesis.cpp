// The synthesis objects the engine owns (voices, smoothers, follower, delay
// lines, phaser, flanger, sequencers) and the render buffers, made at
// construction and released at destruction; the buffers are also replaced
// when the host changes the block size.
#include "tarvon2/dsp/base/IOModule.h"
#include "tarvon2/dsp/modules/DelayLine.h"
#include "tarvon2/dsp/modules/EnvelopeFollower.h"
#include "tarvon2/dsp/modules/FlangerUnit.h"
#include "tarvon2/dsp/modules/ParameterSmoother.h"
#include "tarvon2/dsp/modules/PhaserUnit.h"
#include "tarvon2/dsp/voice/Voice.h"
#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/engine/render/BufferManager.h"
#include "tarvon2/sequencer/Sequencer.h"

void Tarvon::createSynthesis() {
    for (ParameterSmoother*& s : smoothers) s = new ParameterSmoother;
    envelopeFollower = new EnvelopeFollower;
    for (Voice*& v : voices) v = new Voice;
    delayLeft = new DelayLine;
    delayRight = new DelayLine;
    phaser = new PhaserUnit;
    flanger = new FlangerUnit;
    setModuleSampleRate(getSampleRate());
}

// Every module of this engine runs at this engine's rate, whatever rate
// another instance in the process runs at.
void Tarvon::setModuleSampleRate(double rate) {
    if (!IOModule::isUsableSampleRate(rate)) return;
    for (ParameterSmoother* s : smoothers) s->setModuleSampleRate(rate);
    envelopeFollower->setModuleSampleRate(rate);
    for (Voice* v : voices) v->setModuleSampleRate(rate);
    delayLeft->setModuleSampleRate(rate);
    delayRight->setModuleSampleRate(rate);
    moduleRate.store(rate, std::memory_order_relaxed);
}

void Tarvon::destroySynthesis() {
    delete delayLeft;
    delete delayRight;
    delete phaser;
    delete flanger;
    delayLeft = delayRight = nullptr;
    phaser = nullptr;
    flanger = nullptr;
    for (Voice*& v : voices) {
        delete v;
        v = nullptr;
    }
    delete envelopeFollower;
    envelopeFollower = nullptr;
    for (ParameterSmoother*& s : smoothers) {
        delete s;
        s = nullptr;
    }
}

void Tarvon::createSequencers() {
    for (Sequencer*& s : sequencers) s = new Sequencer;
}

void Tarvon::destroySequencers() {
    for (Sequencer*& s : sequencers) {
        delete s;
        s = nullptr;
    }
}

void Tarvon::createBufferManager() { bufferManager = new BufferManager<float>; }

void Tarvon::allocateBuffers() {
    if (bufferManager == nullptr || bufferManager->getCount() > 0) return;
    buffers.allocate(*bufferManager, getBlockSize());
    buffers.lanes.allocate(*bufferManager, getBlockSize());
    buffers.envelopeLanes.allocate(*bufferManager, getBlockSize());
}

void Tarvon::destroyBuffers() {
    // No block may run while the buffers go.
    renderGate.close();
    delete bufferManager;
    bufferManager = nullptr;
    renderGate.open();
}

// The host may set a block size at any moment; the buffers are replaced
// only between blocks.
void Tarvon::reallocateBuffers(int blockSize) {
    if (bufferManager == nullptr) return;
    renderGate.close();
    bufferManager->reallocall(blockSize);
    renderGate.open();
}
