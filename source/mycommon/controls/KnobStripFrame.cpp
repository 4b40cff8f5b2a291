/*
 * Picks the film-strip frame for a value by pixel offset: with 3 frames of 10 pixels, value 0.99
 * gives offset 19, so frame 1.
 */
#include "mycommon/controls/KnobStripFrame.h"

int knobStripFrame(float value, int frameCount, int frameHeight) {
    if (frameCount < 2 || frameHeight < 1 || !(value > 0.0f)) return 0;
    if (value >= 1.0f) return frameCount - 1;
    const double lastOffset = static_cast<double>(frameHeight) * (frameCount - 1);
    const long long y = static_cast<long long>(static_cast<double>(value) * lastOffset);
    return static_cast<int>(y / frameHeight);
}
