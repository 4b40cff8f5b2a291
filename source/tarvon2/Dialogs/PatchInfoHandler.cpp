/*
 * Drives the patch info dialog and its fade. open shows the panel and sets the target alpha to 1,
 * and close sets the target to 0. Each onIdle moves alpha halfway toward the target. A closing
 * fade hides the panel and clears the flags once alpha drops below 0.1. The text view takes the
 * engine's patch info at construction, in update and on every open.
 */
#include "tarvon2/Dialogs/PatchInfoHandler.h"

#include <cmath>

#include "platform/gui/CFrame.h"
#include "tarvon2/Dialogs/CMultipleLineText.h"
#include "tarvon2/Dialogs/DialogPanel.h"
#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/patch/TarvonPatchInfo.h"

using namespace VSTGUI;

namespace {

const dialog_option_t labels[] = {
    {kDialogTitle, 0, "Patch Info", 20, 8, 400, 32},
    {kDialogCloseBox, PatchInfoHandler::kCloseTag, "", 465, -5, 20, 20},
};
constexpr int label_count = sizeof labels / sizeof labels[0];

// Example: fading from alpha 1 toward 0, the steps give 0.5, 0.25, 0.125 and 0.0625. So the fourth
// idle call after close falls below kGone and hides the panel.
constexpr float kFadeRate = 0.5f;       // of the remaining way, per idle call
constexpr float kMostOpaque = 0.98f;    // the front panel always shows through a little
constexpr float kSettled = 0.01f;
constexpr float kGone = 0.1f;

const char* patchInfoText(Tarvon* engine) {
    TarvonPatchInfo* info = engine ? engine->getPatchInfo() : nullptr;
    // A missing engine or missing info gives empty text rather than a null pointer.
    return info ? info->text : "";
}

}  // namespace

PatchInfoHandler::PatchInfoHandler(Tarvon* e, CFrame* f)
    : DialogHandler(e, f, kDialogWidth, kDialogHeight, CColor(40, 40, 40, 255)),
      CView(f ? static_cast<const CView&>(*f) : CView(CRect(0, 0, 0, 0))) {
    buildGUI();
    update();
    alpha = 0;
    closing = false;
    openFlag = false;
}

PatchInfoHandler::~PatchInfoHandler() = default;

void PatchInfoHandler::buildGUI() {
    setWantsIdle(true);
    alpha = 0;
    // The panel starts fully transparent, so the first open fades in from nothing.
    body.panel()->setAlphaValue(alpha * kMostOpaque);
    body.build(this, labels, label_count);
    auto* text = new CMultipleLineText(CRect(32, 100, 500, 400), this, kTextTag);
    body.add(text);
    text->setText(patchInfoText(engine));
}

void PatchInfoHandler::open() {
    body.show();
    openFlag = true;
    closing = false;
    targetAlpha = 1;
    update();
}

void PatchInfoHandler::close() {
    closing = true;
    targetAlpha = 0;
}

void PatchInfoHandler::update() {
    CControl* view = body.control(kTextTag);
    if (view && view->isTypeOf("CMultipleLineText"))
        static_cast<CMultipleLineText*>(view)->setText(patchInfoText(engine));
}

void PatchInfoHandler::onIdle() {
    alpha += (targetAlpha - alpha) * kFadeRate;
    body.panel()->setAlphaValue(alpha * kMostOpaque);
    // Redraws only while alpha is more than 0.01 from its target. A settled panel is not
    // invalidated on every idle.
    if (std::fabs(targetAlpha - alpha) > kSettled) body.panel()->invalid();
    if (closing && alpha < kGone) {
        body.hide();
        openFlag = false;
        closing = false;
    }
}

void PatchInfoHandler::valueChanged(CControl* control) {
    // open sets closing back to false, so calling it during a fade-out turns the fade around.
    if (control && control->getTag() == kCloseTag) close();
}
