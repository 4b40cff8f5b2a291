#pragma once
// The smallest rectangle holding two others; what a moving view has to
// repaint is the union of where it was and where it is now.
#include "platform/gui/GuiTypes.h"

// An empty rectangle (no width or no height) adds nothing: a view that had
// not been drawn before must not stretch the repaint to the origin. Two
// empty rectangles give the empty rectangle (0, 0, 0, 0).
VSTGUI::CRect UnionRect(const VSTGUI::CRect& a, const VSTGUI::CRect& b);
