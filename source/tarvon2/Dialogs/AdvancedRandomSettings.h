#pragma once
// What the advanced random dialog works with, shared by every plug-in
// instance of the process: the settings it edits and the pattern it keeps
// for its Reset. Both are used on user-interface threads only.
#include "tarvon2/pattern/TarvonPattern.h"

// The settings the dialog edits and hands to TarvonPattern::AdvancedRandom.
extern AdvancedRandom_t advancedRandom;
// The current pattern as it was when the dialog was last opened, by any instance.
extern TarvonPattern savedPattern;

// The dialog's defaults: 16 steps, octaves 1..2, every density 50 %, all
// twelve notes and all four parts enabled.
AdvancedRandom_t advancedRandomDefaults();
