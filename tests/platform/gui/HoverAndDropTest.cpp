/*
 * Checks how a frame tracks the pointer through a press, drag and release, and how it offers a
 * drop to views stacked in a container. A Tracker view appends enter, exit and drop lines to a log
 * that the test owns. Each test drives a MouseRig frame and then compares that log with the
 * expected sequence, so the order in which the frame calls its views is what gets checked.
 */
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "platform/gui/CDragContainer.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

// A view that logs the pointer's comings and goings, takes presses and
// takes drops when told to.
struct Tracker : CView {
    // Points at a vector owned by the test, which must outlive the view; Trackers can share one,
    // so their calls interleave in a single ordered log.
    std::vector<std::string>* log;
    std::string name;
    bool takesDrops;
    Tracker(const CRect& r, std::vector<std::string>* l, std::string n, bool drops = false)
        : CView(r), log(l), name(std::move(n)), takesDrops(drops) {}
    CMouseEventResult onMouseEntered(CPoint&, const CButtonState&) override {
        log->push_back("enter " + name);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseExited(CPoint&, const CButtonState&) override {
        log->push_back("exit " + name);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseDown(CPoint&, const CButtonState&) override { return kMouseEventHandled; }
    CMouseEventResult onMouseMoved(CPoint&, const CButtonState&) override { return kMouseEventHandled; }
    CMouseEventResult onMouseUp(CPoint&, const CButtonState&) override { return kMouseEventHandled; }
    bool onDrop(CDragContainer* drag, const CPoint& where) override {
        // The point arrives in the container's coordinates: a drop at frame x 110, in a box whose
        // left edge is at 100, is logged as 10.
        log->push_back("drop " + name + " " + drag->getData(0) + " at " + std::to_string(static_cast<int>(where.x)));
        // A false answer lets the drop go on to the next view beneath, as the drop test expects of
        // "above".
        return takesDrops;
    }
};

}  // namespace

TEST(Hover, APressWithoutAMoveEntersAndTheDragsEndExits) {
    MouseRig rig;
    std::vector<std::string> log;
    rig.add(new Tracker(CRect(0, 0, 10, 10), &log, "a"));
    rig.down(5, 5);           // no move before the press
    rig.move(50, 50);         // dragged away: the view keeps the drag
    rig.up(50, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"enter a"}));
    // Button state 0 makes this a plain hover move, and the test expects only this move to end the
    // hover that was left over from the drag.
    rig.move(51, 51, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "exit a"})) << "the first move after the drag";
}

TEST(DragAndDrop, TheTopmostViewThatTakesTheDropGetsIt) {
    MouseRig rig;
    std::vector<std::string> log;
    auto* box = rig.add(new CViewContainer(CRect(100, 0, 200, 100)));
    box->addView(new Tracker(CRect(0, 0, 50, 50), &log, "below", true));
    box->addView(new Tracker(CRect(0, 0, 50, 50), &log, "above", false));
    auto* hidden = new Tracker(CRect(0, 0, 50, 50), &log, "hidden", true);
    box->addView(hidden);
    // Added last, so it is the topmost view, but it is hidden; the expected log shows that it is
    // never offered the drop.
    hidden->setVisible(false);
    auto* drag = new CDragContainer;
    drag->addItem(CDragContainer::kText, "x");
    EXPECT_TRUE(rig.frame.onDrop(drag, CPoint(110, 10)));
    EXPECT_EQ(log, (std::vector<std::string>{"drop above x at 10", "drop below x at 10"}));
    EXPECT_FALSE(rig.frame.onDrop(drag, CPoint(10, 10))) << "nothing under the point";
    EXPECT_EQ(drag->getCount(), 1);
    EXPECT_EQ(drag->getType(0), CDragContainer::kText);
    EXPECT_EQ(drag->getType(5), CDragContainer::kUnknown);
    EXPECT_EQ(drag->getData(-1), "");
    drag->forget();
}
