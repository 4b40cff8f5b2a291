// The patch bay's views together, driven through the frame the way the
// editor drives them: sockets report, a cord follows the pointer and
// drops onto a socket, the floating display names the socket under the
// pointer.
#include <gtest/gtest.h>

#include "mycommon/patchbay/CFloatingDisplay.h"
#include "mycommon/patchbay/CPatchCord.h"
#include "mycommon/patchbay/CPatchSocket.h"
#include "platform/gui/GuiTestSupport.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

// Serves as the listener for the sockets, the cord and the display, so each report from a pressed
// socket lands in valueChanged below, which plays the editor's part. dropped holds the index of
// the socket the last release landed on, or -1, and reporters logs the socket index of every
// report in order.
struct PatchBay : CControlListener {
    CFrame frame{CRect(0, 0, 300, 400)};
    CBitmap* strip = solidStrip({0x404040, 0xE0E040}, 12, 12);
    CPatchSocket* sockets[3];
    CPatchCord* cord;
    CFloatingDisplay* display;
    int dropped = -1;
    std::vector<int> reporters;

    PatchBay() {
        const char* names[] = {"Osc Out", "Filter In", "Amp In"};
        // Sockets sit 100 apart at x = 40, 140 and 240, each 12 square from y 150 to 162, so their
        // centres are (46, 156), (146, 156) and (246, 156). Their tags run from 610 to 612.
        for (int i = 0; i < 3; ++i) {
            const double x = 40 + 100 * i;
            sockets[i] = new CPatchSocket(CRect(x, 150, x + 12, 162), this, 610 + i, 12, strip, CPoint(0, 0));
            sockets[i]->setText(names[i]);
            frame.addView(sockets[i]);
        }
        cord = new CPatchCord(CRect(40, 150, 52, 162), this, 610, nullptr, &frame);
        frame.addView(cord);
        display = new CFloatingDisplay(CRect(0, 0, 80, 26), this, 607, 1, 26, nullptr, nullptr, CPoint(0, 0), &frame);
        frame.addView(display);
    }
    ~PatchBay() override { strip->forget(); }

    // Returns the index of the socket whose rectangle holds p, or -1 when none does.
    int socketAt(const CPoint& p) const {
        int found = -1;
        for (int i = 0; i < 3; ++i)
            if (sockets[i]->hitTest(p)) found = i;   // the last in order wins
        return found;
    }

    void valueChanged(CControl* c) override {
        // The reporting control's tag, less 610, gives its index into sockets.
        const int s = c->getTag() - 610;
        reporters.push_back(s);
        const CPoint mouse = frame.getCurrentMouseLocation();
        // A pressed socket reports 0 at the press and at the release, and its growing move count
        // in between, so a positive value means the pointer is moving with the button held.
        if (c->getValue() > 0) {   // dragging: the loose end follows, a socket under it lights
            // The first move of a drag opens the cord: it starts at the pressed socket's centre,
            // and Initialize(false) lays it straight before it is shown.
            if (!cord->isWindowOpened()) {
                cord->setStartPoint(sockets[s]->getViewSize().getCenter());
                cord->Initialize(false);
                cord->openWindow();
            }
            const int target = socketAt(mouse);
            // The socket the drag began on is never lit, so letting go over it counts as no drop
            // and takes the cord away.
            for (int i = 0; i < 3; ++i) sockets[i]->setLighten(i == target && i != s);
            // Over a socket the loose end snaps to that socket's centre and the plug is hidden;
            // elsewhere the end follows the pointer and the plug shows.
            cord->setEndPoint(target >= 0 ? sockets[target]->getViewSize().getCenter() : mouse);
            cord->setDrawPlug(target < 0);
            cord->UpdateCord(true);
        } else if (cord->isWindowOpened()) {   // the release: drop
            dropped = -1;
            for (int i = 0; i < 3; ++i)
                if (sockets[i]->getLighten()) dropped = i;
            for (auto* socket : sockets) socket->setLighten(false);
            // With no lit socket the cord is hidden. On a socket, UpdateCord(false) hangs it at
            // rest at once, which is why the test finds it not animating.
            if (dropped < 0) cord->closeWindow();
            else cord->UpdateCord(false);
        }
    }
};

}  // namespace

