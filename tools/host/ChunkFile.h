#pragma once
// The plug-in's chunk as the host keeps it: raw bytes, saved to and loaded
// from a file.

#include <string>
#include <vector>

class PluginLoader;

namespace chunk_file {

// The plug-in's current chunk; empty when it gives none.
std::vector<unsigned char> fetch(const PluginLoader& plugin);
// Hands the bytes to the plug-in; false when it refused them.
bool give(const PluginLoader& plugin, std::vector<unsigned char>& bytes);

bool save(const std::string& path, const std::vector<unsigned char>& bytes);
// False with the system's reason (no such file, permission denied, a
// folder) when the file cannot be read.
bool load(const std::string& path, std::vector<unsigned char>& bytes, std::string& why);

// The chunk is a list of records (tag, byte length, data; this processor's
// byte order). Sets int32 number `index` of the record with that tag; false
// when there is no such record or it is too short.
bool setRecordInt(std::vector<unsigned char>& bytes, int tag, int index, int value);
// Reads that int32 into value; false (value untouched) in the same cases.
bool getRecordInt(const std::vector<unsigned char>& bytes, int tag, int index, int& value);

// Tag of the record of switch states; state 0 is the sequencer's run state,
// state 4 the MIDI mode (0: a key picks a pattern, 1: a key plays its note).
constexpr int kStatesTag = 261;
constexpr int kRunState = 0;
constexpr int kMidiModeState = 4;

}  // namespace chunk_file
