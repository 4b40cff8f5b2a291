#pragma once
// The registry as the patch file and chunk see it, for tests of the patch
// library on its own: the registered names and socket kinds, without an engine.
#include <cstdio>

#include "tarvon2/patch/TarvonPatchTables.h"
#include "tarvon2/registry/TarvonRegistry.h"

class PatchTestTables : public TarvonPatchTables {
public:
    int getNumParameters() const override { return tarvon::kNumParameters; }
    void getParameterName(int index, char* text) const override {
        text[0] = 0;
        if (index >= 0 && index < tarvon::kNumParameters)
            std::snprintf(text, kNameSize, "%s", tarvon::kParameterDefinitions[index].name);
    }
    int getNumSockets() const override { return tarvon::kNumSockets; }
    void getSocketName(int index, char* text) const override {
        std::snprintf(text, kNameSize, "%s", valid(index) ? tarvon::kSocketDefinitions[index].name : "N/A");
    }
    int getSocketKind(int index) const override { return valid(index) ? tarvon::kSocketDefinitions[index].kind : 0; }
    int getNumStates() const override { return tarvon::kNumStates; }
    void getStateName(int index, char* text) const override {
        std::snprintf(text, kNameSize, "%s",
                      (index >= 0 && index < tarvon::kNumStates) ? tarvon::kStateNames[index] : "");
    }

private:
    static bool valid(int socket) { return socket >= 0 && socket < tarvon::kNumSockets; }
};
