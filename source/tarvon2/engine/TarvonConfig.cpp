// Config.ini, the controller map and tuning files.
#include <cstdio>
#include <cstring>

#include "mycommon/text/TextHelpers.h"
#include "mycommon/tuning/TuningFile.h"
#include "tarvon2/config/ConfigFile.h"
#include "tarvon2/dsp/tables/LookupTables.h"
#include "tarvon2/dsp/voice/Voice.h"
#include "tarvon2/engine/Tarvon.h"

// Builds plugDir followed by name into dst and returns true only if the whole path fit. snprintf
// returns the length it needed, so a count equal to or above size means the path was cut short.
// For example, size 8 and a 10-character path gives 10, which returns false.
bool Tarvon::dataFolderPath(char* dst, size_t size, const char* name) const {
    const int written = std::snprintf(dst, size, "%s%s", plugDir, name);
    return written >= 0 && static_cast<size_t>(written) < size;
}

// ---- Config.ini -------------------------------------------------------------

TarvonSettings Tarvon::getSettings() {
    // Starts from fileOnlySettings, the fields with no live engine state, and then overwrites
    // every field the engine holds live. The result is a full snapshot that can be written out or
    // used as the base that a file read fills in.
    TarvonSettings s = fileOnlySettings;
    s.maxPolyphony = getMaxPolyphony();
    s.bendRange = getPitchBendRange();
    s.retrigger = getRetrigger();
    s.autoRun = getAutoRun();
    s.filterMode = getFilterMode();
    s.syncMode = getSyncMode();
    s.midiMode = getMidiMode();
    s.tuningMode = getTuningExact();
    s.bassBoost = getBassBoost();
    s.oscModel = getOscillatorAliasingFree();
    s.clearNotes = getClearNotes();
    s.clockSync = getClockSync();
    s.guiKnobMode = getGuiKnobMode();
    s.midiOutput = getMidiOutput();
    s.midiOutputChannel = getMidiOutputChannel();
    copy_text(s.tuning, tuningFilename);
    copy_text(s.startupPatch, startupPatch);
    s.noteMode = getNoteMode();
    // Zeroed so the snapshot itself records no key as read from a file.
    s.readKeys = 0;
    return s;
}

// With onlyWhatWasRead true, only the keys the parsed file marked are applied and every other
// setting keeps its live value. With false, every field is applied, as setDefaultConfig needs.
void Tarvon::applySettings(const TarvonSettings& s, bool onlyWhatWasRead) {
    auto wanted = [&](ConfigKey key) { return !onlyWhatWasRead || s.wasRead(key); };
    if (wanted(ConfigKey::MaxPolyphony)) setMaxPolyphony(s.maxPolyphony);
    if (wanted(ConfigKey::BendRange)) setPitchBendRange(s.bendRange);
    if (wanted(ConfigKey::Retrigger)) setRetrigger(s.retrigger);
    if (wanted(ConfigKey::AutoRun)) setAutoRun(s.autoRun);
    if (wanted(ConfigKey::FilterMode)) setFilterMode(s.filterMode);
    if (wanted(ConfigKey::SyncMode)) setSyncMode(s.syncMode);
    if (wanted(ConfigKey::MidiMode)) setMidiMode(s.midiMode);
    if (wanted(ConfigKey::TuningMode)) setTuningExact(s.tuningMode);
    if (wanted(ConfigKey::BassBoost)) setBassBoost(s.bassBoost);
    if (wanted(ConfigKey::OscModel)) setOscillatorAliasingFree(s.oscModel);
    if (wanted(ConfigKey::ClearNotes)) clearNotes.store(s.clearNotes, std::memory_order_relaxed);
    // Settings with no engine state go into fileOnlySettings, which getSettings copies back out,
    // so they survive a later write.
    if (wanted(ConfigKey::AccentVelocity)) fileOnlySettings.accentVelocity = s.accentVelocity;
    if (wanted(ConfigKey::ParameterSmoothing)) fileOnlySettings.parameterSmoothing = s.parameterSmoothing;
    if (wanted(ConfigKey::ClockSync)) setClockSync(s.clockSync);
    if (wanted(ConfigKey::ActiveClocks)) fileOnlySettings.activeClocks = s.activeClocks;
    if (wanted(ConfigKey::GuiKnobMode)) setGuiKnobMode(s.guiKnobMode);
    // Stored directly: reading the file sends no all-notes-off.
    if (wanted(ConfigKey::MidiOutput)) midiOutput.store(s.midiOutput, std::memory_order_relaxed);
    if (wanted(ConfigKey::MidiOutputChannel)) setMidiOutputChannel(s.midiOutputChannel);
    if (wanted(ConfigKey::Tuning)) setTuningFilename(s.tuning);
    if (wanted(ConfigKey::StartupPatch)) setStartupPatch(s.startupPatch);
    if (wanted(ConfigKey::EnvmodKnob)) fileOnlySettings.envmodKnob = s.envmodKnob;
    if (wanted(ConfigKey::FilterTuning)) fileOnlySettings.filterTuning = s.filterTuning;
    if (wanted(ConfigKey::ResonanceKnob)) fileOnlySettings.resonanceKnob = s.resonanceKnob;
}

