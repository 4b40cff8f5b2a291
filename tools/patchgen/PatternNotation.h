#pragma once
// Patterns written as text, one token per step, separated by blanks:
//   a note name  c c# d d# e f f# g g# a a# b   (semitones above the base C)
//   then optionally  '  (one octave up) or  ,  (one octave down)
//   then any of      A  (accent)   S  (slide into the next step)
//   -   a rest      _   a tie (the previous note goes on)
// Example: "c cA c'S d# - g,A _ c"
#include "tarvon2/pattern/TarvonPattern.h"

// Fills the pattern's steps and length from the text; false (with a
// message on stderr) when a token cannot be read or there are more than 64.
bool write_pattern(TarvonPattern& pattern, const char* text);

// Sets or clears the triplet bit of the pattern's flag byte.
void set_triplet(TarvonPattern& pattern, bool on);
