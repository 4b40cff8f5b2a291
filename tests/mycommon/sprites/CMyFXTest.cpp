/*
 * Tests CMyFX, an animated effect drawn over a band of the frame. While it runs it changes the
 * panel pixels beneath it with ripples and a rising logo, frame by frame, and then it stops on its
 * own. FXRig builds a frame whose background is either flat grey 100 or a checkerboard of greys,
 * places the effect 20 pixels down, and renders into an offscreen context. The tests can then
 * compare pixels with a render made while the effect is hidden. Each render draws one effect
 * frame, so frame counts in the tests are counts of render calls.
 */
#include "mycommon/sprites/CMyFX.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "mycommon/sprites/FXLogo.h"
#include "platform/gui/GuiTestSupport.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

// The effect covers rows 20 to 179 of a 200-row frame; row 10, above it, is checked to stay
// untouched.
constexpr int kW = 400, kH = 160;   // the effect's band; the frame is taller

// A panel of columns and rows of grey steps under the effect, as the frame
// draws it before the effect's view.
struct FXRig {
    CFrame frame{CRect(0, 0, kW, kH + 40)};
    CMyFX* fx;
    CDrawContext* ctx;

    explicit FXRig(bool flat) {
        // Seeds the C random generator so each run starts from the same state.
        std::srand(7);
        CBitmap* panel = new CBitmap(kW, kH + 40);
        std::vector<std::uint32_t> px(static_cast<std::size_t>(kW) * (kH + 40));
        for (int y = 0; y < kH + 40; ++y)
            for (int x = 0; x < kW; ++x) {
                // A checkerboard of 8-pixel squares alternating grey 60 and 140; for example, x =
                // 8, y = 0 gives (1 + 0) % 2 = 1, grey 140. The flat panel is 100 everywhere, so
                // any other grey must come from the effect.
                const std::uint32_t g = flat ? 100 : static_cast<std::uint32_t>(60 + ((x / 8 + y / 8) % 2) * 80);
                px[static_cast<std::size_t>(y) * kW + x] = 0xFF000000u | (g << 16) | (g << 8) | g;
            }
        panel->writePixels(CRect(0, 0, kW, kH + 40), px.data());
        frame.setBackground(panel);
        panel->forget();
        // The frame owns the added view, so the rig keeps only a raw pointer and never releases fx
        // itself.
        fx = new CMyFX(CRect(0, 20, kW, 20 + kH));
        frame.addView(fx);
        ctx = CDrawContext::createOffscreen(kW, kH + 40);
    }
    ~FXRig() { ctx->forget(); }

    std::vector<std::uint32_t> render() {
        frame.render(ctx);
        std::vector<std::uint32_t> px(static_cast<std::size_t>(kW) * (kH + 40));
        ctx->readPixels(CRect(0, 0, kW, kH + 40), px.data());
        return px;
    }
    // Renders n frames and answers the last.
    std::vector<std::uint32_t> renderFrames(int n) {
        std::vector<std::uint32_t> px;
        for (int i = 0; i < n; ++i) px = render();
        return px;
    }
    // Reads the green byte; panel pixels are grey, so it stands for the whole grey level.
    static int grey(std::uint32_t p) { return static_cast<int>((p >> 8) & 255); }
};

}  // namespace

TEST(CMyFX, IdleUntilOpenedAndTransparentToTheMouse) {
    FXRig rig(false);
    EXPECT_FALSE(rig.fx->isWindowOpened());
    EXPECT_FALSE(rig.fx->isAnimationRunning());
    EXPECT_FALSE(rig.fx->getMouseEnabled());
    const std::vector<std::uint32_t> before = rig.render();
    // Drawing before openWindow neither changes the render nor advances the frame counter.
    rig.fx->draw(rig.ctx);
    EXPECT_EQ(rig.render(), before);
    EXPECT_EQ(rig.fx->getFrameNumber(), 0);
    EXPECT_FALSE(rig.fx->isAnimationRunning());
    EXPECT_TRUE(rig.fx->isTypeOf("CMyFX"));
    EXPECT_TRUE(rig.fx->isTypeOf("CControl"));
}

TEST(CMyFX, RunsForItsFramesThenStops) {
    FXRig rig(false);
    rig.fx->setVisible(false);
    const std::vector<std::uint32_t> panel = rig.render();
    rig.fx->setVisible(true);
    rig.fx->openWindow();
    // The first frame has no ripple and no logo: the panel shows through unchanged.
    EXPECT_EQ(rig.render(), panel);
    EXPECT_TRUE(rig.fx->isAnimationRunning());
    // One render plus 249 more gives frame number 250; the effect still runs through the 251st
    // render, and the next one stops it.
    rig.renderFrames(249);
    EXPECT_EQ(rig.fx->getFrameNumber(), 250);
    EXPECT_TRUE(rig.fx->isAnimationRunning());
    rig.render();   // the 251st
    EXPECT_TRUE(rig.fx->isAnimationRunning());
    EXPECT_EQ(rig.render(), panel) << "the 252nd draws nothing";
    EXPECT_FALSE(rig.fx->isAnimationRunning());
}

