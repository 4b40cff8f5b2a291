// tarvon-host render: play a score through the plug-in into a WAV file.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tools/host/ChunkFile.h"
#include "tools/host/CommandSetup.h"
#include "tools/host/Commands.h"
#include "tools/host/HostCallbacks.h"
#include "tools/host/MidiScore.h"
#include "tools/host/ParameterRule.h"
#include "tools/host/PluginLoader.h"
#include "tools/host/WavReader.h"
#include "tools/host/WavWriter.h"

namespace {

// The events of one block, in the layout hosts hand over.
class BlockEvents {
public:
    void clear() { midi.clear(); }
    // Copies the score event's three MIDI bytes into a VstMidiEvent whose deltaFrames is the
    // event's offset inside the block.
    void add(const ScoreEvent& event, int offset) {
        VstMidiEvent m{};
        m.type = kVstMidiType;
        m.byteSize = sizeof(VstMidiEvent);
        m.deltaFrames = offset;
        for (int i = 0; i < 3; ++i) m.midiData[i] = static_cast<char>(event.midi[i]);
        midi.push_back(m);
    }
    bool empty() const { return midi.empty(); }
    // The list stays valid until the next clear or add.
    VstEvents* list() {
        // The storage is zero-filled and sized as the header plus one pointer per event. The
        // pointers aim into midi's elements, which is why the list lasts only until midi changes.
        storage.assign(sizeof(VstEvents) + midi.size() * sizeof(VstEvent*), 0);
        auto* events = reinterpret_cast<VstEvents*>(storage.data());
        events->numEvents = static_cast<VstInt32>(midi.size());
        for (size_t i = 0; i < midi.size(); ++i)
            events->events[i] = reinterpret_cast<VstEvent*>(&midi[i]);
        return events;
    }

private:
    std::vector<VstMidiEvent> midi;
    std::vector<unsigned char> storage;
};

// The --set settings and the score's param lines, held to the one rule of
// ParameterRule.h before anything is rendered; false with the message printed.
bool checkSettings(const PluginLoader& plugin, const HostOptions& options, const MidiScore& score,
                   std::vector<std::pair<int, float>>& sets) {
    // Reads numParams straight from the record, so a plug-in must be loaded before this is called.
    const int count = plugin.effect()->numParams;
    for (const auto& [key, value] : options.sets) {
        long long index = -1;
        std::string why;
        // Lookup and range check share one why. A failed lookup keeps its reason, and a found
        // index is then checked against count and value, so an empty why means the setting holds.
        // For example, --set 5=0.3 on a plug-in with 4 parameters fails with "parameter 5 is out
        // of range: the plug-in's parameters are 0..3".
        if (findSettingIndex(plugin, key, index, why)) why = parameterSettingError(index, value, count);
        if (!why.empty()) {
            std::fprintf(stderr, "tarvon-host: --set %s=%g: %s\n", key.c_str(), static_cast<double>(value),
                         why.c_str());
            return false;
        }
        // The index is narrowed to int only after the range check has passed.
        sets.emplace_back(static_cast<int>(index), value);
    }
    // Score param lines are only checked here; the render loop applies them at the block that
    // holds them.
    for (const ScoreEvent& e : score.events()) {
        if (e.kind != ScoreEvent::Kind::Param) continue;
        const std::string why = parameterSettingError(e.paramIndex, e.paramValue, count);
        if (!why.empty()) {
            std::fprintf(stderr, "tarvon-host: score line %d: param: %s\n", e.line, why.c_str());
            return false;
        }
    }
    return true;
}

// The run state and the MIDI mode are switch states the chunk carries: the
// host takes the chunk, sets the states asked for and gives the chunk back.
bool setSwitchStates(const PluginLoader& plugin, const HostOptions& options) {
    std::vector<unsigned char> bytes = chunk_file::fetch(plugin);
    bool ok = true;
    if (options.run) ok = chunk_file::setRecordInt(bytes, chunk_file::kStatesTag, chunk_file::kRunState, 1);
    // Because && short-circuits, a failed run-state write skips the MIDI mode write and the give,
    // and the false result reaches the caller.
    if (options.midiMode >= 0)
        ok = ok && chunk_file::setRecordInt(bytes, chunk_file::kStatesTag, chunk_file::kMidiModeState,
                                            options.midiMode);
    return ok && chunk_file::give(plugin, bytes);
}

}  // namespace

