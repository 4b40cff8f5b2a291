/*
 * Provides edits, queries and a text file format for sequencer patterns. A step is a note byte and
 * a flag byte, and a pattern is four header bytes and 64 steps, all held in shared bytes, so each
 * edit reads and writes byte by byte and the edits that move steps work from a snapshot copy.
 * Edits and queries act on the first stepCount() steps, which keeps any stored length within
 * 1..64. setBytes takes raw bytes, and Check afterwards puts a bad length or prescale back in
 * range.
 */
#include "tarvon2/pattern/TarvonPattern.h"

#include <cstdio>
#include <cstdlib>

#include "mycommon/files/RegularFile.h"

namespace {

// Two characters per note name, C to B.
constexpr char kNoteNames[] = "c-c#d-d#e-f-f#g-g#a-a#b-";

// Returns the index 0..11 of a two-character note name, or -1; 'f','#' gives 6.
int noteNameIndex(char first, char second) {
    for (int k = 0; k < 12; ++k) {
        if (kNoteNames[2 * k] == first && kNoteNames[2 * k + 1] == second) return k;
    }
    return -1;
}

// Pitch to note byte and octave flags, used by transposition and by setPitch.
void splitPitch(int pitch, int& note, bool& up, bool& down) {
    // Takes at most one octave off either way: 19 gives note 7 up, 12 stays 12 with no flag, -3
    // gives note 9 down, and anything below -12 gives note 0 down.
    up = false;
    down = false;
    if (pitch > 12) {
        pitch -= 12;
        up = true;
    } else if (pitch < 0) {
        pitch += 12;
        down = true;
        if (pitch < 0) pitch = 0;
    }
    note = pitch;
}

}  // namespace

// ---- step_t -----------------------------------------------------------------

void step_t::setFlag(unsigned char bit, bool on) {
    const unsigned char f = flags.get();
    flags.set(static_cast<unsigned char>(on ? (f | bit) : (f & ~bit)));
}

void step_t::setPitch(int pitch) {
    int value = 0;
    bool up = false;
    bool down = false;
    splitPitch(pitch, value, up, down);
    note.set(static_cast<unsigned char>(value));
    setFlag(kUp, up);
    setFlag(kDown, down);
}

bool step_t::getText(const char* format, char* text, std::size_t size) const {
    if (!text || size == 0) return false;
    const int n = note.get();
    const int name = n % 12;
    // The octave is 2 plus note / 12, plus or minus one for the flags, clamped to 0..9, so note 14
    // with the up flag writes "d-4 …"; false when snprintf fails or the text did not fit.
    int octave = 2 + n / 12 + (hasFlag(kUp) ? 1 : 0) - (hasFlag(kDown) ? 1 : 0);
    octave = octave < 0 ? 0 : (octave > 9 ? 9 : octave);
    const int written = std::snprintf(text, size, format ? format : "%c%c%c %d %d %d",
                                      kNoteNames[2 * name], kNoteNames[2 * name + 1], '0' + octave,
                                      hasFlag(kGate) ? 1 : 0, hasFlag(kSlide) ? 1 : 0, hasFlag(kAccent) ? 1 : 0);
    return written >= 0 && static_cast<std::size_t>(written) < size;
}

// ---- TarvonPattern: record --------------------------------------------------

TarvonPattern::TarvonPattern() : flags(0), prescale(0), spare(0), length(16) {}

// Copies flags, length and steps but leaves prescale and spare as they were, so Copy keeps the
// target's prescale.
TarvonPattern& TarvonPattern::operator=(const TarvonPattern& other) {
    if (this == &other) return *this;
    flags = other.flags;
    length = other.length;
    for (int i = 0; i < kMaxSteps; ++i) step[i] = other.step[i];
    return *this;
}

void TarvonPattern::Copy(const TarvonPattern* source) {
    if (source) *this = *source;
}

// Layout: flags, prescale, spare, length, then a note and a flag byte per step, 4 + 2 × 64 = 132
// bytes.
void TarvonPattern::getBytes(unsigned char* out) const {
    out[0] = flags.get();
    out[1] = prescale.get();
    out[2] = spare.get();
    out[3] = length.get();
    for (int i = 0; i < kMaxSteps; ++i) {
        out[4 + 2 * i] = step[i].note.get();
        out[5 + 2 * i] = step[i].flags.get();
    }
}

// Stores the bytes as given, with no range test; the chunk and file readers call Check afterwards.
void TarvonPattern::setBytes(const unsigned char* in) {
    flags.set(in[0]);
    prescale.set(in[1]);
    spare.set(in[2]);
    length.set(in[3]);
    for (int i = 0; i < kMaxSteps; ++i) {
        step[i].note.set(in[4 + 2 * i]);
        step[i].flags.set(in[5 + 2 * i]);
    }
}

