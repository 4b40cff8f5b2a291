#pragma once
// A 64-step editor: dragging writes the pointer's height into the owner's
// table of 64 step bytes (0 bottom .. 255 top), every step the pointer
// passed included, and the steps are drawn as bars. The value reported
// while dragging is X, as for the XY pad; hovering shows the step under
// the pointer in a lighter colour.
#include <cstdint>

#include "mycommon/variants/CPadButton.h"

class CAutomationView : public CPadButton {
public:
    static constexpr int kSteps = 64;
    static constexpr std::size_t kLabelSize = 256;   // including the terminator

    CAutomationView(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag,
                    VSTGUI::CCoord heightOfOneImage, VSTGUI::CBitmap* background,
                    const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0));
    CLASS_METHODS(CAutomationView, CPadButton)

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

    void setLabel(const char* text) { copyCaption(label, sizeof label, text); invalid(); }
    int getHoverStep() const { return hoverStep; }

    // The caption, and the owner's 64 steps (null: nothing to edit or
    // draw). The owner assigns both directly and keeps the table alive.
    char label[kLabelSize] = {};
    std::uint8_t* stepBuffer = nullptr;

private:
    // The step under a position; -1 left of the view, 64 right of it.
    static int stepAt(float unitX);

    int hoverStep = -1;
    int lastStep = -1;   // the target of the drag's previous move
};
