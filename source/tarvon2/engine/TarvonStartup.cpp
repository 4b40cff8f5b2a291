// The start-up sequence.
#include "tarvon2/engine/Tarvon.h"

// Lookup tables, data folder, wavetables, configuration, tuning, controller
// map, patterns, start-up patch and render buffers: filled in with start-up.
void Tarvon::Initialize() {}
