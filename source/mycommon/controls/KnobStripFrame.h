#pragma once
// Which frame of a knob's film strip a value shows. The value scales the
// pixel offset of the last frame and the offset is lowered to the start of
// its frame, so the last frame is shown only at exactly 1 (a 3-frame strip
// shows frame 1 from 0.5 up to, not including, 1).
//
// Values below 0 (and NaN) give frame 0, values above 1 the last frame;
// with fewer than two frames or no frame height it is always frame 0.
int knobStripFrame(float value, int frameCount, int frameHeight);
