#pragma once
// Up to 32 pictures, each the control's size, added in their colours over
// whatever lies under the control while its value is above 0. It starts
// with no layer in use; a derived view fills and switches the layers.
#include "mycommon/pixels/Image_t.h"
#include "platform/gui/CControl.h"

class CPixelLayer : public VSTGUI::CControl {
public:
    static constexpr int kMaxLayers = 32;

    CPixelLayer(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag);
    CLASS_METHODS(CPixelLayer, VSTGUI::CControl)

    // Adds the layers that are on, then asks to be drawn again.
    void draw(VSTGUI::CDrawContext* context) override;

protected:
    struct Layer {
        Image_t image;
        int on = 0;
        VSTGUI::CColor colour{255, 255, 255, 255};
    };
    Layer layers[kMaxLayers];
    int layerCount = 0;
};
