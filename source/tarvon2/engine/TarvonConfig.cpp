// Config.ini, the controller map and tuning files.
#include "tarvon2/engine/Tarvon.h"

// Reading Config.ini: filled in with the configuration reader; nothing read yet.
int Tarvon::ReadConfig(const char* name) { return 0; }

// Writing Config.ini: filled in with the configuration writer; nothing written yet.
bool Tarvon::WriteConfig(const char* name) { return false; }

// The controller map files: filled in with the controller map.
void Tarvon::ReadMidiCC(const char* path) {}
void Tarvon::WriteMidiCC(const char* path) {}

// Tuning files: filled in with the tuning reader; nothing read yet.
bool Tarvon::ReadTuning(const char* path) { return false; }

// The controller bound to a parameter: none until the controller map is joined.
int Tarvon::LookupCC(int parameter) { return -1; }
void Tarvon::ReplaceCC(int controller, int parameter) {}
// Controller names: filled in with the controller map.
void Tarvon::getMidiCCText(char* text, int controller) { text[0] = 0; }

int Tarvon::getRetrigger() { return getState(tarvon::kStateRetrigger); }
int Tarvon::getPitchBendRange() { return getState(tarvon::kStateBendRange); }
