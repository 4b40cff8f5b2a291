#pragma once
// MIDI as a host hands it to a plug-in: one short message, and the host's
// event list that carries a block's messages to the event call.

#include <cstddef>
#include <vector>

#include "platform/vst/VstAbi.h"

namespace testsupport {

inline VstMidiEvent midiEvent(int status, int data1, int data2, int deltaFrames = 0) {
    VstMidiEvent e{};
    e.type = kVstMidiType;
    e.byteSize = sizeof e;
    e.deltaFrames = deltaFrames;
    e.midiData[0] = static_cast<char>(status);
    e.midiData[1] = static_cast<char>(data1);
    e.midiData[2] = static_cast<char>(data2);
    return e;
}

// Events collected for one block. Up to the capacity given, adding and
// handing over allocate nothing, so a list can be handed over inside a
// render that is watched for allocations.
class HostEvents {
public:
    explicit HostEvents(size_t capacity = 256) {
        events.reserve(capacity);
        storage.resize(sizeof(VstEvents) + capacity * sizeof(VstEvent*));
    }

    void add(const VstMidiEvent& e) { events.push_back(e); }
    void midi(int status, int data1, int data2, int deltaFrames = 0) {
        add(midiEvent(status, data1, data2, deltaFrames));
    }
    bool empty() const { return events.empty(); }
    void clear() { events.clear(); }

    // The list as the event call takes it; valid until the next add or clear.
    VstEvents* list() {
        const size_t bytes = sizeof(VstEvents) + events.size() * sizeof(VstEvent*);
        if (storage.size() < bytes) storage.resize(bytes);
        auto* l = reinterpret_cast<VstEvents*>(storage.data());
        l->numEvents = static_cast<VstInt32>(events.size());
        l->reserved = 0;
        for (size_t i = 0; i < events.size(); ++i) l->events[i] = reinterpret_cast<VstEvent*>(&events[i]);
        return l;
    }

private:
    std::vector<VstMidiEvent> events;
    std::vector<unsigned char> storage;
};

}  // namespace testsupport
