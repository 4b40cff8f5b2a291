// MIDI input and output: notes to voices or to pattern selection,
// controllers to parameters (through the controller map or MIDI learn),
// bend, wheel and pressure to the render loop, and the few messages the
// instrument sends back to the host.

#include <cstring>

#include "tarvon2/dsp/modules/DelayLine.h"
#include "tarvon2/dsp/modules/Envelope.h"
#include "tarvon2/dsp/voice/Voice.h"
#include "tarvon2/engine/BuildVariant.h"
#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/engine/render/BufferManager.h"
#include "tarvon2/pattern/TarvonPattern.h"
#include "tarvon2/sequencer/Sequencer.h"

namespace {
constexpr int kNoteOff = 0x80;
constexpr int kNoteOn = 0x90;
constexpr int kControlChange = 0xB0;
constexpr int kChannelPressure = 0xD0;
constexpr int kPitchBend = 0xE0;
// Controller 123, all notes off; also the controller sendAllNotesOff sends.
constexpr int kAllNotesOffCC = 123;
}  // namespace

// Every message marks MIDI activity first, and both data bytes are cut to 7 bits. A note on with
// velocity 0 counts as a note off. Pitch bend joins the LSB in data1 and the MSB in data2 into 14
// bits: data1 0 and data2 64 give 8192.
void Tarvon::HandleMidi(int status, int data1, int data2) {
    setMidiActivity(1);
    const int key = data1 & 0x7F;
    const int value = data2 & 0x7F;
    switch (status & 0xF0) {
        case kNoteOn:
            if (value > 0)
                midiNoteOn(key, value);
            else
                midiNoteOff(key, 0);
            break;
        case kNoteOff:
            midiNoteOff(key, value);
            break;
        case kControlChange:
            midiControlChange(key, value);
            break;
        case kChannelPressure:
            // Channel pressure carries its value in the first data byte.
            midiInput.setPressure(key);
            break;
        case kPitchBend:
            midiInput.setBend(value * 128 + key);
            break;
        default:
            break;
    }
}

void Tarvon::midiNoteOn(int key, int velocity) {
    const int mode = getMidiMode();
    // In mode 0, keys pick patterns and voice 0 plays a fixed note 36 at velocity 100. A stopped
    // sequencer restarts from the beginning. A running one keeps its place wrapped into the new
    // pattern's length: position 13 with length 8 gives 5. Length 0 skips the modulo.
    if (mode == 0) {
        midiInput.pressKey(key);
        if (!getPatternLock()) setCurrentPattern(key);
        sequencers[0]->Reset();
        voices[0]->NoteOn(36, 100);
        if (!SequencerRunning()) {
            ResetSequencer();
            StartSequencer();
        } else {
            const int length = getCurrentPatternPtr()->GetLength();
            if (length > 0) setSequencerPosition(getSequencerPosition() % length);
        }
        return;
    }
    if (mode != 1) return;
    const int noteMode = getNoteMode();
    // Mono: only the first held key gates and retriggers voice 0. Each further key glides to its
    // note without retriggering.
    if (noteMode == 0) {
        midiInput.pressKeyMono(key, velocity);
        if (midiInput.countHeld() == 1) {
            setGateActive(1);
            voices[0]->NoteOn(key, velocity);
            sequencers[0]->Reset();
        } else {
            voices[0]->SlideTo(key, velocity);
        }
        return;
    }
    if (noteMode != 1) return;
    const int limit = activeVoiceCount();
    bool anyGate = false;
    for (int v = 0; v < limit; ++v) anyGate |= voices[v]->gate != 0;
    // The sequencer is reset only when no voice below the limit is gated, that is, on the first
    // note after silence.
    if (!anyGate) sequencers[0]->Reset();
    const int v = pickPolyVoice(key, limit);
    if (v < 0) return;   // every voice is held: the note is dropped
    setGateActive(1);
    voices[v]->NoteOn(key, velocity);
    // Cleared so a pedal mark left from an earlier note cannot hold this new one.
    voices[v]->sustained = 0;
}

// A voice already on this key is reused wherever it sits, even past a free voice. Otherwise the
// ungated voice with the lowest VCA level is taken. For example, free voices at 0.2 and 0.05 give
// the second. The result is -1 when all are gated.
int Tarvon::pickPolyVoice(int key, int limit) {
    int found = -1;
    float lowest = 1000000.0f;
    for (int v = 0; v < limit; ++v) {
        if (voices[v]->note == key) return v;
        if (voices[v]->gate != 0) continue;
        const float level = voices[v]->vcaEnvelope->GetValue();
        if (level < lowest) {
            lowest = level;
            found = v;
        }
    }
    return found;
}

