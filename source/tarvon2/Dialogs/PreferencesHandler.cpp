/*
 * Maps the preferences dialog's controls onto the engine's settings and the editor's GuiSettings.
 * update pushes the current values into the controls. valueChanged turns each report into a setter
 * call and then runs update, so after a change the controls show what the engine and settings now
 * hold. The three filter boxes act as a single choice by mode. The two spin boxes share one scale
 * between a count and a value 0..1.
 */
#include "tarvon2/Dialogs/PreferencesHandler.h"

#include <cstdio>

#include "mycommon/dialogbuilder/CMySpinBox.h"
#include "tarvon2/Dialogs/DialogPanel.h"
#include "tarvon2/editor/settings/GuiConfigFile.h"
#include "tarvon2/editor/settings/GuiSettings.h"
#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/registry/FilterModeNames.h"

using namespace VSTGUI;

namespace {

using P = PreferencesHandler;

// The filter models the dialog offers, by the box that names each: the
// three boxes take the three models in order.
struct FilterBox {
    int tag;
    int mode;
};
// Each box's mode comes from tarvon::filterModel with the box's index. boxName reads that mode's
// label from kFilterModeNames, so the row labels follow the same order.
constexpr FilterBox kFilterBoxes[] = {{P::kDiodeLadder, tarvon::filterModel(0)},
                                      {P::kMc202, tarvon::filterModel(1)},
                                      {P::kMc202Oversampled, tarvon::filterModel(2)}};
constexpr const char* boxName(int box) { return tarvon::kFilterModeNames[kFilterBoxes[box].mode].modelBox; }

const dialog_option_t labels[] = {
    {kDialogTitle, 0, "Preferences", 20, 8, 400, 32},
    {kDialogCheckBox, P::kAliasingFree, "Aliasing free Oscillators", 50, 64, 200, 16},
    {kDialogCheckBox, P::kDiodeLadder, boxName(0), 50, 96, 200, 16},
    {kDialogCheckBox, P::kMc202, boxName(1), 50, 112, 200, 16},
    {kDialogCheckBox, P::kMc202Oversampled, boxName(2), 50, 128, 200, 16},
    {kDialogCheckBox, P::kSyncToHost, "Sync to Host", 50, 160, 200, 16},
    {kDialogCheckBox, P::kConfirmClear, "Confirm pattern clear", 50, 176, 200, 16},
    {kDialogValueLabel, 0, "Max Polyphony", 300, 64, 140, 16},
    {kDialogSpinBox, P::kPolyphony, "", 450, 64, 67, 18},
    {kDialogValueLabel, 0, "Pitch Bend Range", 300, 80, 140, 16},
    {kDialogSpinBox, P::kBendRange, "", 450, 80, 67, 18},
    {kDialogShadedButton, P::kReset, "Reset", 360, 120, 160, 20},
    {kDialogShadedButton, P::kSaveDefaults, "Save Defaults", 360, 150, 160, 20},
    {kDialogShadedButton, P::kDone, "Done", 360, 180, 160, 20},
    {kDialogCloseBox, P::kCloseBox, "", P::kDialogWidth - 40, -5, 20, 20},
};
constexpr int label_count = sizeof labels / sizeof labels[0];

// These tops set the spin scale: value 0 is a count of 1 and value 1 is the top. For 32 voices,
// 0.5 gives 0.5 * 31 + 1 = 16.5, cut to 16.
constexpr int kMaxVoices = 32;
constexpr int kMaxBendRange = 48;

// A spin box's value 0..1 to a whole number 1..top (cut toward zero).
int spinToCount(float v, int top) { return static_cast<int>(v * static_cast<float>(top - 1) + 1.0f); }

}  // namespace

PreferencesHandler::PreferencesHandler(Tarvon* e, GuiSettings& s, CFrame* f)
    : DialogHandler(e, f, kDialogWidth, kDialogHeight, CColor(40, 40, 40, 250)), settings(s) {
    buildGUI();
    update();
}

