#pragma once
// The small box that floats over the panel next to the control being
// worked: a heading and a value line over a faded background picture,
// with a thin white outline. It takes no mouse input, keeps itself inside
// the frame when placed with moveTo, and closes itself a moment after it
// was last placed, on the caller's clock (the editor's tick count).
#include "platform/gui/CControl.h"

namespace VSTGUI {
class CFrame;
}

class CFloatingDisplay : public VSTGUI::CControl {
public:
    static constexpr int kLineCount = 2;
    static constexpr int kLineSize = 256;
    static constexpr int kLineHeight = 12;
    static constexpr int kBackgroundAlpha = 180;   // of 255
    // How long the box stays up after it was last placed, in ticks (ms).
    static constexpr unsigned long kTimeoutTicks = 500;

    // The background is a strip of frameCount pictures, frameHeight high;
    // the overlay (may be null) is drawn over it at full opacity. The
    // frame is not kept. The box starts hidden, with empty lines.
    CFloatingDisplay(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag, int frameCount,
                     int frameHeight, VSTGUI::CBitmap* background, VSTGUI::CBitmap* overlay,
                     const VSTGUI::CPoint& offset, VSTGUI::CFrame* frame);
    CFloatingDisplay(const CFloatingDisplay& display);
    ~CFloatingDisplay() override;

    CLASS_METHODS(CFloatingDisplay, VSTGUI::CControl)
    void draw(VSTGUI::CDrawContext* context) override;
    // A box 13 high, as wide as six pixels a character of the longest line
    // (at least 40), centred on its old left edge. Always true.
    bool sizeToFit();

    // The heading and the value line; at most kLineSize - 1 bytes each.
    void setDisplayName(const char* text);
    void setDisplayText(const char* text);
    const char* getLine(int i) const { return (i >= 0 && i < kLineCount) ? lines[i] : ""; }

    // Top-left corner to (x, y), then pushed back inside the frame.
    void moveTo(int x, int y);
    virtual void move(int dx, int dy);   // not kept inside the frame
    virtual int getxpos() const { return static_cast<int>(size.left); }
    virtual int getypos() const { return static_cast<int>(size.top); }
    virtual void openWindow();
    virtual void closeWindow();
    bool isWindowOpened() const { return shown; }
    // Steps through the background strip; no redraw is asked for.
    virtual void nextPixmap();
    virtual void previousPixmap();
    void saveBackground(VSTGUI::CDrawContext*) {}
    void restoreBackground(VSTGUI::CDrawContext*) {}
    // The widest of the lines: in pixels of the box's font with a context,
    // in characters without one.
    int getMaxLineWidth(VSTGUI::CDrawContext* context);

    // The time-out: restartTimeout when the box is placed and shown;
    // closeAfterTimeout, at every idle step, hides an open box once more
    // than kTimeoutTicks have passed since, unless it is held open (the
    // editor holds it during MIDI learn), and repaints where it was.
    // True when it closed the box. Ticks may wrap around.
    void restartTimeout(unsigned long nowTicks) { placedTicks = nowTicks; }
    bool closeAfterTimeout(unsigned long nowTicks, bool holdOpen);

private:
    VSTGUI::CPoint bitmapOffset;
    VSTGUI::CBitmap* overlayBitmap;
    int lineCount = kLineCount;
    int frameCount;
    int frameHeight;
    int stripHeight;
    bool shown = false;
    int backgroundAlpha = kBackgroundAlpha;
    char lines[kLineCount][kLineSize] = {};
    unsigned long placedTicks = 0;
};