void TarvonPattern::setLength(int steps) {
    // Clamps into 1..64: 0 stores 1 and 100 stores 64.
    length.set(static_cast<unsigned char>(steps < 1 ? 1 : (steps > kMaxSteps ? kMaxSteps : steps)));
}

int TarvonPattern::stepCount() const {
    const int n = length.get();
    return n < 1 ? 1 : (n > kMaxSteps ? kMaxSteps : n);
}

// A length outside 1..64 becomes 16, and Clear then resets those 16 steps; a prescale above 3
// becomes 0.
void TarvonPattern::Check() {
    const int n = length.get();
    if (n < 1 || n > kMaxSteps) {
        length.set(16);
        Clear();
    }
    if (prescale.get() > 3) prescale.set(0);
}

void TarvonPattern::Clear() { Clear(1); }

// Clears the triplet bit and, within the length, sets each note to 0 and the flags to the gate
// alone or to none; steps past the length keep their content.
void TarvonPattern::Clear(int gates) {
    flags.set(static_cast<unsigned char>(flags.get() & ~kTripletBit));
    const int n = stepCount();
    for (int i = 0; i < n; ++i) {
        step[i].note.set(0);
        step[i].flags.set(gates ? step_t::kGate : 0);
    }
}

// ---- TarvonPattern: edit operations -----------------------------------------

void TarvonPattern::Transpose(int semitones) {
    const int n = stepCount();
    for (int i = 0; i < n; ++i) {
        step_t& s = step[i];
        // Works on the full pitch with the octave flags folded in: note 10 with up, raised by 5,
        // gives 27, which is stored as note 15 with the up flag.
        const int pitch = s.getNote() + 12 * ((s.hasFlag(step_t::kUp) ? 1 : 0) - (s.hasFlag(step_t::kDown) ? 1 : 0)) +
                          semitones;
        int value = 0;
        bool up = false;
        bool down = false;
        splitPitch(pitch, value, up, down);
        s.setFlag(step_t::kUp, up);
        s.setFlag(step_t::kDown, down);
        s.setNote(value & 0x7F);
    }
}

void TarvonPattern::Shift(int places) {
    const int n = stepCount();
    const TarvonPattern copy(*this);
    for (int i = 0; i < n; ++i) {
        // % keeps the sign of a negative left side, hence the correction; with n = 16 and places =
        // 1, step 0 takes step 15.
        int from = (i - places) % n;
        if (from < 0) from += n;
        step[i] = copy.step[from];
    }
}

void TarvonPattern::setFlagOnSteps(unsigned char bit, bool on) {
    const int n = stepCount();
    for (int i = 0; i < n; ++i) step[i].setFlag(bit, on);
}

void TarvonPattern::AccentsOff() { setFlagOnSteps(step_t::kAccent, false); }
void TarvonPattern::SlidesOff() { setFlagOnSteps(step_t::kSlide, false); }
void TarvonPattern::NotesOff() { setFlagOnSteps(step_t::kGate | step_t::kTie, false); }

void TarvonPattern::DuplicateSteps() {
    const int n = stepCount();
    for (int i = 0; i < n; ++i) {
        // Fills the rest of the 64 steps with repeats of the first n, so with n = 16 steps 16, 32
        // and 48 copy step 0; the length stays as it was.
        for (int j = i + n; j < kMaxSteps; j += n) step[j] = step[i];
    }
}

void TarvonPattern::Shrink() {
    // Works in place because step i / 2 never lies ahead of step i; a length of 1 halves to 0,
    // which setLength raises to 1, and steps past the new length are emptied.
    for (int i = 0; i < kMaxSteps; i += 2) step[i / 2] = step[i];
    const int n = stepCount() / 2;
    setLength(n);
    for (int i = getLength(); i < kMaxSteps; ++i) step[i] = step_t(0, 0);
}

void TarvonPattern::Expand() {
    // Runs downward so that each step is read before a lower index writes over it; the length
    // doubles up to 64, so 40 becomes 64.
    for (int i = kMaxSteps / 2 - 1; i >= 0; --i) {
        step[2 * i] = step[i];
        step[2 * i + 1] = step_t(0, 0);
    }
    setLength(2 * stepCount());
}

