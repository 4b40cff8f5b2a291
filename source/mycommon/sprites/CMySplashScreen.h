#pragma once
// The about box. Closed, an invisible clickable area; a click (or
// openWindow) opens it over a larger rectangle showing a picture, a version
// line, an information line and a tall strip picture scrolling inside a
// window of it; another click closes it. Its value is 1 while open, 0
// while closed. A closing click on the link area opens the link in the
// web browser when the link is enabled.
#include "platform/gui/CControl.h"

class CMySplashScreen : public VSTGUI::CControl {
public:
    static constexpr int kTextSize = 256;
    static constexpr int kTextWidth = 280;   // the box a text line is centred in
    static constexpr int kTextHeight = 13;

    // `size` is the closed area; `picture` is drawn over `openRect`;
    // `background` and `offset` are kept but not used.
    CMySplashScreen(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag, VSTGUI::CBitmap* picture,
                    VSTGUI::CBitmap* background, const VSTGUI::CRect& openRect, const VSTGUI::CPoint& offset);
    CMySplashScreen(const CMySplashScreen& other);
    ~CMySplashScreen() override;
    CLASS_METHODS(CMySplashScreen, CControl)

    void draw(VSTGUI::CDrawContext* context) override;
    // The left button (any button while the override is set) opens a
    // closed box and closes an open one.
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

    // Scrolls the strip by one pixel; the editor calls it while the box is open.
    virtual void idle();
    virtual void setOverride(bool anyButton) { acceptAnyButton = anyButton; }
    virtual void openWindow();
    // Opens the box without a click; an open box keeps its scroll position.
    virtual void display();
    // Closes the box without a click.
    virtual void hide();
    virtual bool isWindowOpened() const { return value > 0; }
    virtual void setSplashMode(int mode) { splashMode = mode != 0; }
    virtual void setDisplayString(const char* text);
    virtual void setVersionString(const char* text);
    // The strip is counted while the box holds it.
    virtual void setScrollBitmap(VSTGUI::CBitmap* strip);
    // The strip's window, relative to the open rectangle's top-left corner.
    virtual void setScrollRect(const VSTGUI::CRect& r) { scrollRect = r; }
    virtual void setVersionXY(int x, int y) { versionX = x, versionY = y; }
    virtual void setSplashInfoXY(int x, int y) { infoX = x, infoY = y; }
    virtual void setClickableURL(bool enabled, const char* address);
    // In frame coordinates.
    virtual void setClickableURLRect(const VSTGUI::CRect& r) { linkRect = r; }
    // Moves the strip by n pixels, back to its top past its end; nothing
    // without a strip.
    virtual void scroll(int n);

    // The version text shown when the box has none of its own: the build's
    // version, set once by whoever knows it.
    static void setFallbackVersionString(const char* text);

    int getScrollPosition() const { return scrollPos; }
    const VSTGUI::CRect& getOpenRect() const { return openRect; }
    const VSTGUI::CRect& getClosedRect() const { return closedRect; }
    bool getSplashMode() const { return splashMode; }

private:
    VSTGUI::CRect openRect;
    VSTGUI::CRect closedRect;
    VSTGUI::CRect scrollRect;
    VSTGUI::CRect linkRect;
    VSTGUI::CPoint offset;               // kept for copies
    VSTGUI::CBitmap* backBitmap;         // kept for copies, not owned
    VSTGUI::CBitmap* stripBitmap = nullptr;
    int scrollPos = 0;
    int infoX = 17, infoY = 110;
    int versionX = 17, versionY = 160;
    bool linkEnabled = false;
    bool acceptAnyButton = false;
    bool splashMode = false;
    char displayString[kTextSize] = {};
    char versionString[kTextSize] = {};
    char linkAddress[kTextSize] = {};
};
