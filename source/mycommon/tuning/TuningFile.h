#pragma once
// Tuning tables of 128 note frequencies (Hz of MIDI notes 0..127) and the
// two kinds of tuning file that replace them: Scala scales and plain lists
// of 128 frequencies. Every reader here changes the table only when the
// whole file was read and every frequency is finite and above 0; a failure
// keeps the previous tuning.
#include "mycommon/tuning/SCL.h"

constexpr int kTuningTableSize = 128;

// Degrees 0..N-1 of the scale repeated from note 0 on, each repetition one
// octave (factor 2) above the one before, starting at base Hz. Degree N
// (the scale's own period) is read but not used.
bool scale_to_tuning_table(const SCL& scale, float base, float table[kTuningTableSize]);

// Reads a Scala file into scale and computes the table from it.
bool read_scala_tuning(SCL& scale, const char* path, float base, float table[kTuningTableSize]);

// Reads 128 frequencies separated by white space; false when the file
// cannot be opened, ends early or holds a token that is no frequency.
bool read_frequency_list(const char* path, float table[kTuningTableSize]);

// A path containing ".scl" anywhere is read as a Scala file, any other as a
// frequency list; an empty or null path is false and leaves the table.
bool read_tuning_file(const char* path, SCL& scale, float base, float table[kTuningTableSize]);
