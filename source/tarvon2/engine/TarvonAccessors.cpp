// States, patch parts, folders and names, tempo, step editing and MIDI learn.
#include <cstdio>
#include <cstring>

#include "mycommon/text/TextHelpers.h"
#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/patch/TarvonPatch.h"

namespace {

// The stored text is copied out only when dst is non-null, and the internal buffer is returned
// either way, so a caller may pass null just to read it.
const char* copyOut(char* dst, size_t size, const char* own) {
    if (dst) copy_text(dst, size, own);
    return own;
}

}  // namespace

// ---- states: every call reaches the patch that is current at that moment ----

int Tarvon::getState(int index) {
    return withPatch([&](TarvonPatch& patch) { return patch.getState(index); });
}
void Tarvon::setState(int index, int value) {
    withPatch([&](TarvonPatch& patch) { patch.setState(index, value); });
}

void Tarvon::setRunStop(int value) { setState(tarvon::kStateRunStop, value); }
int Tarvon::getRunStop() { return getState(tarvon::kStateRunStop); }
// Start and stop only write the run/stop state; SequencerRunning treats any nonzero value as
// running.
void Tarvon::StartSequencer() { setRunStop(1); }
void Tarvon::StopSequencer() { setRunStop(0); }
bool Tarvon::SequencerRunning() { return getRunStop() != 0; }

void Tarvon::setCurrentPattern(int pattern) {
    // Out-of-range numbers are pinned, not rejected: -3 becomes 0, and anything past the last
    // pattern becomes kNumPatterns - 1.
    pattern = pattern < 0 ? 0 : (pattern > kNumPatterns - 1 ? kNumPatterns - 1 : pattern);
    setState(tarvon::kStateCurrentPattern, pattern);
}
int Tarvon::getCurrentPattern() { return getState(tarvon::kStateCurrentPattern); }

void Tarvon::setRetrigger(int value) { setState(tarvon::kStateRetrigger, value); }
void Tarvon::setPitchBendRange(int semitones) { setState(tarvon::kStateBendRange, semitones); }

void Tarvon::setMidiMode(int mode) {
    setState(tarvon::kStateMidiMode, mode);
    // Only a switch to mode 1 calls NoteOff(0, 0), after the new mode is stored; the other modes
    // leave sounding notes alone.
    if (mode == 1) NoteOff(0, 0);
}
int Tarvon::getMidiMode() { return getState(tarvon::kStateMidiMode); }

void Tarvon::setNoteMode(int mode) {
    setState(tarvon::kStateNoteMode, mode);
    // Leaving for note mode 0 drops every key midiInput still counts as held.
    if (mode == 0) midiInput.clearHeldKeys();
}
int Tarvon::getNoteMode() { return getState(tarvon::kStateNoteMode); }

void Tarvon::setSyncMode(int mode) { setState(tarvon::kStateSyncMode, mode); }
int Tarvon::getSyncMode() { return getState(tarvon::kStateSyncMode); }
void Tarvon::setFilterMode(int mode) { setState(tarvon::kStateFilterMode, mode); }
int Tarvon::getFilterMode() { return getState(tarvon::kStateFilterMode); }
void Tarvon::setDelaySync(int value) { setState(tarvon::kStateDelaySync, value); }
int Tarvon::getDelaySync() { return getState(tarvon::kStateDelaySync); }
void Tarvon::setAuxInput(int value) { setState(tarvon::kStateAuxInput, value); }
int Tarvon::getAuxInput() { return getState(tarvon::kStateAuxInput); }
void Tarvon::setPatternLock(int value) { setState(tarvon::kStatePatternLock, value); }
int Tarvon::getPatternLock() { return getState(tarvon::kStatePatternLock); }
void Tarvon::setPatternWriteProtect(int value) { setState(tarvon::kStatePatternWriteProtect, value); }
int Tarvon::getPatternWriteProtect() { return getState(tarvon::kStatePatternWriteProtect); }

// Run/stop is not reset here. Because the MIDI and note setters are used, mode 0 sends no NoteOff,
// but note mode 0 does clear held keys.
void Tarvon::setDefaultState() {
    setCurrentPattern(0);
    setRetrigger(0);
    setPitchBendRange(12);
    setMidiMode(0);
    setNoteMode(0);
    setSyncMode(0);
    setFilterMode(3);
    setDelaySync(0);
    setAuxInput(0);
    setPatternLock(0);
    setPatternWriteProtect(0);
}

// ---- patch parts ------------------------------------------------------------------

