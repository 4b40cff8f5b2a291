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

constexpr int kKeySize = 80;
constexpr int kValueSize = 161;

struct KeyName {
    const char* name;
    ConfigKey key;
};

const KeyName kKeyNames[] = {
    {"MaxPolyphony", ConfigKey::MaxPolyphony},
    {"BendRange", ConfigKey::BendRange},
    {"Retrigger", ConfigKey::Retrigger},
    {"AutoRun", ConfigKey::AutoRun},
    {"FilterMode", ConfigKey::FilterMode},
    {"SyncMode", ConfigKey::SyncMode},
    {"MidiMode", ConfigKey::MidiMode},
    {"TuningMode", ConfigKey::TuningMode},
    {"BassBoost", ConfigKey::BassBoost},
    {"OscModel", ConfigKey::OscModel},
    {"ClearNotes", ConfigKey::ClearNotes},
    {"AccentVelocity", ConfigKey::AccentVelocity},
    {"ParameterSmoothing", ConfigKey::ParameterSmoothing},
    {"ClockSync", ConfigKey::ClockSync},
    {"ActiveClocks", ConfigKey::ActiveClocks},
    {"GuiKnobMode", ConfigKey::GuiKnobMode},
    {"MidiOutput", ConfigKey::MidiOutput},
    {"MidiOutputChannel", ConfigKey::MidiOutputChannel},
    {"Tuning", ConfigKey::Tuning},
    {"StartupPatch", ConfigKey::StartupPatch},
    {"EnvmodKnob", ConfigKey::EnvmodKnob},
    {"FilterTuning", ConfigKey::FilterTuning},
    {"TM5", ConfigKey::FilterTuning},
    {"ResonanceKnob", ConfigKey::ResonanceKnob},
};

bool find_key(const char* word, ConfigKey* key) {
    for (const KeyName& entry : kKeyNames) {
        if (strcasecmp(entry.name, word) == 0) {
            *key = entry.key;
            return true;
        }
    }
    return false;
}

int smoothing_value(const char* token) {
    if (strcasecmp(token, "on") == 0) return 0xFFFF;
    if (strcasecmp(token, "off") == 0) return 0;
    return parse_auto_base_int(token);
}

float bass_boost_value(const char* token) {
    const float value = std::strtof(token, nullptr);
    if (std::isnan(value)) return 0.0f;
    return std::clamp(value, 0.0f, 1.0f);
}

// Stores an integer key's value; false for keys the reader does not take.
bool apply_integer(TarvonSettings& s, ConfigKey key, const char* token) {
    const int v = parse_auto_base_int(token);
    switch (key) {
        case ConfigKey::MaxPolyphony: s.maxPolyphony = std::clamp(v, 1, TarvonSettings::kMaxVoices); break;
        case ConfigKey::BendRange: s.bendRange = std::clamp(v, 0, TarvonSettings::kMaxBendRange); break;
        case ConfigKey::Retrigger: s.retrigger = v; break;
        case ConfigKey::AutoRun: s.autoRun = v; break;
        case ConfigKey::FilterMode: s.filterMode = std::clamp(v, 0, TarvonSettings::kMaxFilterMode); break;
        case ConfigKey::SyncMode: s.syncMode = v; break;
        case ConfigKey::MidiMode: s.midiMode = std::clamp(v, 0, 1); break;
        case ConfigKey::TuningMode: s.tuningMode = v; break;
        case ConfigKey::BassBoost: s.bassBoost = bass_boost_value(token); break;
        case ConfigKey::OscModel: s.oscModel = v; break;
        case ConfigKey::ClearNotes: s.clearNotes = v; break;
        case ConfigKey::AccentVelocity: s.accentVelocity = std::clamp(v, 0, 127); break;
        case ConfigKey::ParameterSmoothing: s.parameterSmoothing = smoothing_value(token); break;
        case ConfigKey::ClockSync: s.clockSync = v; break;
        case ConfigKey::GuiKnobMode: s.guiKnobMode = v; break;
        case ConfigKey::MidiOutput: s.midiOutput = v; break;
        // The file counts channels from 1.
        case ConfigKey::MidiOutputChannel: s.midiOutputChannel = std::clamp(v > INT_MIN ? v - 1 : v, 0, 15); break;
        case ConfigKey::EnvmodKnob: s.envmodKnob = v & 255; break;
        case ConfigKey::FilterTuning: s.filterTuning = v; break;
        case ConfigKey::ResonanceKnob: s.resonanceKnob = v; break;
        default: return false;  // ActiveClocks is written, never read
    }
    return true;
}

}  // namespace

bool read_config_file(const char* path, TarvonSettings& settings) {
    FILE* file = open_regular_file(path);
    if (file == nullptr) return false;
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
        ConfigKey key = ConfigKey::Count;
        const bool known = !cut && find_key(word, &key);
        if (key == ConfigKey::Tuning || key == ConfigKey::StartupPatch) {
            char* field = key == ConfigKey::Tuning ? settings.tuning : settings.startupPatch;
            if (in.readQuoted(field, TarvonSettings::kNameSize)) settings.markRead(key);
            continue;
        }
        if (!in.readWord(value, sizeof value)) continue;
        if (known && apply_integer(settings, key, value)) settings.markRead(key);
    }
    std::fclose(file);
    return true;
}

bool write_config_file(const char* path, const TarvonSettings& s) {
    AtomicFileWriter out(path);
    FILE* f = out.file();
    if (f == nullptr) return false;
    std::fprintf(f, "; Tarvon Configuration\n");
    std::fprintf(f, "MaxPolyphony = %d\n", s.maxPolyphony);
    std::fprintf(f, "BendRange = %d\n", s.bendRange);
    std::fprintf(f, "Retrigger = %d\n", s.retrigger);
    std::fprintf(f, "AutoRun = %d\n", s.autoRun);
    std::fprintf(f, "FilterMode = %d\n", s.filterMode);
    std::fprintf(f, "SyncMode = %d\n", s.syncMode);
    std::fprintf(f, "MidiMode = %d\n", s.midiMode);
    std::fprintf(f, "TuningMode = %d\n", s.tuningMode);
    std::fprintf(f, "BassBoost = %f\n", static_cast<double>(s.bassBoost));
    std::fprintf(f, "OscModel = %d\n", s.oscModel);
    std::fprintf(f, "ClearNotes = %d\n", s.clearNotes);
    std::fprintf(f, "AccentVelocity = %d\n", s.accentVelocity);
    std::fprintf(f, "ParameterSmoothing = %d\n", s.parameterSmoothing);
    std::fprintf(f, "ClockSync = %d\n", s.clockSync);
    std::fprintf(f, "ActiveClocks = %d\n", s.activeClocks);
    std::fprintf(f, "GuiKnobMode = %d\n", s.guiKnobMode);
    std::fprintf(f, "MidiOutput = %d\n", s.midiOutput);
    std::fprintf(f, "MidiOutputChannel = %d\n", s.midiOutputChannel + 1);
    std::fprintf(f, "Tuning = \"%.*s\"\n", TarvonSettings::kNameSize - 1, s.tuning);
    std::fprintf(f, "StartupPatch = \"%.*s\"\n", TarvonSettings::kNameSize - 1, s.startupPatch);
    return out.commit();
}
