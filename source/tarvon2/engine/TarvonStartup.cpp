// The start-up sequence: from a constructed engine to one ready to render,
// on the data folder's files. Every file is optional; whatever is missing or
// unreadable leaves the defaults in place.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "mycommon/files/patchEntry.h"
#include "mycommon/files/RegularFile.h"
#include "mycommon/text/DataFolder.h"
#include "mycommon/text/TextHelpers.h"
#include "tarvon2/dsp/sources/Wavetable.h"
#include "tarvon2/dsp/tables/LookupTables.h"
#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/patch/TarvonPatch.h"

namespace {

constexpr float kTempo120 = 0.4222222f;  // parameter 9 for 120 beats per minute

}  // namespace

void Tarvon::Initialize() {
    engineSampleRate.store(getSampleRate(), std::memory_order_relaxed);

    eventQueue.clear();
    midiInput.resetAll();

    computeLookupTables();

    char folder[kPathSize];
    const bool haveFolder = tarvon_data_folder(folder, sizeof folder);
    setPlugDir(haveFolder ? folder : "");

    if (haveFolder) loadSharedWavetables(plugDir);

    // The engine's start state.
    setPitchBendRange(12);
    setDelaySync(0);
    setAuxInput(0);
    setCurrentPattern(0);
    setRunStop(0);
    setPatternLock(0);
    setPatternWriteProtect(0);
    setMidiLearn(0);
    setEditNote(0);
    setPitchMode(0);
    ResetSequencer();

    std::srand(static_cast<unsigned>(std::time(nullptr)));

    setParameter(tarvon::kTempo, kTempo120);

    setDefaultConfig();
    loading.store(0, std::memory_order_relaxed);
    patchChanged.store(0, std::memory_order_relaxed);

    std::memcpy(tuningTable, noteFreqTab, sizeof tuningTable);

    char path[kPathSize + kNameSize];
    if (haveFolder) ReadConfig(nullptr);
    ReadTuning(tuningFilename);
    startupPatch[0] = '\0';  // a StartupPatch value of Config.ini is not used

    ccMap.setDefaults();
    keepMidiCCFile = false;
    if (haveFolder && dataFolderPath(path, sizeof path, "MidiCC.ini")) {
        struct stat st;
        keepMidiCCFile = !ccMap.Read(path, parameters) && ::stat(path, &st) == 0;
    }

    TarvonPattern* patterns = getPatternsPtr();
    for (int i = 0; i < kNumPatterns; ++i) patterns[i].Clear(getClearNotes());

    dataFolderPath(path, sizeof path, "Tarvon Patches/");
    check_path(path);
    setPatchDir(path);
    dataFolderPath(path, sizeof path, "Tarvon Patches/Tarvon Patch.tarv");
    check_path(path);
    setCurrentPatchFilename(path);

    if (haveFolder) {
        listPatches(patchDir);
        if (dataFolderPath(path, sizeof path, "StartupPatch.ini")) {
            if (FILE* file = open_regular_file(path)) {
                // A name too long for its field is not loaded cut short.
                const int length = read_quoted_string(file, startupPatch);
                std::fclose(file);
                if (length > 0 && length < kNameSize) {
                    const int written = std::snprintf(path, sizeof path, "%s%s", patchDir, startupPatch);
                    if (written > 0 && static_cast<size_t>(written) < sizeof path) {
                        check_path(path);
                        loadPatch(path);
                    }
                } else {
                    startupPatch[0] = '\0';
                }
            }
        }
    }

    allocateBuffers();
    settleSmoothers.store(1, std::memory_order_relaxed);
}