TarvonPattern* Tarvon::currentPatternOf(TarvonPatch& patch) {
    // The index and the pattern come from the same patch object, so a patch swap between two
    // getCurrentPatch calls cannot pair one patch's index with another's patterns.
    return patch.getPattern(patch.getState(tarvon::kStateCurrentPattern));
}
TarvonPattern* Tarvon::getCurrentPatternPtr() { return currentPatternOf(*getCurrentPatch()); }
TarvonPattern* Tarvon::getPatternsPtr() { return getCurrentPatch()->getPatterns(); }
TarvonPatchInfo* Tarvon::getPatchInfo() { return getCurrentPatch()->getInfo(); }
int Tarvon::getConnectionCount() {
    return withPatch([](TarvonPatch& patch) { return patch.getRouting()->getNumConnections(); });
}

// ---- folders and names --------------------------------------------------------------

const char* Tarvon::getPlugDir(char* dst) { return copyOut(dst, kPathSize, plugDir); }

// The patch folder is rebuilt from the new plug folder, which replaces any folder set earlier
// through setPatchDir. No separator is added, so "/x/" gives "/x/Tarvon Patches/".
void Tarvon::setPlugDir(const char* dir) {
    copy_text(plugDir, dir);
    // The 32 extra bytes leave room for the appended folder name. snprintf cuts off at the buffer
    // size.
    char folder[kPathSize + 32];
    std::snprintf(folder, sizeof folder, "%sTarvon Patches/", plugDir);
    copy_text(patchDir, folder);
}

const char* Tarvon::getPatchDir(char* dst) { return copyOut(dst, kPathSize, patchDir); }
void Tarvon::setPatchDir(const char* dir) { copy_text(patchDir, dir); }

const char* Tarvon::getCurrentPatchFilename(char* dst) {
    std::lock_guard<std::mutex> lock(patchFileLock);
    return copyOut(dst, kPathSize, currentPatchFile);
}
void Tarvon::setCurrentPatchFilename(const char* path) {
    std::lock_guard<std::mutex> lock(patchFileLock);
    copy_text(currentPatchFile, path);
    // Naming the file clears the chunk name under the same lock, so currentPatchFileNeedsAName
    // turns false at once.
    chunkPatchFile[0] = 0;
}
bool Tarvon::currentPatchFileNeedsAName() {
    std::lock_guard<std::mutex> lock(patchFileLock);
    return chunkPatchFile[0] != 0;
}

const char* Tarvon::getTuningFilename(char* dst) { return copyOut(dst, kNameSize, tuningFilename); }
void Tarvon::setTuningFilename(const char* name) {
    // A null name, or one whose terminator would not fit, leaves the previous tuning name in
    // place.
    if (name && std::strlen(name) < sizeof tuningFilename) copy_text(tuningFilename, name);
}

const char* Tarvon::getStartupPatch(char* dst) { return copyOut(dst, kNameSize, startupPatch); }
void Tarvon::setStartupPatch(const char* name) { copy_text(startupPatch, name); }

// ---- tempo ---------------------------------------------------------------------------

void Tarvon::setTempo(double bpm) {
    if (!(bpm >= 1.0)) return;  // below 1 BPM (or no number at all) changes nothing
    // Values from 1 to 500 are kept, and anything faster is capped at 500.
    if (bpm > 500.0) bpm = 500.0;
    // The parameter stores (bpm - 25) / 225: 120 BPM gives 0.422 and 250 gives 1.0. Tempos below
    // 25 or above 250 fall outside 0..1.
    withPatch([&](TarvonPatch& patch) { patch.setParameter(tarvon::kTempo, static_cast<float>((bpm - 25.0) / 225.0)); });
    // Samples per quarter beat: at 48000 Hz and 120 BPM, 48000 / 8 = 6000.
    noteLength.store(getEngineSampleRate() / (bpm / 60.0 * 4.0), std::memory_order_relaxed);
    tempo.store(bpm, std::memory_order_relaxed);
}

// ---- step editing and MIDI learn ---------------------------------------------------------

void Tarvon::setEditNote(int step) {
    // The last step index is read from the current pattern of the patch in use.
    const int last = withPatch([](TarvonPatch& patch) { return currentPatternOf(patch)->getLength() - 1; });
    // For example, step 20 in a 16-step pattern becomes 15.
    editNote.store(step < 0 ? 0 : (step > last ? last : step), std::memory_order_relaxed);
}

void Tarvon::setMidiLearn(int value) {
    midiLearn.store(value, std::memory_order_relaxed);
    // Any change of learn mode forgets the last touched parameter; -1 means none.
    touchedParameter.store(-1, std::memory_order_relaxed);
}
