#pragma once
// Stepping through a film strip of pictures `step` pixels high and
// `length` pixels long by the vertical offset of the picture shown, round
// again past either end.

inline float nextStripOffset(float offset, int step, int length) {
    offset += static_cast<float>(step);
    return offset > static_cast<float>(length - step) ? 0.0f : offset;
}

// Before the first picture comes the last one.
inline float previousStripOffset(float offset, int step, int length) {
    offset -= static_cast<float>(step);
    return offset < 0 ? static_cast<float>(length - step) : offset;
}
