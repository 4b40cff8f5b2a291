#pragma once
// An engine instance without a host, in a fresh data folder, with helpers
// to queue MIDI and render blocks into vectors.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "support/MidiEvent.h"
#include "support/TempDir.h"
#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/patch/TarvonPatch.h"

namespace enginetest {

// Gives the tests the engine's protected render state.
class TestEngine : public Tarvon {
public:
    explicit TestEngine(audioMasterCallback cb = nullptr) : Tarvon(cb) {}
    using Tarvon::buffers;
    using Tarvon::bufferManager;
    using Tarvon::delayLeft;
    using Tarvon::loading;
    using Tarvon::midiInput;
    using Tarvon::patchChanged;
    using Tarvon::shortcuts;
    using Tarvon::voices;
};

struct Harness {
    testsupport::TempDir dir;
    std::unique_ptr<TestEngine> engine;
    testsupport::HostEvents pending;

    explicit Harness(float rate = 44100.0f, int blockSize = 512, audioMasterCallback cb = nullptr)
        : Harness([](const std::filesystem::path&) {}, rate, blockSize, cb) {}

    // prepare fills the data folder before the engine starts on it.
    explicit Harness(const std::function<void(const std::filesystem::path&)>& prepare, float rate = 44100.0f,
                     int blockSize = 512, audioMasterCallback cb = nullptr) {
        setenv("TARVON_DATA_DIR", dir.path().c_str(), 1);
        prepare(dir.path());
        engine = std::make_unique<TestEngine>(cb);
        engine->setSampleRate(rate);
        engine->setBlockSize(blockSize);
        engine->resume();
        engine->setOscillatorAliasingFree(0);   // plain shapes: no wavetable files needed
    }

    void midi(int offset, int status, int d1, int d2) { pending.midi(status, d1, d2, offset); }

    // Hands the pending events to the engine and renders one host block.
    void block(std::vector<float>& left, std::vector<float>& right, int n, bool replacing = true) {
        if (!pending.empty()) {
            engine->processEvents(pending.list());
            pending.clear();
        }
        left.resize(static_cast<size_t>(n));
        right.resize(static_cast<size_t>(n));
        float* outs[2] = {left.data(), right.data()};
        float* ins[2] = {nullptr, nullptr};
        if (replacing)
            engine->processReplacing(ins, outs, n);
        else
            engine->process(ins, outs, n);
    }

    // Renders seconds of audio in blocks of blockSize, left channel.
    std::vector<float> render(double seconds, int blockSize = 512, float rate = 44100.0f) {
        std::vector<float> all, l, r;
        long total = static_cast<long>(seconds * rate);
        while (total > 0) {
            const int n = static_cast<int>(total < blockSize ? total : blockSize);
            block(l, r, n);
            all.insert(all.end(), l.begin(), l.end());
            total -= n;
        }
        return all;
    }

    TarvonPatch* patch() { return engine->getCurrentPatch(); }
};

}  // namespace enginetest
