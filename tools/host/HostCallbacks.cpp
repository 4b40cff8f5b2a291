/*
 * Answers the plug-in's calls to its host. A single static entry point finds the HostCallbacks
 * object for the calling plug-in and passes the call to answer, which replies from that object's
 * settings and records automation, MIDI output and window-size requests. The object is found
 * through the plug-in record's user field once attach has set it. Before that, calls made during
 * creation go to the object registered by beginLoading, so beginLoading must come before the
 * plug-in is created and attach after it. Time info is rebuilt from tempo, sample rate and
 * position on every request.
 */
#include "tools/host/HostCallbacks.h"

#include <cstring>

namespace {

// The host that is creating a plug-in right now; the plug-in's record is not
// known before VSTPluginMain returns, yet its constructor already calls back.
HostCallbacks* loadingHost = nullptr;

// These capability strings get 1 from canDo; any other string, and a null pointer, get 0.
constexpr const char* kHostCapabilities[] = {"sendVstEvents",  "sendVstMidiEvent",
                                             "sendVstTimeInfo", "receiveVstEvents",
                                             "receiveVstMidiEvent"};

}  // namespace

HostCallbacks::HostCallbacks(std::FILE* log) : log(log) {}

// The loading slot is cleared only if it still points here, so the static entry point cannot reach
// this object through it after destruction.
HostCallbacks::~HostCallbacks() {
    if (loadingHost == this) loadingHost = nullptr;
}

void HostCallbacks::beginLoading() { loadingHost = this; }

void HostCallbacks::endLoading() {
    // The check keeps one host from clearing a slot that another host has taken since.
    if (loadingHost == this) loadingHost = nullptr;
}

void HostCallbacks::attach(AEffect* effect) {
    // A null record is ignored, so the plug-in's later calls fall back to the loading slot.
    if (effect) effect->user = this;
}

void HostCallbacks::setSampleRate(double rate) { sampleRate = rate; }

VstIntPtr HostCallbacks::dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                  VstIntPtr value, void* ptr, float opt) {
    // Once attach has set the record's user field, that field decides the host; until then the
    // call belongs to the plug-in being created.
    HostCallbacks* host = effect && effect->user ? static_cast<HostCallbacks*>(effect->user)
                                                  : loadingHost;
    // With no host at all, only the version query gets an answer and every other opcode returns 0.
    if (!host) return opcode == audioMasterVersion ? kVstVersion : 0;
    return host->answer(opcode, index, value, ptr, opt);
}

VstIntPtr HostCallbacks::answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                float opt) {
    switch (opcode) {
        case audioMasterVersion:
            return kVstVersion;
        case audioMasterAutomate:
            // For automation, index is the parameter and opt its new value; each call is counted
            // and, with a log, printed.
            ++automationCount;
            if (log) std::fprintf(log, "automate %d %.6f\n", index, opt);
            return 1;
        case audioMasterWantMidi:
            return 1;
        case audioMasterGetTime:
            // The reply is the address of the time member, which stays valid until the next
            // request rebuilds it.
            return reinterpret_cast<VstIntPtr>(timeInfo());
        case audioMasterProcessEvents:
            printEvents(static_cast<const VstEvents*>(ptr));
            return 1;
        case audioMasterGetSampleRate:
            // The integer reply truncates the rate to whole Hz, so 44100.5 gives 44100.
            return static_cast<VstIntPtr>(sampleRate);
        case audioMasterGetBlockSize:
            return blockSize;
        case audioMasterGetVendorString:
            // snprintf bounds the write to the ABI's maximum length, terminator included, and a
            // null buffer is skipped but still answered with 1.
            if (ptr) std::snprintf(static_cast<char*>(ptr), kVstMaxVendorStrLen, "Quintessonic");
            return 1;
        case audioMasterGetProductString:
            if (ptr) std::snprintf(static_cast<char*>(ptr), kVstMaxProductStrLen, "tarvon-host");
            return 1;
        case audioMasterGetVendorVersion:
            return 1;
        case audioMasterCanDo:
            if (!ptr) return 0;
            for (const char* capability : kHostCapabilities)
                if (std::strcmp(static_cast<const char*>(ptr), capability) == 0) return 1;
            return 0;
        case audioMasterBeginEdit:
            if (log) std::fprintf(log, "begin-edit %d\n", index);
            return 1;
        case audioMasterEndEdit:
            if (log) std::fprintf(log, "end-edit %d\n", index);
            return 1;
        case audioMasterSizeWindow:
            // Index carries the width and value the height, each kept only within 1..16384. A
            // second request before takeWindowSize overwrites the first.
            if (index <= 0 || value <= 0 || index > 16384 || value > 16384) return 0;
            windowWidth = index;
            windowHeight = static_cast<int>(value);
            windowSizeAsked = true;
            return 1;
        case audioMasterUpdateDisplay:
        case audioMasterIOChanged:
            return 1;
        default:
            return 0;
    }
}

bool HostCallbacks::takeWindowSize(int& width, int& height) {
    // Each request is handed out once: the flag is cleared, so later calls return false until the
    // editor asks again.
    if (!windowSizeAsked) return false;
    windowSizeAsked = false;
    width = windowWidth;
    height = windowHeight;
    return true;
}

VstTimeInfo* HostCallbacks::timeInfo() {
    // Everything is zeroed first, so any field not set below reads as 0.
    std::memset(&time, 0, sizeof time);
    time.samplePos = position;
    time.sampleRate = sampleRate;
    time.tempo = tempo;
    // Quarter notes since the start: at 44100 Hz and 120 bpm, position 88200 is 2 s, which gives
    // ppqPos 4.
    time.ppqPos = position / sampleRate * tempo / 60.0;
    // Rounds down to the last whole 4/4 bar: ppqPos 9.5 gives 2 whole bars, so bar start 8.
    time.barStartPos = static_cast<double>(static_cast<long long>(time.ppqPos / 4.0)) * 4.0;
    time.timeSigNumerator = 4;
    time.timeSigDenominator = 4;
    // The tempo, position, bar and signature flags are always set; the transport flag is set only
    // while playing.
    time.flags = kVstTempoValid | kVstPpqPosValid | kVstBarsValid | kVstTimeSigValid |
                 (playing ? kVstTransportPlaying : 0);
    return &time;
}

void HostCallbacks::printEvents(const VstEvents* events) {
    if (!events) return;
    for (VstInt32 i = 0; i < events->numEvents; ++i) {
        const VstEvent* event = events->events[i];
        // Null entries and events that are not MIDI are skipped and not counted.
        if (!event || event->type != kVstMidiType) continue;
        const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
        ++midiOutCount;
        // The time printed is the transport position plus the event's offset within the block,
        // followed by the status in hex and the two data bytes in decimal.
        if (log)
            std::fprintf(log, "midi-out %.0f %02x %d %d\n", position + midi->deltaFrames,
                         static_cast<unsigned char>(midi->midiData[0]),
                         static_cast<unsigned char>(midi->midiData[1]),
                         static_cast<unsigned char>(midi->midiData[2]));
    }
}
