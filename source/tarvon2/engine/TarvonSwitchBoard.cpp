// Step-programming and sequencer keys.
#include "tarvon2/engine/Tarvon.h"

// The keys' actions on the current pattern: filled in with step programming.
void Tarvon::SwitchBoard(int code) {}
