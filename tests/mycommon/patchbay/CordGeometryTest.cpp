/*
 * Checks two patch-bay drawing helpers. sampleCordCurve fills arrays with points along a quadratic
 * curve from one end, through a control point, to the other. antialiasedLine draws into a raw
 * buffer of 32-bit pixels. The tests pin the clamping of the point count, the bounds grown by a
 * margin, the three-pixel thickness across the line, and clipping to the buffer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mycommon/patchbay/AntialiasedLine.h"
#include "mycommon/patchbay/CordCurve.h"

TEST(CordCurve, SamplingKeepsAtLeastTheEndsAndAtMostTheCapacity) {
    struct Case {
        int asked, got;
    };
    // Counts below 2 still give both ends; counts above the capacity of 20 are cut to it.
    const Case cases[] = {{-3, 2}, {0, 2}, {1, 2}, {2, 2}, {17, 17}, {20, 20}, {25, 20}};
    for (const auto& c : cases) {
        float xs[kMaxCordPoints], ys[kMaxCordPoints];
        const int n = sampleCordCurve(10, 20, 60, 120, 110, 20, c.asked, xs, ys);
        ASSERT_EQ(n, c.got) << c.asked;
        EXPECT_EQ(xs[0], 10);
        EXPECT_EQ(ys[0], 20);
        EXPECT_EQ(xs[n - 1], 110);
        EXPECT_EQ(ys[n - 1], 20);
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n - 1);
            // With both ends at y 20 and the control point at y 120, y is 20 + 2 * (120 - 20) * t
            // * (1 - t); at t = 0.5 that is 70.
            EXPECT_NEAR(ys[i], 20 + 200 * t * (1 - t), 1e-3) << "the quadratic through the control point";
        }
    }
}

TEST(CordCurve, BoundsAreTheExtentGrownByTheMargin) {
    const float xs[] = {5, -3, 12}, ys[] = {7, 9, -1};
    // The extent x -3 to 12 and y -1 to 9, grown by 20 on each side, gives -23, -21, 32, 29. No
    // points give an empty rectangle.
    EXPECT_EQ(cordSampleBounds(xs, ys, 3, 20), VSTGUI::CRect(-23, -21, 32, 29));
    EXPECT_EQ(cordSampleBounds(xs, ys, 0, 20), VSTGUI::CRect());
}

namespace {

struct Pixels {
    int w, h;
    std::vector<std::uint32_t> px;
    Pixels(int width, int height) : w(width), h(height), px(static_cast<size_t>(width * height), 0) {}
    // Row-major layout: pixel (x, y) is stored at y * w + x.
    bool set(int x, int y) const { return px[static_cast<size_t>(y * w + x)] != 0; }
    int count() const {
        int n = 0;
        for (auto p : px) n += p != 0;
        return n;
    }
};

}  // namespace

TEST(AntialiasedLine, ThreePixelsAcrossTheLongerAxis) {
    Pixels flat(20, 10);
    antialiasedLine(flat.px.data(), 20, 10, 2, 5, 12, 5, 10, 20, 30);
    // A horizontal line from x 2 to 12 covers 11 columns, each drawn on rows 4 to 6.
    EXPECT_EQ(flat.count(), 11 * 3);
    for (int x = 2; x <= 12; ++x)
        for (int y = 4; y <= 6; ++y) EXPECT_TRUE(flat.set(x, y)) << x << "," << y;
    // The colour 10, 20, 30 is packed as an alpha byte of 0xFF followed by red, green and blue
    // bytes.
    EXPECT_EQ(flat.px[5 * 20 + 2], 0xFF0A141Eu);

    Pixels steep(10, 20);
    antialiasedLine(steep.px.data(), 10, 20, 5, 15, 6, 2, 255, 0, 0);   // drawn from its upper end
    // The steep line spans rows 2 to 15, which is 14 rows, with three pixels across each.
    EXPECT_EQ(steep.count(), 14 * 3);
    EXPECT_TRUE(steep.set(5, 2) && steep.set(6, 2) && steep.set(7, 2)) << "around x = 6 where it starts";
    EXPECT_FALSE(steep.set(4, 2));

    Pixels none(10, 10);
    antialiasedLine(none.px.data(), 10, 10, 4, 4, 4, 4, 255, 255, 255);
    EXPECT_EQ(none.count(), 0) << "equal ends draw nothing";
}

TEST(AntialiasedLine, PixelsOutsideTheBufferAreLeftOut) {
    Pixels edge(10, 10);
    antialiasedLine(edge.px.data(), 10, 10, 0, 0, 9, 0, 255, 255, 255);   // row -1 does not exist
    // Along the top edge only rows 0 and 1 exist, so 10 columns give 20 pixels.
    EXPECT_EQ(edge.count(), 20);
    Pixels far(10, 10);
    antialiasedLine(far.px.data(), 10, 10, -2000000000, 5, 2000000000, 5, 255, 255, 255);
    EXPECT_EQ(far.count(), 30) << "ends far outside: only the buffer's columns are walked";
    // A null buffer is accepted, and the call draws nothing.
    antialiasedLine(nullptr, 10, 10, 0, 0, 5, 5, 1, 1, 1);
}
