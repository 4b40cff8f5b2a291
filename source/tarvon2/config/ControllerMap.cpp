/*
 * Keeps the controller-to-parameter table as 128 int16 entries, each read and written through a
 * relaxed atomic load or store, and moves it to and from map files. setDefaults and ReplaceCC
 * never leave a parameter on two controllers, because binding first releases the controller that
 * held the parameter. Write prints, in parameter index order, each parameter's lowest controller
 * through a writer that replaces the file only on commit. Read scans entries with IniScanner,
 * builds each candidate key with the same map_key, and hands each value to ReplaceCC, so a file
 * lays its lines over the current map rather than replacing it.
 */
#include "tarvon2/config/ControllerMap.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "mycommon/files/AtomicFileWriter.h"
#include "mycommon/files/RegularFile.h"
#include "mycommon/text/TextHelpers.h"
#include "tarvon2/config/IniScanner.h"
#include "tarvon2/registry/ParameterTable.h"

namespace {

// A longer key or value is read whole but stored cut; a cut key skips its line, while a cut value
// is parsed from the characters kept.
constexpr int kWordSize = 80;
// 7 counts the characters of "MidiCC."; map_key's snprintf cuts anything longer to fit.
constexpr int kKeySize = 7 + parameter_row_t::kTextSize;  // "MidiCC." and a name

struct Binding {
    int controller;
    int parameter;
};

// Controller first, parameter index second; each parameter appears once, so the defaults bind no
// parameter twice.
const Binding kDefaultBindings[] = {
    {7, 8},   {70, 10}, {71, 0}, {74, 1}, {76, 2}, {77, 3},
    {78, 4},  {79, 5},  {80, 11}, {91, 7}, {92, 6},
};

// Controller names as MIDI 1.0 numbers them; null entries are named "#n".
const char* const kControllerNames[ControllerMap::kNumControllers] = {
    "Banksel", "Modulation", "Breath", nullptr, "Foot", "Portamento", "DataEntry", "Volume",
    "Balance", nullptr, "Pan", "Expression", "GenPurp1", "GenPurp2", "GenPurp3", "GenPurp4",
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    "BankSelLSB", "Mod LSB", "BreathLSB", "FootLSB", "PortaLSB", "DataEntLSB", "VolumeLSB", "BalanceLSB",
    nullptr, "Pan LSB", "Expr LSB", nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    "Sustain", "Porta On/Off", "Sostenuto", "Soft pedal", "Legato fs", "Hold 2", "Sound var", "Harmonique",
    "Release time", "Attack time", "Cut-off", nullptr, nullptr, nullptr, nullptr, nullptr,
    "GenPurp5", "GenPurp6", "GenPurp7", "GenPurp8", "Porta ", nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, "ExtFx1 Depth", "ExtFx2 Depth", "ExtFx3 Depth", "ExtFx4 Depth", "ExtFx5 Depth",
    "Data inc", "Data dec", "Nrpn LSB", "Nrpn MSB", "Rpn LSB", "Rpn MSB", nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    "AllSound off", "Reset ", "Local ", "AllNotes off", "Omni OFF", "Omni ON", "Mono ON", "Poly ON",
};

// Never stored to, so the entry operator[] hands out for an out-of-range controller always reads
// -1.
const int16_t kUnmapped = -1;

// Relaxed: each entry is atomic on its own, with no order between entries, so a reader during Read
// may see some entries already changed and others not.
int16_t load(const int16_t& entry) { return __atomic_load_n(&entry, __ATOMIC_RELAXED); }
void store(int16_t& entry, int value) { __atomic_store_n(&entry, static_cast<int16_t>(value), __ATOMIC_RELAXED); }

// "MidiCC." and the parameter's name with every blank as an underscore.
void map_key(const ParameterTable& parameters, int index, char* key) {
    // Read builds its candidate keys with this same function, so a name cut here still matches the
    // line Write printed for it.
    std::snprintf(key, kKeySize, "MidiCC.%s", parameters.nameOf(index));
    // readWord stops at white space, so "Output Variable" must become the single word
    // "MidiCC.Output_Variable".
    replaceChars(key, ' ', '_');
}

}  // namespace

void ControllerMap::clear() {
    for (int16_t& entry : entries) store(entry, -1);
}

void ControllerMap::setDefaults() {
    // Cleared first so no binding from an earlier map survives alongside the defaults.
    clear();
    for (const Binding& b : kDefaultBindings) {
        store(entries[b.controller], b.parameter);
    }
}

