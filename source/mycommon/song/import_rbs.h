#pragma once
// Reader of ReBirth RB-338 song files (".rbs"): copies the bass-line records
// (chunks "303 " of 1097 bytes) in file order.
#include <cstdio>

// One 303 record as stored in the song file.
struct rbs303_t {
    static constexpr int kPatternCount = 32;
    static constexpr int kSteps = 16;

    // A pattern block: byte 1 the length in steps, then 16 steps of a note
    // byte and a flag byte.
    struct pattern_t {
        unsigned char unused0;
        unsigned char length;
        unsigned char step[kSteps][2];
    };
    enum StepFlag : unsigned char { kSlide = 0x01, kAccent = 0x02, kUp = 0x04, kDown = 0x08, kRest = 0x10 };

    unsigned char unused0;
    unsigned char selectedPattern;
    unsigned char controls[6];  // 0..127 each
    unsigned char unused8;
    pattern_t pattern[kPatternCount];
};

static_assert(sizeof(rbs303_t::pattern_t) == 34, "a 303 pattern block is 34 bytes");
static_assert(sizeof(rbs303_t) == 1097, "a 303 record is 1097 bytes");

// Reads the file and stores at most capacity records into records[0], [1] ...
// Returns how many were stored: 0 when the file cannot be opened or holds no
// complete 303 record. A "303 " chunk of another size is skipped, a chunk that
// runs past the end of the file ends the walk, groups ("CAT ") nest at most
// kMaxGroupDepth deep. Reentrant: it keeps no state between calls.
int import_rbs(const char* path, rbs303_t* records, int capacity);

// The file's length; the position is back at the start afterwards. -1 on error.
long GetFileLengthRBS(FILE* file);

constexpr int kMaxGroupDepth = 16;
