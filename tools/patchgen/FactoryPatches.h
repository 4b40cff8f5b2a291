#pragma once
// The factory patches that come with the instrument: acid lines with
// accents and slides, sounds built on the patch bay, and a pattern bank.
class TarvonPatch;

struct FactoryPatch {
    const char* path;                    // below the patch folder, with its bank sub-folder
    bool (*build)(TarvonPatch& patch);   // false when a pattern text is wrong
};

extern const FactoryPatch kFactoryPatches[];
extern const int kNumFactoryPatches;

// The patch that StartupPatch.ini names (one of kFactoryPatches).
extern const char* const kStartupPatchPath;
