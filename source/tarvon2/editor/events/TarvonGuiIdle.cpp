// The host's idle call: what the engine posted from other threads is
// applied, the timed lights and animations step on the editor's tick
// clock, and the window repaints what changed. Every step compares the
// clock with a time stamp of its own; nothing here waits.
//
// Views mark themselves dirty when they change and the window repaints
// those regions only; the whole panel is repainted while the knobs glide
// after a patch change, during MIDI learn and while the intro runs.
#include <cmath>
#include <cstdlib>

#include "mycommon/controls/CMyMovieBitmap.h"
#include "mycommon/patchbay/CFloatingDisplay.h"
#include "mycommon/patchbay/CPatchCord.h"
#include "mycommon/patchbay/CPatchSocket.h"
#include "mycommon/sprites/CAnimSprite.h"
#include "mycommon/sprites/CMyFX.h"
#include "mycommon/sprites/CMySplashScreen.h"
#include "platform/gui/CFrame.h"
#include "tarvon2/editor/TarvonGui.h"
#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/patch/TarvonPatchInfo.h"
#include "tarvon2/pattern/TarvonPattern.h"
#include "tarvon2/registry/TarvonRegistry.h"

using namespace VSTGUI;

namespace {

constexpr long kSpriteStep = 50;     // sprites and the keyboard-light intro
constexpr long kRockerRepeat = 50;   // a held rocker repeats at most this often
constexpr long kBlinkStep = 200;     // run/stop light: 400 ms period, patch info: 800 ms
constexpr long kActivityStep = 100;  // activity lights follow the engine's flags
constexpr float kCordTimePerTick = 0.007f;
constexpr int kIntroFrames = 20;
constexpr int kEasterEggStop = -16;  // the sprite walks left until its left edge is here

// Milliseconds from `since` to `now`; negative while a time stamp lies
// ahead (a rocker's first repeat waits 300 ms). The tick count may wrap.
long elapsed(unsigned long nowTicks, unsigned long since) { return static_cast<long>(nowTicks - since); }

// The keyboard-light intro: per frame, which of the 21 white and 15 black
// key lights are on. All flash once, then a pair of lights runs up the
// white keys and back down the black keys.
constexpr const char* kIntroWhite[kIntroFrames] = {
    "111111111111111111111", "110000000000000000000", "001100000000000000000", "000011000000000000000",
    "000000110000000000000", "000000001100000000000", "000000000011000000000", "000000000000110000000",
    "000000000000001100000", "000000000000000011000", "000000000000000000110", "000000000000000000001",
    "000000000000000000000", "000000000000000000000", "000000000000000000000", "000000000000000000000",
    "000000000000000000000", "000000000000000000000", "000000000000000000000", "000000000000000000000",
};
constexpr const char* kIntroBlack[kIntroFrames] = {
    "111111111111111", "000000000000000", "000000000000000", "000000000000000", "000000000000000",
    "000000000000000", "000000000000000", "000000000000000", "000000000000000", "000000000000000",
    "000000000000000", "000000000000000", "000000000000001", "000000000000110", "000000000011000",
    "000000001100000", "000000110000000", "000011000000000", "001100000000000", "110000000000000",
};
constexpr int kWhiteNotes[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kBlackNotes[5] = {1, 3, 6, 8, 10};

}  // namespace

void TarvonGui::idle() {
    // The dialog is looked at first: an alert of a failed open ends here too.
    finishAnsweredDialog();
    // The answer's command may have made the host ask for a close: the panel
    // stays as it is until this call ends and closes it.
    if (closeNoted()) return;
    if (!frame || !isOpened() || !panelBuilt || !engine) return;
    claimEditorThread();
    applyInbox();
    const unsigned long t = now();

    // While MIDI notes select patterns the step shown follows the pattern;
    // the keyboard-light intro has the note lights to itself while it plays.
    const bool introPlaying = eggCounter <= kIntroFrames && noteLeds[0] && engine->getEasterEggs() > 0;
    if (engine->getMidiMode() == 0 && !introPlaying) UpdatePatternSection();
    if (engine->getMidiLearn()) frame->invalidFrameRect(frame->getViewSize());

    midiLight.putOutWhenDue(t);

    // The tempo display follows the engine's tempo, which the host may set;
    // whole beats per minute, rounded (a stored 120 reads back as 119.99...).
    if (CControl* tempo = getElement(element::TEMPODIGITS))
        tempo->setValue(static_cast<float>(std::floor(engine->getTempo() + 0.5)));

    showSocketUnderMouse(t);
    stepCords(t);

    // Knobs glide for 500 ms after a program change.
    if (elapsed(t, knobAnimationTick) > static_cast<long>(kKnobAnimationTicks))
        stopKnobAnimation();
    else
        RedrawAll();

    if (floatingDisplay) {
        floatingDisplay->nextPixmap();
        closeFloatingDisplayAfterTimeout(t);
        if (floatingDisplay->isWindowOpened()) floatingDisplay->setDirty(true);
    }

    stepSprites(t);
    repeatRockers(t);
    blinkLights(t);
    showActivity(t);

    if (aboutBox && aboutBox->isWindowOpened()) {
        if (scrollBitmap) aboutBox->setScrollBitmap(scrollBitmap);
        aboutBox->scroll(1);
        aboutBox->setDirty(true);
    }
    if (introEffect && introEffect->isAnimationRunning()) RedrawAll();

    ++idleCount;
    AEffGUIEditor::idle();
}

void TarvonGui::showSocketUnderMouse(unsigned long t) {
    // The name of the socket under the pointer, while nothing else is shown.
    if (!floatingDisplay || floatingDisplay->isWindowOpened()) return;
    const CPoint where = frame->getCurrentMouseLocation();
    const double width = floatingDisplay->getViewSize().width();
    for (int i = 0; i < socketCount; ++i) {
        CPatchSocket* socket = sockets[i];
        if (!socket->hitTest(where)) continue;
        const CRect& r = socket->getViewSize();
        floatingDisplay->moveTo(static_cast<int>(std::trunc(r.left + (r.right - r.left) / 2.0 - width / 2.0 - 2.0)),
                                static_cast<int>(std::trunc(r.bottom)));
        floatingDisplay->openWindow();
        const socket_row_t* row = engine->getSocketPtr(i);
        floatingDisplay->setDisplayName(row && (row->kind & socket_row_t::Input) ? "INPUT" : "OUTPUT");
        floatingDisplay->setDisplayText(socket->getText());
        floatingDisplayTick = t;
        floatingDisplay->restartTimeout(t);
    }
}

void TarvonGui::stepCords(unsigned long t) {
    // The loose end of a dragged cord stays where the pointer left it.
    if (draggedCord >= 0 && draggedCord < cordCount) {
        cords[draggedCord]->setEndPoint(CPoint(dragPointX, dragPointY));
        cords[draggedCord]->setDirty(true);
    }

    // The window's movement pushes the cords the other way.
    long x = 0, y = 0, dx = 0, dy = 0;
    if (windowPosition(x, y)) {
        if (!firstIdle) {
            dx = x - static_cast<long>(lastWindowX);
            dy = y - static_cast<long>(lastWindowY);
        }
        lastWindowX = x;
        lastWindowY = y;
        firstIdle = 0;
    }

    // The spring's time step grows with the time since the last step (the
    // cord keeps it at most 0.9).
    const unsigned long stepTicks = now();
    const float dt = static_cast<float>(std::labs(elapsed(stepTicks, cordTick))) * kCordTimePerTick;
    const bool swing = settings.antiAliasing != 0 || draggedCord >= 0;
    for (int i = 0; i < cordCount; ++i) {
        CPatchCord* cord = cords[i];
        if (!cord->isWindowOpened()) continue;
        cord->setTimestep(dt);
        cord->UpdateCord(swing);
        if (settings.antiAliasing) {
            const float a = static_cast<float>(std::rand() % 20) / 20.0f;
            const float b = static_cast<float>(std::rand() % 20) / 20.0f;
            cord->offsetControlPoint(static_cast<int>(-dx * a), static_cast<int>(-dy * b));
        }
        if (cord->getAnimating()) cord->setDirty(true);
    }
    cordTick = stepTicks;
}

void TarvonGui::stepSprites(unsigned long t) {
    if (elapsed(t, eggTick) <= kSpriteStep || engine->getEasterEggs() <= 0) return;
    if (arrowSprite && engine->getMidiLearn() && arrowSprite->isWindowOpened()) {
        arrowSprite->moveTo(panelCentreX, panelCentreY);
        arrowSprite->nextPixmap();
    }
    if (easterEggSprite && easterEggSprite->isWindowOpened() && easterEggSprite->getViewSize().left > kEasterEggStop) {
        easterEggSprite->move(-1, 0);
        easterEggSprite->nextPixmap();
    }
    if (eggCounter < kIntroFrames && noteLeds[0]) {
        for (int d = 0; d < 21; ++d)
            if (CMyMovieBitmap* led = noteLeds[kWhiteNotes[d % 7] + 12 * (d / 7)])
                led->setValue(kIntroWhite[eggCounter][d] == '1' ? 1.0f : 0.0f);
        for (int d = 0; d < 15; ++d)
            if (CMyMovieBitmap* led = noteLeds[kBlackNotes[d % 5] + 12 * (d / 5)])
                led->setValue(kIntroBlack[eggCounter][d] == '1' ? 1.0f : 0.0f);
    }
    // After the last frame the lights show the edited step again.
    if (eggCounter <= kIntroFrames && ++eggCounter == kIntroFrames + 1) refreshPanel();
    eggTick = t;
}

void TarvonGui::repeatRockers(unsigned long t) {
    using namespace element;
    if (elapsed(t, tempoRockerTick) > kRockerRepeat) {
        tempoRockerTick = t;
        const float v = elementValue(TEMPOROCKER);
        if (v != 0.0f) {
            engine->setTempo(engine->getTempo() - v);
            if (CControl* digits = getElement(TEMPODIGITS)) {
                digits->setValue(static_cast<float>(engine->getTempo()));
                // The host's tempo parameter covers 25 to 250 BPM; a tempo
                // beyond that changes without automation, which could only
                // carry a value outside 0..1.
                const float automated = (digits->getValue() - 25.0f) / 225.0f;
                if (automated >= 0.0f && automated <= 1.0f) setParameterAutomated(tarvon::kTempo, automated);
                digits->setDirty(true);
            }
        }
    }
    TarvonPattern* pattern = engine->getCurrentPatternPtr();
    if (elapsed(t, stepsRockerTick) > kRockerRepeat) {
        stepsRockerTick = t;
        const float v = elementValue(STEPSROCKER);
        if (v != 0.0f && pattern) {
            pattern->setLength(static_cast<int>(std::trunc(elementValue(STEPSDIGITS) - v)));
            if (CControl* digits = getElement(STEPSDIGITS)) digits->setValue(static_cast<float>(pattern->GetLength()));
        }
    }
    if (elapsed(t, patternRockerTick) > kRockerRepeat) {
        patternRockerTick = t;
        const float v = elementValue(PATTERNROCKER);
        if (v != 0.0f) {
            engine->setCurrentPattern(static_cast<int>(std::trunc(elementValue(PATTERNDIGITS) - v)));
            setPatternDigits(engine->getCurrentPattern());
            UpdatePatternSection();
        }
    }
}

void TarvonGui::blinkLights(unsigned long t) {
    if (elapsed(t, blinkTick) > kBlinkStep) {
        blinkPhase = 1.0f - blinkPhase;
        if (blinkPhase == 1.0f) blinkPhase2 = 1.0f - blinkPhase2;
        blinkTick = t;
    }
    if (CControl* runStop = getElement(element::RUNSTOPLED)) runStop->setValue(engine->getRunStop() ? blinkPhase : 0.0f);
    if (CControl* info = getElement(element::OPTIONINFO)) {
        const TarvonPatchInfo* patchInfo = engine->getPatchInfo();
        info->setValue(patchInfo && patchInfo->hasPatchInfo() ? blinkPhase2 : 0.0f);
    }
}

void TarvonGui::showActivity(unsigned long t) {
    // Not while the user works a control or a cord: the lights would redraw
    // the cords under the pointer.
    if (draggedCord >= 0 || editedTag != -1 || elapsed(t, ledTick) <= kActivityStep) return;
    ledTick = now();
    using namespace element;
    auto show = [this](int id, int flag) {
        CControl* led = getElement(id);
        if (!led) return;
        const float v = static_cast<float>(flag);
        if (led->getValue() == v) return;
        led->setValue(v);
        addCableDirtyRect(led->getViewSize());
    };
    show(GATEACTIVELED, engine->getGateActive());
    show(VCATRIGGERLED, engine->getVegTrigger());
    engine->setVegTrigger(0);
    show(VCFTRIGGERLED, engine->getMegTrigger());
    engine->setMegTrigger(0);
    show(ACCEXTLED, engine->getAccentActive());
    engine->setAccentActive(0);
    midiLight.showActivity(engine->getMidiActivity());
    engine->setMidiActivity(0);
}

bool TarvonGui::windowPosition(long& x, long& y) {
    if (clock) return clock->windowPosition(x, y);
    return getWindowScreenPosition(x, y);
}
