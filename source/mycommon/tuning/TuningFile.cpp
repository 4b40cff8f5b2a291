/*
 * Fills a 128-entry frequency table from a Scala scale or a plain number list, building it in a
 * local array and copying it out only at the end. read_tuning_file picks the reader from the path,
 * and read_scala_tuning reads the scale before expanding it.
 */
#include "mycommon/tuning/TuningFile.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "mycommon/files/RegularFile.h"

namespace {

bool usable_frequency(float f) { return std::isfinite(f) && f > 0.0f; }

// Next token of up to size - 1 characters. A longer one is no number the
// list can hold: reading stops there, with the token cut and flagged as too
// long. False at the end of the file.
bool read_token(FILE* file, char* token, int size, bool* too_long) {
    int c;
    do {
        c = std::fgetc(file);
    } while (c != EOF && std::isspace(c));
    if (c == EOF) return false;
    int n = 0;
    *too_long = false;
    while (c != EOF && !std::isspace(c)) {
        if (n == size - 1) {
            *too_long = true;
            break;
        }
        token[n++] = static_cast<char>(c);
        c = std::fgetc(file);
    }
    token[n] = '\0';
    return true;
}

}  // namespace

bool scale_to_tuning_table(const SCL& scale, float base, float table[kTuningTableSize]) {
    // With a 12-note scale, notes 0..11 get base times degrees 0..11, note 12 base times 2, note
    // 24 base times 4.
    const int notes = scale.getCount() - 1;
    if (scale.getCount() < 1) return false;
    float computed[kTuningTableSize];
    float factor = 1.0f;
    int degree = 0;
    for (int k = 0; k < kTuningTableSize; ++k) {
        computed[k] = base * scale.getRatio(degree) * factor;
        if (!usable_frequency(computed[k])) return false;
        if (degree + 1 < notes) {
            ++degree;
        } else {
            degree = 0;
            factor *= 2.0f;
        }
    }
    std::memcpy(table, computed, sizeof computed);
    return true;
}

bool read_scala_tuning(SCL& scale, const char* path, float base, float table[kTuningTableSize]) {
    if (!scale.read(path)) return false;
    return scale_to_tuning_table(scale, base, table);
}

bool read_frequency_list(const char* path, float table[kTuningTableSize]) {
    FILE* file = open_regular_file(path);
    if (file == nullptr) return false;
    float read[kTuningTableSize];
    char token[64];
    bool too_long = false;
    int k = 0;
    while (k < kTuningTableSize && read_token(file, token, sizeof token, &too_long)) {
        char* end = nullptr;
        const float f = std::strtof(token, &end);
        // A cut token, trailing characters such as "440Hz" or a value that is not finite and
        // positive ends the loop early, which leaves k below 128 and fails the read.
        if (too_long || end == token || *end != '\0' || !usable_frequency(f)) break;
        read[k++] = f;
    }
    std::fclose(file);
    if (k < kTuningTableSize) return false;
    std::memcpy(table, read, sizeof read);
    return true;
}

bool read_tuning_file(const char* path, SCL& scale, float base, float table[kTuningTableSize]) {
    if (path == nullptr || path[0] == '\0') return false;
    if (std::strstr(path, ".scl") != nullptr) return read_scala_tuning(scale, path, base, table);
    return read_frequency_list(path, table);
}
