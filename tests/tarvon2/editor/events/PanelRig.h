#pragma once
// The editor opened off-screen over the test skin, with a clock the test
// steps, a window position it moves, scripted menus and scripted answers
// to the native dialogs, and the mouse delivered through the frame's own
// dispatch in frame coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ScriptedProcessRunner.h"
#include "mycommon/patchbay/CPatchCord.h"
#include "mycommon/patchbay/CPatchSocket.h"
#include "platform/gui/CFrame.h"
#include "tarvon2/editor/EditorClock.h"
#include "tarvon2/editor/panel/EditorRig.h"
#include "tarvon2/registry/SocketTable.h"

namespace paneltest {

using VSTGUI::CButtonState;
using VSTGUI::CControl;
using VSTGUI::CPoint;
using VSTGUI::CRect;

struct TestClock : EditorClock {
    unsigned long now = 100000;
    long windowX = 40, windowY = 30;
    unsigned long ticks() const override { return now; }
    bool windowPosition(long& x, long& y) const override {
        x = windowX;
        y = windowY;
        return true;
    }
};

struct PanelOptions {
    GuiSettings settings;   // written to Gui.ini before the open
    editortest::TestSkin* skin = nullptr;   // null: the standard test skin
};

inline CPoint centreOf(const CRect& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

class PanelRig : public editortest::EditorRig {
public:
    explicit PanelRig(const PanelOptions& options = PanelOptions()) : EditorRig(false, false) {
        if (options.skin) {
            options.skin->folder = folder;
            options.skin->write();
        } else {
            skin.write();
        }
        EXPECT_TRUE(WriteGuiConfig(folder.c_str(), options.settings));
        editor->setClock(&clock);
        opened = open();
        EXPECT_TRUE(opened);
        if (frame()) frame()->setMenuPresenter(&menus);
        editortest::HostLog::get().take();
    }
    ~PanelRig() {
        if (editor->isOpened()) editor->close();
        editor->setClock(nullptr);
    }

    // Closes and opens the editor again (the panel reads the disk anew).
    bool reopen() {
        editor->close();
        opened = open();
        if (frame()) frame()->setMenuPresenter(&menus);
        return opened;
    }

    CControl* element(int id) const { return editor->getElement(id); }
    CPoint centre(int id) const { return centreOf(element(id)->getViewSize()); }
    CPatchSocket* socket(int s) const { return editor->getSocket(s); }
    CPoint socketCentre(int s) const { return centreOf(socket(s)->getViewSize()); }

    // ---- the mouse --------------------------------------------------------------
    void down(CPoint p, int buttons = VSTGUI::kLButton) { frame()->onMouseDown(p, CButtonState(buttons)); }
    void move(CPoint p, int buttons = VSTGUI::kLButton) { frame()->onMouseMoved(p, CButtonState(buttons)); }
    void up(CPoint p, int buttons = VSTGUI::kLButton) { frame()->onMouseUp(p, CButtonState(buttons)); }
    void click(CPoint p, int buttons = VSTGUI::kLButton) {
        down(p, buttons);
        up(p, buttons);
    }
    void click(int id, int buttons = VSTGUI::kLButton) { click(centre(id), buttons); }
    // Press at `from`, move there in `steps` steps, release.
    void drag(CPoint from, CPoint to, int steps = 6, int buttons = VSTGUI::kLButton) {
        down(from, buttons);
        for (int i = 1; i <= steps; ++i)
            move(CPoint(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps), buttons);
        up(to, buttons);
    }

    // ---- time ---------------------------------------------------------------------
    void idleAfter(unsigned long ms) {
        clock.now += ms;
        editor->idle();
    }

    // ---- the engine's patch bay --------------------------------------------------
    bool isInput(int s) const {
        const socket_row_t* row = engine->getSocketPtr(s);
        return row && (row->kind & socket_row_t::Input);
    }
    // The n-th socket (0-based) of a kind.
    int nthSocket(bool input, int n) const {
        for (int s = 0; s < editor->kSocketCount; ++s)
            if (isInput(s) == input && n-- == 0) return s;
        return -1;
    }
    std::vector<connection_s> routing() const {
        std::vector<connection_s> cords;
        for (int i = 0; i < engine->getConnectionCount(); ++i) cords.push_back(engine->getConnection(i));
        return cords;
    }
    std::vector<CPatchCord*> shownCords() const {
        std::vector<CPatchCord*> shown;
        for (int i = 0; i < editor->kCordViews; ++i)
            if (editor->getCord(i)->isWindowOpened()) shown.push_back(editor->getCord(i));
        return shown;
    }

    // ---- sound ----------------------------------------------------------------------
    // Peak of the left channel over a few rendered blocks.
    float renderPeak(int blocks = 8) {
        float peak = 0;
        std::vector<float> l(256), r(256);
        float* outs[2] = {l.data(), r.data()};
        float* ins[2] = {nullptr, nullptr};
        for (int b = 0; b < blocks; ++b) {
            engine->processReplacing(ins, outs, 256);
            for (float v : l) peak = std::max(peak, std::fabs(v));
        }
        return peak;
    }

    TestClock clock;
    guitest::ScriptedMenuPresenter menus;
    testsupport::ScriptedProcessRunner dialogs;
    bool opened = false;
};

}  // namespace paneltest
