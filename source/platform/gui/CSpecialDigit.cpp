/*
 * Draws a number as separate digit images, with the least significant digit at the last position.
 * The constructor clamps the digit count to between 0 and kMaxDigits, fills in the positions and
 * sets the range to 0 through 10^numbers - 1. draw splits the value into digits and paints each
 * one from the background strip.
 */
#include "platform/gui/CSpecialDigit.h"

#include <cmath>

#include "platform/gui/FilmStrip.h"

namespace VSTGUI {

CSpecialDigit::CSpecialDigit(const CRect& r, CControlListener* l, int t, long dwPos, long iNumbers, int* xp, int* yp,
                             int w, int h, CBitmap* bg)
    : CControl(r, l, t, bg), numbers(static_cast<int>(iNumbers < 0 ? 0 : (iNumbers > kMaxDigits ? kMaxDigits : iNumbers))),
      width(w), height(h) {
    for (int i = 0; i < kMaxDigits; ++i) {
        // Without position arrays, the digits sit side by side from the view's top-left, each w
        // pixels apart.
        xpos[i] = (xp && i < numbers) ? xp[i] : static_cast<int>(r.left) + i * w;
        ypos[i] = (yp && i < numbers) ? yp[i] : static_cast<int>(r.top);
    }
    vmin = 0;
    // Example: 3 digits give vmax 999.
    vmax = static_cast<float>(std::pow(10.0, numbers) - 1);
    value = static_cast<float>(dwPos);
    bounceValue();
}

float CSpecialDigit::getNormValue() const { return vmax > 0 ? value / vmax : 0; }

void CSpecialDigit::draw(CDrawContext* context) {
    if (!background) return;
    // Non-finite or negative values show as zero, and values above vmax show as vmax.
    long v = std::isfinite(value) && value > 0 ? static_cast<long>(value < vmax ? value : vmax) : 0;
    for (int i = numbers - 1; i >= 0; --i) {
        const int digit = static_cast<int>(v % 10);
        v /= 10;
        const CRect dest(xpos[i], ypos[i], xpos[i] + width, ypos[i] + height);
        drawFilmStripFrame(background, context, dest, digit, height);
    }
    setDirty(false);
}

}  // namespace VSTGUI