PreferencesHandler::~PreferencesHandler() = default;

void PreferencesHandler::buildGUI() { body.build(this, labels, label_count); }

void PreferencesHandler::open() {
    body.show();
    openFlag = true;
    update();
}

void PreferencesHandler::close() {
    body.hide();
    openFlag = false;
}

void PreferencesHandler::setBox(int tag, bool on) {
    if (CControl* box = body.control(tag)) {
        box->setValue(on ? 1.0f : 0.0f);
        box->invalid();
    }
}

void PreferencesHandler::update() {
    if (!engine) return;
    setBox(kConfirmClear, settings.clearConfirm != 0);
    // Any nonzero engine value shows as a ticked box.
    setBox(kAliasingFree, engine->getOscillatorAliasingFree() != 0);
    setBox(kSyncToHost, engine->getSyncMode() != 0);
    // The three filter boxes act as one choice; a mode none of them names ticks none.
    const int mode = engine->getFilterMode();
    // All three boxes are cleared first, so the box an earlier mode ticked goes off.
    for (const FilterBox& f : kFilterBoxes) setBox(f.tag, false);
    for (const FilterBox& f : kFilterBoxes)
        if (f.mode == mode) setBox(f.tag, true);

    showCount(kPolyphony, "%d", engine->getMaxPolyphony(), kMaxVoices);
    showCount(kBendRange, "+/- %d st", engine->getPitchBendRange(), kMaxBendRange);
}

// A spin box shows a count 1..top as its text, and at the value that stands for it.
void PreferencesHandler::showCount(int tag, const char* format, int count, int top) {
    CControl* c = body.control(tag);
    // A missing control, or one that is not a CMySpinBox, is skipped, so the cast below only ever
    // meets a spin box.
    if (!c || !c->isTypeOf("CMySpinBox")) return;
    char text[CMySpinBox::kTextSize];
    // snprintf cuts the text to the spin box's buffer.
    std::snprintf(text, sizeof text, format, count);
    static_cast<CMySpinBox*>(c)->setText(text);
    // Example: bend range 12 of 48 sits at (12 - 1) / 47, about 0.234. A count of 1 sits at 0 and
    // the top count sits at 1.
    c->setValue(static_cast<float>(count - 1) / static_cast<float>(top - 1));
    c->invalid();
}

void PreferencesHandler::valueChanged(CControl* control) {
    if (!control || !engine) return;
    const float v = control->getValue();
    switch (control->getTag()) {
        // Check boxes flip the engine's setting instead of reading the box value. The update at
        // the end then sets the box to match the engine.
        case kAliasingFree: engine->setOscillatorAliasingFree(engine->getOscillatorAliasingFree() ? 0 : 1); break;
        case kDiodeLadder:
        case kMc202:
        case kMc202Oversampled:
            // The pressed box selects its mode, and update unticks the other two. Clicking an
            // already ticked box keeps it chosen, because update ticks it again.
            for (const FilterBox& f : kFilterBoxes)
                if (f.tag == control->getTag()) engine->setFilterMode(f.mode);
            break;
        case kSyncToHost: engine->setSyncMode(engine->getSyncMode() ? 0 : 1); break;
        case kConfirmClear: settings.clearConfirm = settings.clearConfirm ? 0 : 1; break;
        // The spin value turns back into a count, and the engine is handed it as is.
        case kPolyphony: engine->setMaxPolyphony(spinToCount(v, kMaxVoices)); break;
        case kBendRange: engine->setPitchBendRange(spinToCount(v, kMaxBendRange)); break;
        case kReset:
            // Reset reads both ini files again, and the update below shows the values they gave.
            engine->ReadConfig();
            ReadGuiConfig(engine->getPlugDir(), settings);
            break;
        // Saving changes nothing shown, so it returns before update.
        case kSaveDefaults: engine->WriteConfig(); return;
        case kCloseBox:
        // The panel has just left the frame, so update is skipped.
        case kDone: close(); return;
        default: break;
    }
    update();
}
