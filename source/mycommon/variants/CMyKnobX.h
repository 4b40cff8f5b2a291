#pragma once
// A knob whose handle lights up (shows its hover bitmap) while the pointer
// is over it or the knob is held.
#include "platform/gui/CKnob.h"

class CMyKnobX : public VSTGUI::CKnob {
public:
    // Keeps a reference of its own on both handle bitmaps; a missing one
    // shows no handle in that state.
    CMyKnobX(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag, VSTGUI::CBitmap* background,
             VSTGUI::CBitmap* handle, VSTGUI::CBitmap* hoverHandle);
    CMyKnobX(const CMyKnobX& other);
    ~CMyKnobX() override;
    CLASS_METHODS(CMyKnobX, VSTGUI::CKnob)

    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseEntered(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

private:
    void showHandle(VSTGUI::CBitmap* b);

    VSTGUI::CBitmap* normalHandle;
    VSTGUI::CBitmap* hoverHandle;
};
