/*
 * Checks the patch socket through a rig that presses, moves and releases the pointer and records
 * what the listener and the editor hear. A socket that takes a left or right press reports begin,
 * then a value at each step, then end. The value is 0 at the press and at the release and counts
 * the moves in between, and only that socket reports until the release. Other tests cover the lit
 * and box flags, which ask for a redraw only when they change, the drawing of the strip's two
 * images, a closed socket, and the bounded name that copies keep.
 */
#include <gtest/gtest.h>

#include <string>

#include "mycommon/patchbay/CPatchSocket.h"
#include "platform/gui/GuiTestSupport.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

// The colours of the strip's two images; the rgb checks compare against them without alpha.
const std::uint32_t kUnlit = 0x802020, kLit = 0x20E020;

// Sockets on a rig; the strip holds the unlit image above the lit one.
struct SocketRig : MouseRig {
    using MouseRig::MouseRig;
    CBitmap* strip = solidStrip({kUnlit, kLit}, 10, 10);
    ~SocketRig() { strip->forget(); }
    // Adds a 10-square socket at (x, y), reporting to the rig's listener under the given tag and
    // showing the strip from its top.
    CPatchSocket* socket(int tag, double x, double y) {
        return add(new CPatchSocket(CRect(x, y, x + 10, y + 10), &listener, tag, 10, strip, CPoint(0, 0)));
    }
};

}  // namespace

TEST(PatchSocket, ClickAndDragReportTheCountBetweenBeginAndEnd) {
    struct Case {
        const char* name;
        int moves;
        int buttons;
        std::vector<std::string> expected;
    };
    // A click reports 0 twice, at the press and at the release. Each move adds one to the count,
    // so three moves read 1, 2 and 3. The editor hears one begin and one end whatever the case.
    const Case cases[] = {
        {"click", 0, kLButton, {"begin 610", "value 610=0.000", "value 610=0.000", "end 610"}},
        {"drag", 3, kLButton,
         {"begin 610", "value 610=0.000", "value 610=1.000", "value 610=2.000", "value 610=3.000", "value 610=0.000",
          "end 610"}},
        {"right drag", 1, kRButton, {"begin 610", "value 610=0.000", "value 610=1.000", "value 610=0.000", "end 610"}},
    };
    for (const auto& c : cases) {
        SocketRig rig;
        rig.socket(610, 20, 20);
        // The socket spans 20 to 30 each way, so (25, 25) is inside it.
        EXPECT_EQ(rig.down(25, 25, c.buttons), kMouseEventHandled) << c.name;
        for (int i = 0; i < c.moves; ++i) rig.move(40 + 10 * i, 25, c.buttons);   // far outside: still reported
        rig.up(70, 25, c.buttons);
        EXPECT_EQ(rig.listener.log, c.expected) << c.name;
        EXPECT_EQ(rig.editor.log, (std::vector<std::string>{"begin 610", "end 610"})) << c.name;
    }
}

TEST(PatchSocket, TheSocketThatTookThePressReportsTheWholeDrag) {
    SocketRig rig;
    rig.socket(610, 20, 20);
    rig.socket(611, 60, 20);
    rig.down(25, 25);
    rig.move(45, 25);
    rig.move(65, 25);   // over the second socket
    rig.up(65, 25);
    EXPECT_EQ(rig.listener.count("value 610"), 4);
    EXPECT_EQ(rig.listener.count("value 611"), 0);
    EXPECT_EQ(rig.listener.count("begin 611"), 0);
    EXPECT_EQ(rig.editor.log, (std::vector<std::string>{"begin 610", "end 610"}));

    // A drag that began elsewhere reaches no socket on its way.
    rig.listener.log.clear();
    // (5, 5) is outside both sockets, so neither takes the press, and passing over them afterwards
    // reports nothing.
    rig.down(5, 5);
    rig.move(25, 25);
    rig.move(65, 25);
    rig.up(65, 25);
    EXPECT_TRUE(rig.listener.log.empty());
}

TEST(PatchSocket, RightButtonMenuChosenDuringThePressAndNoEditForOtherButtons) {
    // What the editor does: at the press with the right button it pops up
    // the socket menu, whose choice arrives before popup returns.
    struct MenuListener : RecordingListener {
        CFrame* frame = nullptr;
        COptionMenu* menu = nullptr;
        void valueChanged(CControl* c) override {
            RecordingListener::valueChanged(c);
            // log.size() == 2 holds only right after the press's begin and value. The menu
            // therefore pops up at the press and not at the release, which also reports 0.
            if (c->getTag() == 610 && c->getValue() == 0 && frame->getCurrentMouseButtons().isRightButton() &&
                log.size() == 2) {
                menu->popup();
                log.push_back("popup returned");
            }
        }
    };
    SocketRig rig;
    MenuListener listener;
    listener.frame = &rig.frame;
    ScriptedMenuPresenter presenter;
    // The scripted presenter picks entry 1, so the menu reports 1 before popup returns.
    presenter.script = {{1}};
    rig.frame.setMenuPresenter(&presenter);
    listener.menu = rig.add(new COptionMenu(CRect(0, 0, 0, 0), &listener, 10002));
    listener.menu->addEntry("Disconnect");
    listener.menu->addEntry("Osc 1");
    rig.add(new CPatchSocket(CRect(20, 20, 30, 30), &listener, 610, 10, rig.strip, CPoint(0, 0)));

    rig.down(25, 25, kRButton);
    rig.up(25, 25, kRButton);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"begin 610", "value 610=0.000", "begin 10002", "value 10002=1.000",
                                                      "end 10002", "popup returned", "value 610=0.000", "end 610"}));

    // A middle-button press starts no edit that no release would end.
    listener.log.clear();
    rig.editor.log.clear();
    // The middle button is not taken, so no begin is sent. The left click after it shows that the
    // editor holds no edit left open by it.
    EXPECT_EQ(rig.down(25, 25, kMButton), kMouseEventNotHandled);
    rig.up(25, 25, kMButton);
    EXPECT_TRUE(listener.log.empty());
    rig.down(25, 25);
    rig.up(25, 25);
    EXPECT_EQ(rig.editor.log, (std::vector<std::string>{"begin 610", "end 610"}));
}