void Tarvon::midiNoteOff(int key, int velocity) {
    const int mode = getMidiMode();
    if (mode == 0) {
        // In mode 0, releasing a key hands the pattern to the highest key still held unless the
        // pattern is locked.
        midiInput.releaseKey(key);
        const int still = midiInput.highestHeld();
        if (still < 0) {
            // The effect's sequencer plays on with voice 0, so no all-notes-off
            // goes out either: the music downstream has not stopped.
            if (BuildVariant::sequencerStopsOnKeyRelease()) {
                voices[0]->NoteOff(0, 0);
                StopSequencer();
                if (getMidiOutput()) sendAllNotesOff();
            }
        } else if (!getPatternLock()) {
            setCurrentPattern(still);
        }
        return;
    }
    if (mode != 1) return;
    const int noteMode = getNoteMode();
    if (noteMode == 0) {
        midiInput.releaseKey(key);
        // Mono release falls back to the newest key still held and glides there. Voices 1 and up
        // are released in every case, so none is left sounding from poly play.
        const int newest = midiInput.newestHeld();
        if (newest < 0) {
            setGateActive(0);
            voices[0]->NoteOff(key, 0);
        } else {
            voices[0]->SlideTo(newest, velocity);
        }
        for (int v = 1; v < kNumVoices; ++v) voices[v]->NoteOff(0, 0);
        return;
    }
    if (noteMode != 1) return;
    const int limit = activeVoiceCount();
    for (int v = 0; v < limit; ++v) {
        if (voices[v]->note != key) continue;
        // With the pedal down, the voice is only marked sustained; pedal up releases it.
        if (midiInput.getSustain()) {
            voices[v]->sustained = 1;
        } else {
            setGateActive(0);
            voices[v]->NoteOff(key, velocity);
        }
    }
}

void Tarvon::midiControlChange(int cc, int value) {
    switch (cc) {
        case 1:
            midiInput.setWheelMsb(value);
            break;
        case 33:
            midiInput.setWheelLsb(value);
            break;
        case 64: {
            // Values 64 and above count as pedal down. On pedal up, every gated, marked voice
            // below the limit is released.
            const int on = value > 63 ? 1 : 0;
            midiInput.setSustain(on);
            if (!on) {
                const int limit = activeVoiceCount();
                for (int v = 0; v < limit; ++v)
                    if (voices[v]->gate != 0 && voices[v]->sustained != 0) voices[v]->NoteOff(0, 0);
            }
            break;
        }
        case 121:
            midiInput.resetControllers();
            break;
        case kAllNotesOffCC:
            midiAllNotesOff();
            break;
        default:
            break;
    }
    // Controllers 120-127 are channel mode messages and never reach parameters.
    if (cc > 119) return;
    // Maps 0..127 onto 0..1 but gives 64 exactly 0.5, where 64/127 would be about 0.504, so
    // centred parameters land on their centre.
    const float f = value == 64 ? 0.5f : static_cast<float>(value / 127.0);
    const int touched = getTouchedParameter();
    // While MIDI learn is on and a parameter was touched, this controller is bound to that
    // parameter and its value applied. Otherwise the existing map decides, and an unmapped
    // controller changes nothing.
    if (getMidiLearn() && touched >= 0) {
        ReplaceCC(cc, touched);
        setParameterAutomated(touched, f);
    } else {
        const int mapped = ccMap.getParameter(cc);
        if (mapped >= 0) setParameterAutomated(mapped, f);
    }
}

// Mode 0 clears every held key, may stop the sequencer depending on the build, and may echo
// all-notes-off. Mono clears held keys. Poly keeps the key state. Every mode except 0 and 1
// returns before the voices are released.
void Tarvon::midiAllNotesOff() {
    const int mode = getMidiMode();
    if (mode == 0) {
        for (int k = 0; k < MidiInputState::kKeys; ++k) midiInput.releaseKey(k);
        if (BuildVariant::sequencerStopsOnAllNotesOff()) StopSequencer();
        if (getMidiOutput()) sendAllNotesOff();
    } else if (mode == 1 && getNoteMode() == 0) {
        for (int k = 0; k < MidiInputState::kKeys; ++k) midiInput.releaseKey(k);
    } else if (mode != 1) {
        return;
    }
    for (int v = 0; v < kNumVoices; ++v) voices[v]->NoteOff(0, 0);
}

// ---------------------------------------------------------------------------
// Voice requests from other threads
//
// Off the audio thread a request is queued for the next render call, so the
// voices are never played from two threads at once.

namespace {
// The note voice 0 holds while the sequencer plays through it.
constexpr int kSequencerVoiceNote = 36;
constexpr int kSequencerVoiceVelocity = 100;
}  // namespace

void Tarvon::NoteOn(int key, int velocity, int) {
    // Keys outside 0..127 are ignored and velocity is cut to 7 bits. The channel argument is
    // unused.
    if (key < 0 || key > 127) return;
    requestVoices({NoteRequestQueue::kPlayNote, static_cast<int16_t>(key), static_cast<int16_t>(velocity & 0x7F)});
}

void Tarvon::NoteOff(int key, int) {
    // An out-of-range key becomes -1, which releaseNote reads as every voice below the limit.
    const int16_t k = static_cast<int16_t>(key < 0 || key > 127 ? -1 : key);
    requestVoices({NoteRequestQueue::kReleaseNote, k, 0});
}

