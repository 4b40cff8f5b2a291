/*
 * Keeps the advanced random settings in step with the dialog's controls and applies them to the
 * engine's current pattern. Controls write straight into advancedRandom through tag ranges.
 * partEnable and density map a part index 0..3 to the matching settings field. open copies the
 * current pattern into savedPattern, which Reset writes back. Randomize hands the settings, with
 * the pattern's length, to the pattern's own AdvancedRandom.
 */
#include "tarvon2/Dialogs/RandomHandler.h"

#include "platform/gui/CFrame.h"
#include "tarvon2/Dialogs/AdvancedRandomSettings.h"
#include "tarvon2/Dialogs/DialogPanel.h"
#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/pattern/TarvonPattern.h"

using namespace VSTGUI;

namespace {

using R = RandomHandler;

// The tags must match the enum's ranges: parts 1..4, densities 5..8, and notes 9..20 in semitone
// order C..B. update and valueChanged index the settings by tag minus each range's start.
const dialog_option_t labels[] = {
    {kDialogTitle, 0, "Advanced Random", 20, 8, 400, 32},
    {kDialogSeparator, 0, "", 20, 40, 602, 2},
    {kDialogTitle, 0, "Randomize", 50, 38, 200, 32},
    {kDialogTitle, 0, "Density", 300, 38, 200, 32},
    {kDialogTitle, 0, "Scale", 50, 190, 200, 32},
    {kDialogCheckBox, 1, "Pitch", 50, 64, 200, 16},
    {kDialogCheckBox, 2, "Gate", 50, 96, 200, 16},
    {kDialogCheckBox, 3, "Slide", 50, 128, 200, 16},
    {kDialogCheckBox, 4, "Accent", 50, 160, 200, 16},
    {kDialogSpinBox, 5, "", 300, 64, 67, 18},
    {kDialogSpinBox, 6, "", 300, 96, 67, 18},
    {kDialogSpinBox, 7, "", 300, 128, 67, 18},
    {kDialogSpinBox, 8, "", 300, 160, 67, 18},
    // The note boxes form a small keyboard: naturals below, sharps above between them.
    {kDialogCheckBox, 9, "C", 54, 244, 40, 16},
    {kDialogCheckBox, 11, "D", 99, 244, 40, 16},
    {kDialogCheckBox, 13, "E", 144, 244, 40, 16},
    {kDialogCheckBox, 14, "F", 189, 244, 40, 16},
    {kDialogCheckBox, 16, "G", 234, 244, 40, 16},
    {kDialogCheckBox, 18, "A", 279, 244, 40, 16},
    {kDialogCheckBox, 20, "B", 324, 244, 40, 16},
    {kDialogCheckBox, 10, "C#", 76, 224, 40, 16},
    {kDialogCheckBox, 12, "D#", 121, 224, 40, 16},
    {kDialogCheckBox, 15, "F#", 211, 224, 40, 16},
    {kDialogCheckBox, 17, "G#", 256, 224, 40, 16},
    {kDialogCheckBox, 19, "A#", 301, 224, 40, 16},
    {kDialogSeparator, 0, "", 20, 280, 602, 2},
    {kDialogShadedButton, R::kReset, "Reset", 35, 295, 100, 20},
    {kDialogShadedButton, R::kRandomize, "Randomize", 280, 295, 100, 20},
    {kDialogShadedButton, R::kDone, "Done", 394, 295, 100, 20},
    {kDialogCloseBox, R::kCloseBox, "", 500, 0, 20, 20},
};
constexpr int label_count = sizeof labels / sizeof labels[0];

constexpr int kParts = 4;
constexpr int kNotes = 12;

// The settings' fields in the order of the part boxes and density boxes.
int* partEnable(AdvancedRandom_t& s, int part) {
    // Every caller passes a part in 0..3, from the loops or from a checked tag range.
    int* fields[kParts] = {&s.pitchEnable, &s.gateEnable, &s.slideEnable, &s.accentEnable};
    return fields[part];
}
int* density(AdvancedRandom_t& s, int part) {
    int* fields[kParts] = {&s.noteDensity, &s.gateDensity, &s.slideDensity, &s.accentDensity};
    return fields[part];
}

}  // namespace

RandomHandler::RandomHandler(Tarvon* e, CFrame* f)
    : DialogHandler(e, f, kDialogWidth, kDialogHeight, CColor(40, 40, 40, 255)),
      CView(f ? static_cast<const CView&>(*f) : CView(CRect(0, 0, 0, 0))) {
    buildGUI();
}

RandomHandler::~RandomHandler() = default;

void RandomHandler::buildGUI() {
    setWantsIdle(true);
    // Every editor window that opens starts the dialog from its defaults.
    advancedRandom = advancedRandomDefaults();
    body.build(this, labels, label_count);
    update();
}

void RandomHandler::open() {
    // With no engine or no current pattern, savedPattern keeps what it held before.
    if (engine)
        if (TarvonPattern* current = engine->getCurrentPatternPtr()) savedPattern = *current;
    body.show();
    openFlag = true;
    update();
}

void RandomHandler::close() {
    body.hide();
    openFlag = false;
    if (body.getFrame()) body.getFrame()->invalid();   // the whole panel, as it was beneath
}

void RandomHandler::update() {
    auto set = [&](int tag, float value) {
        if (CControl* c = body.control(tag)) {
            c->setValue(value);
            c->invalid();
        }
    };
    // A density of 0..100 shows as 0..1; for example, 35 shows as 0.35. An enable shows as ticked
    // when it is above 0.
    for (int part = 0; part < kParts; ++part) {
        set(kPitchDensity + part, static_cast<float>(*density(advancedRandom, part)) / 100.0f);
        set(kPitchPart + part, *partEnable(advancedRandom, part) > 0 ? 1.0f : 0.0f);
    }
    for (int note = 0; note < kNotes; ++note) set(kFirstNote + note, advancedRandom.noteEnable[note] > 0 ? 1.0f : 0.0f);
}

void RandomHandler::valueChanged(CControl* control) {
    if (!control) return;
    const int t = control->getTag();
    const float v = control->getValue();
    TarvonPattern* current = engine ? engine->getCurrentPatternPtr() : nullptr;
    // A box value above 0.5 counts as ticked. A density comes back as v * 100 cut toward zero, so
    // 0.359 stores 35. Unlike the preferences dialog, no update follows a change.
    if (t >= kPitchPart && t < kPitchPart + kParts) {
        *partEnable(advancedRandom, t - kPitchPart) = v > 0.5f ? 1 : 0;
    } else if (t >= kPitchDensity && t < kPitchDensity + kParts) {
        *density(advancedRandom, t - kPitchDensity) = static_cast<int>(v * 100.0f);
    } else if (t >= kFirstNote && t < kFirstNote + kNotes) {
        advancedRandom.noteEnable[t - kFirstNote] = v > 0.5f ? 1 : 0;
    } else if (t == kReset) {
        // Reset copies the kept pattern over the current one and leaves the settings and controls
        // as they are.
        if (current) *current = savedPattern;
    } else if (t == kCloseBox || t == kDone) {
        close();
    } else if (t == kRandomize) {
        if (current) {
            // The settings carry the current pattern's length into AdvancedRandom.
            advancedRandom.length = current->getLength();
            current->AdvancedRandom(&advancedRandom);
        }
    }
}