TEST(PatchSocket, LightAndBoxAskForARedrawOnlyWhenTheyChange) {
    CPatchSocket socket(CRect(0, 0, 10, 10), nullptr, 610, 10, nullptr, CPoint(0, 0));
    struct Step {
        void (CPatchSocket::*set)(bool);
        bool state;
        bool dirty;
    };
    // Setting the same state twice marks the socket dirty only the first time; both flags end
    // false.
    const Step steps[] = {{&CPatchSocket::setLighten, true, true},  {&CPatchSocket::setLighten, true, false},
                          {&CPatchSocket::setLighten, false, true}, {&CPatchSocket::setLighten, false, false},
                          {&CPatchSocket::setDrawBox, true, true},  {&CPatchSocket::setDrawBox, true, false},
                          {&CPatchSocket::setDrawBox, false, true}};
    for (const auto& s : steps) {
        socket.setDirty(false);
        (socket.*s.set)(s.state);
        EXPECT_EQ(socket.isDirty(), s.dirty);
    }
    EXPECT_FALSE(socket.getLighten());
    EXPECT_FALSE(socket.getDrawBox());
}

TEST(PatchSocket, DrawsTheUnlitOrLitImageAndTheBlueBox) {
    SocketRig rig(CRect(0, 0, 40, 40));
    CPatchSocket* socket = rig.socket(610, 10, 10);
    {
        Snapshot shot(&rig.frame);
        EXPECT_EQ(shot.rgb(15, 15), kUnlit);
    }
    socket->setLighten(true);
    socket->setDrawBox(true);
    {
        Snapshot shot(&rig.frame);
        EXPECT_EQ(shot.rgb(15, 15), kLit);
        // The box is drawn on the socket's own border, at columns and rows 10 and 19, while the
        // centre still shows the lit image.
        for (auto [x, y] : {std::pair{10, 15}, {19, 15}, {15, 10}, {15, 19}})
            EXPECT_EQ(shot.rgb(x, y), 0x0000FAu) << x << "," << y;
        EXPECT_EQ(shot.pixel(9, 15), 0u) << "the box stays on the socket";
    }
}

TEST(PatchSocket, AClosedSocketDrawsNothingAndKeepsItsMark) {
    CBitmap* strip = solidStrip({kUnlit, kLit}, 10, 10);
    CPatchSocket socket(CRect(0, 0, 10, 10), nullptr, 610, 10, strip, CPoint(0, 0));
    // The test drops its reference at once; the drawing below relies on the socket keeping the
    // strip.
    strip->forget();
    socket.setDirty(false);
    socket.closeWindow();
    EXPECT_FALSE(socket.isDirty()) << "closing asks for no redraw";
    EXPECT_FALSE(socket.isWindowOpened());
    // Set dirty by hand, so the draw below shows that a closed socket leaves the flag set.
    socket.setDirty(true);
    CDrawContext* ctx = CDrawContext::createOffscreen(10, 10);
    socket.draw(ctx);
    EXPECT_TRUE(socket.isDirty());
    cairo_surface_flush(ctx->getSurface());
    // The first pixel is still clear: nothing was drawn.
    EXPECT_EQ(*reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(ctx->getSurface())), 0u);
    socket.openWindow();
    socket.draw(ctx);
    EXPECT_FALSE(socket.isDirty());
    cairo_surface_flush(ctx->getSurface());
    EXPECT_EQ(*reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(ctx->getSurface())) & 0xFFFFFF,
              kUnlit);
    ctx->forget();
}

TEST(PatchSocket, NameIsBoundedAndCopiesKeepIt) {
    CPatchSocket socket(CRect(0, 0, 10, 10), nullptr, 612, 5, nullptr, CPoint(0, 0));
    EXPECT_STREQ(socket.getText(), "N/A");
    socket.setText("Filter Env Out");
    EXPECT_STREQ(socket.getText(), "Filter Env Out");
    const std::string longName(400, 'x');
    socket.setText(longName.c_str());
    // Longer names are cut to kNameSize - 1 characters, leaving room for the terminator.
    EXPECT_EQ(std::string(socket.getText()), longName.substr(0, CPatchSocket::kNameSize - 1));
    socket.setText(nullptr);
    EXPECT_STREQ(socket.getText(), "");

    socket.setText("Osc 2");
    socket.setLighten(true);
    CPatchSocket* copy = socket.newCopy();
    EXPECT_STREQ(copy->getText(), "Osc 2");
    EXPECT_NE(copy->getText(), socket.getText()) << "a name buffer of its own";
    EXPECT_TRUE(copy->getLighten());
    EXPECT_EQ(copy->getTag(), 612);
    EXPECT_TRUE(copy->isTypeOf("CPatchSocket"));
    // isTypeOf also answers for the base CControl.
    EXPECT_TRUE(copy->isTypeOf("CControl"));
    EXPECT_FALSE(copy->isTypeOf("CPatchCord"));
    copy->forget();
}
