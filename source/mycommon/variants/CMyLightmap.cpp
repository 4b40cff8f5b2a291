/*
 * Light map drawn by adding an 8-bit intensity map, tinted with the control's colour, onto the
 * pixels beneath it. A lit control asks for a redraw at every idle, and each draw steps a blink
 * shared by all instances. It switches on for the second half of a 20-step cycle and eases toward
 * its target.
 */
#include "mycommon/variants/CMyLightmap.h"

#include "mycommon/pixels/Image_t.h"
#include "mycommon/pixels/myContext.h"

using namespace VSTGUI;

float CMyLightmap::blinkPhase = 0;
float CMyLightmap::blinkLevel = 0;

// The integer and the offset are accepted and discarded.
CMyLightmap::CMyLightmap(const CRect& r, CControlListener* l, int t, int, CBitmap* bg, const CPoint&)
    : CControl(r, l, t, bg) {
    // Mouse input is disabled, and idle calls keep the blink moving.
    setMouseEnabled(false);
    setWantsIdle(true);
}

bool CMyLightmap::LoadLMAP(const char* path) {
    Image_t picture;
    // On failure nothing here has changed, so the previous map stays.
    if (!picture.LoadLMAP(path)) return false;
    const int w = picture.getWidth(), h = picture.getHeight();
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    const std::uint32_t* pixels = picture.getData();
    // Only pixel_red of each pixel is kept as its intensity.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(pixel_red(pixels[i]));
    // Swapped in only when complete, so width, height and data change together.
    map.swap(bytes);
    mapWidth = w;
    mapHeight = h;
    setDirty(true);
    return true;
}

void CMyLightmap::onIdle() {
    // An unlit map is not redrawn at idle time, so it stops moving the blink.
    if (value > 0) setDirty(true);
}

void CMyLightmap::draw(CDrawContext* context) {
    if (value > 0 && !map.empty()) {
        // Every lit light map's draw moves the shared phase on.
        blinkPhase += 0.05f;
        if (blinkPhase > 1) blinkPhase -= 1;
        const float target = blinkPhase > 0.5f ? 1.0f : 0.0f;   // on for about half of each cycle
        // The level covers 80 % of the remaining gap per draw: from 0 toward 1 it goes 0.8, 0.96,
        // 0.992.
        blinkLevel += (target - blinkLevel) * 0.8f;
        // Full red at level 0.8 gives r = 204.
        const int r = static_cast<int>(red * 255 * blinkLevel);
        const int g = static_cast<int>(green * 255 * blinkLevel);
        const int b = static_cast<int>(blue * 255 * blinkLevel);
        myContext pixels(context, size);
        // The pixels under the control are read in, the map is added, and the result is written
        // back.
        pixels.copyFrom(context, size);
        pixels.addBits(CRect(0, 0, mapWidth, mapHeight), map.data(), mapWidth, mapHeight, r, g, b);
        pixels.copyTo(context, size);
    }
    setDirty(false);
}
