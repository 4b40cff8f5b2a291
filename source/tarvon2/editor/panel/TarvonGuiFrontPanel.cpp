// The front panel built from the skin, in stacking order: what is added
// later lies on top. Which elements may lack their image is the panel
// table's to say (elements/PanelTable.def). The patch bay and the views
// over the panel follow in TarvonGuiPatchBay.cpp, the menus in
// TarvonGuiMenus.cpp.
#include <string>

#include "mycommon/controls/CDirtyRect.h"
#include "mycommon/controls/CMyKnob.h"
#include "mycommon/controls/CMyMovieBitmap.h"
#include "mycommon/controls/CTextDisplay.h"
#include "mycommon/files/dirList.h"
#include "mycommon/skin/Skin.h"
#include "mycommon/text/TextHelpers.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CFontDesc.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/CKickButton.h"
#include "tarvon2/editor/panel/PanelBuilder.h"
#include "tarvon2/editor/TarvonGui.h"
#include "tarvon2/engine/Tarvon.h"

using namespace VSTGUI;

bool TarvonGui::buildFrame(CFrame* target) {
    if (!skin || !target) return false;
    using namespace element;
    PanelBuilder b(*skin, this, target, elements, element::kLastElementId + 1);
    auto abandon = [this] {
        skinValid = false;
        return false;
    };

    // 1. The ring of redraw views, below everything.
    midiLight.forget();
    for (int i = 0; i < kDirtyRects; ++i) {
        dirtyRects[i] = new CDirtyRect(CRect(0, 0, 0, 0), this, 0, nullptr);
        target->addView(dirtyRects[i]);
    }

    // 2. Main knobs.
    for (int id : {TUNINGKNOB, CUTOFFKNOB, RESONANCEKNOB, ENVMODKNOB, VCFTRACKINGKNOB, ACCENTKNOB, DISTORTKNOB,
                   VOLUMEKNOB, BOOSTKNOB})
        b.knob(id);
    if (b.failed()) return abandon();
    static_cast<CMyKnob*>(getElement(TUNINGKNOB))->setStickValue(0.5f);

    // 3. Sequencer keys.
    for (int id : {B_PATTERNCLEAR, B_RUNSTOP, B_AUTOADV, B_TIMEMODE, B_DOWN, B_UP, B_ACCENT, B_SLIDE, B_BACK, B_NEXT})
        b.kickButton(id);

    // 4. Step and note LEDs, sequencer LEDs.
    for (int i = 0; i < kNoteLeds; ++i) noteLeds[i] = b.led(NOTELED1 + i);
    for (int id : {AUTOADVLED, RUNSTOPLED, DOWNLED, UPLED, ACCENTLED, SLIDELED, TIMEMODELED}) b.led(id);

    // 5. Step section.
    b.prescaleSwitch(PRESCALESWITCH);
    b.digits(STEPDISPLAY, 2);

    // 6. The distortion switch, when the skin has one.
    b.onOffButton(DISTORTIONSWITCH);

    // 7. Panel switches and buttons.
    b.onOffButton(OPTIONCABLES);
    b.onOffButton(OPTIONMIDILEARN);
    b.kickButton(OPTIONFILTER);
    b.onOffButton(OPTIONAUX);
    b.onOffButton(OPTIONINFO);
    b.kickButton(OPTIONPANIC);
    b.onOffButton(PATTERNWRITEPROTECT);
    b.onOffButton(PATTERNLOCK);
    b.onOffButton(VCO2MODSWITCH);
    if (b.failed()) return abandon();

    // 8. Patch section over the PATCHBUTTON rectangle; no view draws its image.
    const CRect patchRect = skin->getRect(PATCHBUTTON);
    patchNameDisplay = new CTextDisplay(patchRect, this, 0, "Tarvon Patch", nullptr, 0);
    patchNameDisplay->setFont(kNormalFontSmaller);
    patchNameDisplay->setFontColor(kWhiteCColor);
    target->addView(patchNameDisplay);

    char folder[1024];
    copy_text(folder, (std::string(dataFolder) + "Tarvon Patches").c_str());
    check_path(folder);
    patchFolderList = new dirList();
    patchFolderList->setDirectory(folder);
    patchFolderList->setExtensionFilter("tarv");
    patchFolderList->refresh();

    makePatchMenu(target);

    patchButtonBitmap = new CBitmap(0, 0);
    patchButton = new CKickButton(patchRect, this, PATCHBUTTON, patchRect.height(), patchButtonBitmap);
    b.add(patchButton, PATCHBUTTON);
    nextPatchButton = b.kickButton(NEXTPATCHBUTTON);
    prevPatchButton = b.kickButton(PREVPATCHBUTTON);
    if (b.failed()) return abandon();

    // 9 - 12. Socket, pattern, filter and option menus with their buttons.
    makeSocketMenu(target);
    patternMenuButton = b.kickButton(PATTERNMENU);
    if (b.failed()) return abandon();
    makePatternMenu(target);
    makeFilterMenu(target);
    optionMenuButton = b.kickButton(OPTIONMENU);
    if (b.failed()) return abandon();
    makeOptionMenu(target);

    // 13. Tempo, pattern and length.
    b.rocker(TEMPOROCKER);
    b.digits(TEMPODIGITS, 3);
    b.rocker(PATTERNROCKER);
    b.digits(PATTERNDIGITS, 3);
    b.rocker(STEPSROCKER);
    b.digits(STEPSDIGITS, 2);

    // 14. The MIDI light, when the skin has one.
    midiLight.attach(b.led(MIDILED));

    // 15.
    for (int id : {SYNCSWITCH, MODESWITCH, NOTESWITCH}) b.twoWaySwitch(id);
    if (b.failed()) return abandon();

    // 16.
    buildEasterEggSprite(target);

    // 17. The triplet light, when the skin has one.
    b.litButton(TRIPLETBUTTON);

    // 18. Synthesis section.
    for (int id : {VCO1WAVE, VCO1PW, VCO1FM, VCO1FINE}) b.knob(id);
    b.kickButton(VCO1RANGE);
    for (int id : {VCO1LED16, VCO1LED8, VCO1LED4}) b.led(id);
    for (int id : {VCO2WAVE, VCO2PW, VCO2FM, VCO2FINE}) b.knob(id);
    b.kickButton(VCO2RANGE);
    for (int id : {VCO2LED16, VCO2LED8, VCO2LED4}) b.led(id);
    b.knob(GLIDEKNOB);
    b.knob(GATEKNOB);
    b.led(GATEACTIVELED);
    b.kickButton(TRIGGERBUTTON);
    b.led(TRIGGERSINGLE);
    b.led(TRIGGERMULTI);
    for (int id : {VCO1LEVEL, VCO2LEVEL, NOISELEVEL, AUXLEVEL}) b.knob(id);
    for (int id : {MGWAVE, MGFREQ, MGAMOUNT}) b.knob(id);
    for (int id : {MGRETRIG, MGAUDIO, MGVCO1DEST, MGVCO2DEST, MGVCFDEST, MGVCADEST, MGPW1DEST}) b.kickButton(id);
    for (int id : {MGRETRIGLED, MGAUDIOLED, MGVCO1LED, MGVCO2LED, MGVCFLED, MGVCALED, MGPW1LED}) b.led(id);
    b.onOffButton(MGBPMSYNC);
    b.knob(NGCOLOR);
    b.kickButton(SYNC12);
    b.kickButton(SYNC21);
    b.led(SYNC12LED);
    b.led(SYNC21LED);
    b.knob(ACCDECAY);
    b.knob(ACCVOLUME);
    b.kickButton(ACCMANUAL);
    b.led(ACCEXTLED);
    for (int id : {VCAATTACK, VCADECAY, VCASUSTAIN, VCARELEASE}) b.knob(id);
    b.led(VCATRIGGERLED);
    for (int id : {VCFATTACK, VCFDECAY, VCFSUSTAIN, VCFRELEASE}) b.knob(id);
    b.led(VCFTRIGGERLED);
    for (int id : {DELAYAMOUNT, DELAYFEEDBACK, DELAYLEFT, DELAYRIGHT}) b.knob(id);
    b.onOffButton(DELAYBPMSYNC);
    b.led(DELAYLED);
    if (b.failed()) return abandon();

    // 19. The pitch keyboard, when the skin has one.
    b.keyboard(PITCHKEYBOARD);

    // 20. The patch bay and the views over the panel.
    if (!buildPatchBay(target, b)) return abandon();
    return true;
}
