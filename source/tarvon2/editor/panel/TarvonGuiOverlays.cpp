// The views laid over the panel that come from the bundle's and the
// skin's sprites: the easter-egg sprite, the arrow sprite, the about box
// and the intro ripple.
#include "mycommon/skin/Skin.h"
#include "mycommon/sprites/CAnimSprite.h"
#include "mycommon/sprites/CMyFX.h"
#include "mycommon/sprites/CMySplashScreen.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CFrame.h"
#include "tarvon2/editor/panel/PanelBuilder.h"
#include "tarvon2/editor/TarvonGui.h"
#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/registry/TarvonRegistry.h"

using namespace VSTGUI;

void TarvonGui::buildEasterEggSprite(CFrame* target) {
    easterEggSprite = nullptr;
    if (!easterEggBitmap || !backgroundBitmap) return;
    const int frameHeight = static_cast<int>(easterEggBitmap->getHeight() / 3);
    CRect r(0, 0, easterEggBitmap->getWidth(), frameHeight);
    // Starts just outside the panel's right edge, 16 above its bottom.
    r.offset(backgroundBitmap->getWidth(), backgroundBitmap->getHeight() - 16);
    CPoint origin(0, 0);
    easterEggSprite = new CAnimSprite(r, this, element::EASTER_EGG, 3, frameHeight, easterEggBitmap, backgroundBitmap,
                                      origin, target);
    // Made in any case; only in the frame when the engine has easter eggs on
    // (the editor releases it otherwise).
    easterEggInFrame = engine && engine->getEasterEggs() > 0;
    if (easterEggInFrame) target->addView(easterEggSprite);
}

void TarvonGui::releaseEasterEggSprite() {
    if (easterEggSprite && !easterEggInFrame) easterEggSprite->forget();
    easterEggSprite = nullptr;
    easterEggInFrame = false;
}

void TarvonGui::buildOverlays(CFrame* target, PanelBuilder& b) {
    using namespace element;
    CPoint origin(0, 0);
    // The arrow sprite, when the skin has one.
    arrowSprite = nullptr;
    if (CBitmap* arrowImage = b.image(SMALLARROW)) {
        const CRect arrowRect = skin->getRect(SMALLARROW);
        arrowSprite = new CAnimSprite(arrowRect, this, SMALLARROW,
                                      static_cast<int>(arrowImage->getHeight() / arrowRect.height()),
                                      static_cast<int>(arrowRect.height()), arrowImage, backgroundBitmap, origin, target);
        arrowSprite->setMouseEnabled(false);
        arrowSprite->closeWindow();
        target->addView(arrowSprite);
    }

    const CRect frameRect = target->getViewSize();

    // The about box, centred on the frame when it opens.
    aboutBox = nullptr;
    if (splashBitmap) {
        CRect open(0, 0, splashBitmap->getWidth(), splashBitmap->getHeight());
        open.offset(static_cast<int>(frameRect.width() - splashBitmap->getWidth()) / 2,
                    static_cast<int>(frameRect.height() - splashBitmap->getHeight()) / 2);
        aboutBox = new CMySplashScreen(skin->getRect(SPLASH), this, SPLASH, splashBitmap, backgroundBitmap, open, origin);
        if (scrollBitmap) {
            aboutBox->setScrollBitmap(scrollBitmap);
            CRect scroll(0, 0, scrollBitmap->getWidth(), 90);
            scroll.offset(32, 68);
            aboutBox->setScrollRect(scroll);
        }
        aboutBox->setVersionXY(17, 160);
        aboutBox->setSplashInfoXY(17, 173);
        aboutBox->setValue(0);
        target->addView(aboutBox);
        aboutBox->setSplashMode(0);
        if (engine) aboutBox->setVersionString(engine->getVersionString());
    }

    // The intro ripple over the middle half of the panel.
    CRect introRect(0, 0, panelWidth, panelHeight / 2);
    introRect.offset(0, panelHeight / 4);
    introEffect = new CMyFX(introRect);
    target->addView(introEffect);
    introEffect->setDirty(false);
}

void TarvonGui::easterEggCheck() {
    if (!engine || engine->getEasterEggs() <= 0 || !easterEggSprite || !easterEggInFrame) return;
    using namespace tarvon;
    for (int p : {kFilterCutoff, kFilterResonance, kEnvelopeMod, kVcfTracking, kAccentAmount, kMasterTuning})
        if (engine->getParameter(p) != 1.0f) return;
    easterEggSprite->openWindow();
}

