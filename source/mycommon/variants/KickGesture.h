#pragma once
// Pieces of the momentary-button gesture that several variants share.
#include "platform/gui/CControl.h"

// Inside with all four edges counted, as the variants test a pointer
// against their rectangle (the toolkit's own test leaves out the right
// and bottom edges).
bool isInsideWithEdges(const VSTGUI::CPoint& p, const VSTGUI::CRect& r);

// The release of a momentary press: the value is reported unless it is
// already 0, the control returns to its minimum and reports that, and the
// edit ends.
void endKickGesture(VSTGUI::CControl* control);
