#pragma once
// The intro effect laid over the front panel: for about 250 frames it
// bends the panel's pixels with circular water ripples and lets the logo
// rise out of them, zoom and slide away, then stops. Each draw is one
// frame, worked on a software copy of the view's pixels (myContext), so
// the effect runs as fast as its owner redraws it. Clicks pass through to
// the controls below.
#include <vector>

#include "platform/gui/CControl.h"

class CMyFX : public VSTGUI::CControl {
public:
    static constexpr int kLastFrame = 250;

    explicit CMyFX(const VSTGUI::CRect& size);
    CLASS_METHODS(CMyFX, CControl)

    void draw(VSTGUI::CDrawContext* context) override;

    // The effect only runs once opened; opening starts it from its first
    // frame, closing stops it where it is.
    void openWindow();
    void closeWindow();
    bool isWindowOpened() const { return opened != 0; }
    bool isAnimationRunning() const { return running != 0; }
    int getFrameNumber() const { return frameNumber; }

private:
    // One frame: ripple and logo from the copy of the view's pixels.
    void renderFrame(VSTGUI::CDrawContext* context);
    // The stage parameters for the frame about to be drawn.
    void advanceStage();

    float phase;
    float amplitude = 0;
    int opened = 0;
    int running = 0;
    int width;
    int height;
    std::vector<int> sourcePixels;   // width x height, row by row
    std::vector<int> columnWave;     // at least width: one entry per ring the view reaches
    int frameNumber = 0;
    int logoX = 0;
    int logoY = 0;
    int logoScale = 0;        // logo pixels per view pixel, 16.16 fixed point
    int logoBrightness = 0;   // 0..512
};
