/*
 * Construction zeroes the buffer; reads are bounds-checked against length.
 */
#include "mycommon/dsp/Comb.h"

Comb::Comb() : length(kLength), position(0) { buffer.fill(0.0); }

double Comb::getSample(int i) const { return (i >= 0 && i < length) ? buffer[i] : 0.0; }
