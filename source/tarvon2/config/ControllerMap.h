#pragma once
// Which MIDI controller moves which parameter: 128 entries, controller
// number to parameter index or -1. Engine-wide, not part of a patch; the
// audio thread reads it (MIDI learn and controller moves) while the editor
// may load a map file, so every entry is read and written as a relaxed
// atomic (the entries stay plain int16_t so that a reader may also take one
// with __atomic_load_n through operator[]).
//
// Map files ("MidiCC.ini" and ".map"): a comment line, then one line per
// parameter in index order, "MidiCC.<name> = <controller or -1>", the name
// with its blanks written as underscores. Two parameters share the name
// "Output Variable"; their lines carry the same key, so a file's first line
// of a shared key belongs to the first parameter of that name, the second
// to the second, and so on - each keeps its own controller across a
// write and a read.
#include <cstdint>

class ParameterTable;

class ControllerMap {
public:
    static constexpr int kNumControllers = 128;
    static constexpr int kNameTextSize = 13;  // the longest controller name and its terminator

    ControllerMap() { clear(); }
    ControllerMap(const ControllerMap&) = delete;
    ControllerMap& operator=(const ControllerMap&) = delete;

    // Every entry -1.
    void clear();
    // Every entry -1, then the factory bindings (volume, filter, envelope...).
    void setDefaults();

    // The parameter a controller moves; -1 for none or a controller outside 0..127.
    int getParameter(int controller) const;
    // The entry itself, for a relaxed atomic load; a controller outside
    // 0..127 gives an entry that always holds -1.
    const int16_t& operator[](int controller) const;

    // The lowest controller bound to the parameter; -1 when none.
    int LookupCC(int parameter) const;
    // Binds the controller to the parameter after releasing the parameter's
    // previous controller; a controller outside 0..127 only releases.
    void ReplaceCC(int controller, int parameter);

    // Writes the map file for the registered parameters; the previous file
    // stays when the write fails (false).
    bool Write(const char* path, const ParameterTable& parameters) const;
    // Applies a map file's entries over the current map; false (map kept)
    // when the file cannot be opened.
    bool Read(const char* path, const ParameterTable& parameters);

    // The controller's name ("Cut-off", "#3"...) into text (kNameTextSize
    // bytes); a controller outside 0..127 leaves text untouched.
    static void getMidiCCText(char* text, int controller);

private:
    int16_t entries[kNumControllers];
};
