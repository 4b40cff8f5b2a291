// The test plug-in's editor embedded in a host window on a real X server:
// real pointer events sent through the server move its knob, press its
// button and choose from its pop-up menus; the changes reach the host as
// automation, the window repaints, and close removes the window. Twice in
// a row, and with two instances open at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "EmbeddingHost.h"
#include "Watchdog.h"

#include <X11/keysym.h>

namespace {

using namespace x11test;

constexpr int kEditorWidth = 300, kEditorHeight = 160;
struct Spot { int x, y; };
constexpr Spot kKnobCentre{70, 70};
constexpr Spot kButtonCentre{215, 35};
constexpr Spot kMenuCentre{215, 95};
constexpr int kMenuRow = 20, kMenuBorder = 2;   // the pop-up menu's item geometry

class EditorWindowTest : public testing::Test {
protected:
    void SetUp() override {
        display = std::make_unique<TestDisplay>();
        if (!display->get()) GTEST_SKIP() << "no X display";
        lock = std::make_unique<PointerLock>();
    }
    void TearDown() override {
        lock.reset();
        display.reset();
    }

    // Opens the instance's editor in a new host window at (x, y); returns
    // the editor's own window.
    Window openEditor(PluginInstance& plugin, Window& host, int x, int y) {
        host = display->makeHostWindow(x, y, kEditorWidth + 40, kEditorHeight + 40);
        ERect* rect = nullptr;
        EXPECT_EQ(plugin.dispatch(effEditGetRect, 0, 0, &rect), 1);
        EXPECT_NE(rect, nullptr);
        if (rect) {
            EXPECT_EQ(rect->right - rect->left, kEditorWidth);
            EXPECT_EQ(rect->bottom - rect->top, kEditorHeight);
        }
        plugin.dispatch(effSetEditKnobMode, 0, 2);   // linear dragging
        EXPECT_EQ(plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(host)), 1);
        Window editor = 0;
        EXPECT_TRUE(pumpUntil(
            [&] {
                const auto kids = display->children(host);
                editor = kids.size() == 1 ? kids[0] : 0;
                return editor && display->viewable(editor);
            },
            [&] { plugin.dispatch(effEditIdle); }));
        return editor;
    }

    bool open(PluginInstance& plugin, Window& host, Window& editor, int x = 10, int y = 10) {
        if (!plugin.loaded()) return false;
        editor = openEditor(plugin, host, x, y);
        return editor != 0;
    }

    // Clicks the menu control and lets `script` (another thread, as the
    // user) answer the pop-up menu; afterwards no menu window is left.
    void useMenu(PluginInstance& plugin, Window editor, const std::function<void(TestDisplay&)>& script);

    void closeEditor(PluginInstance& plugin, Window host) {
        plugin.dispatch(effEditClose);
        EXPECT_TRUE(display->children(host).empty());
        display->destroyWindow(host);
    }

    void click(Window w, Spot s) {
        int rx, ry;
        display->toRoot(w, s.x, s.y, rx, ry);
        display->movePointer(rx, ry);
        display->button(1, true);
        display->button(1, false);
    }

    // Presses the knob, drags it `dy` pixels up in steps, releases.
    void dragKnob(PluginInstance& plugin, Window editor, int dy) {
        int rx, ry;
        display->toRoot(editor, kKnobCentre.x, kKnobCentre.y, rx, ry);
        display->movePointer(rx, ry);
        display->button(1, true);
        idleFor(plugin, 30);
        for (int step = 1; step <= 5; ++step) {
            display->movePointer(rx, ry - dy * step / 5);
            idleFor(plugin, 20);
        }
        display->button(1, false);
        idleFor(plugin, 30);
    }

    void idleFor(PluginInstance& plugin, int ms) {
        pumpUntil([] { return false; }, [&] { plugin.dispatch(effEditIdle); }, ms);
    }

    std::vector<unsigned long> knobPixels(Window editor) {
        return display->pixels(editor, kKnobCentre.x - 50, kKnobCentre.y - 50, 100, 100);
    }

    std::unique_ptr<TestDisplay> display;
    std::unique_ptr<PointerLock> lock;
};

