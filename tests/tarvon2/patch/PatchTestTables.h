#pragma once
// The engine's registry as the patch file and chunk see it, for tests of the
// patch library on its own: the parameter, socket and state names and kinds.
#include <cstdio>
#include <cstring>

#include "tarvon2/patch/TarvonPatchTables.h"

class PatchTestTables : public TarvonPatchTables {
public:
    int getNumParameters() const override { return 73; }
    void getParameterName(int index, char* text) const override {
        text[0] = 0;
        if (index >= 0 && index < 73) std::snprintf(text, kNameSize, "%s", kParameterNames[index]);
    }
    int getNumSockets() const override { return 42; }
    void getSocketName(int index, char* text) const override {
        std::snprintf(text, kNameSize, "%s", (index >= 0 && index < 42) ? kSockets[index].name : "N/A");
    }
    int getSocketKind(int index) const override { return (index >= 0 && index < 42) ? kSockets[index].kind : 0; }
    int getNumStates() const override { return 12; }
    void getStateName(int index, char* text) const override {
        std::snprintf(text, kNameSize, "%s", (index >= 0 && index < 12) ? kStateNames[index] : "");
    }

    static constexpr const char* kStateNames[12] = {"RunStop",    "CurrentPattern", "Retrigger", "BendRange",
                                                    "MidiMode",   "NoteMode",       "SyncMode",  "FilterMode",
                                                    "DelaySync",  "AuxInput",       "PatternLock",
                                                    "PatternWriteProtect"};

private:
    struct Socket {
        const char* name;
        int kind;
    };
    static constexpr int I = 1, O = 2;
    static constexpr Socket kSockets[42] = {
        {"VCO-1 CV Input", I},       {"VCO-2 CV Input", I},       {"VCO-1/2 Balance CV", I},
        {"Noise/Aux Balance CV", I}, {"MG CV Output", O},         {"Shaper CV Input", I},
        {"Accent trigger", I},       {"VCA Env amount", I},       {"VCF Env amount", I},
        {"Delay time left", I},      {"Delay time right", I},     {"Seq Gate CV Out", O},
        {"Seq Note CV Out", O},      {"Seq Accent CV Out", O},    {"Midi Note CV", O},
        {"Midi Velocity CV", O},     {"MG Freq CV", I},           {"MG Amount CV", I},
        {"VCA Env CV Out", O},       {"VCF Env CV Out", O},       {"Envelope Follower", O},
        {"Attenuator 1 Input", I},   {"Attenuator 1 1/8 Out", O}, {"Attenuator 1 1/2 Out", O},
        {"Attenuator 1 3/4 Out", O}, {"Inverter 1 Input", I},     {"Inverter 1 Output", O},
        {"Inverter 2 Input", I},     {"Inverter 2 Output", O},    {"Attenuator 2 Input", I},
        {"Attenuator 2 1/8 Out", O}, {"Attenuator 2 1/2 Out", O}, {"Attenuator 2 3/4 Out", O},
        {"Attenuator 2 Lag Out", O}, {"VCF CV Input", I},         {"VCA CV Input", I},
        {"VCO-1 PW CV", I},          {"VCO-2 PW CV", I},          {"Noise CV", I},
        {"Mod Wheel", O},            {"Attn. 1 Unipolar out", O}, {"Channel Pressure", O},
    };
    static constexpr const char* kParameterNames[73] = {
        "Master Tuning", "Filter Cutoff", "Filter Resonance", "Envelope Mod", "VCF Tracking",
        "Accent Amount", "VCO Boost", "VCO-1&2 Shaper", "Master Volume", "Tempo", "VCO-2 Mod", "Reserved",
        "VCO-1 Waveform", "VCO-1 Pulse Width", "VCO-1 Filter Mod", "VCO-1 Fine Tune", "VCO-1 Range",
        "VCO-2 Waveform", "VCO-2 Pulse Width", "VCO-2 Freq Mod", "VCO-2 Fine Tune", "VCO-2 Range", "NG Color",
        "Glide time", "Gate time", "VCO-1 Level", "VCO-2 Level", "Noise Level", "AUX Level", "MG Wave",
        "MG Frequency", "MG Amount", "MG Modulation", "MG VCO1 Dest", "MG VCO2 Dest", "MG VCF Dest",
        "MG VCA Dest", "MG PW1 Dest", "Ring 1x2", "Sync 2->1", "Accent Decay", "Accent Volume", "Accent Ext.",
        "Accent Manual", "VCA Attack", "VCA Decay", "VCA Sustain", "VCA Release", "VCF Attack", "VCF Decay",
        "VCF Sustain", "VCF Release", "Delay Amount", "Delay Feedback", "Delay Left", "Delay Right",
        "VCO-1 Shape", "VCO-2 Shape", "MG Retrigger", "MG Audio Output", "Env Follow Attack",
        "Env Follow Release", "Output Variable", "Output Bias", "Output Variable", "Output Lag time",
        "MG Bpm Sync", "Delay Bpm Sync", "Trigger Mode", "VEG Trigger Source", "MEG Trigger Source",
        "Inverter 1 Mode", "Inverter 2 Mode",
    };
};
