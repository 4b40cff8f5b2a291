#pragma once
// The toolkit's plug-in editor binding: the editor base that the host
// opens into its window. Open makes an X11 child window of the host's
// window sized to the editor rectangle; the host's idle call pumps that
// window's events, runs the views' idle calls and repaints what is invalid;
// close destroys the window and releases the frame with every view in it.
// No thread and no timer of its own: timing comes from getTicks.
//
// A derived editor calls this open first, then makes its frame (frame =
// new CFrame(...)); the frame is shown in the window from the next idle
// call on (or at once when it exists before this open runs). A derived
// close that releases the frame itself sets frame to null, then calls this
// close. When the editor's connection to the X server breaks, the idle call
// closes the editor through the derived close; the host's later close and
// open find it closed.
//
// A close the host asks for while one of the editor's calls runs (from a
// callback, or from another thread) comes as that call unwinds (the
// effect's EditorCallGate notes it): from then on the window's events reach
// no view, an open menu ends as if cancelled, the idle neither pumps nor
// paints, and a derived editor's own steps stop where they look at
// closeNoted.
#include <memory>

#include "platform/gui/CFrame.h"
#include "platform/vst/AEffEditor.h"

class AudioEffect;
class X11EditorWindow;

class AEffGUIEditor : public AEffEditor, public VSTGUI::VSTGUIEditorInterface {
public:
    // Hands itself to the effect as its editor.
    explicit AEffGUIEditor(void* effect);
    ~AEffGUIEditor() override;

    bool getRect(ERect** rect) override;
    bool open(void* parentWindow) override;
    void close() override;
    void idle() override;
    bool onKeyDown(VstKeyCode& key) override;
    bool onKeyUp(VstKeyCode& key) override;
    bool setKnobMode(VstInt32 mode) override;
    virtual bool onWheel(float distance);

    // VSTGUIEditorInterface
    void beginEdit(int index) override;
    void endEdit(int index) override;
    int getKnobMode() const override { return knobMode; }

    // Paints the whole frame now.
    virtual void draw(ERect* rect);
    // Pumps the window without the views' idle calls (for long operations).
    virtual void doIdleStuff();
    virtual bool beforeSizeChange(const VSTGUI::CRect& newSize, const VSTGUI::CRect& oldSize) { return true; }

    VSTGUI::CFrame* getFrame() const { return frame; }
    // Milliseconds of a monotonic clock.
    unsigned long getTicks() const;
    // The X11 window id of the editor's own window, 0 while closed.
    unsigned long getWindowId() const;
    // The window's top-left corner on the screen; false while there is no
    // window or once it is gone. Reads the window's events to tell, so it
    // may find the window gone (destroyed with the host's).
    bool getWindowScreenPosition(long& x, long& y);

protected:
    // The call now running is to close the editor as it unwinds.
    bool closeNoted() const;

    ERect rect;
    VSTGUI::CFrame* frame = nullptr;

private:
    void bindFrame();
    bool closeIfDisconnected();

    int knobMode = 0;
    std::unique_ptr<X11EditorWindow> window;
};
