#pragma once
// "Config.ini": the engine's settings as "Key = value" lines.
#include "tarvon2/config/TarvonSettings.h"

// Reads the file over settings: keys compared without regard to case,
// integers with automatic base, later lines win, unknown keys and entries
// whose "=" does not stand apart from the key are skipped, and values are
// kept within what the engine can use (polyphony 1..32, bend range 0..48,
// filter mode 0..9, MIDI mode 0..1, channel 0..15, accent velocity 0..127,
// bass boost 0..1). Quoted names longer than their field keep the old name.
// Marks each key it applied in settings.readKeys (cleared first). False
// only when the file cannot be opened; settings are then unchanged.
bool read_config_file(const char* path, TarvonSettings& settings);

// Writes every written key in its fixed order, replacing the file only when
// all of it was written. False when it cannot be written; an existing file
// then stays as it was.
bool write_config_file(const char* path, const TarvonSettings& settings);
