// The panel shows the engine's state after it changed as a whole (a chunk
// from the host, a patch load): controls, lights, digits, switches, cords
// and the option menu's state texts; and only what changed is repainted.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "PanelRig.h"
#include "mycommon/menus/CMyOptionMenu.h"
#include "platform/vst/VstAbi.h"
#include "tarvon2/patch/TarvonPatch.h"
#include "tarvon2/pattern/TarvonPattern.h"

namespace {

using paneltest::PanelRig;

// A second instance's state as the host would save it.
std::vector<char> chunkOf(TarvonEdit* engine) {
    void* data = nullptr;
    const VstInt32 size = engine->getChunk(&data, false);
    const char* bytes = static_cast<const char*>(data);
    return std::vector<char>(bytes, bytes + size);
}

TEST(Refresh, AChunkFromTheHostReachesEveryPartOfThePanel) {
    PanelRig rig;
    // The state to load, made in another instance of the plug-in.
    TarvonEdit other(&editortest::hostCallback);
    other.setParameter(1, 0.25f);   // cutoff
    other.setParameter(16, 1.0f);   // VCO-1 range 4': the light named VCO1LED16
    other.setParameter(58, 1.0f);   // MG retrigger light
    other.setCurrentPattern(5);
    TarvonPattern* pattern = other.getCurrentPatternPtr();
    pattern->setLength(12);
    pattern->setPrescale(3);
    pattern->FetchNote(0)->setNote(9);
    pattern->FetchNote(0)->setFlags(step_t::kGate | step_t::kAccent);
    other.setMidiMode(1);
    other.setAuxInput(1);
    const int out = rig.nthSocket(false, 0), in = rig.nthSocket(true, 0);
    ASSERT_TRUE(other.MakeConnection(out, in));
    std::vector<char> chunk = chunkOf(&other);

    // The host hands it over from its own thread; the next idle shows it.
    std::thread host([&] { rig.engine->dispatcher(effSetChunk, 0, static_cast<VstIntPtr>(chunk.size()), chunk.data(), 0); });
    host.join();
    rig.engine->setEditNote(0);
    rig.idleAfter(10);

    EXPECT_FLOAT_EQ(rig.element(element::CUTOFFKNOB)->getValue(), 0.25f);
    EXPECT_FLOAT_EQ(rig.element(element::VCO1LED16)->getValue(), 1.0f);
    EXPECT_FLOAT_EQ(rig.element(element::VCO1LED8)->getValue(), 0.0f);
    EXPECT_FLOAT_EQ(rig.element(element::MGRETRIGLED)->getValue(), 1.0f);
    EXPECT_FLOAT_EQ(rig.element(element::PATTERNDIGITS)->getValue(), 5.0f);
    EXPECT_FLOAT_EQ(rig.element(element::STEPSDIGITS)->getValue(), 12.0f);
    EXPECT_FLOAT_EQ(rig.element(element::PRESCALESWITCH)->getValue(), 1.0f);
    EXPECT_FLOAT_EQ(rig.element(element::MODESWITCH)->getValue(), 1.0f);
    EXPECT_FLOAT_EQ(rig.element(element::OPTIONAUX)->getValue(), 1.0f);
    for (int i = 0; i < 36; ++i)
        EXPECT_FLOAT_EQ(rig.element(element::NOTELED1 + i)->getValue(), i == 9 ? 1.0f : 0.0f) << i;
    EXPECT_FLOAT_EQ(rig.element(element::TIMEMODELED)->getValue(), 1.0f);
    EXPECT_FLOAT_EQ(rig.element(element::ACCENTLED)->getValue(), 1.0f);
    EXPECT_FLOAT_EQ(rig.element(element::SLIDELED)->getValue(), 0.0f);
    ASSERT_EQ(rig.shownCords().size(), 1u);
    EXPECT_EQ(rig.shownCords()[0]->getOutputSocket(), out);
    EXPECT_EQ(rig.shownCords()[0]->getStartPoint(), rig.socketCentre(out));
    EXPECT_EQ(rig.shownCords()[0]->getEndPoint(), rig.socketCentre(in));
}

// The regions invalid after a refresh, turned from the views' dirty marks.
std::vector<VSTGUI::CRect> repaintedBy(PanelRig& rig) {
    rig.frame()->updateDirty(nullptr);
    rig.editor->UpdateGUI();
    rig.frame()->idle();
    return rig.frame()->getInvalidRects();
}

bool covers(const std::vector<VSTGUI::CRect>& regions, const VSTGUI::CRect& r) {
    for (const VSTGUI::CRect& region : regions)
        if (region.rectOverlap(r)) return true;
    return false;
}

TEST(Refresh, OnlyWhatChangedIsRepainted) {
    PanelRig rig;
    // Let the opening's intro lights and redraws pass.
    for (int i = 0; i < 30; ++i) rig.idleAfter(60);
    const VSTGUI::CRect knob = rig.element(element::ENVMODKNOB)->getViewSize();

    // Nothing changed: the knob is not repainted, and no region is larger
    // than a control (the range lights and the step display are always redrawn).
    std::vector<VSTGUI::CRect> regions = repaintedBy(rig);
    EXPECT_FALSE(covers(regions, knob));
    for (const VSTGUI::CRect& r : regions) EXPECT_LE(r.width() * r.height(), 40.0 * 40.0);

    // One parameter changed behind the panel's back: its knob is repainted too.
    rig.engine->getCurrentPatch()->setParameter(3, 0.9f);
    regions = repaintedBy(rig);
    EXPECT_TRUE(covers(regions, knob));
    for (const VSTGUI::CRect& r : regions) EXPECT_LE(r.width() * r.height(), 40.0 * 40.0);
}

TEST(Refresh, TheFilterMenuMarksTheFilterModeCountingNoSeparators) {
    PanelRig rig;
    CMyOptionMenu* menu = rig.editor->getMenu(element::FILTER_MENU);
    ASSERT_NE(menu, nullptr);
    menu->removeAllEntry();
    for (const char* entry : {"303 LP 24dB", "303 LP 18dB", "202 LP 18dB", "LP 24dB", "BP 24dB", "HP 24dB", "BS 24dB",
                              "-", "HP->LP 4-Pole", "BP->LP 4-Pole", "HP 2-Pole"})
        menu->addEntry(entry);
    rig.engine->setFilterMode(8);
    rig.editor->UpdateGUI();
    EXPECT_EQ(menu->getCurrentIndex(), 9);   // the separator before it is counted here

    // Choosing an entry sets the mode by the same count.
    rig.menus.script.push_back({8});
    menu->popup();
    EXPECT_EQ(rig.engine->getFilterMode(), 7);
}

}  // namespace
