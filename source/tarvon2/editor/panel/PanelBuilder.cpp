/*
 * Turns skin elements into panel controls, with image() as the single gate that every factory goes
 * through. image() looks up the element's bitmap and rectangle and returns null when either is
 * unusable. A missing element that is not optional sets the abandoned flag, and from then on
 * image() returns null for every id, so no later factory call builds anything. Each factory works
 * out its frame count or frame height from the bitmap height and builds its control. It then hands
 * the control to add(), which puts it in the frame and records it in the editor's element table.
 */
#include "tarvon2/editor/panel/PanelBuilder.h"

#include <cmath>

#include "mycommon/controls/CIlluButton.h"
#include "mycommon/controls/CMyKnob.h"
#include "mycommon/controls/CMyMovieBitmap.h"
#include "mycommon/controls/CPitchKeyboard.h"
#include "mycommon/controls/CScrollDigits.h"
#include "mycommon/skin/Skin.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/CKickButton.h"
#include "platform/gui/COnOffButton.h"
#include "platform/gui/CSwitch.h"
#include "tarvon2/editor/elements/ElementTable.h"

using namespace VSTGUI;

namespace {
// Every control built here draws its image from the bitmap's top-left corner.
const CPoint kOrigin(0, 0);
}

PanelBuilder::PanelBuilder(const Skin& skin, CControlListener* listener, CFrame* frame, CControl** elements,
                           int elementCount)
    : skin(skin), listener(listener), frame(frame), elements(elements), elementCount(elementCount) {}

CRect PanelBuilder::rect(int id) const { return skin.getRect(id); }

CBitmap* PanelBuilder::image(int id) {
    // Once the build is abandoned, even optional elements get null, and missingElement keeps the
    // first id that failed.
    if (abandoned) return nullptr;
    const CRect r = rect(id);
    CBitmap* bitmap = skin.getBitmap(id);
    // An element without height or width, or an image without pixels, is missing.
    if (!bitmap || r.height() <= 0 || r.width() <= 0 || bitmap->getHeight() <= 0) bitmap = nullptr;
    // An optional element that is missing only returns null, so the caller skips it and the build
    // carries on.
    if (!bitmap && elementUse(id) != ElementUse::Optional) {
        abandoned = true;
        missingElement = id;
    }
    return bitmap;
}

void PanelBuilder::add(CControl* control, int id) {
    if (!control) return;
    // An id outside 0..elementCount-1 is still added to the frame but is not recorded in the
    // table.
    if (id >= 0 && id < elementCount) elements[id] = control;
    frame->addView(control);
}

CMyKnob* PanelBuilder::knob(int id) {
    CBitmap* bitmap = image(id);
    if (!bitmap) return nullptr;
    const CRect r = rect(id);
    // The image is a vertical film strip; for example, a 640-pixel image over a 32-pixel element
    // gives 20 frames. image() has already rejected a zero height, so the division is safe, and
    // integer truncation drops any partial frame at the bottom.
    const int frames = static_cast<int>(bitmap->getHeight() / r.height());
    auto* control = new CMyKnob(r, listener, id, frames, static_cast<int>(r.height()), bitmap, kOrigin);
    add(control, id);
    return control;
}

CKickButton* PanelBuilder::kickButton(int id) {
    CBitmap* bitmap = image(id);
    if (!bitmap) return nullptr;
    // The two button states are stacked, so a 40-pixel image gives 20-pixel states.
    auto* control = new CKickButton(rect(id), listener, id, bitmap->getHeight() / 2, bitmap, kOrigin);
    add(control, id);
    return control;
}

CMyMovieBitmap* PanelBuilder::led(int id) {
    CBitmap* bitmap = image(id);
    if (!bitmap) return nullptr;
    auto* control = new CMyMovieBitmap(rect(id), listener, id, 2, bitmap->getHeight() / 2, bitmap, kOrigin);
    add(control, id);
    return control;
}

COnOffButton* PanelBuilder::onOffButton(int id) {
    CBitmap* bitmap = image(id);
    if (!bitmap) return nullptr;
    // No frame height is worked out here; the button is given the whole bitmap.
    auto* control = new COnOffButton(rect(id), listener, id, bitmap, 0);
    add(control, id);
    return control;
}

CVerticalSwitch* PanelBuilder::twoWaySwitch(int id) {
    CBitmap* bitmap = image(id);
    if (!bitmap) return nullptr;
    auto* control = new CVerticalSwitch(rect(id), listener, id, 2, bitmap->getHeight() / 2, 2, bitmap, kOrigin);
    add(control, id);
    return control;
}

CHorizontalSwitch* PanelBuilder::prescaleSwitch(int id) {
    CBitmap* bitmap = image(id);
    if (!bitmap) return nullptr;
    // Four stacked positions, so an 80-pixel image gives 20 pixels per position.
    auto* control = new CHorizontalSwitch(rect(id), listener, id, 4, bitmap->getHeight() / 4, 4, bitmap, kOrigin);
    add(control, id);
    return control;
}

CRockerSwitch* PanelBuilder::rocker(int id) {
    CBitmap* bitmap = image(id);
    if (!bitmap) return nullptr;
    auto* control = new CRockerSwitch(rect(id), listener, id, bitmap->getHeight() / 3, bitmap, kOrigin, true);
    add(control, id);
    return control;
}

CScrollDigits* PanelBuilder::digits(int id, int count) {
    CBitmap* bitmap = image(id);
    if (!bitmap) return nullptr;
    CRect r = rect(id);
    // All ten digit images share the full image width and are stacked, so each is a tenth of the
    // height; a 200-pixel image gives 20-pixel digits.
    const int digitWidth = static_cast<int>(bitmap->getWidth());
    int xpos[3], ypos[3];
    for (int i = 0; i < 3; ++i) {
        // The three digit slots sit side by side on the element's top row; with left 100 and width
        // 12 they are at x = 100, 112 and 124.
        xpos[i] = static_cast<int>(r.left + i * digitWidth);
        ypos[i] = static_cast<int>(r.top);
    }
    r.bottom += 2;
    auto* control = new CScrollDigits(r, listener, id, 0, count, xpos, ypos, digitWidth,
                                      static_cast<int>(bitmap->getHeight() / 10), bitmap);
    add(control, id);
    return control;
}

CIlluButton* PanelBuilder::litButton(int id) {
    CBitmap* bitmap = image(id);
    if (!bitmap) return nullptr;
    const CRect r = rect(id);
    // Each state of the lit button is one element height tall.
    auto* control = new CIlluButton(r, listener, id, static_cast<int>(r.height()), bitmap, kOrigin);
    add(control, id);
    return control;
}

CPitchKeyboard* PanelBuilder::keyboard(int id) {
    CBitmap* bitmap = image(id);
    if (!bitmap) return nullptr;
    // The keyboard image holds four stacked states, each a quarter of the height.
    auto* control = new CPitchKeyboard(rect(id), listener, id, static_cast<int>(bitmap->getHeight() / 4), bitmap, kOrigin);
    add(control, id);
    return control;
}