TEST(CMyFX, LogoRisesBrighterOutOfAStillPanel) {
    FXRig rig(true);
    rig.fx->openWindow();
    // Frames 0..20: the logo grows in brightness, the water stays still.
    const std::vector<std::uint32_t> px = rig.renderFrames(21);
    int brighter = 0, darker = 0;
    for (int y = 20; y < 20 + kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int g = FXRig::grey(px[static_cast<std::size_t>(y) * kW + x]);
            brighter += g > 100;
            darker += g < 100;
        }
    // On a flat panel at 100 with no ripple yet, the logo can only brighten, so no darker pixel
    // may appear and over 2000 brighter ones must.
    EXPECT_EQ(darker, 0);
    EXPECT_GT(brighter, 2000);
    // The logo sits round the middle row; the edge rows are never touched.
    for (int x = 0; x < kW; ++x) {
        for (int y : {20, 27, 20 + kH - 8, 20 + kH - 1}) EXPECT_EQ(FXRig::grey(px[static_cast<std::size_t>(y) * kW + x]), 100);
        EXPECT_EQ(FXRig::grey(px[static_cast<std::size_t>(10) * kW + x]), 100) << "above the effect";
    }
}

TEST(CMyFX, RipplesMoveThePanelBothWays) {
    FXRig rig(false);
    rig.fx->setVisible(false);
    const std::vector<std::uint32_t> panel = rig.render();
    rig.fx->setVisible(true);
    rig.fx->openWindow();
    // With the render below that makes 141 frames, well before the effect ends.
    rig.renderFrames(140);   // the logo has slid away, the water still moves
    const std::vector<std::uint32_t> px = rig.render();
    int changed = 0;
    for (std::size_t i = 0; i < px.size(); ++i) changed += px[i] != panel[i];
    // More than a tenth of the band's 64,000 pixels, so over 6,400, must differ from the hidden
    // render.
    EXPECT_GT(changed, kW * kH / 10);
    // Rows near the top and bottom of the band move least.
    int nearEdge = 0, middle = 0;
    for (int x = 0; x < kW; ++x) {
        // Row 29 is nine rows inside the band's top edge, and row 100 is its middle.
        nearEdge += px[static_cast<std::size_t>(20 + 9) * kW + x] != panel[static_cast<std::size_t>(20 + 9) * kW + x];
        middle += px[static_cast<std::size_t>(20 + kH / 2) * kW + x] != panel[static_cast<std::size_t>(20 + kH / 2) * kW + x];
    }
    EXPECT_LT(nearEdge, middle);
}

TEST(CMyFX, CopiesHaveArraysOfTheirOwn) {
    FXRig rig(false);
    rig.fx->openWindow();
    rig.renderFrames(30);
    // The copy starts at frame 30 and must keep drawing after the original is removed, which it
    // can only do with arrays of its own.
    CMyFX* copy = rig.fx->newCopy();
    rig.frame.removeView(rig.fx);   // the original goes away
    EXPECT_EQ(copy->getFrameNumber(), 30);
    copy->draw(rig.ctx);
    EXPECT_EQ(copy->getFrameNumber(), 31);
    EXPECT_TRUE(copy->isAnimationRunning());
    copy->closeWindow();
    EXPECT_FALSE(copy->isAnimationRunning());
    copy->forget();
}

TEST(FXLogo, IsCompiledInWithSomethingToShow) {
    int lit = 0, full = 0;
    for (int y = 0; y < kFXLogoHeight; ++y)
        for (int x = 0; x < kFXLogoWidth; ++x) {
            // fx_logo_pixel returns a brightness, and 0 outside the image, as the -1 and height
            // probes show.
            lit += fx_logo_pixel(x, y) > 0;
            full += fx_logo_pixel(x, y) > 200;
        }
    EXPECT_GT(lit, kFXLogoWidth * kFXLogoHeight / 10);
    EXPECT_GT(full, 1000);
    EXPECT_EQ(fx_logo_pixel(-1, 0), 0);
    EXPECT_EQ(fx_logo_pixel(0, kFXLogoHeight), 0);
    EXPECT_EQ(fx_logo_pixel(0, 0), 0) << "a dark corner";
}
