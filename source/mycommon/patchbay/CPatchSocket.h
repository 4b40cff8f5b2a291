#pragma once
// One socket of the patch bay: a two-image bitmap (unlit above, lit
// below), an optional thin blue box and the socket's name. It connects
// nothing itself: a press, every movement while the button is held and
// the release reach the listener as values (0 at the press, then the
// number of reports since it, 0 at the release), and the editor decides
// what they mean. The socket that took the press keeps the pointer until
// the release (the frame's mouse capture).
#include "platform/gui/CControl.h"

class CPatchSocket : public VSTGUI::CControl {
public:
    static constexpr int kNameSize = 256;

    // litOffset: pixels from the unlit image down to the lit one.
    CPatchSocket(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag, int litOffset,
                 VSTGUI::CBitmap* background, const VSTGUI::CPoint& offset);
    CPatchSocket(const CPatchSocket& socket);

    CLASS_METHODS(CPatchSocket, VSTGUI::CControl)

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

    // Both mark the socket for redraw only when the state changes.
    virtual void setLighten(bool state);
    virtual bool getLighten() const { return lit; }
    virtual void setDrawBox(bool state);
    virtual bool getDrawBox() const { return boxShown; }
    // A closed socket draws nothing; neither call asks for a redraw.
    virtual void openWindow() { shown = true; }
    virtual void closeWindow() { shown = false; }
    bool isWindowOpened() const { return shown; }

    // The name shown while the mouse rests on the socket; at most
    // kNameSize - 1 bytes are kept.
    void setText(const char* name);
    const char* getText() const { return socketName; }

private:
    VSTGUI::CPoint bitmapOffset;
    int litOffset;
    bool lit = false;
    bool boxShown = false;
    bool shown = true;
    bool pressed = false;   // between a press this socket took and its release
    int dragCount = 0;
    char socketName[kNameSize] = "N/A";
};
