/*
 * Draws a control's value as text over a bitmap, a filled rectangle or nothing, with an optional
 * frame and one-pixel shadow; CTextLabel is a mouse-less display that keeps its own text.
 */
#include "platform/gui/CParamDisplay.h"

#include <cstdio>

#include "platform/gui/CBitmap.h"
#include "platform/gui/CDrawContext.h"

namespace VSTGUI {

CParamDisplay::CParamDisplay(const CRect& r, CBitmap* bg, int st) : CControl(r, nullptr, -1, bg), font(*kNormalFont), style(st) {
    // A bitmap background makes the display opaque.
    if (bg) transparent = false;
}

void CParamDisplay::setFont(CFontDesc* f) {
    if (f) font = CFontDesc(f->getName().c_str(), f->getSize(), f->getStyle());
    setDirty();
}

std::string CParamDisplay::getDisplayText() const {
    char buf[64];
    // Two decimals: a value of 0.5 shows as 0.50.
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(value));
    return buf;
}

void CParamDisplay::drawText(CDrawContext* context, const std::string& text) {
    if (style & kNoTextStyle) return;
    context->setFont(&font);
    // The black shadow is drawn first, one pixel down and right, so the real text lies over it.
    if (style & kShadowText) {
        context->setFontColor(kBlackCColor);
        CRect shadow = size;
        shadow.offset(1, 1);
        context->drawString(text.c_str(), shadow, horiAlign, antialias);
    }
    context->setFontColor(fontColor);
    context->drawString(text.c_str(), size, horiAlign, antialias);
}

void CParamDisplay::draw(CDrawContext* context) {
    if (!(style & kNoDrawStyle)) {
        if (background) {
            background->draw(context, size);
        } else if (!transparent) {
            context->setFillColor(backColor);
            context->drawRect(size, kDrawFilled);
        }
        // A transparent display draws no frame.
        if (!(style & kNoFrame) && !transparent) {
            context->setFrameColor(frameColor);
            context->drawRect(size, kDrawStroked);
        }
    }
    drawText(context, getDisplayText());
    setDirty(false);
}

CTextLabel::CTextLabel(const CRect& r, const char* t, CBitmap* bg, int st) : CParamDisplay(r, bg, st), text(t ? t : "") {
    setMouseEnabled(false);
}

void CTextLabel::setText(const char* t) {
    const std::string next = t ? t : "";
    // Setting the same text again does not mark the label dirty.
    if (next == text) return;
    text = next;
    setDirty();
}

}  // namespace VSTGUI
