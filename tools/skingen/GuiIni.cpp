// The editor's settings file with its defaults and the default keyboard
// map, in the layout the editor itself writes.
#include <cstdio>

#include "SkinFiles.h"

namespace skingen {

namespace {

struct KeyRow {
    const char* name;
    const char* binding;   // a quoted character or a key name
};

const KeyRow kKeymap[] = {
    {"Keymap.note1", "'q'"},    {"Keymap.note2", "'2'"},     {"Keymap.note3", "'w'"},    {"Keymap.note4", "'3'"},
    {"Keymap.note5", "'e'"},    {"Keymap.note6", "'r'"},     {"Keymap.note7", "'5'"},    {"Keymap.note8", "'t'"},
    {"Keymap.note9", "'6'"},    {"Keymap.note10", "'y'"},    {"Keymap.note11", "'7'"},   {"Keymap.note12", "'u'"},
    {"Keymap.note13", "'i'"},   {"Keymap.runstop", "SPACE"}, {"Keymap.down", "'a'"},     {"Keymap.up", "'s'"},
    {"Keymap.accent", "'d'"},   {"Keymap.slide", "'f'"},     {"Keymap.next", "RETURN"},  {"Keymap.back", "BACK"},
    {"Keymap.timemode", "'p'"}, {"Keymap.pitchmode", "TAB"}, {"Keymap.clear", "'x'"},    {"Keymap.noteon", "'b'"},
    {"Keymap.notetie", "'n'"},  {"Keymap.noteoff", "'m'"},
};

}  // namespace

bool writeGuiIni(const std::string& folder) {
    const std::string path = folder + "Gui.ini";
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::fprintf(f,
                 "; Tarvon GUI configuration\n"
                 "; Remember to Save and Reload Configuration when changing values manually.\n"
                 "; Value of \"\" means default (built-in) skin\n"
                 "Skin = \"\"\n"
                 "SkinShowDialog = 1\n"
                 "ClearConfirm = 0\n"
                 "StickToValue = 1\n"
                 "UseKeyboard = 0\n"
                 "FloatingDisplay = 1\n"
                 "SoftShadows = 0\n"
                 "AntiAliasing = 0\n"
                 "DisplayCables = 1\n"
                 "ShowPatchInfo = 1\n"
                 "CableTension = %f\n"
                 "FrameRateLimit = 0\n"
                 "ShowSplashSequence = 0\n"
                 "; Valid keycodes are SPACE,RETURN,BACK,UP,DOWN,LEFT,RIGHT and TAB\n"
                 "; Value of -1 means key is not assigned\n",
                 1.0);
    for (const KeyRow& row : kKeymap) std::fprintf(f, "%s = %s\n", row.name, row.binding);
    std::fprintf(f, ";\nFunctionButton1 = -1\nFunctionButton2 = -1\n");
    if (std::fclose(f) != 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace skingen
