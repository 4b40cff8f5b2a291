/*
 * Builds an engine wired to a static fake host, so tests can press the sequencer keys, render
 * audio and read back the MIDI the engine sends. Rig's constructor first clears the host's
 * recorded events and turns off its time answer. It then points the data directory at a fresh
 * temporary folder, creates the engine and sets it to 44100 Hz with 512-sample blocks. render
 * pulls audio block by block and keeps only the left channel.
 */
#pragma once
// An engine with a minimal host for the sequencer-key and playback tests:
// the host records the MIDI it is sent and answers the time request.

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <vector>

#include "support/TempDir.h"
#include "tarvon2/dsp/voice/Voice.h"
#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/pattern/TarvonPattern.h"

namespace keyrig {

struct FakeHost {
    // Shared by every engine in the process, so Rig clears it first. Each entry holds the three
    // bytes of one sent event, with the status byte read as unsigned so values from 128 up stay
    // positive.
    static inline std::vector<std::vector<int>> sent;
    static inline VstTimeInfo time{};
    // While false the time request answers 0, so the engine gets no host time; a test sets it true
    // to hand out the time field.
    static inline bool giveTime = false;

    static VstIntPtr callback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float) {
        if (opcode == audioMasterProcessEvents && ptr) {
            const auto* list = static_cast<const VstEvents*>(ptr);
            for (int i = 0; i < list->numEvents; ++i) {
                const auto* e = reinterpret_cast<const VstMidiEvent*>(list->events[i]);
                sent.push_back({static_cast<unsigned char>(e->midiData[0]), e->midiData[1], e->midiData[2]});
            }
            return 1;
        }
        if (opcode == audioMasterGetTime) return giveTime ? reinterpret_cast<VstIntPtr>(&time) : 0;
        return 0;
    }
};

class KeyEngine : public Tarvon {
public:
    // The callback is handed over at construction, so the engine reaches FakeHost from the start.
    KeyEngine() : Tarvon(&FakeHost::callback) {}
    using Tarvon::voices;
};

struct Rig {
    testsupport::TempDir dir;
    std::unique_ptr<KeyEngine> engine;

    Rig() {
        FakeHost::sent.clear();
        FakeHost::giveTime = false;
        // Set with overwrite before the engine is made, so the engine created next sees this rig's
        // own folder.
        setenv("TARVON_DATA_DIR", dir.path().c_str(), 1);
        engine = std::make_unique<KeyEngine>();
        engine->setSampleRate(44100.0f);
        engine->setBlockSize(512);
        engine->resume();
        engine->setOscillatorAliasingFree(0);
        engine->setMidiMode(0);
    }
    TarvonPattern& pattern() { return *engine->getCurrentPatternPtr(); }
    void keys(std::initializer_list<int> codes) {
        for (int c : codes) engine->SwitchBoard(c);
    }
    // Renders seconds of audio; returns the left channel.
    std::vector<float> render(double seconds) {
        std::vector<float> all, l(512), r(512);
        float* outs[2] = {l.data(), r.data()};
        float* ins[2] = {nullptr, nullptr};
        // Frames are counted down in blocks. For example, 0.025 s gives 1102 frames after
        // truncation, rendered as 512, 512 and a last call of 78, of which only the first n
        // samples are kept.
        for (long left = static_cast<long>(seconds * 44100.0); left > 0; left -= 512) {
            const int n = left < 512 ? static_cast<int>(left) : 512;
            engine->processReplacing(ins, outs, n);
            all.insert(all.end(), l.begin(), l.begin() + n);
        }
        return all;
    }
};

}  // namespace keyrig
