/*
 * Parses the text notation into TarvonPattern steps one blank-separated token at a time, carrying
 * the previous step so rests and ties take its note and octave flags. note_index matches the note
 * name at the start of a token, and the rest of the token is read as octave, accent and slide
 * marks. set_triplet reads the pattern's raw bytes, changes the triplet bit in the first one and
 * writes them all back.
 */
#include "PatternNotation.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

namespace {

int note_index(const std::string& token, size_t* used) {
    // Sharps come first so that "c#" is not taken as "c"; e.g. "c#'A" matches "c#" with used = 2
    // and semitone 1, leaving "'A".
    static const char* const names[] = {"c#", "d#", "f#", "g#", "a#", "c", "d", "e", "f", "g", "a", "b"};
    static const int semitones[] = {1, 3, 6, 8, 10, 0, 2, 4, 5, 7, 9, 11};
    for (int i = 0; i < 12; ++i) {
        const size_t n = std::strlen(names[i]);
        if (token.compare(0, n, names[i]) == 0) {
            *used = n;
            return semitones[i];
        }
    }
    return -1;
}

}  // namespace

bool write_pattern(TarvonPattern& pattern, const char* text) {
    std::istringstream in(text);
    std::string token;
    int count = 0;
    // A rest or tie at the very start copies note and flags from this step_t(0, 0).
    step_t previous(0, 0);
    while (in >> token) {
        // Checked before storing, so exactly kMaxSteps tokens pass and one more fails.
        if (count == TarvonPattern::kMaxSteps) {
            std::fprintf(stderr, "patchgen: more than %d steps in \"%s\"\n", TarvonPattern::kMaxSteps, text);
            return false;
        }
        step_t step(0, 0);
        // Rests and ties keep the pitch they follow.
        const int octave = previous.getFlags() & (step_t::kUp | step_t::kDown);
        if (token == "-") {
            // A rest keeps the note and octave flags but gets no gate, accent or slide.
            step = step_t(static_cast<unsigned char>(previous.getNote()), static_cast<unsigned char>(octave));
        } else if (token == "_") {
            step = step_t(static_cast<unsigned char>(previous.getNote()),
                          static_cast<unsigned char>(octave | step_t::kTie));
        } else {
            size_t at = 0;
            int pitch = note_index(token, &at);
            if (pitch < 0) {
                std::fprintf(stderr, "patchgen: no note in \"%s\"\n", token.c_str());
                return false;
            }
            step.setGate(true);
            // Marks can come in any order and repeat: "c''" adds 12 twice, and "g,S" gives 7 − 12
            // = −5 with slide.
            for (; at < token.size(); ++at) {
                switch (token[at]) {
                    case '\'': pitch += 12; break;
                    case ',': pitch -= 12; break;
                    case 'A': step.setAccent(true); break;
                    case 'S': step.setSlide(true); break;
                    default:
                        std::fprintf(stderr, "patchgen: unknown mark in \"%s\"\n", token.c_str());
                        return false;
                }
            }
            step.setPitch(pitch);
        }
        pattern.StoreNote(count++, step);
        // Remembers the stored step, so a run of rests keeps copying the same pitch.
        previous = step;
    }
    // Text of only blanks gives no steps and is rejected rather than setting length 0.
    if (count == 0) {
        std::fprintf(stderr, "patchgen: empty pattern\n");
        return false;
    }
    pattern.setLength(count);
    return true;
}

void set_triplet(TarvonPattern& pattern, bool on) {
    // The full byte image is written back, so only the triplet bit of byte 0 changes.
    unsigned char bytes[TarvonPattern::kByteSize];
    pattern.getBytes(bytes);
    bytes[0] = static_cast<unsigned char>(on ? (bytes[0] | TarvonPattern::kTripletBit)
                                             : (bytes[0] & ~TarvonPattern::kTripletBit));
    pattern.setBytes(bytes);
}
