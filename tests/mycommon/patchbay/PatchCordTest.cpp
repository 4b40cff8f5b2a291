/*
 * Exercises the patch cord on its own. Each test builds a cord with fixed ends, in most tests a
 * shown one in a frame of its own through CordRig, and steps it with UpdateCord, whose argument
 * chooses a spring step (true) or an immediate move to rest (false). The checks read back the rest
 * and control points, the samples, the bounding box and the view, and the pixels drawn through
 * Snapshot or an offscreen context. CordRig calls Initialize and openWindow before any step, the
 * same order the patch bay uses. Two tests seed rand, so their random cords repeat from run to
 * run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "mycommon/patchbay/CPatchCord.h"
#include "mycommon/patchbay/CordShades.h"
#include "platform/gui/GuiTestSupport.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

// A shown cord between two points, in a frame of its own.
struct CordRig {
    CFrame frame;
    CPatchCord* cord;
    // Initialize(false) lays the cord straight between its ends, as StartsStraight checks.
    // openWindow shows it, so steps move its view and its drawing reaches the frame.
    explicit CordRig(CPoint from, CPoint to, const CRect& panel = CRect(0, 0, 400, 400)) : frame(panel) {
        cord = new CPatchCord(CRect(0, 0, 10, 10), nullptr, 610, nullptr, &frame);
        frame.addView(cord);
        cord->setStartPoint(from);
        cord->setEndPoint(to);
        cord->Initialize(false);
        cord->openWindow();
    }
    // Steps the spring until it rests; the number of steps taken.
    int settle(int limit = 20000) {
        int steps = 0;
        // A do-while, so even a cord already at rest takes one step. The limit stops a cord that
        // never settles from hanging the test, and reaching it shows as a return of limit.
        do {
            cord->UpdateCord(true);
            ++steps;
        } while (cord->getAnimating() && steps < limit);
        return steps;
    }
};

CRect sampleExtent(const CPatchCord& cord) {
    // Starts inverted, with left and top far right and below, so the first sample sets all four
    // edges. A cord with no samples would return it unchanged.
    CRect r(1e9, 1e9, -1e9, -1e9);
    for (int i = 0; i < cord.getNumPoints(); ++i) {
        const CPoint p = cord.getSamplePoint(i);
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

// Every pixel drawn (alpha above 0) lies inside r.
::testing::AssertionResult drawnInside(CDrawContext* ctx, const CRect& r) {
    cairo_surface_t* s = ctx->getSurface();
    // Flushes before reading, so drawing still pending on the surface reaches its memory.
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // The stride is in bytes; divided by 4 it counts the 32-bit pixels per row, which may be more
    // than the width.
    const int stride = cairo_image_surface_get_stride(s) / 4;
    const auto* px = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s));
    int drawn = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The top byte of each pixel is its alpha; a pixel with none was not drawn on.
            if ((px[y * stride + x] >> 24) == 0) continue;
            ++drawn;
            // Tests the pixel's centre, half a pixel in from its corner, against r.
            if (!r.pointInside(CPoint(x + 0.5, y + 0.5)))
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") drawn outside";
        }
    // An empty surface fails too, so a cord that draws nothing cannot pass.
    if (drawn == 0) return ::testing::AssertionFailure() << "nothing drawn";
    return ::testing::AssertionSuccess() << drawn << " pixels inside";
}

}  // namespace

TEST(PatchCord, TimestepIsHeldToItsRange) {
    CPatchCord cord(CRect(), nullptr, 610, nullptr, nullptr);
    EXPECT_FLOAT_EQ(cord.getTimestep(), 0.06f);
    // Each pair is the value set and the value read back: the timestep is held to 0 through 0.9,
    // and NaN comes back as 0.
    const float cases[][2] = {{2.0f, 0.9f}, {-1.0f, 0.0f}, {0.5f, 0.5f}, {NAN, 0.0f}, {0.9f, 0.9f}};
    for (const auto& c : cases) {
        cord.setTimestep(c[0]);
        EXPECT_FLOAT_EQ(cord.getTimestep(), c[1]) << c[0];
    }
}

TEST(PatchCord, RestsBelowTheMiddleOfItsEndsByItsTension) {
    struct Case {
        float tension;
        CPoint from, to, rest;
    };
    // The rest point lies at the middle of the ends, moved 5 right and 200 times the tension down.
    // For (300, 50) to (100, 150) the middle is (200, 100) and the rest is (205, 300).
    const Case cases[] = {{1, {0, 0}, {200, 0}, {105, 200}},
                          {0, {0, 0}, {200, 0}, {105, 0}},
                          {2, {0, 0}, {200, 0}, {105, 400}},
                          {1, {300, 50}, {100, 150}, {205, 300}}};
    for (const auto& c : cases) {
        CordRig rig(c.from, c.to);
        rig.cord->setTension(c.tension);
        // UpdateCord(false) puts the control point straight at rest with no velocity.
        rig.cord->UpdateCord(false);
        EXPECT_EQ(rig.cord->getRestPoint(), c.rest) << c.tension;
        EXPECT_EQ(rig.cord->getControlPoint(), c.rest) << "put straight at rest";
        EXPECT_EQ(rig.cord->getControlVelocity(), CPoint(0, 0));
        EXPECT_FALSE(rig.cord->getAnimating());
    }
}

TEST(PatchCord, StartsStraightThenDropsIntoItsSagAndSettles) {
    CordRig rig(CPoint(0, 0), CPoint(200, 0));
    // Before any step the cord holds 15 samples spread evenly along the line, at x = 200 i / 14.
    // The first animated step leaves 17.
    EXPECT_EQ(rig.cord->getNumPoints(), 15);
    for (int i = 0; i < 15; ++i) {
        const CPoint p = rig.cord->getSamplePoint(i);
        EXPECT_NEAR(p.y, 0.0, 1e-4) << "on the straight line between the ends";
        EXPECT_NEAR(p.x, 200.0 * i / 14, 1e-3);
    }
    rig.cord->UpdateCord(true);
    EXPECT_TRUE(rig.cord->getAnimating());
    EXPECT_EQ(rig.cord->getNumPoints(), 17);
    EXPECT_GT(rig.cord->getControlPoint().y, 0) << "falling";
    // The control point must end exactly on the rest point, not just near it, and the end samples
    // exactly on the ends.
    const int steps = rig.settle();
    EXPECT_LT(steps, 20000);
    EXPECT_FALSE(rig.cord->getAnimating());
    EXPECT_EQ(rig.cord->getControlPoint(), CPoint(105, 200)) << "settled exactly at rest";
    EXPECT_EQ(rig.cord->getControlVelocity(), CPoint(0, 0));
    EXPECT_EQ(rig.cord->getSamplePoint(0), CPoint(0, 0));
    EXPECT_EQ(rig.cord->getSamplePoint(16), CPoint(200, 0));
}

TEST(PatchCord, AMovedEndSwingsPastItsNewRestAndSettlesAgain) {
    CordRig rig(CPoint(50, 50), CPoint(250, 50));
    // Puts the cord at rest first, so the swing checked below comes only from moving the end.
    rig.cord->UpdateCord(false);
    rig.cord->setEndPoint(CPoint(250, 250));
    const CPoint rest = rig.cord->getRestPoint();
    // The ends (50, 50) and (250, 250) have their middle at (150, 150); tension 1 puts the rest 5
    // right and 200 down, at (155, 350).
    EXPECT_EQ(rest, CPoint(155, 350));
    bool below = false, above = false;
    int steps = 0;
    do {
        rig.cord->UpdateCord(true);
        // Marks any pass more than a pixel either side of the rest height. Both marks together
        // show that the cord overshot, rather than crept in from one side.
        const double dy = rig.cord->getControlPoint().y - rest.y;
        below |= dy < -1;
        above |= dy > 1;
        ++steps;
    } while (rig.cord->getAnimating() && steps < 20000);
    EXPECT_TRUE(below && above) << "it swings through its rest point";
    EXPECT_FALSE(rig.cord->getAnimating());
    EXPECT_EQ(rig.cord->getControlPoint(), rest);
    EXPECT_EQ(rig.cord->getSamplePoint(16), CPoint(250, 250));
}

TEST(PatchCord, RandomStartLiesAroundTheRestPosition) {
    // A fixed seed, so the 50 random starts are the same in each run.
    std::srand(19);
    for (int i = 0; i < 50; ++i) {
        CordRig rig(CPoint(0, 0), CPoint(200, 0));
        rig.cord->setTension(0.5f);   // the random start ignores the tension
        rig.cord->Initialize(true);
        const CPoint c = rig.cord->getControlPoint();
        // The bounds run from 75 below to 74 above the tension-1 rest point (105, 200), even
        // though tension 0.5 would rest at (105, 100).
        EXPECT_GE(c.x, 105 - 75);
        EXPECT_LE(c.x, 105 + 74);
        EXPECT_GE(c.y, 200 - 75);
        EXPECT_LE(c.y, 200 + 74);
        EXPECT_EQ(rig.cord->getControlVelocity(), CPoint(0, 0));
    }
}

TEST(PatchCord, BoundingBoxIsTheSampleExtentGrownAndTheViewFollowsWhileShown) {
    CordRig rig(CPoint(40, 30), CPoint(260, 90));
    rig.cord->UpdateCord(false);
    CRect box;
    rig.cord->getBoundingBox(box);
    CRect expected = sampleExtent(*rig.cord);
    // The box is the samples' extent grown by 20 on each side.
    expected.inset(-20, -20);
    EXPECT_EQ(box, expected);
    EXPECT_EQ(rig.cord->getViewSize(), box);
    // The integer position is the box's top-left corner cut to whole pixels.
    EXPECT_EQ(rig.cord->getxpos(), static_cast<int>(box.left));
    EXPECT_EQ(rig.cord->getypos(), static_cast<int>(box.top));

    // Hidden: the box follows the cord, the view stays where it was.
    rig.cord->closeWindow();
    // While hidden, a step still recomputes the box, but the view keeps its old rectangle.
    rig.cord->setEndPoint(CPoint(300, 300));
    rig.cord->UpdateCord(false);
    CRect hiddenBox;
    rig.cord->getBoundingBox(hiddenBox);
    EXPECT_NE(hiddenBox, box);
    EXPECT_EQ(rig.cord->getViewSize(), box);

    // Showing it again and stepping repaints where it was and where it is.
    rig.cord->openWindow();
    rig.frame.updateDirty(nullptr);
    rig.cord->UpdateCord(false);
    CRect repainted;
    for (const CRect& r : rig.frame.getInvalidRects()) repainted.unite(r);
    EXPECT_TRUE(repainted.left <= box.left && repainted.top <= box.top);
    // The bottom is compared with the panel's height of 400 at most, so a box that runs below the
    // frame still passes.
    EXPECT_TRUE(repainted.right >= hiddenBox.right && repainted.bottom >= std::min(hiddenBox.bottom, 400.0));
}

TEST(PatchCord, SwapMoveAndMoveTo) {
    CPatchCord cord(CRect(), nullptr, 610, nullptr, nullptr);
    cord.setStartPoint(CPoint(10.5, 20.25));
    cord.setEndPoint(CPoint(100, 50));
    cord.setOutputSocket(3);
    cord.setInputSocket(17);
    cord.Initialize(false);
    const CPoint firstSample = cord.getSamplePoint(0);
    cord.swap();
    EXPECT_EQ(cord.getStartPoint(), CPoint(100, 50));
    EXPECT_EQ(cord.getEndPoint(), CPoint(10.5, 20.25));
    EXPECT_EQ(cord.getOutputSocket(), 17);
    EXPECT_EQ(cord.getInputSocket(), 3);
    EXPECT_EQ(cord.getSamplePoint(0), firstSample) << "samples wait for the next step";
    // Swaps back, so the checks below start from the first ends and sockets.
    cord.swap();

    cord.setDirty(false);
    cord.moveTo(100, 100);   // a whole-pixel shift of (89, 79)
    // Both ends shift by the same whole amount, so their fractions stay: 10.5 + 89 = 99.5 and
    // 20.25 + 79 = 99.25.
    EXPECT_EQ(cord.getStartPoint(), CPoint(99.5, 99.25));
    EXPECT_EQ(cord.getEndPoint(), CPoint(189, 129));
    EXPECT_TRUE(cord.isDirty());
    // move shifts both ends by exactly the given offset: 99.5 - 9 = 90.5 and 99.25 + 1 = 100.25.
    cord.move(-9, 1);
    EXPECT_EQ(cord.getStartPoint(), CPoint(90.5, 100.25));
    EXPECT_EQ(cord.getEndPoint(), CPoint(180, 130));
}

TEST(PatchCord, ShadesAreTheGreyLevelsTintedByTheColour) {
    struct Case {
        float colour[3];
        int red[8];
        int blue[8];
    };
    // Each shade is a grey level scaled by its colour component, held to 0 through 1: at 0.5 the
    // level 150 becomes 75, a component of 2 acts as 1, and -1 or NaN act as 0. Only red and blue
    // are checked here, and alpha is always 255.
    const Case cases[] = {
        {{0.5f, 0.5f, 0.5f}, {50, 75, 125, 65, 50, 35, 30, 15}, {50, 75, 125, 65, 50, 35, 30, 15}},
        {{1, 0, 2}, {100, 150, 250, 130, 100, 70, 60, 30}, {100, 150, 250, 130, 100, 70, 60, 30}},
        {{-1, NAN, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        CColor shades[kCordShadeCount];
        makeCordShades(c.colour, shades);
        for (int i = 0; i < kCordShadeCount; ++i) {
            EXPECT_EQ(shades[i].red, c.red[i]) << i;
            EXPECT_EQ(shades[i].blue, c.blue[i]) << i;
            EXPECT_EQ(shades[i].alpha, 255);
        }
    }
}

TEST(PatchCord, BrightestBandLineIsOnePixelAboveALevelCordEitherWay) {
    // Rows 46..53 around a level cord at y = 50, white cord: the band's grey levels.
    const int rows[] = {100, 100, 150, 250, 130, 100, 70, 60};
    for (bool leftToRight : {true, false}) {
        CordRig rig(leftToRight ? CPoint(40, 50) : CPoint(200, 50), leftToRight ? CPoint(200, 50) : CPoint(40, 50));
        rig.cord->setTension(0);
        rig.cord->setColor(1, 1, 1, 0);
        rig.cord->UpdateCord(false);
        // A column well inside one segment.
        const CPoint a = rig.cord->getSamplePoint(8), b = rig.cord->getSamplePoint(9);
        // Uses a column between samples 8 and 9, floored to a whole pixel.
        const int x = static_cast<int>(std::floor((a.x + b.x) / 2));
        Snapshot shot(&rig.frame);
        for (int i = 0; i < 8; ++i) {
            const std::uint32_t grey = static_cast<std::uint32_t>(rows[i]);
            EXPECT_EQ(shot.rgb(x, 46 + i), grey << 16 | grey << 8 | grey) << "row " << 46 + i << " " << leftToRight;
        }
        EXPECT_EQ(shot.pixel(x, 45), 0u);
        EXPECT_EQ(shot.pixel(x, 54), 0u);
    }
}

TEST(PatchCord, PlugSitsAtTheEndAndShadowFallsBelowRight) {
    CordRig rig(CPoint(40, 50), CPoint(100, 50));
    CBitmap* plug = solidStrip({0xFFAA00}, 15, 15);
    rig.cord->setCordPlugBitmap(plug);
    rig.cord->setTension(0);
    rig.cord->UpdateCord(false);
    // The plug's rectangle sits around the end point (100, 50), reaching 8 left of it and above it
    // and 6 right of it and below it. It is set even while the plug is not drawn.
    EXPECT_EQ(rig.cord->getPlugRect(), CRect(92, 42, 106, 56));
    {
        Snapshot shot(&rig.frame);
        EXPECT_EQ(shot.pixel(92, 42), 0u) << "no plug until it is asked for";
    }
    rig.cord->setDrawPlug(true);
    rig.cord->setSoftShadow(true);
    Snapshot shot(&rig.frame);
    // (the shadow covers the plug's lower edge)
    for (auto [x, y] : {std::pair{92, 42}, {105, 42}, {99, 44}}) EXPECT_EQ(shot.rgb(x, y), 0xFFAA00u) << x << "," << y;
    for (auto [x, y] : {std::pair{91, 42}, {106, 43}, {93, 41}}) EXPECT_EQ(shot.pixel(x, y), 0u) << x << "," << y;
    // The shadow, 5 pixels down and right, shows below the band: dark, half opaque.
    const std::uint32_t shadow = shot.pixel(70, 57);
    EXPECT_EQ(shadow & 0xFFFFFF, 0u);
    EXPECT_NEAR(static_cast<int>(shadow >> 24), 127, 3);
    plug->forget();
}

TEST(PatchCord, DrawsNothingOutsideItsViewAndItsViewHoldsAllItDraws) {
    // Cords of every shape with shadow and a plug larger than the margin:
    // with the view opened up, every pixel lies in the bounding box.
    std::srand(1234);
    // 61 square, well past the 20 by which the box is grown, so the box must make room for the
    // plug itself.
    CBitmap* bigPlug = solidStrip({0x3366FF}, 61, 61);
    for (int i = 0; i < 40; ++i) {
        const CPoint from(std::rand() % 300, std::rand() % 300), to(std::rand() % 300, std::rand() % 300);
        CordRig rig(from, to, CRect(0, 0, 700, 800));
        rig.cord->setTension(static_cast<float>(std::rand() % 3) * 0.5f);
        rig.cord->setSoftShadow(true);
        rig.cord->setCordPlugBitmap(bigPlug);
        rig.cord->setDrawPlug(true);
        rig.cord->Initialize(true);
        for (int step = 0; step < 5; ++step) rig.cord->UpdateCord(true);
        CRect box;
        rig.cord->getBoundingBox(box);
        // With the view opened far past the box, a pixel drawn outside the box cannot be cut off
        // by a small view and escape the check.
        rig.cord->setViewSize(CRect(-1000, -1000, 2000, 2000), false);
        CDrawContext* ctx = CDrawContext::createOffscreen(700, 800);
        rig.cord->draw(ctx);
        EXPECT_TRUE(drawnInside(ctx, box)) << i;
        ctx->forget();
    }
    // Ends moved after the last step: the drawing stays in the old view.
    CordRig rig(CPoint(20, 20), CPoint(120, 20));
    rig.cord->setSoftShadow(true);
    rig.cord->UpdateCord(false);
    const CRect view = rig.cord->getViewSize();
    rig.cord->setEndPoint(CPoint(380, 380));
    // Initialize(true) gives a new random start without a step, so the view never follows the new
    // ends. All three drawing paths must still stay inside the old view.
    rig.cord->Initialize(true);
    CDrawContext* ctx = CDrawContext::createOffscreen(400, 400);
    rig.cord->draw(ctx);
    rig.cord->drawAntiAliased(ctx);
    rig.cord->drawUsingBitmap(ctx);
    EXPECT_TRUE(drawnInside(ctx, view));
    ctx->forget();
    bigPlug->forget();
}

TEST(PatchCord, StoredSettingsChangeNothingInTheDrawing) {
    // Renders the same cord with and without the stored settings and returns every pixel, so the
    // two renders can be compared whole.
    auto render = [](bool settings) {
        CordRig rig(CPoint(30, 40), CPoint(170, 80), CRect(0, 0, 200, 300));
        rig.cord->setSoftShadow(true);
        if (settings) {
            rig.cord->setTint(0.1f, 0.9f, 0.2f, 1);
            rig.cord->setDrawBox(true);
            rig.cord->setClipRect(CRect(0, 0, 5, 5));
            rig.cord->setUseClip(true);
            rig.cord->setType(3);
            CPatchCord::setAntiAliasing(true);
        }
        rig.cord->UpdateCord(false);
        // Anti-aliasing is set on the class, not on the cord, so it is turned off again here,
        // before anything is drawn and in both renders. This keeps it from reaching later tests.
        CPatchCord::setAntiAliasing(false);
        Snapshot shot(&rig.frame);
        std::vector<std::uint32_t> px;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 200; ++x) px.push_back(shot.pixel(x, y));
        return px;
    };
    EXPECT_EQ(render(false), render(true));
}

TEST(PatchCord, HiddenCordDrawsNothingAndClosingAsksForARedraw) {
    CordRig rig(CPoint(20, 20), CPoint(180, 20), CRect(0, 0, 200, 300));
    rig.cord->UpdateCord(false);
    rig.cord->setDirty(false);
    // Closing marks the view dirty, so the frame repaints the area the cord covered.
    rig.cord->closeWindow();
    EXPECT_TRUE(rig.cord->isDirty());
    EXPECT_FALSE(rig.cord->isWindowOpened());
    Snapshot shot(&rig.frame);
    // Checks every third pixel in each direction, which is enough to catch a band 8 rows deep.
    for (int y = 0; y < 300; y += 3)
        for (int x = 0; x < 200; x += 3) ASSERT_EQ(shot.pixel(x, y), 0u) << x << "," << y;
    CDrawContext* ctx = CDrawContext::createOffscreen(10, 10);
    // A closed cord is drawn with a null context here, so the test relies on draw returning
    // without touching the context.
    rig.cord->draw(nullptr);
    rig.cord->drawAntiAliased(ctx);
    ctx->forget();
}

TEST(PatchCord, ChainRelaxationKeepsTheViewOnTheCordWhenNothingWasDrawnBefore) {
    CordRig rig(CPoint(200, 200), CPoint(300, 220));
    rig.cord->UpdateCord(false);
    rig.cord->updatePhysics(false);
    CRect box;
    rig.cord->getBoundingBox(box);
    EXPECT_EQ(rig.cord->getViewSize(), box) << "no earlier rectangle pulls the view to the origin";
    // Moved: the view covers where it was and where it is.
    rig.cord->move(50, 0);
    rig.cord->UpdateCord(false);
    rig.cord->updatePhysics(false);
    CRect moved;
    rig.cord->getBoundingBox(moved);
    // Moved 50 right, the view joins the old box and the new one: left and top come from the
    // first, right and bottom from the moved one.
    EXPECT_EQ(rig.cord->getViewSize(), CRect(box.left, box.top, moved.right, moved.bottom));
}

TEST(PatchCord, CopiesAndIdentity) {
    CordRig rig(CPoint(10, 10), CPoint(90, 30));
    rig.cord->setColor(0.2f, 0.4f, 0.6f, 0);
    rig.cord->setInputSocket(9);
    rig.cord->UpdateCord(false);
    // newCopy returns a cord that the caller releases with forget.
    CPatchCord* copy = rig.cord->newCopy();
    EXPECT_EQ(copy->getControlPoint(), rig.cord->getControlPoint());
    EXPECT_EQ(copy->getInputSocket(), 9);
    EXPECT_EQ(copy->getNumPoints(), 17);
    EXPECT_TRUE(copy->isWindowOpened());
    EXPECT_FALSE(copy->getMouseEnabled());
    EXPECT_TRUE(copy->isTypeOf("CPatchCord"));
    EXPECT_FALSE(copy->isTypeOf("CPatchSocket"));
    copy->forget();
}
