/*
 * Draws and handles the titled push button and the check box. CTextButton treats value == vmax as
 * pressed, and draw uses the highlighted colour set then. On/off style flips between vmin and vmax
 * on each press and reports at once. Kick style looks pressed while the pointer stays over the
 * button, reports vmax only on a release inside, then drops back to vmin. CCheckBox draws a box of
 * at most 14 pixels with a tick or cross and toggles on each press through toggleAsEdit.
 */
#include "platform/gui/CTextButton.h"

#include "platform/gui/CDrawContext.h"

namespace VSTGUI {

CTextButton::CTextButton(const CRect& r, CControlListener* l, int t, const char* txt, Style st)
    : CControl(r, l, t), title(txt ? txt : ""), style(st), font(*kNormalFont) {}

void CTextButton::setFont(const CFontDesc* f) {
    // A null font keeps the current font but still marks the view for redraw.
    if (f) font = CFontDesc(f->getName().c_str(), f->getSize(), f->getStyle());
    setDirty();
}

void CTextButton::draw(CDrawContext* context) {
    const bool highlighted = value == vmax;
    // The context's alpha and draw mode are saved here and restored before returning, and the line
    // width is restored around the frame stroke, so views drawn later are unaffected.
    const float alphaBefore = context->getGlobalAlpha();
    const CDrawMode modeBefore = context->getDrawMode();
    // Alpha multiplies: a half-transparent button in a half-transparent context draws at a
    // quarter.
    context->setGlobalAlpha(alphaBefore * alpha);
    // Round corners need smoothing; square ones stay on whole pixels.
    context->setDrawMode(roundRadius > 0 ? kAntiAliasing : kAliasing);
    context->fillRoundRectGradient(size, roundRadius, highlighted ? gradientStartHighlighted : gradientStart,
                                   highlighted ? gradientEndHighlighted : gradientEnd);
    // A zero frame width skips the stroke, and setFrameWidth never stores less than 0.
    if (frameWidth > 0) {
        const CCoord widthBefore = context->getLineWidth();
        context->setLineWidth(frameWidth);
        context->setFrameColor(highlighted ? frameColorHighlighted : frameColor);
        context->drawRoundRect(size, roundRadius, kDrawStroked);
        context->setLineWidth(widthBefore);
    }
    // The draw mode is restored before the title, so the text uses the caller's mode.
    context->setDrawMode(modeBefore);
    context->setFont(&font);
    context->setFontColor(highlighted ? textColorHighlighted : textColor);
    context->drawString(title.c_str(), size, kCenterText);
    context->setGlobalAlpha(alphaBefore);
    setDirty(false);
}

CMouseEventResult CTextButton::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    beginEdit();
    valueAtPress = value;
    // Kick style always goes to vmax. On/off style goes to vmin only from exactly vmax, so any
    // in-between value turns it on.
    value = (style == kOnOffStyle && value == vmax) ? vmin : vmax;
    invalid();
    // Only on/off style reports here; kick style waits for the release.
    if (style == kOnOffStyle) valueChanged();
    return kMouseEventHandled;
}

CMouseEventResult CTextButton::onMouseMoved(CPoint& where, const CButtonState&) {
    if (!isEditing()) return kMouseEventNotHandled;
    if (style == kKickStyle) {
        // Kick style follows the pointer: pressed while over the button, unpressed when it leaves,
        // redrawing only on a change.
        const float want = size.pointInside(where) ? vmax : vmin;
        if (want != value) {
            value = want;
            invalid();
        }
    }
    return kMouseEventHandled;
}

CMouseEventResult CTextButton::onMouseUp(CPoint& where, const CButtonState&) {
    if (!isEditing()) return kMouseEventNotHandled;
    if (style == kKickStyle) {
        if (size.pointInside(where)) {
            value = vmax;
            valueChanged();   // the click counts only when released over the button
        }
        // Kick style always ends at vmin, whether or not the click counted.
        value = vmin;
        invalid();
    }
    endEdit();
    return kMouseEventHandled;
}

CCheckBox::CCheckBox(const CRect& r, CControlListener* l, int t, const char* txt, int st)
    : CControl(r, l, t), title(txt ? txt : ""), style(st), font(*kNormalFont) {}

void CCheckBox::setFont(const CFontDesc* f) {
    if (f) font = CFontDesc(f->getName().c_str(), f->getSize(), f->getStyle());
    setDirty();
}

void CCheckBox::draw(CDrawContext* context) {
    // The box side is 14 pixels, or the view height if smaller, centred vertically. Example:
    // height 20 gives a box running from top+3 to top+17.
    const CCoord box = size.height() < 14 ? size.height() : 14;
    const CRect boxRect(size.left, size.top + (size.height() - box) / 2, size.left + box,
                        size.top + (size.height() + box) / 2);
    context->setFillColor(boxFillColor);
    context->setFrameColor(boxFrameColor);
    context->drawRect(boxRect, kDrawFilledAndStroked);
    if (value == vmax) {
        context->setFrameColor(checkColor);
        context->setLineWidth(2);
        // The cross joins opposite corners, inset 3 pixels at the top-left and 4 at the
        // bottom-right.
        if (style & kDrawCrossBox) {
            context->drawLine(CPoint(boxRect.left + 3, boxRect.top + 3), CPoint(boxRect.right - 4, boxRect.bottom - 4));
            context->drawLine(CPoint(boxRect.left + 3, boxRect.bottom - 4), CPoint(boxRect.right - 4, boxRect.top + 3));
        } else {
            // The tick runs from the box's left middle down to just left of centre at the bottom,
            // then up to the top right.
            context->drawLine(CPoint(boxRect.left + 3, boxRect.top + box / 2), CPoint(boxRect.left + box / 2 - 1, boxRect.bottom - 4));
            context->drawLine(CPoint(boxRect.left + box / 2 - 1, boxRect.bottom - 4), CPoint(boxRect.right - 3, boxRect.top + 3));
        }
        context->setLineWidth(1);
    }
    context->setFont(&font);
    context->setFontColor(fontColor);
    // The title starts 4 pixels right of the box and fills the rest of the view.
    context->drawString(title.c_str(), CRect(boxRect.right + 4, size.top, size.right, size.bottom), kLeftText);
    setDirty(false);
}

CMouseEventResult CCheckBox::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    // The toggle covers the whole edit, so the press asks for no move or up events.
    toggleAsEdit();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

}  // namespace VSTGUI
