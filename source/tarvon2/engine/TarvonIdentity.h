#pragma once
// How one build presents itself to the host: names, unique ID, category,
// capability answers, the synthesizer flag and the version texts. The
// instrument, the instrument under its earlier name and the effect build
// share every source; only the identity handed to the engine differs.

#include "platform/vst/VstAbi.h"

struct TarvonIdentity {
    static constexpr int kMaxCapabilities = 16;

    const char* effectName;
    const char* productString;
    const char* versionStr;
    const char* shortVersionStr;
    VstInt32 uniqueId;
    VstInt32 plugCategory;
    bool isSynth;
    int numCapabilities;
    const char* capabilities[kMaxCapabilities];

    // 1 when text equals one of the capability strings exactly, else -1.
    int answerCanDo(const char* text) const;

    static const TarvonIdentity& instrument();  // Tarvon 2
    static const TarvonIdentity& legacy();      // the same instrument under its earlier name
    static const TarvonIdentity& effect();      // Tarvon FX
    // The identity this engine library was built for: effect() in the effect
    // build, instrument() otherwise.
    static const TarvonIdentity& build();
};
