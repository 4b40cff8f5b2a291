#pragma once
// The view a dialog's controls live in: a dark panel centred over the front
// panel. It paints its controls in light text and at its own alpha (the
// patch info dialog fades through it), and it keeps the mouse to itself:
// a press or a wheel step on the dialog never reaches a panel control
// beneath it.
//
// Its handler keeps one reference for the handler's whole life; while the
// panel is shown the frame holds a second one.
#include "platform/gui/CViewContainer.h"

namespace VSTGUI {
class CFrame;
}

class DialogPanel : public VSTGUI::CViewContainer {
public:
    // The dialogs' text, where a control takes the context's colour.
    static constexpr VSTGUI::CColor kTextColour{220, 220, 220, 255};

    DialogPanel(const VSTGUI::CRect& size, const VSTGUI::CColor& background);
    CLASS_METHODS_NOCOPY(DialogPanel, VSTGUI::CViewContainer)

    // A width x height rectangle whose centre is the frame's centre, in whole pixels.
    static VSTGUI::CRect centredOn(const VSTGUI::CFrame* frame, int width, int height);

    // Adds the panel on top of the frame's views unless it is there already.
    void show(VSTGUI::CFrame* frame);
    // Takes the panel out of the frame (it is not destroyed). A control held
    // down at that moment ends its edit first, since its release will never
    // reach it.
    void hide(VSTGUI::CFrame* frame);
    bool isShownIn(const VSTGUI::CFrame* frame) const;

    void drawRect(VSTGUI::CDrawContext* context, const VSTGUI::CRect& updateRect) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    using VSTGUI::CViewContainer::onWheel;
    bool onWheel(const VSTGUI::CPoint& where, const VSTGUI::CMouseWheelAxis& axis, const float& distance,
                 const VSTGUI::CButtonState& buttons) override;

private:
    void endHeldEdits();
};
