/*
 * Builds a cord's shade table by scaling each fixed grey level by the matching component of the
 * cord's colour.
 */
#include "mycommon/patchbay/CordShades.h"

#include <cstdint>

namespace {

const int kGreyLevels[kCordShadeCount] = {100, 150, 250, 130, 100, 70, 60, 30};

std::uint8_t tinted(int grey, float component) {
    if (!(component > 0.0f)) return 0;   // also a NaN
    if (component > 1.0f) component = 1.0f;
    // Example: grey 250 with a component of 0.5 gives 125; the component is at most 1, so the
    // result never exceeds the grey level and fits a byte.
    return static_cast<std::uint8_t>(static_cast<float>(grey) * component);
}

}  // namespace

void makeCordShades(const float colour[3], VSTGUI::CColor shades[kCordShadeCount]) {
    for (int i = 0; i < kCordShadeCount; ++i)
        shades[i] = VSTGUI::CColor(tinted(kGreyLevels[i], colour[0]), tinted(kGreyLevels[i], colour[1]),
                                   tinted(kGreyLevels[i], colour[2]), 255);
}
