/*
 * Holds three fixed identities, each built once as a function-local static and returned by
 * reference. build() picks the effect or instrument one from a BuildVariant constant. answerCanDo
 * checks a host's query against that identity's capability list.
 */
#include "tarvon2/engine/TarvonIdentity.h"

#include <cstring>

#include "tarvon2/engine/BuildVariant.h"

int TarvonIdentity::answerCanDo(const char* text) const {
    // A null query is answered -1, the same as an unknown capability.
    if (!text) return -1;
    for (int i = 0; i < numCapabilities; ++i)
        if (std::strcmp(text, capabilities[i]) == 0) return 1;
    return -1;
}

const TarvonIdentity& TarvonIdentity::instrument() {
    static const TarvonIdentity identity{
        "Tarvon 2", "Quintessonic Tarvon", "TARVON2.0.0.0X (64-bit)", "TARVON2.0.0.0X",
        vstFourCC('t', 'v', 'x', '4'), kPlugCategSynth, true, 5,
        {"receiveVstEvents", "receiveVstMidiEvent", "receiveVstTimeInfo", "1in2out", "2in2out"}};
    return identity;
}

const TarvonIdentity& TarvonIdentity::legacy() {
    static const TarvonIdentity identity{
        "Tarvon", "Quintessonic Tarvon", "TARVON1.2.2.0X (64-bit)", "TARVON1.2.2.0X",
        vstFourCC('t', 'v', 'x', '3'), kPlugCategSynth, true, 5,
        {"receiveVstEvents", "receiveVstMidiEvent", "receiveVstTimeInfo", "1in2out", "2in2out"}};
    return identity;
}

const TarvonIdentity& TarvonIdentity::effect() {
    static const TarvonIdentity identity{
        "Tarvon FX", "Quintessonic Tarvon FX", "TARVON1.2.2.0FX  (64-bit)", "TARVON1.2.2.0",
        vstFourCC('t', 'v', 'f', '3'), kPlugCategEffect, false, 10,
        {"receiveVstEvents", "receiveVstMidiEvent", "receiveVstTimeInfo", "1in2out", "2in2out",
         "plugAsChannelInsert", "plugAsSend", "mixDryWet", "metapass", "multipass"}};
    return identity;
}

// BuildVariant::kEffect decides which identity the engine library presents. legacy() is chosen
// here in no case.
const TarvonIdentity& TarvonIdentity::build() { return BuildVariant::kEffect ? effect() : instrument(); }
