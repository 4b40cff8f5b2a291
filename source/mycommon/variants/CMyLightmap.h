#pragma once
// A light map (an 8-bit intensity picture) added in a blinking colour over
// whatever lies under the control, while the control's value is above 0.
// All light maps blink together: they share one blink phase and level.
#include <cstdint>
#include <vector>

#include "platform/gui/CControl.h"

class CMyLightmap : public VSTGUI::CControl {
public:
    // The number and the offset are not used.
    CMyLightmap(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag, int unused,
                VSTGUI::CBitmap* background, const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0));
    CLASS_METHODS(CMyLightmap, VSTGUI::CControl)

    // Reads a light-map file; false, keeping the map it had, when it cannot.
    bool LoadLMAP(const char* path);
    // Adds the map at the blink's level (nothing before a map is loaded)
    // and moves the shared blink one step on.
    void draw(VSTGUI::CDrawContext* context) override;
    // A lit light map asks for its next blink step at every idle.
    void onIdle() override;

    int getMapWidth() const { return mapWidth; }
    int getMapHeight() const { return mapHeight; }
    static float getBlinkPhase() { return blinkPhase; }
    static float getBlinkLevel() { return blinkLevel; }

private:
    static float blinkPhase;   // 0..1, a cycle of 20 draws
    static float blinkLevel;   // eases toward on (1) and off (0)

    float red = 1.0f, green = 0.0f, blue = 0.0f;
    int mapWidth = 0;
    int mapHeight = 0;
    std::vector<std::uint8_t> map;   // mapWidth x mapHeight intensities, row by row
};
