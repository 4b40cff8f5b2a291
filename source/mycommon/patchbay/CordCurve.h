#pragma once
// The geometry of a patch cord: a quadratic curve from its start through a
// control point to its end, sampled at evenly spaced parameter steps in
// single precision, and the box the samples span.
#include "platform/gui/GuiTypes.h"

constexpr int kMaxCordPoints = 20;

// Samples the curve at n points (t = i / (n - 1)), into xs and ys, which
// hold kMaxCordPoints. n is limited to 2 .. kMaxCordPoints, so the start
// and the end are always the first and the last sample; returns the count
// written.
int sampleCordCurve(float x0, float y0, float cx, float cy, float x2, float y2, int n, float* xs, float* ys);

// The extent of n samples, grown by margin on every side.
VSTGUI::CRect cordSampleBounds(const float* xs, const float* ys, int n, float margin);
