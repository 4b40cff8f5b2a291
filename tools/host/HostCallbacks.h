#pragma once
// The host side of the callback every plug-in calls: version, time info
// with tempo, automation, MIDI output and the few queries the engine makes.

#include <cstdio>
#include <string>

#include "platform/vst/VstAbi.h"

class HostCallbacks {
public:
    explicit HostCallbacks(std::FILE* log = stdout);
    ~HostCallbacks();
    HostCallbacks(const HostCallbacks&) = delete;
    HostCallbacks& operator=(const HostCallbacks&) = delete;

    // The function handed to the plug-in. Calls made while the plug-in is
    // being created (before its record is known) reach the host that is
    // loading it.
    static VstIntPtr dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                              void* ptr, float opt);

    // Binds the host to a plug-in record once VSTPluginMain returned it.
    void attach(AEffect* effect);
    // This host receives the calls of a plug-in under construction.
    void beginLoading();
    void endLoading();

    void setSampleRate(double rate);
    void setBlockSize(int size) { blockSize = size; }
    void setTempo(double bpm) { tempo = bpm; }
    double getTempo() const { return tempo; }
    // Transport position in samples since the start of the render.
    void setPosition(double samples) { position = samples; }
    void setPlaying(bool on) { playing = on; }

    int getAutomationCount() const { return automationCount; }
    // The editor's last request for a window size since the previous take;
    // false when there was none.
    bool takeWindowSize(int& width, int& height);
    int getMidiOutCount() const { return midiOutCount; }

private:
    VstIntPtr answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
    VstTimeInfo* timeInfo();
    void printEvents(const VstEvents* events);

    std::FILE* log;
    double sampleRate = 44100.0;
    int blockSize = 512;
    double tempo = 120.0;
    double position = 0.0;
    bool playing = true;
    int automationCount = 0;
    int midiOutCount = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    bool windowSizeAsked = false;
    VstTimeInfo time{};
};
