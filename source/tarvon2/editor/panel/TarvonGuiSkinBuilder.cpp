// Controls a skin describes itself: every entry with a user name that
// names a control class gets one such control, with the entry's three
// numbers as its image count, image height and style. The front panel is
// built from the element table instead; this serves skins that bring
// controls of their own.
#include <cstring>

#include "mycommon/controls/CMyMovieBitmap.h"
#include "mycommon/skin/Skin.h"
#include "platform/gui/CAnimKnob.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/CKickButton.h"
#include "platform/gui/COnOffButton.h"
#include "platform/gui/CSlider.h"
#include "platform/gui/CSwitch.h"
#include "tarvon2/editor/TarvonGui.h"

using namespace VSTGUI;

namespace {

// The control a user name asks for, or null for a name that asks for none.
// Names compare exactly.
CControl* makeNamedControl(const skin_entry_t& e, const CRect& r, CControlListener* listener, CBitmap* bitmap,
                           CBitmap* background) {
    const CPoint origin(0, 0);
    const char* n = e.name;
    if (!std::strcmp(n, "COnOffButton")) return new COnOffButton(r, listener, e.id, bitmap, e.p3);
    if (!std::strcmp(n, "CAnimKnob")) return new CAnimKnob(r, listener, e.id, e.p1, e.p2, bitmap, origin);
    if (!std::strcmp(n, "CVerticalSwitch"))
        return new CVerticalSwitch(r, listener, e.id, e.p1, e.p2, e.p3, bitmap, origin);
    if (!std::strcmp(n, "CHorizontalSwitch"))
        return new CHorizontalSwitch(r, listener, e.id, e.p1, e.p2, e.p3, bitmap, origin);
    if (!std::strcmp(n, "CMovieBitmap") || !std::strcmp(n, "CMyMovieBitmap"))
        return new CMyMovieBitmap(r, listener, e.id, e.p1, e.p2, bitmap, origin);
    // The toolkit's two-image toggle stands in for a movie button.
    if (!std::strcmp(n, "CMovieButton")) return new COnOffButton(r, listener, e.id, bitmap, 0);
    // Sliders show the panel under their handle.
    const CPoint backgroundOffset(r.left, r.top);
    if (!std::strcmp(n, "CHorizontalSlider"))
        return new CHorizontalSlider(r, listener, e.id, origin, e.p1, bitmap, background, backgroundOffset, e.p3);
    if (!std::strcmp(n, "CVerticalSlider"))
        return new CVerticalSlider(r, listener, e.id, origin, e.p1, bitmap, background, backgroundOffset, e.p3);
    if (!std::strcmp(n, "CKickButton")) return new CKickButton(r, listener, e.id, e.p2, bitmap, origin);
    if (!std::strcmp(n, "CRockerSwitch")) return new CRockerSwitch(r, listener, e.id, e.p2, bitmap, origin, e.p3 == 2);
    return nullptr;
}

}  // namespace

bool TarvonGui::buildGUI(CFrame* target) {
    skinControlCount = 0;
    if (!skin || !target) return true;
    for (int i = 0; i < skin->getSkinEntryCount() && skinControlCount < kMaxSkinControls; ++i) {
        const skin_entry_t* e = skin->getSkinEntry(i);
        if (!e || !e->name[0]) continue;
        const CRect r(e->x, e->y, e->x + e->width, e->y + e->height);
        CBitmap* bitmap = skin->getIndexedBitmap(skin->findBitmapIndex(e->bitmap));
        CControl* control = makeNamedControl(*e, r, this, bitmap, backgroundBitmap);
        if (!control) continue;
        skinControls[skinControlCount++] = control;
        target->addView(control);
    }
    return true;
}
