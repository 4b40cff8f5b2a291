#pragma once
// The computer-keyboard map: 26 bindings from a key to a sequencer-key
// code of the engine's SwitchBoard. One table for the whole process, shared
// by every editor; "Gui.ini" changes it. A row is bound either to a
// character or to a VST virtual key (the other is -1), or to neither.
#include <cstdint>

struct keymap_entry_t {
    std::int32_t action;       // SwitchBoard code
    std::int32_t character;    // -1: none
    std::int32_t virtualKey;   // -1: none
    char name[256];            // the row's key in Gui.ini
};

constexpr int keymapsize = 26;

// User-interface threads only.
extern keymap_entry_t keymap[keymapsize];

// Puts every row back to its built-in binding.
void resetKeymap();

// The virtual keys Gui.ini can name: their VST codes and key names.
struct KeyName {
    int virtualKey;
    const char* name;
};
constexpr KeyName kKeyNames[] = {{7, "SPACE"}, {4, "RETURN"}, {1, "BACK"}, {12, "UP"},
                                 {14, "DOWN"}, {13, "RIGHT"}, {11, "LEFT"}, {2, "TAB"}};