int runRender(const HostOptions& options) {
    MidiScore score;
    // The score, the input and the chunk file need no plug-in, so they are read first and a bad
    // one exits with 2 before anything is loaded.
    if (!options.score.empty() && !score.load(options.score)) {
        std::fprintf(stderr, "tarvon-host: %s\n", score.error().c_str());
        return 2;
    }
    WavReader input;
    if (!options.input.empty() && !input.load(options.input)) {
        std::fprintf(stderr, "tarvon-host: %s\n", input.error().c_str());
        return 2;
    }
    // A render of no length writes a file of no sound: the user meant another length.
    if (options.lengthInSamples() <= 0) {
        std::fprintf(stderr, "tarvon-host: %s gives no samples to render; give a length above 0\n",
                     options.lengthOption().c_str());
        return 2;
    }
    std::vector<unsigned char> chunk;
    std::string why;
    if (!options.loadChunk.empty() && !chunk_file::load(options.loadChunk, chunk, why)) {
        std::fprintf(stderr, "tarvon-host: cannot read the chunk %s: %s\n", options.loadChunk.c_str(), why.c_str());
        return 2;
    }
    HostCallbacks host(options.quiet ? nullptr : stdout);
    PluginLoader plugin;
    // A failure with the plug-in or the output exits with 1; a problem with what the user gave
    // exits with 2.
    if (!startPlugin(options, host, plugin)) return 1;
    std::vector<std::pair<int, float>> sets;
    if (!checkSettings(plugin, options, score, sets)) return 2;

    // The chunk is given first, then the --set values, then the switch states. So --set overrides
    // what the chunk holds, and the switch states are written into a chunk fetched after both.
    if (!options.loadChunk.empty() && !chunk_file::give(plugin, chunk)) {
        std::fprintf(stderr, "tarvon-host: the plug-in did not take the chunk %s\n", options.loadChunk.c_str());
        return 1;
    }
    for (const auto& [index, value] : sets) plugin.setParameter(index, value);
    // A plug-in without a chunk only brings a warning; the render goes on without the switch
    // states.
    if ((options.run || options.midiMode >= 0) && !setSwitchStates(plugin, options))
        std::fprintf(stderr, "tarvon-host: warning: the plug-in gives no chunk to set its run state or MIDI mode\n");

    WavWriter wav;
    // The output always has two channels, and the sample rate is rounded to whole hertz for the
    // header.
    if (!wav.open(options.output, 2, static_cast<int>(std::lround(options.sampleRate)), options.format)) {
        std::fprintf(stderr, "tarvon-host: cannot write %s\n", options.output.c_str());
        return 1;
    }

    const int block = options.blockSize;
    std::vector<float> in[2], out[2];
    for (int c = 0; c < 2; ++c) {
        // The buffers are sized to one full block and reused for every block; the last block may
        // use only its first n frames.
        in[c].assign(static_cast<size_t>(block), 0.0f);
        out[c].assign(static_cast<size_t>(block), 0.0f);
    }
    float* inputs[2] = {in[0].data(), in[1].data()};
    float* outputs[2] = {out[0].data(), out[1].data()};

    // The plug-in is switched on and started once before the first block, and is stopped again
    // only around a restart and after the last block.
    plugin.dispatch(effMainsChanged, 0, 1);
    plugin.dispatch(effStartProcess);
    const long long total = options.lengthInSamples();
    const std::vector<ScoreEvent>& events = score.events();
    size_t next = 0;
    double peak = 0.0, sumSquares = 0.0;
    BlockEvents blockEvents;
    for (long long position = 0; position < total; position += block) {
        // n is a full block except for the last. For example, a total of 1000 with a block of 256
        // gives 256, 256, 256 and 232.
        const int n = static_cast<int>(std::min<long long>(block, total - position));
        host.setPosition(static_cast<double>(position));
        blockEvents.clear();
        // Takes every event due before this block ends, including any left earlier than position.
        // Since the events are in time order, next only moves forward from block to block.
        for (; next < events.size() && events[next].sample < position + n; ++next) {
            const ScoreEvent& e = events[next];
            if (e.kind == ScoreEvent::Kind::Param) {
                plugin.setParameter(e.paramIndex, e.paramValue);
            } else if (e.kind == ScoreEvent::Kind::Restart) {
                plugin.dispatch(effStopProcess);
                plugin.dispatch(effMainsChanged, 0, 0);
                plugin.dispatch(effMainsChanged, 0, 1);
                plugin.dispatch(effStartProcess);
            } else {
                // The offset is clamped to 0, so an event at a sample before the block start plays
                // at the block's first frame.
                blockEvents.add(e, static_cast<int>(std::max<long long>(0, e.sample - position)));
            }
        }
        // The input file plays from the first sample on, at the render's rate.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i) in[c][static_cast<size_t>(i)] = input.sample(c, position + i);
        // The events are handed over just before processReplacing for the same block, while the
        // pointers from list() still match blockEvents.
        if (!blockEvents.empty()) plugin.dispatch(effProcessEvents, 0, 0, blockEvents.list());
        plugin.processReplacing(inputs, outputs, n);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i) {
                // peak and the sum of squares take both channels of every rendered frame.
                double x = out[c][static_cast<size_t>(i)];
                peak = std::max(peak, std::fabs(x));
                sumSquares += x * x;
            }
        wav.write(outputs, n);
    }
    plugin.dispatch(effStopProcess);
    plugin.dispatch(effMainsChanged, 0, 0);

    if (!options.saveChunk.empty()) {
        // The chunk is fetched after the plug-in has stopped, so it holds the state the render
        // left behind.
        std::vector<unsigned char> bytes = chunk_file::fetch(plugin);
        if (bytes.empty() || !chunk_file::save(options.saveChunk, bytes)) {
            std::fprintf(stderr, "tarvon-host: no chunk saved to %s\n", options.saveChunk.c_str());
            return 1;
        }
    }
    // A failed chunk save has already returned, which leaves finishing the file to WavWriter's
    // destructor.
    if (!wav.close()) {
        std::fprintf(stderr, "tarvon-host: writing %s failed\n", options.output.c_str());
        return 1;
    }
    // Divides by the sample count of both channels. For example, 48000 frames give 96000 squares.
    double rms = total > 0 ? std::sqrt(sumSquares / (2.0 * static_cast<double>(total))) : 0.0;
    std::printf("wrote %s: %lld frames at %.0f Hz, peak %.6f, rms %.6f\n", options.output.c_str(),
                total, options.sampleRate, peak, rms);
    return 0;
}
