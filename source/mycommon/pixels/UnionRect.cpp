/*
 * Combines two rectangles by taking the outer extreme of each edge, after dropping an operand
 * whose isEmpty holds.
 */
#include "mycommon/pixels/UnionRect.h"

#include <algorithm>

VSTGUI::CRect UnionRect(const VSTGUI::CRect& a, const VSTGUI::CRect& b) {
    if (a.isEmpty()) return b.isEmpty() ? VSTGUI::CRect() : b;
    if (b.isEmpty()) return a;
    return VSTGUI::CRect(std::min(a.left, b.left), std::min(a.top, b.top),
                         std::max(a.right, b.right), std::max(a.bottom, b.bottom));
}
