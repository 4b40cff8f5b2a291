// Host windows of other kinds than a plain 24-bit window on the default
// screen: an input-only window, windows on other screens of a server whose
// screens differ in depth, a window of a 32-bit visual. The editor opens
// where it can draw, and there looks as anywhere else, with its menus on its
// own screen; where it cannot, effEditOpen answers 0 and the process goes
// on. Each case runs in a child process on an X server of the test's own,
// so that an exit or a crash fails the test.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "EmbeddingHost.h"
#include "PrivateXServer.h"
#include "platform/x11/X11MenuPresenter.h"

#include <unistd.h>

namespace {

using namespace x11test;

constexpr int kHostWidth = 340, kHostHeight = 200;
using testeditor::kMenuX;
using testeditor::kMenuY;

// Opens the editor in `host` (a window of `d`) and waits for its panel; the
// editor's window, 0 when it did not open or draw.
Window openAndDraw(TestDisplay& d, PluginInstance& plugin, Window host) {
    if (plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(host)) != 1) return 0;
    const Window editor = waitForEditorWindow(d, plugin, host);
    return editor && drawsThePanel(d, plugin, editor) ? editor : 0;
}

// Clicks the menu control, lets the menu open on the screen of `d` (named
// `displayName`) and closes it with Escape; false when it did not open
// there, or opened on the screen `elsewhere` names.
bool menuOpensAndCloses(TestDisplay& d, const std::string& displayName, const std::string& elsewhere,
                        PluginInstance& plugin, Window editor) {
    std::atomic<bool> opened{false}, strayed{false};
    clickAndAnswerMenu(
        d, plugin, editor, kMenuX, kMenuY,
        [&](TestDisplay& user) {
            std::vector<Window> menus;
            opened = waitForMenus(user, 1, menus);
            if (!elsewhere.empty()) {
                TestDisplay other(elsewhere.c_str());
                strayed = !other.windowsNamed("tarvon-menu").empty();
            }
            user.key(XK_Escape);   // closes the menu wherever it opened
        },
        displayName.c_str());
    idleFor(plugin, 30);
    if (!opened) std::fprintf(stderr, "the menu did not open on the editor's screen\n");
    if (strayed) std::fprintf(stderr, "the menu opened on another screen\n");
    return opened && !strayed && d.windowsNamed("tarvon-menu").empty();
}

// --- Parents the editor cannot draw in

enum class Parent { InputOnlyWindow, PlainWindow, DestroyedWindow };

struct RefusedCase {
    const char* name;
    std::vector<std::string> screens;
    Parent parent;
    int refusedScreen;   // where the refused parent lies
    int usableScreen;    // a 24-bit screen of the same server, where the editor then opens
    const char* why;     // what the editor says on stderr
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

int runRefusedCase(const RefusedCase& c, const PrivateXServer& server) {
    alarm(60);
    setenv("DISPLAY", server.name().c_str(), 1);   // the editor's connection: the server's default screen
    TestDisplay refusedHost(server.name(c.refusedScreen).c_str());
    TestDisplay usableHost(server.name(c.usableScreen).c_str());
    if (!refusedHost.get() || !usableHost.get()) return childFails("no display");
    PluginInstance plugin;
    if (!plugin.loaded()) return childFails("the test plug-in did not load");

    Window refused = 0;
    switch (c.parent) {
        case Parent::InputOnlyWindow:
            refused = refusedHost.makeInputOnlyWindow(10, 10, kHostWidth, kHostHeight);
            break;
        case Parent::PlainWindow: refused = refusedHost.makeHostWindow(10, 10, kHostWidth, kHostHeight); break;
        case Parent::DestroyedWindow:
            refused = refusedHost.makeHostWindow(10, 10, kHostWidth, kHostHeight);
            refusedHost.destroyWindow(refused);
            break;
    }
    if (plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(refused)) != 0)
        return childFails("the editor opened in a window it cannot draw in");
    idleFor(plugin, 50);
    plugin.dispatch(effEditClose);
    refusedHost.sync();

    const Window usable = usableHost.makeHostWindow(10, 10, kHostWidth, kHostHeight);
    if (!openAndDraw(usableHost, plugin, usable))
        return childFails("the editor did not open and draw in a usable window");
    plugin.dispatch(effEditClose);
    return 0;
}

class RefusedParentTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedParentTest, OpenAnswersZeroSaysWhyAndTheEditorOpensLaterInAUsableWindow) {
    const RefusedCase& c = GetParam();
    expectChildPassesOnPrivateServer(
        c.screens, [&](const PrivateXServer& server) { return runRefusedCase(c, server); }, c.why);
}

constexpr const char* kNoTrueColour = "has no 24-bit true colour visual";
const RefusedCase kRefused[] = {
    {"InputOnly", {"640x480x24"}, Parent::InputOnlyWindow, 0, 0, "the host's window is input-only"},
    {"SixteenBitSecondScreen", {"640x480x24", "640x480x16"}, Parent::PlainWindow, 1, 0, kNoTrueColour},
    {"SixteenBitDefaultScreen", {"640x480x16", "640x480x24"}, Parent::PlainWindow, 0, 1, kNoTrueColour},
    {"DestroyedWindow", {"640x480x24"}, Parent::DestroyedWindow, 0, 0, "is no window on the X server"},
};