// A default-constructed TarvonSettings is applied in full. noteMode is set separately because
// applySettings has no key for it.
void Tarvon::setDefaultConfig() {
    const TarvonSettings defaults;
    applySettings(defaults, false);
    setNoteMode(defaults.noteMode);
}

// Falls back to Config.ini when name is null. The current settings are the base, so keys missing
// from the file keep their values. Returns true even when the path does not fit or the file fails
// to read; in both cases nothing is changed.
bool Tarvon::ReadConfig(const char* name) {
    char path[kPathSize + kNameSize];
    if (!dataFolderPath(path, sizeof path, name ? name : "Config.ini")) return true;
    TarvonSettings settings = getSettings();
    if (read_config_file(path, settings)) applySettings(settings, true);
    return true;
}

bool Tarvon::WriteConfig(const char* name) {
    char path[kPathSize + kNameSize];
    // False only when the path does not fit; otherwise returns the writer's result.
    if (!dataFolderPath(path, sizeof path, name ? name : "Config.ini")) return false;
    return write_config_file(path, getSettings());
}

// ---- controller map ---------------------------------------------------------------

bool Tarvon::ReadMidiCC(const char* path) {
    // Returns true whatever the map's Read does with the file.
    ccMap.Read(path, parameters);
    return true;
}

bool Tarvon::WriteMidiCC(const char* path) {
    ccMap.Write(path, parameters);
    return true;
}

int Tarvon::LookupCC(int parameter) { return ccMap.LookupCC(parameter); }
void Tarvon::ReplaceCC(int controller, int parameter) { ccMap.ReplaceCC(controller, parameter); }
void Tarvon::getMidiCCText(char* text, int controller) { ControllerMap::getMidiCCText(text, controller); }

// ---- tuning -------------------------------------------------------------------------

// The file is read into a copy; the voices' table is replaced only between
// blocks, since a note played in a block reads it.
bool Tarvon::ReadTuning(const char* path) {
    // The copy starts as the current tuning, so a file that sets only some keys leaves the rest as
    // they were. noteFreqTab[0], the first entry of the exact table, goes to the reader. Because
    // of &&, the table is installed only if reading succeeds.
    float table[kNumKeys];
    std::memcpy(table, tuningTable, sizeof table);
    return read_tuning_file(path, scala, noteFreqTab[0], table) && installTuning(table);
}

bool Tarvon::ReadScala(const char* path) {
    float table[kNumKeys];
    std::memcpy(table, tuningTable, sizeof table);
    return read_scala_tuning(scala, path, noteFreqTab[0], table) && installTuning(table);
}

// The gate is closed around the copy so no block can read a half-written table. The voices are
// then handed whichever table tuningExact selects. The result is always true.
bool Tarvon::installTuning(const float* table) {
    renderGate.close();
    std::memcpy(tuningTable, table, sizeof tuningTable);
    renderGate.open();
    handTuningToVoices();
    return true;
}

void Tarvon::setTuningExact(int value) {
    tuningExact.store(value, std::memory_order_relaxed);
    // Hands the table over at once, so voices switch between exact and loaded tuning without
    // waiting for a note.
    handTuningToVoices();
}

void Tarvon::handTuningToVoices() {
    // A nonzero tuningExact selects the equal table noteFreqTab; zero selects the loaded
    // tuningTable. Empty voice slots are skipped.
    const float* table = getTuningExact() != 0 ? noteFreqTab : tuningTable;
    for (Voice* v : voices)
        if (v != nullptr) v->setTuningTable(table);
}

// Both values come straight from the engine's state store.
int Tarvon::getRetrigger() { return getState(tarvon::kStateRetrigger); }
int Tarvon::getPitchBendRange() { return getState(tarvon::kStateBendRange); }
