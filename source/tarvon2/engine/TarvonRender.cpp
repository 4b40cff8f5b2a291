// The host's render calls: the queued MIDI events, and the splitter that
// cuts a host block at the events' offsets, rendering each stretch with
// block_process (TarvonBlock.cpp) and applying each event between them.
//
// Everything here runs on the host's audio thread and allocates nothing.

#include <cmath>

#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/engine/render/BufferFill.h"
#include "tarvon2/engine/render/BufferManager.h"

void Tarvon::processReplacing(float** inputs, float** outputs, VstInt32 n) {
    renderCall(inputs, outputs, n, true);
}

void Tarvon::process(float** inputs, float** outputs, VstInt32 n) { renderCall(inputs, outputs, n, false); }

void Tarvon::renderCall(float** inputs, float** outputs, int n, bool replacing) {
    if (outputs == nullptr || n <= 0) {
        eventQueue.clear();
        return;
    }
    // A block-size change is under way: this block is silent and its events
    // are dropped; the audio thread never waits.
    if (!renderGate.enter()) {
        if (replacing) silenceHostOutputs(outputs, n);
        eventQueue.clear();
        return;
    }
    applyNoteRequests();
    engineSampleRate.store(getSampleRate(), std::memory_order_relaxed);
    VstTimeInfo* time = getTimeInfo(kVstTempoValid);
    if (getSyncMode() == 1 && time != nullptr && (time->flags & kVstTempoValid) != 0 &&
        std::isfinite(time->tempo))
        setTempo(time->tempo);
    event_and_audio_process(inputs, outputs, n, replacing);
    renderGate.leave();
}

VstInt32 Tarvon::processEvents(VstEvents* events) {
    if (events == nullptr)
        eventQueue.clear();
    else
        eventQueue.store(reinterpret_cast<const void* const*>(events->events), events->numEvents);
    return 1;
}

void Tarvon::event_and_audio_process(float** inputs, float** outputs, int n, bool replacing) {
    float* in[2] = {inputs ? inputs[0] : nullptr, inputs ? inputs[1] : nullptr};
    // A host that passes one output channel gets the left one; the right is
    // rendered into a spare buffer nobody reads.
    float* out[2] = {outputs[0], outputs[1]};
    const long room = bufferManager ? bufferManager->capacity() : 0;
    if (room < 1 || (out[0] == nullptr && out[1] == nullptr)) {
        if (replacing) silenceHostOutputs(outputs, n);
        eventQueue.split(n, 0, [](int, int) {}, [&](const QueuedEvent& e) { applyEvent(e); });
        return;
    }
    eventQueue.split(
        n, room,
        [&](int position, int length) {
            float* ins[2] = {in[0] ? in[0] + position : nullptr, in[1] ? in[1] + position : nullptr};
            float* outs[2] = {out[0] ? out[0] + position : buffers.spare14,
                              out[1] ? out[1] + position : buffers.spare21};
            block_process(ins, outs, length, replacing);
        },
        [&](const QueuedEvent& e) { applyEvent(e); });
}

void Tarvon::applyEvent(const QueuedEvent& e) {
    if (e.type != EventSplitter::kMidiType) return;   // other events only split the block
    HandleMidi(e.midiData[0] & 0xF0, e.midiData[1] & 0x7F, e.midiData[2] & 0x7F);
}

void Tarvon::silenceHostOutputs(float** outputs, int n) {
    for (int c = 0; c < 2; ++c)
        if (outputs[c] != nullptr) render::zero(outputs[c], n);
}

int Tarvon::activeVoiceCount() const {
    const int limit = getMaxPolyphony();
    return limit < 0 ? 0 : (limit > kNumVoices ? kNumVoices : limit);
}
