/*
 * Draws a knob-driven value box as its background image with one line of text. The text is either
 * rebuilt from the value at each draw or fixed by setText.
 */
#include "mycommon/dialogbuilder/CMySpinBox.h"

#include <cstdio>
#include <cstring>

#include "platform/gui/CBitmap.h"
#include "platform/gui/CDrawContext.h"

using namespace VSTGUI;

CMySpinBox::CMySpinBox(const CRect& r, CControlListener* l, int t, CBitmap* bg)
    : CKnob(r, l, t, bg, nullptr, CPoint(0, 0), 0) {
    std::snprintf(text, sizeof text, "%s", "50 %");
}

void CMySpinBox::setText(const char* t) {
    automaticText = false;
    std::snprintf(text, sizeof text, "%.*s", kTextSize - 1, t ? t : "");
    setDirty();
}

void CMySpinBox::draw(CDrawContext* context) {
    if (automaticText) {
        // Cut toward zero: 0.999 shows 99 %, only the maximum shows 100 %.
        const float percent = value * 100.0f;
        // Huge values and NaN fail the test and show 0 %, which keeps the int conversion in range.
        const int shown = (percent > -1e9f && percent < 1e9f) ? static_cast<int>(percent) : 0;
        std::snprintf(text, sizeof text, "%d %%", shown);
    }
    if (background) background->draw(context, size, offset, 1.0f);
    if (text[0]) {
        CRect textRect = size;
        textRect.offset(4, 0);
        context->setFont(kNormalFont);
        context->drawString(text, textRect, kLeftText, true);
    }
    setDirty(false);
}
