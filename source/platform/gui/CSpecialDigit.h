#pragma once
// A number shown digit by digit from a strip of ten digit images (0 to 9
// stacked top to bottom), each digit at its own position.
#include "platform/gui/CControl.h"

namespace VSTGUI {

class CSpecialDigit : public CControl {
public:
    static constexpr int kMaxDigits = 7;

    CSpecialDigit(const CRect& size, CControlListener* listener, int tag, long dwPos, long iNumbers, int* xpos,
                  int* ypos, int width, int height, CBitmap* background);
    CLASS_METHODS(CSpecialDigit, CControl)

    void draw(CDrawContext* context) override;
    float getNormValue() const;
    int getNumbers() const { return numbers; }

protected:
    int numbers;
    int xpos[kMaxDigits];
    int ypos[kMaxDigits];
    int width;
    int height;
};

}  // namespace VSTGUI
