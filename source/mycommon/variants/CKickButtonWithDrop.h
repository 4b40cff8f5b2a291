#pragma once
// A momentary button that also takes drops and hands them to its drop
// listener; without one it refuses every drop.
#include "mycommon/variants/CDropListener.h"
#include "platform/gui/CKickButton.h"

class CKickButtonWithDrop : public VSTGUI::CKickButton {
public:
    // The drop listener is not owned and may be null.
    CKickButtonWithDrop(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, CDropListener* dropListener,
                        int tag, VSTGUI::CCoord heightOfOneImage, VSTGUI::CBitmap* background,
                        const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0));
    CLASS_METHODS(CKickButtonWithDrop, VSTGUI::CKickButton)

    bool onDrop(VSTGUI::CDragContainer* drag, const VSTGUI::CPoint& where) override;
    // Passing over the button does not change it.
    void onDragEnter(VSTGUI::CDragContainer* drag, const VSTGUI::CPoint& where) override {}
    void onDragLeave(VSTGUI::CDragContainer* drag, const VSTGUI::CPoint& where) override {}
    void onDragMove(VSTGUI::CDragContainer* drag, const VSTGUI::CPoint& where) override {}

private:
    CDropListener* dropListener;
};
