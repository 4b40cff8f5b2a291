#pragma once
// "Gui.ini": the editor's settings and the keyboard map as lines of
// "Key = value" (the equals sign stands apart from the key, ";" starts a
// comment line, keys compare without regard to case, the skin path is in
// double quotes).
#include "tarvon2/editor/settings/GuiSettings.h"
#include "tarvon2/editor/settings/KeyMap.h"

// Reads "Gui.ini" of the folder (a path ending with a slash) over the
// current settings and keymap rows: a key the file lacks keeps its value,
// a value that does not read as the key's type is not taken. False when
// the file cannot be opened; nothing changes then.
bool ReadGuiConfig(const char* folder, GuiSettings& settings, keymap_entry_t* rows = keymap,
                   int rowCount = keymapsize);

// Writes "Gui.ini" into the folder, every setting but ProgrammingMode and
// every keymap row, through a temporary file: a failed write leaves the
// file that was there. False when it could not be written.
bool WriteGuiConfig(const char* folder, const GuiSettings& settings, const keymap_entry_t* rows = keymap,
                    int rowCount = keymapsize);