INSTANTIATE_TEST_SUITE_P(Parents, RefusedParentTest, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// --- Parents the editor draws in

// A host window on the second screen of a 24/24 server, the editor's
// connection naming the first: the editor draws there, and its pop-up menu
// opens on the second screen, next to it. The menu's grab follows the
// pointer onto the first screen, where a click at the place of one of its
// items is a click outside it, which chooses nothing.
int runSecondScreen(const PrivateXServer& server) {
    alarm(60);
    setenv("DISPLAY", server.name().c_str(), 1);
    TestDisplay host(server.name(1).c_str());
    if (!host.get()) return childFails("no display");
    PluginInstance plugin;
    if (!plugin.loaded()) return childFails("the test plug-in did not load");
    const Window window = host.makeHostWindow(10, 10, kHostWidth, kHostHeight);
    const Window editor = openAndDraw(host, plugin, window);
    if (!editor) return childFails("the editor did not open and draw on the second screen");
    if (!menuOpensAndCloses(host, server.name(1), server.name(0), plugin, editor))
        return childFails("the menu did not open and close on the second screen");

    plugin.record = HostRecord();
    std::atomic<bool> opened{false};
    clickAndAnswerMenu(
        host, plugin, editor, kMenuX, kMenuY,
        [&](TestDisplay& user) {
            std::vector<Window> menus;
            if (!(opened = waitForMenus(user, 1, menus))) return;
            int x = 0, y = 0, width = 0, height = 0;
            user.geometry(menus[0], x, y, width, height);
            TestDisplay first(server.name(0).c_str());
            constexpr int kRow = X11MenuPresenter::kRowHeight, kBorder = X11MenuPresenter::kBorder;
            first.movePointer(x + kBorder + 20, y + kBorder + kRow + kRow / 2);   // the second item's place
            first.button(1, true);
            first.button(1, false);
        },
        server.name(1).c_str());
    float value = -1;
    if (!opened) return childFails("the menu did not open the second time");
    if (plugin.record.lastValueOf(2, value) > 0) return childFails("a click on the other screen chose an item");
    if (!host.windowsNamed("tarvon-menu").empty()) return childFails("the menu stayed open");
    plugin.dispatch(effEditClose);
    return 0;
}

TEST(ParentWindowTest, AParentOnTheSecondScreenHasTheEditorAndItsMenusThere) {
    expectChildPassesOnPrivateServer({"640x480x24", "640x480x24"}, &runSecondScreen);
}

// Host windows of visuals other than the screen's own: a 32-bit one (as
// compositing toolkits' windows may have), a 24-bit DirectColor one. The
// panel in them reads back pixel for pixel as in a plain 24-bit window and
// its pixels show the same colours, the menu opens and closes, and the
// editor closes.
struct VisualCase {
    const char* name;
    int depth;
    int visualClass;
};
void PrintTo(const VisualCase& c, std::ostream* os) { *os << c.name; }

int runOtherVisualParent(const VisualCase& c, const PrivateXServer& server) {
    alarm(60);
    setenv("DISPLAY", server.name().c_str(), 1);
    TestDisplay host(server.name().c_str());
    if (!host.get()) return childFails("no display");
    PluginInstance plugin;
    if (!plugin.loaded()) return childFails("the test plug-in did not load");

    const Window plain = host.makeHostWindow(10, 10, kHostWidth, kHostHeight);
    Window editor = openAndDraw(host, plugin, plain);
    if (!editor) return childFails("the editor did not open in a 24-bit window");
    idleFor(plugin, 50);
    const std::vector<unsigned long> expected = host.pixels(editor, 0, 0, testeditor::kWidth, testeditor::kHeight);
    if (host.shownColour(editor, testeditor::kBackground) != testeditor::kBackground)
        return childFails("the panel's pixels show other colours in a plain 24-bit window");
    plugin.dispatch(effEditClose);
    host.destroyWindow(plain);

    const Window other = host.makeHostWindowOfVisual(c.depth, c.visualClass, 10, 10, kHostWidth, kHostHeight);
    if (!other) return childFails("the server has no such visual");
    editor = openAndDraw(host, plugin, other);
    if (!editor) return childFails("the editor did not open");
    idleFor(plugin, 50);
    if (host.pixels(editor, 0, 0, testeditor::kWidth, testeditor::kHeight) != expected)
        return childFails("the panel differs from the panel in a plain 24-bit window");
    if (host.shownColour(editor, testeditor::kBackground) != testeditor::kBackground)
        return childFails("the panel's pixels show other colours than in a plain 24-bit window");
    if (!menuOpensAndCloses(host, server.name(), "", plugin, editor))
        return childFails("the menu did not open and close");
    plugin.dispatch(effEditClose);
    host.destroyWindow(other);
    return 0;
}

class OtherVisualParentTest : public testing::TestWithParam<VisualCase> {};

TEST_P(OtherVisualParentTest, ShowsThePanelAsAPlain24BitWindow) {
    const VisualCase& c = GetParam();
    expectChildPassesOnPrivateServer({"640x480x24"},
                                     [&](const PrivateXServer& server) { return runOtherVisualParent(c, server); });
}

const VisualCase kVisuals[] = {
    {"ThirtyTwoBitTrueColor", 32, TrueColor},
    {"TwentyFourBitDirectColor", 24, DirectColor},
};

INSTANTIATE_TEST_SUITE_P(Visuals, OtherVisualParentTest, testing::ValuesIn(kVisuals),
                         [](const testing::TestParamInfo<VisualCase>& info) { return std::string(info.param.name); });

}  // namespace
