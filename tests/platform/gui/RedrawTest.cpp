/*
 * Checks the frame's redraw bookkeeping: which views paint after a full render, after a view is
 * marked dirty, after rects are invalidated and after a view is hidden, and which views receive
 * idle calls. CountingView appends its name to a shared vector on every draw, so a test can
 * compare both what painted and in what order. It also counts onIdle calls. Each offscreen context
 * from createOffscreen is released with forget() at the end of its test.
 */
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "platform/gui/CKnob.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

struct CountingView : CView {
    std::vector<std::string>* order;
    std::string name;
    int draws = 0;
    int idles = 0;
    CountingView(const CRect& r, std::vector<std::string>* o, std::string n) : CView(r), order(o), name(std::move(n)) {}
    void draw(CDrawContext* ctx) override {
        ++draws;
        // order may be null when a test only counts idle calls.
        if (order) order->push_back(name);
        // The base drawing still runs after the draw is recorded.
        CView::draw(ctx);
    }
    void onIdle() override { ++idles; }
};

}  // namespace

TEST(Redraw, OnlyInvalidRegionsRepaintInAddOrder) {
    CFrame frame(CRect(0, 0, 100, 100));
    std::vector<std::string> order;
    auto* a = new CountingView(CRect(0, 0, 30, 30), &order, "a");
    auto* b = new CountingView(CRect(20, 20, 50, 50), &order, "b");   // overlaps a
    auto* c = new CountingView(CRect(70, 70, 90, 90), &order, "c");
    frame.addView(a);
    frame.addView(b);
    frame.addView(c);
    CDrawContext* ctx = CDrawContext::createOffscreen(100, 100);
    // A full render paints every view once, in the order the views were added.
    frame.render(ctx);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    order.clear();

    EXPECT_EQ(frame.updateDirty(ctx), 0) << "nothing invalid, nothing painted";
    EXPECT_TRUE(order.empty());

    b->setDirty(true);
    // b's rect (20,20,50,50) overlaps a's (0,0,30,30) in (20,20,30,30), so a repaints too. c at
    // (70,70,90,90) lies apart from both.
    EXPECT_EQ(frame.updateDirty(ctx), 1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"})) << "b and the view under it, in add order; c untouched";
    order.clear();

    c->invalid();
    // invalid() hands the view's own rect to the frame's list rather than painting at once.
    EXPECT_EQ(frame.getInvalidRects().size(), 1u);
    EXPECT_EQ(frame.getInvalidRects()[0], CRect(70, 70, 90, 90));
    frame.updateDirty(ctx);
    EXPECT_EQ(order, (std::vector<std::string>{"c"}));
    order.clear();

    // Overlapping invalid regions merge and are painted once.
    frame.invalidFrameRect(CRect(0, 0, 10, 10));
    frame.invalidFrameRect(CRect(5, 5, 15, 15));
    EXPECT_EQ(frame.getInvalidRects().size(), 1u);
    frame.updateDirty(ctx);
    // The merged area lies inside a's rect only, so a alone repaints.
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));
    order.clear();

    b->setVisible(false);
    frame.updateDirty(ctx);
    EXPECT_EQ(order, (std::vector<std::string>{"a"})) << "hiding repaints what was under it";
    ctx->forget();
}

TEST(Redraw, IdleReachesViewsInAndOutOfTheFrame) {
    CFrame frame(CRect(0, 0, 50, 50));
    auto* inside = new CountingView(CRect(0, 0, 10, 10), nullptr, "in");
    frame.addView(inside);
    inside->setWantsIdle(true);
    // loose belongs to no frame yet still gets this frame's idle calls once it asks for them. The
    // test releases it itself because no frame holds it.
    auto* loose = new CountingView(CRect(0, 0, 10, 10), nullptr, "loose");
    loose->setWantsIdle(true);
    CFrame other(CRect(0, 0, 10, 10));
    auto* elsewhere = new CountingView(CRect(0, 0, 10, 10), nullptr, "other");
    other.addView(elsewhere);
    elsewhere->setWantsIdle(true);
    frame.idle();
    frame.idle();
    EXPECT_EQ(inside->idles, 2);
    EXPECT_EQ(loose->idles, 2);
    EXPECT_EQ(elsewhere->idles, 0) << "another frame's views idle with that frame";
    inside->setWantsIdle(false);
    // Turning the request off stops further idle calls.
    frame.idle();
    EXPECT_EQ(inside->idles, 2);
    loose->forget();
}

TEST(Redraw, ControlValueChangeMakesItDirty) {
    CFrame frame(CRect(0, 0, 50, 50));
    auto* knob = new CKnob(CRect(0, 0, 20, 20), nullptr, 1, nullptr, nullptr);
    frame.addView(knob);
    CDrawContext* ctx = CDrawContext::createOffscreen(50, 50);
    frame.render(ctx);
    EXPECT_FALSE(knob->isDirty());
    knob->setValue(0.3f);
    EXPECT_TRUE(knob->isDirty());
    // The idle pass is what turns the knob's dirty flag into an invalid rect in the frame.
    frame.idle();
    EXPECT_EQ(frame.getInvalidRects().size(), 1u);
    frame.updateDirty(ctx);
    EXPECT_FALSE(knob->isDirty());
    ctx->forget();
}