TEST_F(EditorWindowTest, DragMovesTheKnobReachesTheHostAndRepaints) {
    PluginInstance plugin;
    ASSERT_TRUE(plugin.loaded());
    for (int round = 0; round < 2; ++round) {   // open, use, close, twice in a row
        SCOPED_TRACE(round);
        Window host = 0;
        const Window editor = openEditor(plugin, host, 10, 10);
        ASSERT_NE(editor, 0u);
        plugin.record = HostRecord();
        const float before = plugin.parameter(0);
        idleFor(plugin, 50);
        const auto pixelsBefore = knobPixels(editor);

        dragKnob(plugin, editor, 50);
        float last = -1;
        ASSERT_GT(plugin.record.lastValueOf(0, last), 0);
        // 50 pixels of a 200-pixel linear range: a quarter of the range up.
        EXPECT_NEAR(last, std::min(1.0f, before + 0.25f), 0.05f);
        EXPECT_FLOAT_EQ(plugin.parameter(0), last);
        EXPECT_GE(plugin.record.beginEdits, 1);
        EXPECT_EQ(plugin.record.beginEdits, plugin.record.endEdits);

        EXPECT_TRUE(pumpUntil([&] { return knobPixels(editor) != pixelsBefore; },
                              [&] { plugin.dispatch(effEditIdle); }));
        closeEditor(plugin, host);
        plugin.dispatch(effEditIdle);   // idle after close does nothing
        plugin.setParameter(0, 0.5f);
    }
}

TEST_F(EditorWindowTest, WheelOverTheKnobTurnsIt) {
    PluginInstance plugin;
    Window host = 0, editor = 0;
    ASSERT_TRUE(open(plugin, host, editor));
    struct Case { unsigned int button; int sign; };
    for (const Case c : {Case{4, +1}, Case{5, -1}}) {
        const float before = plugin.parameter(0);
        int rx, ry;
        display->toRoot(editor, kKnobCentre.x, kKnobCentre.y, rx, ry);
        display->movePointer(rx, ry);
        display->button(c.button, true);
        display->button(c.button, false);
        EXPECT_TRUE(pumpUntil([&] { return (plugin.parameter(0) - before) * c.sign > 0.001f; },
                              [&] { plugin.dispatch(effEditIdle); }))
            << "button " << c.button;
    }
    closeEditor(plugin, host);
}

TEST_F(EditorWindowTest, ButtonClickReachesTheHost) {
    PluginInstance plugin;
    Window host = 0, editor = 0;
    ASSERT_TRUE(open(plugin, host, editor));
    click(editor, kButtonCentre);
    float value = -1;
    EXPECT_TRUE(pumpUntil([&] { return plugin.record.lastValueOf(1, value) > 0; },
                          [&] { plugin.dispatch(effEditIdle); }));
    closeEditor(plugin, host);
}

void EditorWindowTest::useMenu(PluginInstance& plugin, Window editor,
                               const std::function<void(TestDisplay&)>& script) {
    plugin.record = HostRecord();
    {
        // A menu that the script leaves open keeps this thread in it.
        testsupport::Watchdog dog("the pop-up menu's close");
        clickAndAnswerMenu(*display, plugin, editor, kMenuCentre.x, kMenuCentre.y, script);
    }
    idleFor(plugin, 50);
    TestDisplay check;
    EXPECT_TRUE(check.windowsNamed("tarvon-menu").empty());
}

