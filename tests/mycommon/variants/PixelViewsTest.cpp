/*
 * Tests two additive pixel views drawn over a fixed ground colour: a light map that adds a
 * blinking red intensity, and a layer view that adds the pictures of its switched-on layers. Each
 * test adds the view to a 40 x 40 frame whose background is kGround, renders it with Snapshot, and
 * compares single pixels with the ground plus the expected addition. The blink phase and level are
 * static, so all light maps share them, and each lit draw advances them. That is why
 * expectedRedAdd must run before the snapshot it predicts.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TempDir.h"
#include "mycommon/pixels/Image_t.h"
#include "mycommon/variants/CMyLightmap.h"
#include "mycommon/variants/CPixelLayer.h"
#include "platform/gui/GuiTestSupport.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

// Packs the Ground frame's background as 0xRRGGBB, so the red the helpers start from is 0x0A = 10.
constexpr std::uint32_t kGround = 0x0A0B0C;   // what lies under the views

// A light-map file of w x h intensities, all `level`.
std::string writeLightMap(const testsupport::TempDir& dir, const char* name, int w, int h, int level) {
    // The intensity goes in the first component of every pixel. EXPECT_TRUE is used instead of
    // ASSERT_TRUE because gtest's fatal asserts need a void function; a failed save then surfaces
    // in the caller's LoadLMAP assertion.
    Image_t picture(w, h);
    picture.fill_rect(0, 0, w, h, make_pixel(level, 0, 0));
    const std::string path = dir.file(name);
    EXPECT_TRUE(picture.SaveLMAP(path.c_str()));
    return path;
}

// Each test hands a new view to this frame and never releases that view itself.
struct Ground {
    CFrame frame{CRect(0, 0, 40, 40)};
    Ground() { frame.setBackgroundColor(CColor(0x0A, 0x0B, 0x0C)); }
};

// What one draw of a lit light map adds to red, from the blink before it.
int expectedRedAdd(int intensity) {
    // Mirrors one lit draw. The phase moves 0.05 and wraps past 1, so 20 draws make one cycle. The
    // target is 1 in the second half of the cycle and 0 in the first, and the level moves 80% of
    // the way to it. Example: phase 0.5 and level 0 give phase 0.55, target 1, level 0.8, 255 *
    // 0.8 = 204, and (204 * 255) >> 8 = 203.
    float phase = CMyLightmap::getBlinkPhase() + 0.05f;
    if (phase > 1) phase -= 1;
    const float target = phase > 0.5f ? 1.0f : 0.0f;
    const float level = CMyLightmap::getBlinkLevel() + (target - CMyLightmap::getBlinkLevel()) * 0.8f;
    // Shifting right by 8 divides by 256, so even level 1 at intensity 255 adds (255 * 255) >> 8 =
    // 254, not 255.
    return (static_cast<int>(255 * level) * intensity) >> 8;
}

// The ground with `add` added to its red, limited to 255.
std::uint32_t groundPlusRed(int add) {
    // Red is capped at 255, so 10 + 254 gives 255; the low 16 bits keep green and blue.
    const int red = std::min(255, static_cast<int>(kGround >> 16) + add);
    return (kGround & 0xFFFF) | (static_cast<std::uint32_t>(red) << 16);
}

}  // namespace

// A fresh view reports width 0 and a good load gives 6 x 4; the three failing loads must leave
// that map in place.
TEST(Lightmap, LoadsTheIntensitiesAndKeepsThemOnFailure) {
    testsupport::TempDir dir;
    CMyLightmap light(CRect(0, 0, 10, 10), nullptr, 1, 0, nullptr);
    EXPECT_EQ(light.getMapWidth(), 0);
    ASSERT_TRUE(light.LoadLMAP(writeLightMap(dir, "a.lmap", 6, 4, 200).c_str()));
    EXPECT_EQ(light.getMapWidth(), 6);
    EXPECT_EQ(light.getMapHeight(), 4);
    // This file starts like a light map but holds nothing usable after that text.
    FILE* f = std::fopen(dir.file("junk.lmap").c_str(), "wb");
    std::fputs("LMAP but nothing else", f);
    std::fclose(f);
    EXPECT_FALSE(light.LoadLMAP(dir.file("junk.lmap").c_str()));
    EXPECT_FALSE(light.LoadLMAP(dir.file("missing.lmap").c_str()));
    EXPECT_FALSE(light.LoadLMAP(nullptr));
    EXPECT_EQ(light.getMapWidth(), 6) << "a failed load keeps the map";
}

TEST(Lightmap, LitMapsAddTheirColourAtTheSharedBlinkLevel) {
    testsupport::TempDir dir;
    Ground g;
    auto* light = new CMyLightmap(CRect(10, 10, 30, 30), nullptr, 1, 0, nullptr);
    g.frame.addView(light);
    ASSERT_TRUE(light->LoadLMAP(writeLightMap(dir, "b.lmap", 20, 20, 255).c_str()));

    // Off: nothing added and the blink stands still.
    const float phase = CMyLightmap::getBlinkPhase();
    // An unlit draw must add nothing and leave the shared phase where it was.
    EXPECT_EQ(Snapshot(&g.frame).rgb(15, 15), kGround);
    EXPECT_EQ(CMyLightmap::getBlinkPhase(), phase);

    light->setValue(1);
    bool sawLight = false, sawDark = false;
    // The 20 draws cover both halves of the target. While the target is 0 the level shrinks by a
    // factor of 5 per draw, so a few draws bring the add down to 0, which sawDark needs.
    for (int draw = 0; draw < 20; ++draw) {   // one whole blink cycle
        // This is computed before the snapshot because the draw itself advances the phase and
        // level the helper reads.
        const int add = expectedRedAdd(255);
        const float before = CMyLightmap::getBlinkPhase();
        Snapshot shot(&g.frame);
        EXPECT_NEAR(CMyLightmap::getBlinkPhase(), before + 0.05f > 1 ? before + 0.05f - 1 : before + 0.05f, 1e-5);
        EXPECT_EQ(shot.rgb(15, 15), groundPlusRed(add)) << draw;
        EXPECT_EQ(shot.rgb(5, 5), kGround) << "outside the light map";
        EXPECT_EQ(shot.rgb(29, 29), kGround) << "the map's last row and column add nothing";
        // An add above 200 shows that the level gets close to full while lit.
        sawLight |= add > 200;
        sawDark |= add == 0;
    }
    EXPECT_TRUE(sawLight);
    EXPECT_TRUE(sawDark);
}

// With no map loaded, a lit view draws nothing and does not move the blink. Idle marks the view
// for redraw only while its value is on.
TEST(Lightmap, WithoutAMapNothingIsAddedAndIdleOnlyRedrawsLitMaps) {
    Ground g;
    auto* light = new CMyLightmap(CRect(10, 10, 30, 30), nullptr, 1, 0, nullptr);
    g.frame.addView(light);
    light->setValue(1);
    const float phase = CMyLightmap::getBlinkPhase();
    EXPECT_EQ(Snapshot(&g.frame).rgb(15, 15), kGround);
    EXPECT_EQ(CMyLightmap::getBlinkPhase(), phase);
    g.frame.idle();
    EXPECT_FALSE(g.frame.getInvalidRects().empty()) << "lit: blinks on at every idle";
    // These snapshots draw the frame between the idle calls, so the final check sees only what the
    // second idle marked once the view was off.
    Snapshot(&g.frame);
    light->setValue(0);
    Snapshot(&g.frame);
    g.frame.idle();
    EXPECT_TRUE(g.frame.getInvalidRects().empty());
    EXPECT_FALSE(light->getMouseEnabled());
}

// The original is released right after newCopy, and the copy must still draw the full 20 x 20 map
// with the same blink additions.
TEST(Lightmap, ACopyHasItsOwnMap) {
    testsupport::TempDir dir;
    Ground g;
    auto* light = new CMyLightmap(CRect(10, 10, 30, 30), nullptr, 1, 0, nullptr);
    ASSERT_TRUE(light->LoadLMAP(writeLightMap(dir, "c.lmap", 20, 20, 255).c_str()));
    light->setValue(1);
    CMyLightmap* copy = light->newCopy();
    light->forget();
    g.frame.addView(copy);
    EXPECT_EQ(copy->getMapWidth(), 20);
    for (int draw = 0; draw < 20; ++draw) {
        const int add = expectedRedAdd(255);
        EXPECT_EQ(Snapshot(&g.frame).rgb(15, 15), groundPlusRed(add));
    }
}

namespace {

// Fills and switches layers as a view built on the pixel layer would.
struct TwoLayers : CPixelLayer {
    // In view coordinates, layer 0 is a 10 x 10 red square of 0x20, layer 1 a 20 x 5 green band of
    // 0x30, and layer 2 the whole view in blue 0x40. With the view at (10, 10), frame pixel (12,
    // 12) lies in all three, (25, 12) only in layers 1 and 2, and (25, 25) only in layer 2. A
    // count of 2 keeps layer 2 out until the count is raised.
    TwoLayers(const CRect& r) : CPixelLayer(r, nullptr, 1) {
        layers[0].image.fill_rect(0, 0, 10, 10, make_pixel(0x20, 0, 0));
        layers[1].image.fill_rect(0, 0, 20, 5, make_pixel(0, 0x30, 0));
        layers[2].image.fill_rect(0, 0, 20, 20, make_pixel(0, 0, 0x40));
        layerCount = 2;
    }
    // These helpers set the base class's layer members directly.
    void switchOn(int i, bool on) { layers[i].on = on; }
    void setCount(int n) { layerCount = n; }
};

}  // namespace

TEST(PixelLayer, LayersThatAreOnAddTheirPictures) {
    Ground g;
    auto* view = new TwoLayers(CRect(10, 10, 30, 30));
    g.frame.addView(view);
    EXPECT_TRUE(view->isTypeOf("CPixelLayer"));
    view->switchOn(0, true);
    // A layer that is on still adds nothing while the view's value is 0.
    EXPECT_EQ(Snapshot(&g.frame).rgb(12, 12), kGround) << "value 0: nothing";
    // The view is drawn straight into an offscreen context, outside the frame, to check that the
    // draw leaves it dirty.
    CDrawContext* ctx = CDrawContext::createOffscreen(40, 40);
    view->draw(ctx);
    ctx->forget();
    EXPECT_TRUE(view->isDirty()) << "drawn or not, it asks to be drawn again";
    view->setValue(1);
    {
        Snapshot shot(&g.frame);
        // 0x0A + 0x20 fits in the red byte, so the plain sum is the expected colour.
        EXPECT_EQ(shot.rgb(12, 12), kGround + 0x200000u);
        EXPECT_EQ(shot.rgb(25, 12), kGround) << "layer 1 is off";
    }
    view->switchOn(1, true);
    view->switchOn(2, true);   // beyond the count: not drawn
    {
        Snapshot shot(&g.frame);
        // Every ground component is small enough that adding each layer's byte never carries into
        // the next channel.
        EXPECT_EQ(shot.rgb(12, 12), kGround + 0x203000u);
        EXPECT_EQ(shot.rgb(25, 12), kGround + 0x003000u);
        EXPECT_EQ(shot.rgb(25, 25), kGround);
    }
    view->setCount(1000);   // more than there are: all 32 at most
    EXPECT_EQ(Snapshot(&g.frame).rgb(25, 25), kGround + 0x000040u);
    // The qualified call runs the base newCopy. The 0x203040 expected below shows that the
    // pictures, the on flags, the raised count and the value all carry over to the copy.
    CPixelLayer* copy = view->CPixelLayer::newCopy();
    g.frame.removeView(view);
    g.frame.addView(copy);
    EXPECT_EQ(Snapshot(&g.frame).rgb(12, 12), kGround + 0x203040u) << "a copy has its own pictures";
}
