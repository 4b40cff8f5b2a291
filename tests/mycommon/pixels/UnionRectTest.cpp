/*
 * Checks UnionRect, the bounding rectangle of two CRects, where a rectangle of zero width or
 * height adds nothing to the result.
 */
#include "mycommon/pixels/UnionRect.h"

#include <gtest/gtest.h>

using VSTGUI::CRect;

TEST(UnionRect, CoversBothRectanglesAndIgnoresEmptyOnes) {
    struct Case {
        CRect a, b, expected;
    };
    // The result is empty only when both inputs are: two zero-size rectangles give (0, 0, 0, 0)
    // even though the second sits at (7, 7).
    const Case cases[] = {
        {CRect(10, 20, 30, 40), CRect(25, 5, 50, 35), CRect(10, 5, 50, 40)},
        {CRect(10, 20, 30, 40), CRect(12, 22, 18, 28), CRect(10, 20, 30, 40)},   // one inside the other
        {CRect(-5, -5, 5, 5), CRect(100, 100, 110, 120), CRect(-5, -5, 110, 120)},
        // A view never drawn before has an empty rectangle: no pull to the origin.
        {CRect(0, 0, 0, 0), CRect(200, 300, 220, 330), CRect(200, 300, 220, 330)},
        {CRect(200, 300, 220, 330), CRect(0, 0, 0, 0), CRect(200, 300, 220, 330)},
        {CRect(50, 50, 50, 80), CRect(200, 300, 220, 330), CRect(200, 300, 220, 330)},  // zero width
        {CRect(0, 0, 0, 0), CRect(7, 7, 7, 7), CRect(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnionRect(c.a, c.b), c.expected)
            << c.a.left << "," << c.a.top << "," << c.a.right << "," << c.a.bottom << " + "
            << c.b.left << "," << c.b.top << "," << c.b.right << "," << c.b.bottom;
    }
}
