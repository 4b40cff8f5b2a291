#pragma once
// The editor open off-screen over the test skin (or the generated default
// skin), with the mouse as the window delivers it: presses, drags and
// releases in frame coordinates through the frame's own dispatch, aimed at
// a dialog's controls.
#include <filesystem>
#include <string>

#include "ScriptedProcessRunner.h"
#include "platform/gui/CFrame.h"
#include "tarvon2/Dialogs/DialogPanel.h"
#include "tarvon2/editor/panel/EditorRig.h"

namespace dialogtest {

class DialogRig : public editortest::EditorRig {
public:
    // With `defaultSkin` the panel is the skin tools/skingen drew at build time.
    explicit DialogRig(bool defaultSkin = false) : EditorRig(/*withGuiIni=*/true, /*withSkin=*/!defaultSkin) {
        if (defaultSkin) installGeneratedSkin();
    }

    // The centre of a control, in frame coordinates.
    static VSTGUI::CPoint centreOf(VSTGUI::CView* view) {
        VSTGUI::CPoint p = view->getViewSize().getCenter();
        return view->localToFrame(p);
    }
    void press(VSTGUI::CPoint p) {
        frame()->onMouseDown(p, VSTGUI::CButtonState(VSTGUI::kLButton));
    }
    void release(VSTGUI::CPoint p) {
        frame()->onMouseUp(p, VSTGUI::CButtonState(VSTGUI::kLButton));
    }
    void moveTo(VSTGUI::CPoint p) {
        frame()->onMouseMoved(p, VSTGUI::CButtonState(VSTGUI::kLButton));
    }
    // A click: press and release on the control's centre.
    void click(VSTGUI::CView* view) {
        ASSERT_NE(view, nullptr);
        const VSTGUI::CPoint p = centreOf(view);
        press(p);
        release(p);
    }
    // Presses the control, moves the pointer `up` pixels upwards, releases.
    void dragUp(VSTGUI::CView* view, double up) {
        ASSERT_NE(view, nullptr);
        VSTGUI::CPoint p = centreOf(view);
        press(p);
        p.y -= up;
        moveTo(p);
        release(p);
    }
    // The toolkit's idle calls, which step the fades.
    void idle(int times = 1) {
        for (int i = 0; i < times; ++i) frame()->idle();
    }
    bool shown(const DialogPanel* panel) const { return panel && panel->isShownIn(frame()); }
    // How many times the view is among the frame's children.
    int timesInFrame(const VSTGUI::CView* view) const {
        int n = 0;
        for (int i = 0; i < frame()->getNbViews(); ++i) n += frame()->getView(i) == view;
        return n;
    }
    std::string pngPath(const char* name) const { return std::string(TARVON_BINARY_DIR) + "/" + name; }

    testsupport::ScriptedProcessRunner runner;

private:
    void installGeneratedSkin() {
        namespace fs = std::filesystem;
        const fs::path built = fs::path(TARVON_BINARY_DIR) / "data";
        fs::copy_file(built / "Tarvon.skn", dir.path() / "Tarvon.skn", fs::copy_options::overwrite_existing);
        fs::copy(built / "Tarvon Skin", dir.path() / "Tarvon Skin",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
};

}  // namespace dialogtest
