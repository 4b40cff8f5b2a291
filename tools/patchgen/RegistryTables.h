/*
 * Answers TarvonPatchTables queries from the fixed tarvon registry arrays, so a patch can be saved
 * without a running engine. Every lookup checks its index with inRange first: an out-of-range
 * index gives kind None, an empty name, or "N/A" for sockets.
 */
#pragma once
// The names and counts a patch file needs, taken straight from the fixed
// registration lists, so that patches can be written without an engine.
#include <cstdio>

#include "tarvon2/patch/TarvonPatchTables.h"
#include "tarvon2/registry/TarvonRegistry.h"

class RegistryTables : public TarvonPatchTables {
public:
    int getNumSockets() const override { return tarvon::kNumSockets; }
    int getSocketKind(int socket) const override {
        return inRange(socket, tarvon::kNumSockets) ? tarvon::kSocketDefinitions[socket].kind : None;
    }
    int getNumParameters() const override { return tarvon::kNumParameters; }
    void getParameterName(int index, char* text) const override {
        copy(text, inRange(index, tarvon::kNumParameters) ? tarvon::kParameterDefinitions[index].name : "");
    }
    void getSocketName(int index, char* text) const override {
        copy(text, inRange(index, tarvon::kNumSockets) ? tarvon::kSocketDefinitions[index].name : "N/A");
    }
    int getNumStates() const override { return tarvon::kNumStates; }
    void getStateName(int index, char* text) const override {
        copy(text, inRange(index, tarvon::kNumStates) ? tarvon::kStateNames[index] : "");
    }

private:
    static bool inRange(int i, int n) { return i >= 0 && i < n; }
    // snprintf cuts the name to kNameSize − 1 characters and always ends it with a terminator, so
    // text must hold kNameSize bytes.
    static void copy(char* text, const char* name) { std::snprintf(text, kNameSize, "%s", name); }
};
