/*
 * Reads and writes the engine's Config.ini through one table, kEntries, whose rows tie each key to
 * a TarvonSettings member and its form. read_config_file scans key = value entries and finds the
 * first row whose key matches without regard to case. It then stores the parsed value and marks
 * that key as read. write_config_file writes every row flagged written, in table order, through an
 * AtomicFileWriter, and returns what its commit reports.
 */
#include "tarvon2/config/ConfigFile.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "mycommon/files/AtomicFileWriter.h"
#include "mycommon/files/RegularFile.h"
#include "tarvon2/config/IniScanner.h"

namespace {

// A key longer than this buffer comes back cut. A cut key matches no row, rather than being
// matched on its prefix.
constexpr int kKeySize = 80;
constexpr int kValueSize = 161;

using Text = char[TarvonSettings::kNameSize];

// One line of the file: its key, the setting it carries, how its value is
// read from a token, and whether the writer writes it. The table's order is
// the order the writer keeps; lookups take the first row with the key.
struct ConfigEntry {
    enum class Form { Integer, Decimal, Quoted };

    const char* key;                       // compared without regard to case
    ConfigKey id;
    Form form;
    int TarvonSettings::*integer;          // Integer rows
    float TarvonSettings::*decimal;        // Decimal rows
    Text TarvonSettings::*text;            // Quoted rows
    int (*parse)(const char* token);       // Integer rows: the setting from its token; null: never read
    int writtenOffset;                     // Integer rows: the file holds the setting plus this
    bool written;
};

using Form = ConfigEntry::Form;

// Each builder fills only the member pointer for its row's form and leaves the others null.
// apply_token and write_entry pick the pointer by form.
constexpr ConfigEntry integer(const char* key, ConfigKey id, int TarvonSettings::*field,
                              int (*parse)(const char*), bool written = true, int writtenOffset = 0) {
    return {key, id, Form::Integer, field, nullptr, nullptr, parse, writtenOffset, written};
}
constexpr ConfigEntry decimal(const char* key, ConfigKey id, float TarvonSettings::*field) {
    return {key, id, Form::Decimal, nullptr, field, nullptr, nullptr, 0, true};
}
constexpr ConfigEntry quoted(const char* key, ConfigKey id, Text TarvonSettings::*field) {
    return {key, id, Form::Quoted, nullptr, nullptr, field, nullptr, 0, true};
}

// Integer readers. Values the engine could not use are brought into its range.
int any(const char* t) { return parse_auto_base_int(t); }
// Example: MaxPolyphony = 0 is stored as 1, and anything above kMaxVoices is stored as kMaxVoices.
int voices(const char* t) { return std::clamp(any(t), 1, TarvonSettings::kMaxVoices); }
int bendRange(const char* t) { return std::clamp(any(t), 0, TarvonSettings::kMaxBendRange); }
int filterMode(const char* t) { return std::clamp(any(t), 0, TarvonSettings::kMaxFilterMode); }
int midiMode(const char* t) { return std::clamp(any(t), 0, 1); }
int velocity(const char* t) { return std::clamp(any(t), 0, 127); }
// Keeps the low eight bits, so 300 becomes 44.
int lowByte(const char* t) { return any(t) & 255; }
int smoothing(const char* t) {
    // The words on and off are matched regardless of case; any other token is read as a number.
    if (strcasecmp(t, "on") == 0) return 0xFFFF;
    if (strcasecmp(t, "off") == 0) return 0;
    return any(t);
}
// The file counts channels from 1.
int channel(const char* t) {
    const int v = any(t);
    // INT_MIN is left as it is so that subtracting 1 cannot overflow, and it clamps to 0 like any
    // value below 1. Example: channel 1 in the file is stored as 0 and written back as 0 + 1
    // through the row's offset.
    return std::clamp(v > INT_MIN ? v - 1 : v, 0, 15);
}

// FilterTuning and TM5 fill the same setting and mark the same key, so whichever comes later in
// the file wins.
const ConfigEntry kEntries[] = {
    integer("MaxPolyphony", ConfigKey::MaxPolyphony, &TarvonSettings::maxPolyphony, voices),
    integer("BendRange", ConfigKey::BendRange, &TarvonSettings::bendRange, bendRange),
    integer("Retrigger", ConfigKey::Retrigger, &TarvonSettings::retrigger, any),
    integer("AutoRun", ConfigKey::AutoRun, &TarvonSettings::autoRun, any),
    integer("FilterMode", ConfigKey::FilterMode, &TarvonSettings::filterMode, filterMode),
    integer("SyncMode", ConfigKey::SyncMode, &TarvonSettings::syncMode, any),
    integer("MidiMode", ConfigKey::MidiMode, &TarvonSettings::midiMode, midiMode),
    integer("TuningMode", ConfigKey::TuningMode, &TarvonSettings::tuningMode, any),
    decimal("BassBoost", ConfigKey::BassBoost, &TarvonSettings::bassBoost),
    integer("OscModel", ConfigKey::OscModel, &TarvonSettings::oscModel, any),
    integer("ClearNotes", ConfigKey::ClearNotes, &TarvonSettings::clearNotes, any),
    integer("AccentVelocity", ConfigKey::AccentVelocity, &TarvonSettings::accentVelocity, velocity),
    integer("ParameterSmoothing", ConfigKey::ParameterSmoothing, &TarvonSettings::parameterSmoothing, smoothing),
    integer("ClockSync", ConfigKey::ClockSync, &TarvonSettings::clockSync, any),
    integer("ActiveClocks", ConfigKey::ActiveClocks, &TarvonSettings::activeClocks, nullptr),   // written, never read
    integer("GuiKnobMode", ConfigKey::GuiKnobMode, &TarvonSettings::guiKnobMode, any),
    integer("MidiOutput", ConfigKey::MidiOutput, &TarvonSettings::midiOutput, any),
    integer("MidiOutputChannel", ConfigKey::MidiOutputChannel, &TarvonSettings::midiOutputChannel, channel, true, 1),
    quoted("Tuning", ConfigKey::Tuning, &TarvonSettings::tuning),
    quoted("StartupPatch", ConfigKey::StartupPatch, &TarvonSettings::startupPatch),
    // Read, never written.
    integer("EnvmodKnob", ConfigKey::EnvmodKnob, &TarvonSettings::envmodKnob, lowByte, false),
    integer("FilterTuning", ConfigKey::FilterTuning, &TarvonSettings::filterTuning, any, false),
    integer("TM5", ConfigKey::FilterTuning, &TarvonSettings::filterTuning, any, false),
    integer("ResonanceKnob", ConfigKey::ResonanceKnob, &TarvonSettings::resonanceKnob, any, false),
};

// Returns null when no key matches. read_config_file still reads that entry's value and then drops
// it.
const ConfigEntry* find_entry(const char* word) {
    for (const ConfigEntry& entry : kEntries)
        if (strcasecmp(entry.key, word) == 0) return &entry;
    return nullptr;
}

float bass_boost_value(const char* token) {
    // strtof gives 0 for a token with no number. NaN also becomes 0, and every other value is
    // clamped to 0..1.
    const float value = std::strtof(token, nullptr);
    if (std::isnan(value)) return 0.0f;
    return std::clamp(value, 0.0f, 1.0f);
}

// Stores a value read from its token; false for an entry that is never read.
bool apply_token(TarvonSettings& s, const ConfigEntry& entry, const char* token) {
    if (entry.form == Form::Decimal) {
        s.*entry.decimal = bass_boost_value(token);
        return true;
    }
    // ActiveClocks has no parser, so its value in the file is dropped and its key stays unmarked.
    if (entry.parse == nullptr) return false;
    s.*entry.integer = entry.parse(token);
    return true;
}

void write_entry(FILE* f, const TarvonSettings& s, const ConfigEntry& entry) {
    switch (entry.form) {
        // Integer rows add writtenOffset, which undoes the minus one that channel applies on
        // reading.
        case Form::Integer: std::fprintf(f, "%s = %d\n", entry.key, s.*entry.integer + entry.writtenOffset); break;
        case Form::Decimal: std::fprintf(f, "%s = %f\n", entry.key, static_cast<double>(s.*entry.decimal)); break;
        case Form::Quoted:
            // The precision stops the output at kNameSize - 1 characters of the member.
            std::fprintf(f, "%s = \"%.*s\"\n", entry.key, TarvonSettings::kNameSize - 1, s.*entry.text);
            break;
    }
}

}  // namespace

