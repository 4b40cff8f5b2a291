#pragma once
// A step pattern: up to 64 two-byte steps plus a four-byte header.
// The byte layout is stored unchanged in patch files and host chunks
// (128 patterns x 132 bytes), so it is fixed and checked below.

#include <cstddef>

#include "tarvon2/pattern/SharedByte.h"

// One step: the note (semitones above the pattern's base C) and its flags.
struct step_t {
    static constexpr unsigned char kGate = 0x01;
    static constexpr unsigned char kUp = 0x02;      // one octave higher
    static constexpr unsigned char kDown = 0x04;    // one octave lower
    static constexpr unsigned char kSlide = 0x08;   // glide into the next note
    static constexpr unsigned char kAccent = 0x10;
    static constexpr unsigned char kTie = 0x20;     // continues the previous note

    step_t() = default;
    step_t(unsigned char noteValue, unsigned char flagBits) : note(noteValue), flags(flagBits) {}

    int getNote() const { return note.get(); }
    void setNote(int value) { note.set(static_cast<unsigned char>(value)); }
    int getFlags() const { return flags.get(); }
    void setFlags(int value) { flags.set(static_cast<unsigned char>(value)); }
    bool hasFlag(unsigned char bit) const { return (flags.get() & bit) != 0; }
    void setFlag(unsigned char bit, bool on);
    void toggleFlag(unsigned char bit) { flags.set(static_cast<unsigned char>(flags.get() ^ bit)); }

    void setGate(bool on) { setFlag(kGate, on); }
    void setSlide(bool on) { setFlag(kSlide, on); }
    void setAccent(bool on) { setFlag(kAccent, on); }

    // Pitch in semitones: above 12 becomes note - 12 with up, below 0
    // note + 12 with down (0 when still below). Other flags stay.
    void setPitch(int pitch);

    // Writes the step as one text line: name, octave digit, gate, slide,
    // accent. A null format uses "%c%c%c %d %d %d". Returns false when the
    // text does not fit into size bytes (it is then cut short).
    bool getText(const char* format, char* text, std::size_t size) const;

    SharedByte note;
    SharedByte flags;
};

// Settings of the advanced random generator; 24 ints in this order.
struct AdvancedRandom_t {
    int length;          // steps, 1..64
    int highestOctave;
    int lowestOctave;
    int noteDensity;     // percent, 0..100
    int gateDensity;
    int slideDensity;
    int accentDensity;
    int noteEnable[12];  // C, C#, D ... B; non-zero = allowed
    int spare;
    int pitchEnable;     // non-zero = generate that part
    int gateEnable;
    int slideEnable;
    int accentEnable;
};

class TarvonPattern {
public:
    static constexpr int kMaxSteps = 64;
    static constexpr int kByteSize = 132;
    static constexpr unsigned char kTripletBit = 0x80;
    static constexpr unsigned char kStepTimeBit = 0x80;  // step flag bit 7

    TarvonPattern();
    TarvonPattern(const TarvonPattern& other) = default;  // all 132 bytes
    ~TarvonPattern() = default;

    // Copies the flag byte, the length and all 64 steps; the target keeps
    // its prescale and spare byte.
    TarvonPattern& operator=(const TarvonPattern& other);
    void Copy(const TarvonPattern* source);

    // The stored form: exactly kByteSize bytes.
    void getBytes(unsigned char* out) const;
    void setBytes(const unsigned char* in);

    void setLength(int steps);   // limited to 1..64
    int getLength() const { return length.get(); }
    int GetLength() const { return getLength(); }
    void setPrescale(int value) { prescale.set(static_cast<unsigned char>(value)); }
    int getPrescale() const { return prescale.get(); }
    int getTriplet() const { return (flags.get() & kTripletBit) ? 1 : 0; }

    // Step access; indexes outside 0..63 are clamped to that range.
    step_t* FetchNote(int i) { return &step[clampIndex(i)]; }
    const step_t* FetchNote(int i) const { return &step[clampIndex(i)]; }
    void StoreNote(int i, const step_t& value) { step[clampIndex(i)] = value; }

    void Check();
    void Clear();
    void Clear(int gates);

    void Transpose(int semitones);
    void Shift(int places);
    void AccentsOff();
    void SlidesOff();
    void NotesOff();
    void DuplicateSteps();
    void Shrink();
    void Expand();
    void Randomize();
    void RandomizePitches();
    void AlterPattern();
    void AdvancedRandom(const AdvancedRandom_t* settings);
    void ConvertTies();

    int getNoteLength(int i) const;  // 1 + directly following tied steps below the length
    int getNotePitch(int i) const;
    int getNoteFlags(int i) const;
    int getNoteTime(int n) const;

    // Text pattern file (".pat"): one line per step. Load reads lines up to
    // the first malformed one; a file without any step line fails and
    // leaves the pattern as it was.
    bool Save(const char* path) const;
    bool Load(const char* path);

private:
    static int clampIndex(int i) { return i < 0 ? 0 : (i >= kMaxSteps ? kMaxSteps - 1 : i); }
    int stepCount() const;  // the length as a safe loop bound, 1..64
    void setFlagOnSteps(unsigned char bit, bool on);
    void pickSteps(int count, int range, unsigned char bit);

    SharedByte flags;      // bit 7: triplet timing
    SharedByte prescale;   // time-base index 0..3
    SharedByte spare;
    SharedByte length;     // 1..64
    step_t step[kMaxSteps];

    friend struct TarvonPatternLayout;
};

struct TarvonPatternLayout {
    static constexpr bool check() {
        return offsetof(TarvonPattern, flags) == 0 && offsetof(TarvonPattern, prescale) == 1 &&
               offsetof(TarvonPattern, spare) == 2 && offsetof(TarvonPattern, length) == 3 &&
               offsetof(TarvonPattern, step) == 4;
    }
};

static_assert(sizeof(step_t) == 2, "a step is two bytes");
static_assert(sizeof(AdvancedRandom_t) == 24 * sizeof(int), "24 ints");
static_assert(sizeof(TarvonPattern) == TarvonPattern::kByteSize, "a pattern is 132 bytes");
static_assert(TarvonPatternLayout::check(), "the stored field offsets are 0, 1, 2, 3 and 4");