void Tarvon::requestVoices(const NoteRequestQueue::Request& request) {
    // On the rendering thread the request runs at once, in order with the block's own events.
    if (renderGate.isRenderingOnThisThread()) {
        applyVoiceRequest(request);
        return;
    }
    if (noteRequests.push(request)) return;
    // Full: nothing has rendered for a long while. The queue is emptied here,
    // in order, with no block running; nothing is dropped.
    renderGate.close();
    applyNoteRequests();
    applyVoiceRequest(request);
    renderGate.open();
}

void Tarvon::applyNoteRequests() {
    noteRequests.drain([this](const NoteRequestQueue::Request& r) { applyVoiceRequest(r); });
}

void Tarvon::applyVoiceRequest(const NoteRequestQueue::Request& r) {
    switch (r.kind) {
        case NoteRequestQueue::kPlayNote:
            playNote(r.key, r.velocity);
            break;
        case NoteRequestQueue::kReleaseNote:
            releaseNote(r.key);
            break;
        case NoteRequestQueue::kSequencerVoiceOn:
            voices[0]->NoteOn(kSequencerVoiceNote, kSequencerVoiceVelocity);
            for (int v = 1; v < kNumVoices; ++v) voices[v]->NoteOff(0, 0);
            break;
        case NoteRequestQueue::kSequencerVoiceOff:
            voices[0]->NoteOff(0, 0);
            break;
        case NoteRequestQueue::kReleaseAllVoices:
            for (Voice* voice : voices) voice->NoteOff(0, 0);
            break;
        case NoteRequestQueue::kCloseAllVoices:
            for (Voice* voice : voices) {
                voice->NoteOff(0, 0);
                voice->vcfEnvelope->Reset();
                voice->vcaEnvelope->Close();
            }
            break;
        default:
            break;
    }
}

// Mode 1 takes the first ungated voice below the limit. Mode 0 takes voice 0 only while the
// run/stop state is 0. With no voice found, the note is dropped.
void Tarvon::playNote(int key, int velocity) {
    const int mode = getMidiMode();
    Voice* target = nullptr;
    if (mode == 1) {
        const int limit = activeVoiceCount();
        for (int v = 0; v < limit && target == nullptr; ++v)
            if (voices[v]->gate == 0) target = voices[v];
    } else if (mode == 0) {
        if (getRunStop() == 0) target = voices[0];
    }
    if (target) target->NoteOn(key, velocity);
}

// A key outside 0..127 releases every voice below the limit.
void Tarvon::releaseNote(int key) {
    // For example, key -1 releases every voice below the limit with key 0, while key 60 releases
    // only voices on 60.
    const int limit = activeVoiceCount();
    const bool anyKey = key < 0 || key > 127;
    for (int v = 0; v < limit; ++v)
        if (anyKey || voices[v]->note == key) voices[v]->NoteOff(anyKey ? 0 : key, 0);
}

// Runs between blocks (a block that starts meanwhile is skipped, which a
// panic may well afford); from inside a render call it runs at once.
void Tarvon::Panic() {
    renderGate.close();
    // Queued requests are discarded, not played, so nothing sounds after the panic.
    noteRequests.drain([](const NoteRequestQueue::Request&) {});   // silenced as well
    if (BuildVariant::sequencerStopsOnPanic() && getMidiMode() == 0) {
        setState(tarvon::kStateRunStop, 0);
        sequencers[0]->StopSequencer();
    }
    for (int v = 0; v < kNumVoices; ++v) {
        voices[v]->NoteOff(0, 0);
        voices[v]->vcfEnvelope->Reset();
        // Unlike kCloseAllVoices, which closes the VCA envelope, a panic resets both envelopes.
        voices[v]->vcaEnvelope->Reset();
    }
    delayLeft->clear();
    delayRight->clear();
    // What the buffers hold, not the host's block size: the host may be
    // setting a new one on another thread.
    if (bufferManager) bufferManager->clear(bufferManager->capacity());
    midiInput.clearHeldKeys();
    renderGate.open();
}

// ---------------------------------------------------------------------------
// MIDI output

bool Tarvon::sendMidiMessage(int offset, char status, char data1, char data2) {
    // Zeroed so every field not set below is 0; the event is sent as a one-event list.
    VstMidiEvent event;
    std::memset(&event, 0, sizeof(event));
    event.type = kVstMidiType;
    event.byteSize = sizeof(VstMidiEvent);
    event.deltaFrames = offset;
    event.midiData[0] = status;
    event.midiData[1] = data1;
    event.midiData[2] = data2;
    VstEvents list;
    std::memset(&list, 0, sizeof(list));
    list.numEvents = 1;
    list.events[0] = reinterpret_cast<VstEvent*>(&event);
    return sendVstEventsToHost(&list);
}

void Tarvon::sendAllNotesOff() {
    // The channel is cut to 0..15, so channel 17 sends status 0xB1.
    sendMidiMessage(0, static_cast<char>(0xB0 + (getMidiOutputChannel() & 15)), kAllNotesOffCC, 0);
}

void Tarvon::setMidiOutput(int on) {
    midiOutput.store(on, std::memory_order_relaxed);
    // Turning output off sends all-notes-off, so notes already sent downstream do not hang.
    if (on == 0) sendAllNotesOff();
}
