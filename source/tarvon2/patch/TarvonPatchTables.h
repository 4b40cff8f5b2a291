#pragma once
#include "tarvon2/patch/TarvonRouting.h"

// The engine's registry view that the patch file and the host chunk need:
// parameter, socket and state names, their counts, and the socket kinds that
// decide which stored cords are usable. The engine hands one to Save, Load
// and the chunk reader.
class TarvonPatchTables : public SocketKinds {
public:
    static constexpr int kNameSize = 84;  // every name buffer below holds this many bytes

    virtual int getNumParameters() const = 0;
    virtual void getParameterName(int index, char* text) const = 0;
    virtual void getSocketName(int index, char* text) const = 0;
    virtual int getNumStates() const = 0;
    virtual void getStateName(int index, char* text) const = 0;
};
