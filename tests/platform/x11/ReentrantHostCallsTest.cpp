// A host that calls the test plug-in again from inside the callbacks its
// editor makes: while an idle handles a drag of its knob (begin of edit,
// automation, end of edit) or a choice from its menu (display update), and
// while it opens (size request). The host idles it, closes its editor, opens
// the editor in a new window, or closes the whole instance. Each case runs in
// a child process on an X server of its own, under an alarm: a crash, a
// sanitizer's report or a call that never returns fails it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "EmbeddingHost.h"
#include "PrivateXServer.h"
#include "ReentrantHost.h"
#include "platform/x11/X11MenuPresenter.h"

namespace {

using namespace x11test;

void idleSome(const std::function<void()>& idle, int ms) {
    pumpUntil([] { return false; }, idle, ms);
}

// Drags the knob upwards and lets it go.
void dragTheKnob(TestDisplay& d, Window editor, const std::function<void()>& idle) {
    int x = 0, y = 0;
    d.toRoot(editor, testeditor::kKnobX, testeditor::kKnobY, x, y);
    d.movePointer(x, y);
    d.button(1, true);
    idleSome(idle, 30);
    for (int step = 1; step <= 6; ++step) {
        d.movePointer(x, y - 6 * step);
        idleSome(idle, 20);
    }
    d.button(1, false);
}

// Chooses the menu's first item, a user on a thread of its own answering
// the menu while the idle waits in it.
void chooseFromTheMenu(TestDisplay& d, Window editor, const std::function<void()>& idle) {
    MenuUser user([](TestDisplay& u) {
        std::vector<Window> menus;
        if (!waitForMenus(u, 1, menus)) return;
        int x = 0, y = 0, width = 0, height = 0;
        u.geometry(menus[0], x, y, width, height);
        u.movePointer(x + X11MenuPresenter::kBorder + 20,
                      y + X11MenuPresenter::kBorder + X11MenuPresenter::kRowHeight / 2);
        u.button(1, true);
        u.button(1, false);
    });
    int x = 0, y = 0;
    d.toRoot(editor, testeditor::kMenuX, testeditor::kMenuY, x, y);
    d.movePointer(x, y);
    d.button(1, true);
    d.button(1, false);
    pumpUntil([&] { return user.finished.load(); }, idle, 10000);
}

ReentryTarget testPlugin(During during) {
    ReentryTarget target;
    target.pluginPath = TARVON_TEST_EDITOR_PLUGIN;
    target.gesture = [during](TestDisplay& d, Window editor, const std::function<void()>& idle,
                              const std::function<bool()>& called) {
        if (during == During::UpdateDisplay)
            chooseFromTheMenu(d, editor, idle);
        else
            dragTheKnob(d, editor, idle);
        pumpUntil(called, idle, 1000);
    };
    target.draws = [](TestDisplay& d, PluginInstance& plugin, Window editor) {
        return drawsThePanel(d, plugin, editor);
    };
    return target;
}

class ReentrantHostCallsTest : public testing::TestWithParam<ReentryCase> {};

TEST_P(ReentrantHostCallsTest, NothingIsFreedUnderTheOuterCall) {
    const ReentryCase c = GetParam();
    expectChildPassesOnPrivateServer({"640x480x24"}, [&](const PrivateXServer& server) {
        alarm(60);
        setenv("DISPLAY", server.name().c_str(), 1);
        return runReentryCase(c, testPlugin(c.during), server.name());
    });
}

INSTANTIATE_TEST_SUITE_P(TestPlugin, ReentrantHostCallsTest, testing::ValuesIn(allReentryCases()),
                         [](const testing::TestParamInfo<ReentryCase>& info) { return caseName(info.param); });

}  // namespace