TEST(PatchBay, ACordDraggedFromOneSocketDropsOntoAnother) {
    PatchBay bay;
    CPoint p(46, 156);
    bay.frame.onMouseDown(p, kLButton);
    // Moves land at x = 60, 91, 122, 153, 184, 215 and 246. The last is inside the third socket
    // (240 to 252), which leaves it lit and the cord's end at its centre.
    for (double x = 60; x <= 246; x += 31) {
        CPoint q(x, 156);
        bay.frame.onMouseMoved(q, kLButton);
    }
    EXPECT_TRUE(bay.sockets[2]->getLighten()) << "lit under the pointer";
    EXPECT_FALSE(bay.sockets[1]->getLighten()) << "passed over, lit no longer";
    CPoint last(246, 156);
    bay.frame.onMouseUp(last, kLButton);
    for (int s : bay.reporters) EXPECT_EQ(s, 0) << "only the socket that took the press reports";
    EXPECT_EQ(bay.dropped, 2);
    EXPECT_TRUE(bay.cord->isWindowOpened());
    EXPECT_EQ(bay.cord->getStartPoint(), CPoint(46, 156));
    EXPECT_EQ(bay.cord->getEndPoint(), CPoint(246, 156));
    EXPECT_FALSE(bay.cord->getAnimating());
    for (auto* socket : bay.sockets) EXPECT_FALSE(socket->getLighten());

    // The panel shows the cord hanging between the two sockets.
    Snapshot shot(&bay.frame);
    // Sample 8 is the middle of the 17 samples the cord holds after a step.
    const CPoint middle = bay.cord->getSamplePoint(8);
    EXPECT_NE(shot.pixel(static_cast<int>(middle.x), static_cast<int>(middle.y)), 0u);
    EXPECT_DOUBLE_EQ(middle.y, 156 + 100) << "sagging halfway to its rest point, 200 below its ends";
}

TEST(PatchBay, ADropOnNoSocketTakesTheCordAway) {
    PatchBay bay;
    CPoint p(46, 156);
    bay.frame.onMouseDown(p, kLButton);
    // (150, 60) lies 90 above the row of sockets, so no socket is lit when the button comes up.
    CPoint q(150, 60);
    bay.frame.onMouseMoved(q, kLButton);
    EXPECT_TRUE(bay.cord->isWindowOpened());
    bay.frame.onMouseUp(q, kLButton);
    EXPECT_EQ(bay.dropped, -1);
    EXPECT_FALSE(bay.cord->isWindowOpened());
}

TEST(PatchBay, ThePointerRestingOnASocketShowsItsNameBelowIt) {
    PatchBay bay;
    // (148, 152) lies inside the second socket, which spans x 140 to 152 and y 150 to 162.
    CPoint p(148, 152);
    EXPECT_EQ(bay.frame.onMouseMoved(p, 0), kMouseEventNotHandled) << "hovering reports nothing";
    EXPECT_TRUE(bay.reporters.empty());
    const int s = bay.socketAt(bay.frame.getCurrentMouseLocation());
    ASSERT_EQ(s, 1);
    const CRect r = bay.sockets[s]->getViewSize();
    const CCoord width = bay.display->getWidth();
    // Centres the 80-wide display under the socket, less 2: 140 + 6 - 40 - 2 = 104 on the left,
    // with its top at the socket's bottom, 162, which gives the rectangle checked below.
    bay.display->moveTo(static_cast<int>(r.left + r.width() / 2 - width / 2 - 2), static_cast<int>(r.bottom));
    bay.display->openWindow();
    bay.display->setDisplayName("INPUT");
    bay.display->setDisplayText(bay.sockets[s]->getText());
    EXPECT_STREQ(bay.display->getLine(1), "Filter In");
    EXPECT_EQ(bay.display->getViewSize(), CRect(104, 162, 184, 188)) << "centred below the socket";
    Snapshot shot(&bay.frame);
    EXPECT_EQ(shot.pixel(104, 170), 0xFFFFFFFFu);
}
