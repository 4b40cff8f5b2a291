/*
 * A floating two-line readout control that takes no mouse input. It holds a counted reference to
 * its overlay bitmap. Each setter and show/hide call marks the view dirty so the next draw
 * repaints it. Placement can go through moveTo (clamped to the frame) or move (unclamped). The
 * caller stamps restartTimeout when placing the box, then polls closeAfterTimeout on later ticks
 * to hide it. draw paints the background strip frame chosen by value, then the overlay, outline
 * and both lines, all clipped to the view.
 */
#include "mycommon/patchbay/CFloatingDisplay.h"

#include <cstring>

#include "mycommon/patchbay/FilmStripStep.h"
#include "mycommon/text/TextHelpers.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CDrawContext.h"
#include "platform/gui/CFrame.h"

using namespace VSTGUI;

// Non-positive counts become 0, so stripHeight is never negative; e.g. 4 frames of 20 give a strip
// of 80.
CFloatingDisplay::CFloatingDisplay(const CRect& size, CControlListener* listener, int tag, int frames, int height,
                                   CBitmap* background, CBitmap* overlay, const CPoint& offset, CFrame*)
    : CControl(size, listener, tag, background), bitmapOffset(offset), overlayBitmap(overlay),
      frameCount(frames > 0 ? frames : 0), frameHeight(height > 0 ? height : 0), stripHeight(frameCount * frameHeight) {
    // Balanced by the forget in the destructor; the copy constructor remembers too, since each
    // copy forgets on destruction.
    if (overlayBitmap) overlayBitmap->remember();
    setMouseEnabled(false);
    setMouseableArea(CRect(0, 0, 0, 0));
}

CFloatingDisplay::CFloatingDisplay(const CFloatingDisplay& d)
    : CControl(d), bitmapOffset(d.bitmapOffset), overlayBitmap(d.overlayBitmap), lineCount(d.lineCount),
      frameCount(d.frameCount), frameHeight(d.frameHeight), stripHeight(d.stripHeight), shown(d.shown),
      backgroundAlpha(d.backgroundAlpha), placedTicks(d.placedTicks) {
    if (overlayBitmap) overlayBitmap->remember();
    // Copies both whole line buffers, bytes after each terminator included.
    std::memcpy(lines, d.lines, sizeof lines);
}

CFloatingDisplay::~CFloatingDisplay() {
    if (overlayBitmap) overlayBitmap->forget();
}

void CFloatingDisplay::setDisplayName(const char* text) {
    copy_text(lines[0], text ? text : "");
    setDirty(true);
}

void CFloatingDisplay::setDisplayText(const char* text) {
    copy_text(lines[1], text ? text : "");
    setDirty(true);
}

void CFloatingDisplay::moveTo(int x, int y) {
    CRect r = size;
    r.moveTo(x, y);
    if (const CFrame* frame = getFrame()) {
        // In this order: a box wider than the frame ends at its right edge.
        const CRect& bounds = frame->getViewSize();
        // Example: frame right 400 and a 100-wide box moved to x 350 gives right 450, shifted by
        // 400 - 1 - 450 = -51 to span 299 to 399.
        if (r.left < 0) r.offset(-r.left, 0);
        if (r.top < 0) r.offset(0, -r.top);
        if (r.right >= bounds.right) r.offset(bounds.right - 1 - r.right, 0);
        if (r.bottom >= bounds.bottom) r.offset(0, bounds.bottom - 1 - r.bottom);
    }
    setViewSize(r, true);
    setDirty(true);
}

void CFloatingDisplay::move(int dx, int dy) {
    CRect r = size;
    setViewSize(r.offset(dx, dy), true);
    setDirty(true);
}

void CFloatingDisplay::openWindow() {
    shown = true;
    setDirty(true);
}

void CFloatingDisplay::closeWindow() {
    shown = false;
    setDirty(true);
}

// value is the vertical pixel offset into the background strip that draw adds to the source y.
void CFloatingDisplay::nextPixmap() { value = nextStripOffset(value, frameHeight, stripHeight); }

void CFloatingDisplay::previousPixmap() { value = previousStripOffset(value, frameHeight, stripHeight); }

int CFloatingDisplay::getMaxLineWidth(CDrawContext* context) {
    if (context) context->setFont(kNormalFontSmaller);
    int widest = 0;
    for (int i = 0; i < lineCount; ++i) {
        // Without a context the width is the byte count, not pixels.
        const int w = context ? static_cast<int>(context->getStringWidth(lines[i]))
                              : static_cast<int>(std::strlen(lines[i]));
        if (w > widest) widest = w;
    }
    return widest;
}

bool CFloatingDisplay::sizeToFit() {
    // sizeToFit passes no context, so this counts characters; e.g. 10 characters give 60, and left
    // 100 becomes 70 to 130.
    int w = 6 * getMaxLineWidth(nullptr);
    if (w < 40) w = 40;
    CRect r(size.left - w / 2, size.top, size.left - w / 2 + w, size.top + 13);
    setViewSize(r, true);
    return true;
}

bool CFloatingDisplay::closeAfterTimeout(unsigned long nowTicks, bool holdOpen) {
    // The unsigned subtraction still gives the elapsed ticks across a wrap. Example: placed at
    // 1000, tick 1500 keeps the box, 1501 closes it.
    if (!shown || holdOpen || nowTicks - placedTicks <= kTimeoutTicks) return false;
    closeWindow();
    CRect around = size;
    invalidRect(around.inset(-2, -2));   // the outline and what the text may touch
    return true;
}

void CFloatingDisplay::draw(CDrawContext* context) {
    if (!shown || !context) return;
    context->saveGlobalState();
    context->setClipRect(size);
    const CPoint source(bitmapOffset.x, bitmapOffset.y + static_cast<int>(value));
    if (background)
        background->draw(context, CRect(CPoint(size.left, size.top), CPoint(background->getWidth(), background->getHeight())),
                         source, static_cast<float>(backgroundAlpha) / 255.0f);
    if (overlayBitmap)
        overlayBitmap->draw(context,
                            CRect(CPoint(size.left, size.top), CPoint(overlayBitmap->getWidth(), overlayBitmap->getHeight())),
                            CPoint(0, 0), 1.0f);
    context->setFontColor(kWhiteCColor);
    context->setFont(kNormalFontSmaller);
    // The outline is stroked without antialiasing; the saved mode is restored before the text is
    // drawn.
    const CDrawMode mode = context->getDrawMode();
    context->setDrawMode(kAliasing);
    context->setFrameColor(kWhiteCColor);
    context->setLineWidth(1);
    context->drawRect(size, kDrawStroked);
    context->setDrawMode(mode);
    for (int i = 0; i < kLineCount; ++i) {
        // Line i spans rows top + 12i to top + 12(i + 1); the clip rect set above cuts whatever
        // falls below the box.
        const CRect band(size.left, size.top + kLineHeight * i, size.right, size.top + kLineHeight * (i + 1));
        context->drawString(lines[i], band, kCenterText, true);   // clipped to its band
    }
    context->restoreGlobalState();
    setDirty(false);
}
