#pragma once
// Painters of the control frames. Each paints one frame into a cairo
// context whose origin is the frame's top-left corner; what is not the
// control stays transparent so the panel shows through.
#include <cairo.h>

namespace skingen {

// A knob of the given outer size at value 0..1: knurled skirt, dark cap,
// cream pointer, and a value arc around it (from the left end, or from the
// top for a centred knob).
void paintKnob(cairo_t* cr, double size, double value, bool bipolar);
// A small knob for the dialogs (a plain pointer, no arc).
void paintTrimKnob(cairo_t* cr, double size, double value);
void paintLed(cairo_t* cr, double size, bool lit);

enum class ButtonLook { Dark, Key, RunKey };
void paintButton(cairo_t* cr, double w, double h, bool pressed, ButtonLook look);
// A dark button with a lamp strip along its top, lit while on.
void paintLampButton(cairo_t* cr, double w, double h, bool on, bool pressed = false);
// A button with a glyph: 0 menu lines, -1 left arrow, +1 right arrow.
void paintGlyphButton(cairo_t* cr, double w, double h, bool pressed, int glyph);
void paintLever(cairo_t* cr, double w, double h, bool up);
// pressed: -1 upper half, 0 none, +1 lower half.
void paintRocker(cairo_t* cr, double w, double h, int pressed);
void paintSlideSwitch(cairo_t* cr, double w, double h, int position, int positions);
void paintDigit(cairo_t* cr, double w, double h, int digit);
void paintSocket(cairo_t* cr, double size, bool lit);
// Row 0 white keys up, 1 white keys down, 2 black keys up, 3 black keys down.
void paintKeyboardRow(cairo_t* cr, int row, double w, double h);
void paintValueBox(cairo_t* cr, double w, double h);
void paintLearnArrow(cairo_t* cr, double size, int frame, int frames);
void paintPlug(cairo_t* cr, double size);

}  // namespace skingen
