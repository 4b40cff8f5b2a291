// The rest of the front panel: the 42 sockets and the patch bay's knobs,
// the pool of 64 cord views and the floating value display; the cords are
// placed from the engine's routing by rebuildCables, which open calls once
// the panel stands.
#include <cstdlib>

#include "mycommon/controls/CMyKnob.h"
#include "mycommon/patchbay/CFloatingDisplay.h"
#include "mycommon/patchbay/CPatchCord.h"
#include "mycommon/patchbay/CPatchSocket.h"
#include "mycommon/skin/Skin.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CFrame.h"
#include "tarvon2/editor/panel/PanelBuilder.h"
#include "tarvon2/editor/TarvonGui.h"
#include "tarvon2/engine/Tarvon.h"

using namespace VSTGUI;

namespace {

float randomUnit() { return static_cast<float>(std::rand()) / 2147483648.0f; }

}  // namespace

bool TarvonGui::buildPatchBay(CFrame* target, PanelBuilder& b) {
    using namespace element;
    CPoint origin(0, 0);

    // Sockets: all draw SOCKET1's image, plain above and lit below.
    CBitmap* socketImage = b.image(SOCKET1);
    if (!socketImage) return false;
    socketCount = kSocketCount;
    for (int i = 0; i < socketCount; ++i) {
        sockets[i] = new CPatchSocket(skin->getRect(SOCKET1 + i), this, SOCKET1 + i,
                                      static_cast<int>(socketImage->getHeight() / 2), socketImage, origin);
        target->addView(sockets[i]);
        char name[256];
        if (engine) {
            engine->getSocketName(i, name);
            sockets[i]->setText(name);
        }
    }

    // The patch bay's knobs.
    for (int i = 0; i < kVcKnobs; ++i) {
        vcKnobs[i] = b.knob(VCKNOB1 + i);
        if (b.failed()) return false;
    }

    // The cord pool: hidden and unconnected until rebuildCables places them.
    cordCount = kCordViews;
    const CRect socketRect = skin->getRect(SOCKET1);
    for (int i = 0; i < cordCount; ++i) {
        cords[i] = new CPatchCord(socketRect, this, SOCKET1 + i, backgroundBitmap, target);
        cords[i]->setMouseEnabled(false);
        cords[i]->setCableID(i);
        if (cordPlugBitmap) cords[i]->setCordPlugBitmap(cordPlugBitmap);
        const float red = randomUnit(), green = randomUnit(), blue = randomUnit();
        cords[i]->setColor(red, green, blue, 0);
        cords[i]->setSoftShadow(settings.softShadows != 0);
        target->addView(cords[i]);
    }

    // The floating value display.
    CBitmap* displayImage = b.image(DISPBACKGROUND);
    if (!displayImage) return false;
    const CRect displayRect = skin->getRect(DISPBACKGROUND);
    floatingDisplay = new CFloatingDisplay(displayRect, this, DISPBACKGROUND,
                                           static_cast<int>(displayImage->getHeight() / displayRect.height()),
                                           static_cast<int>(displayRect.height()), displayImage, nullptr, origin,
                                           target);
    floatingDisplay->setMouseEnabled(false);
    floatingDisplay->closeWindow();
    target->addView(floatingDisplay);

    // The panel's centre, where the arrow sprite circles.
    const CRect frameRect = target->getViewSize();
    panelCentreX = static_cast<int>(frameRect.width() / 2);
    panelCentreY = static_cast<int>(frameRect.height() / 2);

    // The arrow, the about box and the intro ripple.
    buildOverlays(target, b);
    return true;
}

void TarvonGui::rebuildCables(bool jitter) {
    CPatchCord::setAntiAliasing(settings.antiAliasing != 0);
    if (!frame || !isOpened() || !engine) return;
    const Skin::Rgb tint = skin ? skin->getCableTintRgb() : Skin::Rgb{0, 0, 0};
    for (int i = 0; i < cordCount; ++i) {
        cords[i]->setType(cableType);
        cords[i]->setSoftShadow(settings.softShadows != 0);
        cords[i]->setTension(settings.cableTension);
        cords[i]->setTint(tint.r, tint.g, tint.b, 0);
    }
    // Cord k of the routing on view k. The routing may hold more cords than
    // there are views, and a patch file may name sockets the panel lacks:
    // such cords get no view.
    auto centre = [](const CRect& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); };
    int used = 0;
    const int count = engine->getConnectionCount();
    for (int k = 0; k < count && used < cordCount; ++k) {
        const connection_s c = engine->getConnection(k);
        CPatchSocket* out = getSocket(c.output);
        CPatchSocket* in = getSocket(c.input);
        if (!out || !in) continue;
        CPatchCord* cord = cords[used++];
        cord->setStartPoint(centre(out->getViewSize()));
        cord->setEndPoint(centre(in->getViewSize()));
        cord->Initialize(jitter);
        cord->setOutputSocket(c.output);
        cord->setInputSocket(c.input);
        if (settings.displayCables)
            cord->openWindow();
        else
            cord->closeWindow();
    }
    for (int i = used; i < cordCount; ++i) cords[i]->closeWindow();
    for (int i = 0; i < socketCount; ++i) sockets[i]->openWindow();
}