void TarvonPattern::Randomize() {
    const int n = stepCount();
    for (int i = 0; i < n; ++i) {
        const int r1 = std::rand();
        const int r2 = std::rand();
        const int r3 = std::rand();
        const int r4 = std::rand();
        const int r5 = std::rand();
        const int r6 = std::rand();
        // Keeps any flag bits besides these six; then the gate is set with odds 3 in 4, the slide
        // 1 in 3, accent, up and down 1 in 2 each, and the note is 0..13.
        unsigned char f = step[i].flags.get() & static_cast<unsigned char>(~(step_t::kAccent | step_t::kGate |
                                                                               step_t::kSlide | step_t::kUp |
                                                                               step_t::kDown | step_t::kTie));
        if (r1 % 2) f |= step_t::kAccent;
        if (r2 % 4 != 0) f |= step_t::kGate;
        if (r3 % 3 == 0) f |= step_t::kSlide;
        if (r4 % 2) f |= step_t::kUp;
        if (r5 % 2) f |= step_t::kDown;
        step[i].flags.set(f);
        step[i].setNote(r6 % 14);
    }
}

void TarvonPattern::RandomizePitches() {
    const int n = stepCount();
    for (int i = 0; i < n; ++i) step[i].setNote(std::rand() % 29);
}

void TarvonPattern::AlterPattern() {
    const int n = stepCount();
    const TarvonPattern copy(*this);
    bool used[kMaxSteps] = {};
    for (int i = 0; i < n; ++i) {
        // Redrawing skips steps already taken, so each of the first n steps lands exactly once.
        int r = std::rand() % n;
        while (used[r]) r = std::rand() % n;
        used[r] = true;
        step[i] = copy.step[r];
    }
}

// Sets the flag on `count` distinct steps drawn at random from 0..range-1.
void TarvonPattern::pickSteps(int count, int range, unsigned char bit) {
    // count must not exceed range, or no free step remains to draw; the callers pass percent × n /
    // 100, which is at most n.
    bool picked[kMaxSteps] = {};
    for (int k = 0; k < count; ++k) {
        int r = std::rand() % range;
        while (picked[r]) r = std::rand() % range;
        picked[r] = true;
        step[r].setFlag(bit, true);
    }
}

void TarvonPattern::AdvancedRandom(const AdvancedRandom_t* settings) {
    if (!settings) return;
    // The dialog keeps these in range; limiting them here keeps a bad value
    // from dividing by zero or picking forever.
    auto percent = [](int d) { return d < 0 ? 0 : (d > 100 ? 100 : d); };
    setLength(settings->length);
    const int n = getLength();

    if (settings->pitchEnable) {
        int octaves = settings->highestOctave - settings->lowestOctave + 1;
        if (octaves < 1) octaves = 1;
        for (int i = 0; i < n; ++i) {
            const int o = std::rand() % octaves + settings->lowestOctave;
            // Each step gets its octave's C: octave 2 gives pitch 0, octave 3 gives note 12 with
            // no flag, and octave 4 gives note 12 with the up flag.
            step[i].setPitch(12 * o - 24);
        }
        bool picked[kMaxSteps] = {};
        // 50 percent of 16 steps picks 8 distinct steps, and each of them may get a drawn, enabled
        // note name added to its note.
        const int count = percent(settings->noteDensity) * n / 100;
        for (int k = 0; k < count; ++k) {
            int r = std::rand() % n;
            while (picked[r]) r = std::rand() % n;
            picked[r] = true;
            int draw = 0;
            int name = 0;
            bool found = false;
            for (draw = 0; draw < 16; ++draw) {
                name = std::rand() % 12;
                if (settings->noteEnable[name]) {
                    found = true;
                    break;
                }
            }
            if (found && draw < 15) step[r].setNote(step[r].getNote() + name);
        }
    }
    if (settings->gateEnable) {
        // Gates are cleared and then set on exactly density × n / 100 steps, so 25 percent of 16
        // gives 4.
        setFlagOnSteps(step_t::kGate, false);
        pickSteps(percent(settings->gateDensity) * n / 100, n, step_t::kGate);
    }
    if (settings->slideEnable) {
        setFlagOnSteps(step_t::kSlide, false);
        pickSteps(percent(settings->slideDensity) * n / 100, n, step_t::kSlide);
    }
    if (settings->accentEnable) {
        setFlagOnSteps(step_t::kAccent, false);
        pickSteps(percent(settings->accentDensity) * n / 100, n, step_t::kAccent);
    }
}

void TarvonPattern::ConvertTies() {
    const int n = stepCount();
    const TarvonPattern copy(*this);
    int cursor = 0;
    int current = 0;
    for (int i = 0; i < n; ++i) {
        if (copy.step[i].hasFlag(step_t::kGate)) {
            current = copy.step[cursor].getNote();
            cursor = (cursor + 1) % n;
        }
        // A step whose next step, wrapping at n, is tied becomes a gated slide, and its own tie is
        // cleared.
        if (copy.step[(i + 1) % n].hasFlag(step_t::kTie)) {
            step[i].setFlag(step_t::kSlide, true);
            step[i].setFlag(step_t::kGate, true);
            step[i].setFlag(step_t::kTie, false);
        }
        step[i].setNote(current);
    }
}

