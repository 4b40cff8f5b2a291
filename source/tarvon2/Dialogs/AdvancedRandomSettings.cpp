/*
 * Defines the dialog's shared settings, set to their defaults at program start, and its saved
 * pattern.
 */
#include "tarvon2/Dialogs/AdvancedRandomSettings.h"

AdvancedRandom_t advancedRandomDefaults() {
    // Value-initialised so that any field not set below starts at zero.
    AdvancedRandom_t s{};
    s.length = 16;
    s.highestOctave = 2;
    s.lowestOctave = 1;
    s.noteDensity = s.gateDensity = s.slideDensity = s.accentDensity = 50;
    for (int& enabled : s.noteEnable) enabled = 1;
    s.spare = 0;
    s.pitchEnable = s.gateEnable = s.slideEnable = s.accentEnable = 1;
    return s;
}

AdvancedRandom_t advancedRandom = advancedRandomDefaults();
TarvonPattern savedPattern;