int ControllerMap::getParameter(int controller) const {
    // Through operator[], so a controller outside 0..127 reads kUnmapped instead of past the
    // array.
    return load((*this)[controller]);
}

const int16_t& ControllerMap::operator[](int controller) const {
    if (controller < 0 || controller >= kNumControllers) return kUnmapped;
    return entries[controller];
}

// Upward scan: a parameter on several controllers reports the lowest. With the defaults,
// LookupCC(8) gives 7.
int ControllerMap::LookupCC(int parameter) const {
    for (int c = 0; c < kNumControllers; ++c) {
        if (load(entries[c]) == parameter) return c;
    }
    return -1;
}

void ControllerMap::ReplaceCC(int controller, int parameter) {
    const int previous = LookupCC(parameter);
    // Without this release the parameter would stay on its old controller as well, and Write,
    // which records one controller per parameter, would drop one of them. With the defaults,
    // ReplaceCC(20, 8) clears entry 7 and then stores 8 in entry 20.
    if (previous >= 0) store(entries[previous], -1);
    // This is how a "= -1" line unbinds a parameter: -1 fails this test, so the call only
    // releases.
    if (controller >= 0 && controller < kNumControllers) {
        // A parameter that an int16 entry cannot hold leaves the controller unbound rather than
        // storing a truncated index.
        const bool storable = parameter >= 0 && parameter <= INT16_MAX;
        store(entries[controller], storable ? parameter : -1);
    }
}

bool ControllerMap::Write(const char* path, const ParameterTable& parameters) const {
    AtomicFileWriter out(path);
    FILE* f = out.file();
    if (f == nullptr) return false;
    std::fprintf(f, ";Value of -1 means not assigned\n");
    char key[kKeySize];
    for (int i = 0; i < parameters.getCount(); ++i) {
        map_key(parameters, i, key);
        // A parameter without a controller prints -1, as the file's first line says.
        std::fprintf(f, "%s = %d\n", key, LookupCC(i));
    }
    return out.commit();
}

bool ControllerMap::Read(const char* path, const ParameterTable& parameters) {
    FILE* file = open_regular_file(path);
    if (file == nullptr) return false;
    const int count = parameters.getCount();
    // Lines read so far per key, counted at the first parameter bearing the
    // key: the n-th line of a shared key goes to the n-th parameter bearing
    // it, any further line to the last of them.
    int seen[ParameterTable::kCapacity] = {};
    IniScanner in(file);
    char word[kWordSize];
    char value[kWordSize];
    char key[kKeySize];
    while (in.nextEntry()) {
        bool cut = false;
        in.readWord(word, sizeof word, &cut);
        in.skipWhiteSpace();
        // The "=" is optional, but "Key=5" is read as one word and matches no key.
        if (in.accept('=')) in.skipWhiteSpace();
        // After skipWhiteSpace, false here means the end of the file, so a key without a value
        // ends the read.
        if (!in.readWord(value, sizeof value)) break;
        // Skipped only after its value is consumed, so the next entry starts at the following key.
        if (cut) continue;
        int matches[ParameterTable::kCapacity];
        int n = 0;
        for (int i = 0; i < count; ++i) {
            map_key(parameters, i, key);
            if (strcasecmp(key, word) == 0) matches[n++] = i;
        }
        if (n == 0) continue;
        const int occurrence = seen[matches[0]]++;
        // With two parameters sharing a key, occurrences 0, 1 and 2 go to matches[0], matches[1]
        // and matches[1].
        const int target = matches[occurrence < n ? occurrence : n - 1];
        // "0x4A" gives 74; a value clamped to INT_MAX falls outside 0..127 and only releases.
        ReplaceCC(parse_auto_base_int(value), target);
    }
    std::fclose(file);
    // True even when lines were skipped or the read stopped early.
    return true;
}

void ControllerMap::getMidiCCText(char* text, int controller) {
    if (controller < 0 || controller >= kNumControllers) return;
    const char* name = kControllerNames[controller];
    if (name != nullptr) {
        // The longest names, such as "AllNotes off", take 12 characters plus the terminator;
        // snprintf cuts anything longer.
        std::snprintf(text, kNameTextSize, "%s", name);
    } else {
        // At most "#127", which fits easily.
        std::snprintf(text, kNameTextSize, "#%d", controller);
    }
}
