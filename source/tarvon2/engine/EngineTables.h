/*
 * Adapts the engine's three registries to the TarvonPatchTables interface that the patch and chunk
 * code take.
 */
#pragma once
// The engine's registries as the patch file and the host chunk see them.

#include "tarvon2/patch/TarvonPatchTables.h"

class ParameterTable;
class SocketTable;
class StateTable;

class EngineTables : public TarvonPatchTables {
public:
    // Holds references only, so the three tables must outlive this object; Tarvon declares them
    // before patchTables, so they are built first and destroyed after it.
    EngineTables(const ParameterTable& parameters, const SocketTable& sockets,
                 const StateTable& states)
        : parameters(parameters), sockets(sockets), states(states) {}

    int getNumSockets() const override;
    int getSocketKind(int socket) const override;
    int getNumParameters() const override;
    void getParameterName(int index, char* text) const override;
    void getSocketName(int index, char* text) const override;
    int getNumStates() const override;
    void getStateName(int index, char* text) const override;

private:
    const ParameterTable& parameters;
    const SocketTable& sockets;
    const StateTable& states;
};
