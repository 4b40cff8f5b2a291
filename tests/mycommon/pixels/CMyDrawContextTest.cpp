/*
 * Checks a draw context over the rectangle (100, 50)-(110, 60): line lists from drawLines and
 * drawCappedLines leave every pixel at 0, while filled rectangles and single drawLine calls still
 * paint. Most calls go through a CDrawContext pointer, so the base-class interface is what gets
 * exercised.
 */
#include "mycommon/pixels/CMyDrawContext.h"

#include <gtest/gtest.h>

using namespace VSTGUI;

TEST(CMyDrawContext, LineListsDrawNothingOtherDrawingWorksInItsCoordinates) {
    CMyDrawContext own(CRect(100, 50, 110, 60));
    CDrawContext* ctx = &own;
    ctx->setFrameColor(kWhiteCColor);
    const CPoint pts[] = {CPoint(100, 52), CPoint(110, 52)};
    ctx->drawLines(pts, 2);
    own.drawCappedLines(pts, 2);
    std::uint32_t row[10];
    // A 10 x 1 strip along row 52 covers the whole line, and readPixels reports 10 pixels read.
    ASSERT_EQ(ctx->readPixels(CRect(100, 52, 110, 53), row), 10);
    for (std::uint32_t p : row) EXPECT_EQ(p, 0u);

    ctx->setFillColor(kRedCColor);
    ctx->drawRect(CRect(105, 55, 107, 57), kDrawFilled);
    std::uint32_t p = 0;
    ASSERT_EQ(ctx->readPixels(CRect(106, 56, 107, 57), &p), 1);
    EXPECT_EQ(p, 0xFFFF0000u);
    ctx->drawLine(CPoint(100, 51), CPoint(109, 51));
    ASSERT_EQ(ctx->readPixels(CRect(104, 51, 105, 52), &p), 1);
    EXPECT_EQ(p, 0xFFFFFFFFu) << "single lines still draw";
}
