#pragma once
// The eight opaque shades a cord is drawn in: fixed grey levels tinted by
// the cord's colour. The band uses entries 0 to 6, the brightest (entry 2)
// one pixel above the middle of a level cord.
#include "platform/gui/GuiTypes.h"

constexpr int kCordShadeCount = 8;

// colour: red, green and blue, each meant to lie in 0..1; components
// outside that range (or not numbers) are held to it.
void makeCordShades(const float colour[3], VSTGUI::CColor shades[kCordShadeCount]);
