#pragma once
// The three range lamps of each oscillator on the default panel, top to
// bottom, with the footage each is labelled with. The editor lights
// VCOnLED4 at the lowest range value, where the oscillator sounds at 16',
// VCOnLED8 at 8' and VCOnLED16 at the highest, 4': so a lamp carries the
// footage it lights at, not the number in its name. The element names and
// the lighting stay as other skins know them; only the lettering follows.

namespace skingen {

struct RangeLamp {
    const char* suffix;   // the element is the oscillator's prefix ("VCO1") and this
    const char* label;    // the footage printed beside it
};

inline constexpr RangeLamp kRangeLamps[3] = {{"LED16", "4'"}, {"LED8", "8'"}, {"LED4", "16'"}};

}  // namespace skingen
