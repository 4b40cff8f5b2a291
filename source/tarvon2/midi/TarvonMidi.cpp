// MIDI input and output of the engine.
#include "tarvon2/engine/Tarvon.h"

// Applying one MIDI message: filled in with the MIDI handling.
void Tarvon::HandleMidi(int status, int data1, int data2) {}

// Playing and releasing keys on the voices: filled in with the MIDI handling.
void Tarvon::NoteOn(int key, int velocity, int offset) {}
void Tarvon::NoteOff(int key, int velocity) {}

// Silencing everything: filled in with the MIDI handling.
void Tarvon::Panic() {}

// MIDI output to the host: filled in with the MIDI handling; nothing is sent yet.
bool Tarvon::sendMidiMessage(int deltaFrames, char status, char data1, char data2) { return false; }

// Switching MIDI output; the all-notes-off when it goes off comes with the MIDI handling.
void Tarvon::setMidiOutput(int on) { midiOutput.store(on, std::memory_order_relaxed); }