void clickMenuItem(TestDisplay& d, Window menu, int item) {
    int x, y, w, h;
    d.geometry(menu, x, y, w, h);
    d.movePointer(x + kMenuBorder + 20, y + kMenuBorder + item * kMenuRow + kMenuRow / 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    d.button(1, true);
    d.button(1, false);
}

// Opens the sub-menu "More" (third item) by pointing at it, then clicks
// the item at (column, row) of the sub-menu's two columns.
void chooseFromSubMenu(TestDisplay& d, int column, int row) {
    std::vector<Window> menus;
    if (!waitForMenus(d, 1, menus)) return;
    int x, y, w, h;
    d.geometry(menus[0], x, y, w, h);
    const int moreY = y + kMenuBorder + 2 * kMenuRow + kMenuRow / 2;
    d.movePointer(x + kMenuBorder + 20, moreY);
    std::vector<Window> both;
    if (!waitForMenus(d, 2, both)) return;
    const Window sub = both[0] == menus[0] ? both[1] : both[0];
    int sx, sy, sw, sh;
    d.geometry(sub, sx, sy, sw, sh);
    EXPECT_EQ(sh, 2 * kMenuRow + 2 * kMenuBorder);   // two rows: the four items stand in two columns
    d.movePointer(sx + kMenuBorder + 10, moreY);   // across into the sub-menu
    const int columnWidth = (sw - 2 * kMenuBorder) / 2;
    d.movePointer(sx + kMenuBorder + column * columnWidth + 20, sy + kMenuBorder + row * kMenuRow + kMenuRow / 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    d.button(1, true);
    d.button(1, false);
}

TEST_F(EditorWindowTest, MenuChoicesIncludingSubMenuReachTheHost) {
    PluginInstance plugin;
    Window host = 0, editor = 0;
    ASSERT_TRUE(open(plugin, host, editor));

    struct Case { const char* name; std::function<void(TestDisplay&)> script; float expected; };
    const Case cases[] = {
        {"second item", [](TestDisplay& d) {
             std::vector<Window> menus;
             if (waitForMenus(d, 1, menus)) clickMenuItem(d, menus[0], 1);
         }, 1.0f / 5},
        {"sub-menu item, first column", [](TestDisplay& d) { chooseFromSubMenu(d, 0, 0); }, 2.0f / 5},
        {"sub-menu item, second column", [](TestDisplay& d) { chooseFromSubMenu(d, 1, 1); }, 5.0f / 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useMenu(plugin, editor, c.script);
        float value = -1;
        ASSERT_GT(plugin.record.lastValueOf(2, value), 0);
        EXPECT_NEAR(value, c.expected, 1e-5);
    }
    closeEditor(plugin, host);
}

TEST_F(EditorWindowTest, EscapeAndClickOutsideCancelTheMenu) {
    PluginInstance plugin;
    Window host = 0, editor = 0;
    ASSERT_TRUE(open(plugin, host, editor));
    const std::function<void(TestDisplay&)> scripts[] = {
        [](TestDisplay& d) {
            std::vector<Window> menus;
            if (waitForMenus(d, 1, menus)) d.key(XK_Escape);
        },
        [](TestDisplay& d) {
            std::vector<Window> menus;
            if (!waitForMenus(d, 1, menus)) return;
            d.movePointer(900, 900);   // nowhere near the menu
            d.button(1, true);
            d.button(1, false);
        },
    };
    for (const auto& script : scripts) {
        useMenu(plugin, editor, script);
        float value = -1;
        EXPECT_EQ(plugin.record.lastValueOf(2, value), 0);
    }
    closeEditor(plugin, host);
}

// Another client holds the pointer, the keyboard or both when the menu is
// to open. The menu could see neither a click elsewhere nor Escape, so it
// closes by itself (nothing chosen, no menu window left) and lets go of what
// it did win, instead of keeping the host's thread in it; once the other
// client lets go, the menu works again.
TEST_F(EditorWindowTest, AMenuThatCannotHaveTheInputClosesByItself) {
    PluginInstance plugin;
    Window host = 0, editor = 0;
    ASSERT_TRUE(open(plugin, host, editor));
    struct Case { const char* held; bool pointer, keyboard; };
    const Case cases[] = {{"pointer and keyboard", true, true}, {"keyboard", false, true}, {"pointer", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        plugin.record = HostRecord();
        // The editor takes the keyboard focus on a press, before the press
        // opens the menu: once the focus is on the editor and the idle call
        // has returned, the menu has come and gone. The press reaches the
        // editor before the grabs are taken.
        Display* dpy = display->get();
        XSetInputFocus(dpy, PointerRoot, RevertToPointerRoot, CurrentTime);
        click(editor, kMenuCentre);
        if (c.pointer) {
            ASSERT_EQ(display->grabPointer(), GrabSuccess);
        }
        if (c.keyboard) {
            ASSERT_EQ(display->grabKeyboard(), GrabSuccess);
        }
        {
            testsupport::Watchdog dog(std::string("a menu without the ") + c.held);
            EXPECT_TRUE(pumpUntil(
                [&] {
                    Window focus = 0;
                    int revert = 0;
                    XGetInputFocus(dpy, &focus, &revert);
                    return focus == editor;
                },
                [&] { plugin.dispatch(effEditIdle); }, 20000));
        }
        EXPECT_TRUE(display->windowsNamed("tarvon-menu").empty());
        float value = -1;
        EXPECT_EQ(plugin.record.lastValueOf(2, value), 0);
        display->ungrab();
        EXPECT_FALSE(display->pointerGrabbedElsewhere());
        EXPECT_FALSE(display->keyboardGrabbedElsewhere());
    }

    useMenu(plugin, editor, [](TestDisplay& d) {
        std::vector<Window> menus;
        if (waitForMenus(d, 1, menus)) clickMenuItem(d, menus[0], 1);
    });
    float value = -1;
    ASSERT_GT(plugin.record.lastValueOf(2, value), 0);
    EXPECT_NEAR(value, 1.0f / 5, 1e-5);
    closeEditor(plugin, host);
}

TEST_F(EditorWindowTest, TwoInstancesOpenAtOnceWorkIndependently) {
    PluginInstance first, second;
    Window host1 = 0, host2 = 0, editor1 = 0, editor2 = 0;
    ASSERT_TRUE(open(first, host1, editor1));
    ASSERT_TRUE(open(second, host2, editor2, 420, 10));
    const auto pixels1 = knobPixels(editor1);

    // Both idle in turn, as a host's user-interface thread would call them.
    auto idleBoth = [&](int ms) {
        pumpUntil([] { return false; }, [&] {
            first.dispatch(effEditIdle);
            second.dispatch(effEditIdle);
        }, ms);
    };
    int rx, ry;
    display->toRoot(editor2, kKnobCentre.x, kKnobCentre.y, rx, ry);
    display->movePointer(rx, ry);
    display->button(1, true);
    idleBoth(30);
    for (int step = 1; step <= 5; ++step) {
        display->movePointer(rx, ry - 8 * step);
        idleBoth(20);
    }
    display->button(1, false);
    idleBoth(60);

    float value = -1;
    EXPECT_GT(second.record.lastValueOf(0, value), 0);
    EXPECT_NEAR(value, 0.7f, 0.05f);
    EXPECT_EQ(first.record.automation.size(), 0u);
    EXPECT_FLOAT_EQ(first.parameter(0), 0.5f);
    EXPECT_EQ(knobPixels(editor1), pixels1);

    // Closing one leaves the other working.
    closeEditor(first, host1);
    second.record = HostRecord();
    dragKnob(second, editor2, -40);
    EXPECT_GT(second.record.lastValueOf(0, value), 0);
    closeEditor(second, host2);
}

// The host's own handler of broken X connections: it never hears of the
// editor's, and it is the installed one again once the editor's calls end.
int hostIOErrorCalls = 0;
int hostIOErrorHandler(Display*) {
    ++hostIOErrorCalls;
    return 0;
}

// The server drops the editor's connection (as when a request breaks it):
// the editor closes itself instead of ending the host's process, answers
// the host's close as usual and opens again on a new connection.
TEST_F(EditorWindowTest, ABrokenConnectionClosesTheEditorAndSparesTheHost) {
    const XIOErrorHandler before = XSetIOErrorHandler(&hostIOErrorHandler);
    PluginInstance plugin;
    Window host = 0, editor = 0;
    ASSERT_TRUE(open(plugin, host, editor));
    XKillClient(display->get(), editor);
    display->sync();
    idleFor(plugin, 200);   // Xlib's default handler would end the process here
    EXPECT_TRUE(display->children(host).empty());
    EXPECT_EQ(hostIOErrorCalls, 0);
    plugin.dispatch(effEditClose);
    display->destroyWindow(host);

    Window again = 0;
    ASSERT_TRUE(open(plugin, host, again, 40, 40));
    plugin.record = HostRecord();
    dragKnob(plugin, again, 30);
    float value = -1;
    EXPECT_GT(plugin.record.lastValueOf(0, value), 0);
    closeEditor(plugin, host);
    EXPECT_EQ(hostIOErrorCalls, 0);
    EXPECT_EQ(XSetIOErrorHandler(before), &hostIOErrorHandler);
}

}  // namespace