// ---- TarvonPattern: queries -------------------------------------------------

int TarvonPattern::getNoteLength(int i) const {
    const int n = stepCount();
    int steps = 1;
    // Counts the step plus the tied steps that follow it within the length, so ties on steps 4 and
    // 5 after step 3 give 3.
    for (int j = clampIndex(i) + 1; j < n && step[j].hasFlag(step_t::kTie); ++j) ++steps;
    return steps;
}

int TarvonPattern::getNotePitch(int i) const {
    const step_t& s = step[clampIndex(i)];
    return (s.getNote() & 0x7F) + (s.hasFlag(step_t::kUp) ? 12 : 0) - (s.hasFlag(step_t::kDown) ? 12 : 0);
}

int TarvonPattern::getNoteFlags(int i) const { return step[clampIndex(i)].getFlags(); }

int TarvonPattern::getNoteTime(int n) const {
    const int count = stepCount();
    int marked = 0;
    for (int i = 0; i < count; ++i) {
        if (step[i].hasFlag(kStepTimeBit)) ++marked;
    }
    // Gives 1 when at least n + 1 steps in the length carry the step-time bit: with 3 marked, n =
    // 2 gives 1 and n = 3 gives 0.
    return marked >= n + 1 ? 1 : 0;
}

// ---- TarvonPattern: text pattern file ---------------------------------------

bool TarvonPattern::Save(const char* path) const {
    if (!path) return false;
    FILE* file = std::fopen(path, "w");
    if (!file) return false;
    bool ok = true;
    const int n = stepCount();
    for (int i = 0; i < n; ++i) {
        const step_t& s = step[i];
        const int note = s.getNote();
        const int name = note % 12;
        // The octave character starts at '3' here, so note 12 with no flag is written as "c-4".
        const int octave = '3' + note / 12 + (s.hasFlag(step_t::kUp) ? 1 : 0) - (s.hasFlag(step_t::kDown) ? 1 : 0);
        if (std::fprintf(file, "%c%c%c %d %d %d\n", kNoteNames[2 * name], kNoteNames[2 * name + 1], octave,
                         s.hasFlag(step_t::kGate) ? 1 : 0, s.hasFlag(step_t::kSlide) ? 1 : 0,
                         s.hasFlag(step_t::kAccent) ? 1 : 0) < 0) {
            ok = false;
        }
    }
    // A failed close can lose buffered lines, so it counts as a failed save.
    if (std::fclose(file) != 0) ok = false;
    return ok;
}

bool TarvonPattern::Load(const char* path) {
    if (!path) return false;
    FILE* file = open_regular_file(path);
    if (!file) return false;
    int stored = 0;
    int current = 0;  // a first line without a known name plays C
    char c[6];
    // Whitespace in the format skips any run of spaces and newlines; the first line that does not
    // give six characters ends the reading.
    while (std::fscanf(file, "%c%c%c %c %c %c\n", &c[0], &c[1], &c[2], &c[3], &c[4], &c[5]) == 6) {
        const int name = noteNameIndex(c[0], c[1]);
        if (name >= 0) current = name;
        if (stored >= kMaxSteps) continue;  // lines after the 64th are read and ignored
        unsigned char f = 0;
        // Each flag digit counts by its low bit, so '1' and '3' set it; an octave of '4' or above
        // sets up, '2' or below sets down, and '3' neither.
        if ((c[3] - '0') & 1) f |= step_t::kGate;
        if ((c[4] - '0') & 1) f |= step_t::kSlide;
        if ((c[5] - '0') & 1) f |= step_t::kAccent;
        const char octave = c[2];
        if (octave > '3') f |= step_t::kUp;
        if (octave <= '2') f |= step_t::kDown;
        // Octave '5' stores note 12; any other octave stores the current note name, so "d#4 1 0 1"
        // stores note 3 with up, gate and accent.
        step[stored].note.set(static_cast<unsigned char>(octave == '5' ? 12 : current));
        step[stored].flags.set(f);
        ++stored;
    }
    std::fclose(file);
    // A file without a single step line is not a pattern: report it and
    // keep the pattern as it was, rather than shrinking it to one step.
    if (stored == 0) return false;
    // Steps past the lines read keep their content, and 70 lines give a length of 64.
    setLength(stored);
    return true;
}
