#pragma once
// The ladder's two calibration curves over its stage coefficient g: the
// feedback gain that brings the ladder to the edge of self-oscillation at
// full resonance, and the output gain that keeps the level steady as the
// resonance rises. Both are read with interp1 at position g x 256; g stays
// below 1.4, so only the first 359 entries are ever reached.

constexpr int tarvon_septabsize = 256;    // interpolation scale of both curves
constexpr int kFilterCurveEntries = 512;

extern const float (&tarvon_septab)[kFilterCurveEntries];   // feedback gain / 4
extern const float (&tarvon_amptab)[kFilterCurveEntries];   // output gain

// Both curves entry by entry, feedback gain first (tarvon_septab[i],
// tarvon_amptab[i], tarvon_septab[i + 1], ...): one read of four fetches
// both curves at a position and the next, as a vector kernel wants them.
extern const float (&tarvon_curvepairs)[2 * kFilterCurveEntries];
