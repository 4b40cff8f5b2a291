/*
 * Composites the layers in software. The area under the control is copied out of the context, each
 * switched-on layer's image is added in its colour, and the result is copied back.
 */
#include "mycommon/variants/CPixelLayer.h"

#include "mycommon/pixels/myContext.h"

using namespace VSTGUI;

CPixelLayer::CPixelLayer(const CRect& r, CControlListener* l, int t) : CControl(r, l, t) {
    // A negative width or height gives empty images instead of a negative size.
    const int w = r.width() > 0 ? static_cast<int>(r.width()) : 0;
    const int h = r.height() > 0 ? static_cast<int>(r.height()) : 0;
    for (Layer& layer : layers) layer.image = Image_t(w, h);
}

void CPixelLayer::draw(CDrawContext* context) {
    if (value > 0) {
        myContext pixels(context, size);
        pixels.copyFrom(context, size);
        // Derived views set layerCount, and the cap keeps the loop inside the array.
        const int count = layerCount < kMaxLayers ? layerCount : kMaxLayers;
        for (int i = 0; i < count; ++i) {
            const Layer& layer = layers[i];
            if (layer.on)
                pixels.addScaledImage(size, &layer.image, layer.colour.alpha, layer.colour.red, layer.colour.green,
                                      layer.colour.blue);
        }
        pixels.copyTo(context, size);
    }
    setDirty(true);
}
