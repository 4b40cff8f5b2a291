/*
 * A box that switches between closedRect and the larger openRect: display or a click opens it, and
 * a second click closes it and opens linkAddress when the click lies in linkRect. While open, draw
 * paints the background over openRect, the version and info texts at their own offsets, and a
 * window of the strip bitmap that idle scrolls by one pixel per call. Texts live in fixed buffers
 * and are cut on copy. The strip bitmap is counted with remember and forget, each box holding one
 * reference.
 */
#include "mycommon/sprites/CMySplashScreen.h"

#include <string>

#include "mycommon/dialogs/Alerts.h"
#include "mycommon/text/TextHelpers.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CDrawContext.h"
#include "platform/gui/CFontDesc.h"
#include "platform/gui/CViewContainer.h"

using namespace VSTGUI;

namespace {

// The build's version text, for boxes without one of their own.
std::string& fallbackVersion() {
    // Shared by every box; a box with an empty version text draws this one.
    static std::string text;
    return text;
}

// Texts longer than the box's fields are cut.
void copyText(char (&dst)[CMySplashScreen::kTextSize], const char* src) { copy_text(dst, src ? src : ""); }

}  // namespace

CMySplashScreen::CMySplashScreen(const CRect& size, CControlListener* listener, int tag, CBitmap* picture,
                                 CBitmap* background, const CRect& open, const CPoint& offsetPoint)
    : CControl(size, listener, tag, picture),
      openRect(open),
      closedRect(size),
      offset(offsetPoint),
      backBitmap(background) {
    value = 0;
    setWantsIdle(true);
}

CMySplashScreen::CMySplashScreen(const CMySplashScreen& o)
    : CControl(o),
      openRect(o.openRect),
      closedRect(o.closedRect),
      scrollRect(o.scrollRect),
      linkRect(o.linkRect),
      offset(o.offset),
      backBitmap(o.backBitmap),
      stripBitmap(o.stripBitmap),
      scrollPos(o.scrollPos),
      infoX(o.infoX),
      infoY(o.infoY),
      versionX(o.versionX),
      versionY(o.versionY),
      linkEnabled(o.linkEnabled),
      acceptAnyButton(o.acceptAnyButton),
      splashMode(o.splashMode) {
    // The copy takes its own reference, so each destructor may call forget.
    if (stripBitmap) stripBitmap->remember();
    copyText(displayString, o.displayString);
    copyText(versionString, o.versionString);
    copyText(linkAddress, o.linkAddress);
}

CMySplashScreen::~CMySplashScreen() {
    if (stripBitmap) stripBitmap->forget();
}

void CMySplashScreen::setFallbackVersionString(const char* text) { fallbackVersion() = text ? text : ""; }

void CMySplashScreen::setDisplayString(const char* text) { copyText(displayString, text); }

void CMySplashScreen::setVersionString(const char* text) { copyText(versionString, text); }

void CMySplashScreen::setClickableURL(bool enabled, const char* address) {
    linkEnabled = enabled;
    copyText(linkAddress, address);
}

void CMySplashScreen::setScrollBitmap(CBitmap* strip) {
    if (strip == stripBitmap) return;
    // Remembering the new strip before forgetting the old keeps exactly one reference per box.
    if (strip) strip->remember();
    if (stripBitmap) stripBitmap->forget();
    stripBitmap = strip;
}

void CMySplashScreen::idle() { scroll(1); }

void CMySplashScreen::openWindow() { display(); }

void CMySplashScreen::display() {
    // Opening an already open box keeps its scroll position; a closed box starts from the top.
    if (!(value > 0)) scrollPos = 0;
    setMouseableArea(openRect);
    setViewSize(openRect, true);
    value = 1;
    setDirty(true);
}

void CMySplashScreen::hide() {
    scrollPos = 0;
    setMouseableArea(closedRect);
    setViewSize(closedRect, true);
    value = 0;
    setDirty(true);
}

void CMySplashScreen::scroll(int n) {
    if (!stripBitmap) return;
    scrollPos += n;
    // Past the last full window the strip starts over: under a 100-pixel window, a 300-pixel strip
    // goes from 201 back to 0.
    if (scrollPos > static_cast<int>(stripBitmap->getHeight() - scrollRect.height())) scrollPos = 0;
}

CMouseEventResult CMySplashScreen::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // Other buttons are left unhandled unless acceptAnyButton is set.
    if (!buttons.isLeftButton() && !acceptAnyButton) return kMouseEventNotHandled;
    // Unlike display and hide, a click tells the listener through valueChanged.
    if (value == 0) {
        setViewSize(openRect, true);
        value = 1;
        valueChanged();
        scrollPos = 0;
    } else {
        setViewSize(closedRect, true);
        value = 0;
        valueChanged();
        // The click point is turned into frame coordinates before being tested against linkRect.
        CPoint inFrame = where;
        localToFrame(inFrame);
        if (linkEnabled && linkRect.pointInside(inFrame)) myOpenURL(linkAddress);
    }
    setDirty(true);
    invalid();
    if (getParentView()) getParentView()->invalid();   // the panel under a closing box
    return kMouseEventHandled;
}

void CMySplashScreen::draw(CDrawContext* context) {
    // The mouse area follows whatever size the view has at this draw.
    setMouseableArea(size);
    if (value != 0 && getBackground()) {
        getBackground()->draw(context, openRect, CPoint(0, 0), 1.0f);
        context->setFontColor(kWhiteCColor);
        context->setLineWidth(1);
        context->setDrawMode(kAntiAliasing);
        context->setFont(kNormalFont, 12, kBoldFace);
        const auto line = [&](const char* text, int x, int y) {
            // Each text is centred in a kTextWidth by kTextHeight box placed at its x, y offset
            // inside openRect.
            CRect r(0, 0, kTextWidth, kTextHeight);
            r.offset(openRect.left + x, openRect.top + y);
            context->drawString(text, r, kCenterText, true);
        };
        line(versionString[0] ? versionString : fallbackVersion().c_str(), versionX, versionY);
        if (displayString[0]) line(displayString, infoX, infoY);
        if (stripBitmap) {
            CRect window = scrollRect;
            window.offset(openRect.left, openRect.top);
            // The strip is drawn from row scrollPos into scrollRect, moved into the open box.
            stripBitmap->draw(context, window, CPoint(0, scrollPos), 1.0f);
        }
    }
    setDirty(false);
}
