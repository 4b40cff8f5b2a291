// Cords drawn with the mouse: a drag between two sockets makes a cord in
// the engine's routing and on a cord view, Shift-click and the socket
// menu take cords out, and the views never reach past their pool whatever
// the routing holds.
#include <gtest/gtest.h>

#include "PanelRig.h"
#include "mycommon/menus/CMyOptionMenu.h"
#include "tarvon2/patch/TarvonPatch.h"

namespace {

using paneltest::PanelOptions;
using paneltest::PanelRig;
using VSTGUI::CControl;
using VSTGUI::CPoint;

// The cord views shown for the routing, as (output, input) pairs.
std::vector<connection_s> shownPairs(const PanelRig& rig) {
    std::vector<connection_s> pairs;
    for (CPatchCord* cord : rig.shownCords()) pairs.push_back({cord->getOutputSocket(), cord->getInputSocket()});
    return pairs;
}

bool anySocketMarked(const PanelRig& rig) {
    for (int s = 0; s < TarvonGui::kSocketCount; ++s)
        if (rig.socket(s)->getLighten() || rig.socket(s)->getDrawBox()) return true;
    return false;
}

TEST(PatchBay, DraggingFromAnOutputOntoAFreeInputMakesACord) {
    PanelRig rig;
    const int out = rig.nthSocket(false, 0), in = rig.nthSocket(true, 0);
    ASSERT_GE(out, 0);
    ASSERT_GE(in, 0);
    ASSERT_TRUE(rig.routing().empty());

    rig.drag(rig.socketCentre(out), rig.socketCentre(in));
    ASSERT_EQ(rig.routing().size(), 1u);
    EXPECT_EQ(rig.routing()[0], (connection_s{out, in}));
    ASSERT_EQ(shownPairs(rig).size(), 1u);
    EXPECT_EQ(shownPairs(rig)[0], (connection_s{out, in}));
    CPatchCord* cord = rig.shownCords()[0];
    EXPECT_EQ(cord->getStartPoint(), rig.socketCentre(out));
    EXPECT_EQ(cord->getEndPoint(), rig.socketCentre(in));
    EXPECT_FALSE(anySocketMarked(rig));
    EXPECT_EQ(rig.editor->getDraggedCord(), -1);
}

TEST(PatchBay, DuringADragValidSocketsShowTheirBoxAndTheOneUnderThePointerLights) {
    PanelRig rig;
    const int out = rig.nthSocket(false, 0), in = rig.nthSocket(true, 1);
    const CPoint from = rig.socketCentre(out);
    rig.down(from);
    rig.move(CPoint(from.x + 3, from.y + 3));
    for (int s = 0; s < TarvonGui::kSocketCount; ++s)
        EXPECT_EQ(rig.socket(s)->getDrawBox(), rig.engine->ValidConnection(out, s)) << s;
    // Near the input, not on its centre: the loose end snaps to the centre
    // and loses its plug.
    const CPoint near(rig.socketCentre(in).x + 4, rig.socketCentre(in).y - 3);
    rig.move(near);
    EXPECT_TRUE(rig.socket(in)->getLighten());
    CPatchCord* cord = rig.editor->getCord(rig.editor->getDraggedCord());
    ASSERT_NE(cord, nullptr);
    EXPECT_EQ(cord->getEndPoint(), rig.socketCentre(in));
    // Over another output nothing lights: an output does not take an output.
    const int otherOut = rig.nthSocket(false, 1);
    rig.move(rig.socketCentre(otherOut));
    EXPECT_FALSE(rig.socket(otherOut)->getLighten());
    EXPECT_FALSE(rig.socket(in)->getLighten());
    rig.up(rig.socketCentre(otherOut));
    EXPECT_TRUE(rig.routing().empty());
    EXPECT_TRUE(rig.shownCords().empty());
    EXPECT_FALSE(anySocketMarked(rig));
}

TEST(PatchBay, DraggingFromAnInputOntoAnOutputStoresTheCordOutputFirst) {
    PanelRig rig;
    const int out = rig.nthSocket(false, 2), in = rig.nthSocket(true, 2);
    rig.drag(rig.socketCentre(in), rig.socketCentre(out));
    ASSERT_EQ(rig.routing().size(), 1u);
    EXPECT_EQ(rig.routing()[0], (connection_s{out, in}));
    ASSERT_EQ(rig.shownCords().size(), 1u);
    CPatchCord* cord = rig.shownCords()[0];
    EXPECT_EQ(cord->getOutputSocket(), out);
    EXPECT_EQ(cord->getInputSocket(), in);
    EXPECT_EQ(cord->getStartPoint(), rig.socketCentre(out));
    EXPECT_EQ(cord->getEndPoint(), rig.socketCentre(in));
}

TEST(PatchBay, ACordTakenOffItsInputMovesToAnotherOrIsRemoved) {
    PanelRig rig;
    const int out = rig.nthSocket(false, 0), in = rig.nthSocket(true, 0), in2 = rig.nthSocket(true, 3);
    rig.drag(rig.socketCentre(out), rig.socketCentre(in));
    ASSERT_EQ(rig.routing().size(), 1u);

    // Onto another input: same output, new input.
    rig.drag(rig.socketCentre(in), rig.socketCentre(in2));
    ASSERT_EQ(rig.routing().size(), 1u);
    EXPECT_EQ(rig.routing()[0], (connection_s{out, in2}));
    ASSERT_EQ(shownPairs(rig).size(), 1u);
    EXPECT_EQ(shownPairs(rig)[0], (connection_s{out, in2}));

    // Onto bare panel: gone.
    rig.drag(rig.socketCentre(in2), CPoint(700, 20));
    EXPECT_TRUE(rig.routing().empty());
    EXPECT_TRUE(rig.shownCords().empty());
}

TEST(PatchBay, ShiftClickPullsEveryCordOutOfASocket) {
    PanelRig rig;
    const int out = rig.nthSocket(false, 0);
    const int in1 = rig.nthSocket(true, 0), in2 = rig.nthSocket(true, 1), in3 = rig.nthSocket(true, 2);
    const int out2 = rig.nthSocket(false, 1);
    rig.drag(rig.socketCentre(out), rig.socketCentre(in1));
    rig.drag(rig.socketCentre(out), rig.socketCentre(in2));
    rig.drag(rig.socketCentre(out2), rig.socketCentre(in3));
    ASSERT_EQ(rig.routing().size(), 3u);

    rig.click(rig.socketCentre(out), VSTGUI::kLButton | VSTGUI::kShift);
    ASSERT_EQ(rig.routing().size(), 1u);
    EXPECT_EQ(rig.routing()[0], (connection_s{out2, in3}));
    ASSERT_EQ(shownPairs(rig).size(), 1u);
    EXPECT_EQ(shownPairs(rig)[0], (connection_s{out2, in3}));
}

TEST(PatchBay, WithCordsHiddenADragDrawsNothing) {
    PanelOptions options;
    options.settings.displayCables = 0;
    PanelRig rig(options);
    const int out = rig.nthSocket(false, 0), in = rig.nthSocket(true, 0);
    rig.drag(rig.socketCentre(out), rig.socketCentre(in));
    EXPECT_TRUE(rig.routing().empty());
    EXPECT_TRUE(rig.shownCords().empty());
    // The menu still connects; the cord is kept but not shown.
    rig.menus.script.push_back({4 + in});
    rig.click(rig.socketCentre(out), VSTGUI::kRButton);
    EXPECT_EQ(rig.routing().size(), 1u);
    EXPECT_TRUE(rig.shownCords().empty());
    for (int s = 0; s < TarvonGui::kSocketCount; ++s) EXPECT_TRUE(rig.socket(s)->isWindowOpened());
}

TEST(SocketMenu, ListsEverySocketWithItsStateAndConnects) {
    PanelRig rig;
    const int out = rig.nthSocket(false, 0), in = rig.nthSocket(true, 0), in2 = rig.nthSocket(true, 1);
    rig.drag(rig.socketCentre(out), rig.socketCentre(in));

    rig.menus.script.push_back({4 + in2});
    rig.click(rig.socketCentre(out), VSTGUI::kRButton);
    const std::vector<std::string>& titles = rig.menus.shownTitles;
    ASSERT_EQ(titles.size(), 4u + TarvonGui::kSocketCount);
    EXPECT_EQ(titles[0], "Disconnect");
    char name[256];
    rig.engine->getSocketName(out, name);
    EXPECT_EQ(titles[2], std::string(name) + "\t--->");
    rig.engine->getSocketName(in, name);
    EXPECT_EQ(titles[4 + in], std::string(name) + "\t*");
    CMyOptionMenu* menu = rig.editor->getMenu(element::SOCKET_MENU);
    EXPECT_FALSE(menu->getEntry(2)->isEnabled());
    EXPECT_FALSE(menu->getEntry(4 + in)->isEnabled());   // that input is taken
    EXPECT_FALSE(menu->getEntry(4 + rig.nthSocket(false, 1))->isEnabled());
    EXPECT_TRUE(menu->getEntry(4 + in2)->isEnabled());

    // The choice connected and the cords were rebuilt from the engine.
    EXPECT_EQ(rig.routing().size(), 2u);
    EXPECT_EQ(rig.routing()[1], (connection_s{out, in2}));
    EXPECT_EQ(shownPairs(rig).size(), 2u);
    // The gesture ended with the menu: no edit is left open.
    EXPECT_EQ(rig.editor->getEditedTag(), -1);
    EXPECT_TRUE(menu->getViewSize().isEmpty());

    // An input names itself with an arrow pointing in; Disconnect empties it.
    rig.menus.script.push_back({0});
    rig.click(rig.socketCentre(in), VSTGUI::kRButton);
    rig.engine->getSocketName(in, name);
    EXPECT_EQ(rig.menus.shownTitles[2], std::string(name) + "\t<---");
    ASSERT_EQ(rig.routing().size(), 1u);
    EXPECT_EQ(rig.routing()[0], (connection_s{out, in2}));
    EXPECT_EQ(shownPairs(rig).size(), 1u);
}

TEST(SocketMenu, OpensOncePerRightClick) {
    PanelRig rig;
    const int out = rig.nthSocket(false, 0);
    rig.menus.script = {{}, {}};   // cancelled twice at most
    rig.click(rig.socketCentre(out), VSTGUI::kRButton);
    EXPECT_EQ(rig.menus.script.size(), 1u);
}

TEST(CordViews, AllViewsInUseLeaveANewDragWithoutACord) {
    PanelRig rig;
    for (int i = 0; i < TarvonGui::kCordViews; ++i) rig.editor->getCord(i)->openWindow();
    const int out = rig.nthSocket(false, 0), in = rig.nthSocket(true, 0);
    rig.drag(rig.socketCentre(out), rig.socketCentre(in));
    EXPECT_TRUE(rig.routing().empty());
    EXPECT_FALSE(anySocketMarked(rig));
}

TEST(CordViews, ARoutingBeyondTheViewsOrNamingMissingSocketsStaysInsideThePool) {
    PanelRig rig;
    // A damaged routing as a loaded file might bring it: more cords than
    // views, and sockets the panel does not have.
    TarvonRouting* routing = rig.engine->getCurrentPatch()->getRouting();
    const int out = rig.nthSocket(false, 0);
    routing->count = TarvonRouting::kMaxConnections;
    for (int i = 0; i < TarvonRouting::kMaxConnections; ++i)
        routing->connection[i] = i % 3 == 0 ? connection_s{out, 200 + i} : connection_s{out, rig.nthSocket(true, 0)};
    routing->connection[1] = {-5, 77};
    rig.editor->UpdateCables(true);
    const std::vector<CPatchCord*> shown = rig.shownCords();
    EXPECT_EQ(shown.size(), static_cast<size_t>(TarvonGui::kCordViews));
    for (CPatchCord* cord : shown) {
        EXPECT_EQ(cord->getOutputSocket(), out);
        EXPECT_LT(cord->getInputSocket(), TarvonGui::kSocketCount);
    }
    // The socket handlers and the idle run over it without reaching past the views.
    rig.click(rig.socketCentre(out), VSTGUI::kLButton | VSTGUI::kShift);
    rig.idleAfter(40);
    EXPECT_TRUE(rig.shownCords().empty());
}

TEST(CordViews, RemovingTheFirstOfThreeCordsShiftsTheViews) {
    PanelRig rig;
    const int out = rig.nthSocket(false, 0);
    int in[3];
    for (int i = 0; i < 3; ++i) {
        in[i] = rig.nthSocket(true, i);
        ASSERT_TRUE(rig.engine->MakeConnection(out, in[i]));
    }
    rig.editor->UpdateCables(true);
    rig.engine->RemoveConnection(out, in[0]);
    rig.editor->UpdateCables(true);
    EXPECT_EQ(rig.editor->getCord(0)->getInputSocket(), in[1]);
    EXPECT_EQ(rig.editor->getCord(1)->getInputSocket(), in[2]);
    EXPECT_TRUE(rig.editor->getCord(0)->isWindowOpened());
    EXPECT_FALSE(rig.editor->getCord(2)->isWindowOpened());
}

}  // namespace
