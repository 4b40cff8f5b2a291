#pragma once
// State of one phaser all-pass stage.

struct Allpass {
    float a1 = 0.0f;
    float zm1 = 0.0f;
};