bool read_config_file(const char* path, TarvonSettings& settings) {
    FILE* file = open_regular_file(path);
    if (file == nullptr) return false;
    // readKeys is cleared only once the file has opened, so a missing file leaves the marks from
    // the last read.
    settings.readKeys = 0;
    IniScanner in(file);
    char word[kKeySize];
    char value[kValueSize];
    while (in.nextEntry()) {
        bool cut = false;
        in.readWord(word, sizeof word, &cut);
        // The "=" stands apart from the key; "Key=value" is one word that
        // names no key, and what follows it is the next entry.
        in.skipWhiteSpace();
        if (!in.accept('=')) continue;
        in.skipWhiteSpace();
        // A cut key looks up nothing, but its value is still read below.
        const ConfigEntry* entry = cut ? nullptr : find_entry(word);
        if (entry != nullptr && entry->form == Form::Quoted) {
            // The quoted value goes straight into the setting's buffer. Only a successful read
            // marks the key.
            if (in.readQuoted(settings.*entry->text, TarvonSettings::kNameSize)) settings.markRead(entry->id);
            continue;
        }
        // The value word is read even for a key that matched no row.
        if (!in.readWord(value, sizeof value)) continue;
        if (entry != nullptr && apply_token(settings, *entry, value)) settings.markRead(entry->id);
    }
    std::fclose(file);
    return true;
}

bool write_config_file(const char* path, const TarvonSettings& s) {
    AtomicFileWriter out(path);
    FILE* f = out.file();
    if (f == nullptr) return false;
    std::fprintf(f, "; Tarvon Configuration\n");
    for (const ConfigEntry& entry : kEntries)
        if (entry.written) write_entry(f, s, entry);
    return out.commit();
}
