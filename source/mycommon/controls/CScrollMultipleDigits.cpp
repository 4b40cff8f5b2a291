/*
 * Shows a number split into separately placed digit images and edits it through a DigitDrag at a
 * quarter unit per pixel. The constructors remember each given bitmap and the destructor forgets
 * them, so every copy holds its own references. draw peels digits off from the most significant
 * one, and setValue marks the view dirty so that a changed value is redrawn.
 */
#include "mycommon/controls/CScrollMultipleDigits.h"

#include <cmath>

#include "platform/gui/CBitmap.h"
#include "platform/gui/FilmStrip.h"

using namespace VSTGUI;

CScrollMultipleDigits::CScrollMultipleDigits(const CRect& size, CControlListener* listener, int tag, int v, int count,
                                             int* x, int* y, int* w, int* h, CBitmap** images)
    : CControl(size, listener, tag, nullptr), digits(count < 0 ? 0 : (count > kMaxDigits ? kMaxDigits : count)) {
    for (int i = 0; i < digits; ++i) {
        xpos[i] = x ? x[i] : 0;
        ypos[i] = y ? y[i] : 0;
        widths[i] = w ? w[i] : 0;
        heights[i] = h ? h[i] : 0;
        bitmaps[i] = images ? images[i] : nullptr;
        // The skin owns the images; the display keeps them alive while it shows them.
        if (bitmaps[i]) bitmaps[i]->remember();
    }
    vmin = 0;
    // With 3 digits the maximum is 10^3 - 1 = 999, and bounceValue then clamps the starting value
    // into 0..999.
    vmax = static_cast<float>(std::pow(10.0, digits) - 1);
    value = static_cast<float>(v);
    bounceValue();
}

CScrollMultipleDigits::CScrollMultipleDigits(const CScrollMultipleDigits& o) : CControl(o), digits(o.digits), drag(o.drag) {
    for (int i = 0; i < kMaxDigits; ++i) {
        xpos[i] = o.xpos[i];
        ypos[i] = o.ypos[i];
        widths[i] = o.widths[i];
        heights[i] = o.heights[i];
        bitmaps[i] = o.bitmaps[i];
        if (bitmaps[i]) bitmaps[i]->remember();
    }
}

CScrollMultipleDigits::~CScrollMultipleDigits() {
    for (CBitmap* b : bitmaps)
        if (b) b->forget();
}

void CScrollMultipleDigits::setValue(float v) {
    if (v != value) setDirty(true);
    CControl::setValue(v);
}

void CScrollMultipleDigits::draw(CDrawContext* context) {
    if (digits > 0) {
        const long top = static_cast<long>(vmax);
        // The value is clamped to the range and cut toward zero; NaN or infinity draws as zeros.
        long v = std::isfinite(value) ? static_cast<long>(std::fmin(std::fmax(value, vmin), vmax)) : 0;
        // The divisor starts at the place value of the first digit: (999 + 1) / 10 = 100. For 472
        // this gives 4 with 72 left, then 7 with 2 left, then 2.
        long divisor = (top + 1) / 10;
        for (int i = 0; i < digits; ++i) {
            const long digit = divisor > 0 ? v / divisor : 0;
            v -= digit * divisor;
            divisor /= 10;
            const CRect dest(xpos[i], ypos[i], xpos[i] + widths[i], ypos[i] + heights[i]);
            drawFilmStripFrame(bitmaps[i], context, dest, static_cast<int>(digit > 9 ? 9 : digit), heights[i]);
        }
    }
    setDirty(false);
}

CMouseEventResult CScrollMultipleDigits::onMouseDown(CPoint& where, const CButtonState& buttons) {
    const CMouseEventResult result = drag.press(*this, where, buttons);
    if (result != kMouseEventHandled) return result;
    return onMouseMoved(where, buttons);
}

CMouseEventResult CScrollMultipleDigits::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    return drag.move(*this, where, buttons);
}

CMouseEventResult CScrollMultipleDigits::onMouseUp(CPoint&, const CButtonState&) { return drag.release(*this); }

bool CScrollMultipleDigits::onWheel(const CPoint&, const CMouseWheelAxis&, const float& distance,
                                    const CButtonState& buttons) {
    return DigitDrag::wheel(*this, distance, buttons);
}
