#pragma once
// Controls take their look from one bitmap of equally tall frames stacked
// top to bottom: frame k is drawn from source offset (0, k * frameHeight),
// added to the control's own offset point.
#include "platform/gui/CBitmap.h"
#include "platform/gui/GuiTypes.h"

namespace VSTGUI {

//
// The frame index is clamped to the whole frames the bitmap holds below the
// offset, so no value reads outside the strip. Nothing is drawn (false)
// without a bitmap, with a frame height below one pixel, or when the bitmap
// holds not even one whole frame.
inline bool drawFilmStripFrame(CBitmap* bitmap, CDrawContext* context, const CRect& dest, int frame,
                               CCoord frameHeight, const CPoint& offset = CPoint(0, 0), float alpha = 1.0f) {
    if (!bitmap || !(frameHeight >= 1)) return false;
    const CCoord room = bitmap->getHeight() - offset.y;
    if (!(room >= frameHeight)) return false;
    const int frames = static_cast<int>(room / frameHeight);
    if (frame < 0) frame = 0;
    if (frame > frames - 1) frame = frames - 1;
    bitmap->draw(context, dest, CPoint(offset.x, offset.y + frame * frameHeight), alpha);
    return true;
}

// The frame a normalized value 0..1 selects among `count` frames.
inline int filmStripFrameFor(float normalized, int count) {
    if (count <= 1 || !(normalized > 0.0f)) return 0;
    if (normalized >= 1.0f) return count - 1;
    return static_cast<int>(normalized * static_cast<float>(count - 1) + 0.5f);
}

}  // namespace VSTGUI
