#pragma once
// The commands of the pattern and option menus. A command is found by the
// entry number its entry received when the menu was built (-1 when the
// menu was built without it), so a menu's layout can change without the
// commands' meaning moving with it.

namespace menucommand {

enum Pattern : int {
    CopyPattern,
    PastePattern,
    TransposeOctaveUp,
    TransposeOctaveDown,
    TransposeUp,
    TransposeDown,
    ExpandPattern,
    ShrinkPattern,
    DuplicateSteps,
    ShiftLeft,
    ShiftRight,
    AllNotesOff,
    AllAccentsOff,
    AllSlidesOff,
    RandomizeAll,
    RandomizePitches,
    AlterPattern,
    AdvancedRandom,
    ImportPattern,
    ExportPattern,
    ImportRebirth,
    kPatternCommands
};

enum Option : int {
    MidiLearn,
    ShowCables,
    AuxInput,
    FilterModel,
    BpmSync,
    LoadMidiCCMap,
    SaveMidiCCMap,
    ViewConfigFiles,
    SelectSkin,
    DefaultSkin,
    ShowPatchInfo,
    Preferences,
    CheckForUpdate,
    About,
    kOptionCommands
};

// One entry of a menu as it is built: its text and its command (-1 for a
// separator or an entry that runs no command of its own).
struct Entry {
    const char* text;
    int command;
};

}  // namespace menucommand
