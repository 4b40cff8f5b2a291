/*
 * Each method forwards to the referenced registry, except getNumParameters, which answers the
 * compile-time tarvon::kNumParameters instead of asking the parameter table.
 */
#include "tarvon2/engine/EngineTables.h"

#include "tarvon2/registry/ParameterTable.h"
#include "tarvon2/registry/SocketTable.h"
#include "tarvon2/registry/StateTable.h"
#include "tarvon2/registry/TarvonRegistry.h"

// Counts are read from the registries at call time, so they follow whatever has been registered so
// far.
int EngineTables::getNumSockets() const { return sockets.getCount(); }
int EngineTables::getSocketKind(int socket) const { return sockets.getKind(socket); }
int EngineTables::getNumParameters() const { return tarvon::kNumParameters; }
void EngineTables::getParameterName(int index, char* text) const {
    parameters.getParameterName(index, text);
}
void EngineTables::getSocketName(int index, char* text) const { sockets.getSocketName(index, text); }
int EngineTables::getNumStates() const { return states.getCount(); }
void EngineTables::getStateName(int index, char* text) const { states.getStateName(index, text); }
