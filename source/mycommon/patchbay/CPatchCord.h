#pragma once
// One patch cord across the front panel: a quadratic curve from its start
// (the output end) to its end (the plug end) through a control point that
// hangs below the middle of the two and swings into place on a damped
// spring when the cord is made or its ends move. It is drawn as a band of
// seven shaded lines in the cord's colour, with an optional soft shadow
// and a plug image at the end. Drawing is in panel coordinates and stays
// inside the view's rectangle, which the animation step keeps on the area
// the cord may draw. Cords take no mouse input.
#include "mycommon/patchbay/CordCurve.h"
#include "platform/gui/CControl.h"

namespace VSTGUI {
class CFrame;
}

class CPatchCord : public VSTGUI::CControl {
public:
    // The sample points' extent is grown by this on every side: room for the
    // band, the shadow and a small plug.
    static constexpr float kBoundsMargin = 20.0f;

    // The bitmap becomes the control's background, which no drawing uses;
    // the frame is not kept. The cord starts hidden.
    CPatchCord(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag, VSTGUI::CBitmap* bitmap,
               VSTGUI::CFrame* frame);
    CPatchCord(const CPatchCord& cord);

    CLASS_METHODS(CPatchCord, VSTGUI::CControl)
    void setDirty(bool state = true) override;

    // --- ends, sockets and style -------------------------------------
    void setStartPoint(VSTGUI::CPoint p);
    void setEndPoint(VSTGUI::CPoint p);
    VSTGUI::CPoint getStartPoint() const { return startPoint; }
    VSTGUI::CPoint getEndPoint() const { return endPoint; }
    // Not owned and not referenced: the editor keeps it while the cords live.
    void setCordPlugBitmap(VSTGUI::CBitmap* bitmap) { plugBitmap = bitmap; }
    void setDrawPlug(bool state);
    void setSoftShadow(bool state) { shadowOn = state; }
    void setColor(float red, float green, float blue, float unused);
    void setTint(float red, float green, float blue, float unused);
    // Limited to 0 .. 0.9.
    void setTimestep(float step);
    float getTimestep() const { return timeStep; }
    void setTension(float t);
    float getTension() const { return tension; }
    void setOutputSocket(int socket) { outSocket = socket; }
    void setInputSocket(int socket) { inSocket = socket; }
    int getOutputSocket() const { return outSocket; }
    int getInputSocket() const { return inSocket; }
    // Exchanges the ends and the socket numbers; the samples stay until the next step.
    void swap();
    void setCableID(int number) { cableNumber = number; }
    void offsetControlPoint(int dx, int dy);
    bool getAnimating() const { return inMotion; }
    void getBoundingBox(VSTGUI::CRect& box) const { box = boundingBox; }
    static void setAntiAliasing(bool state) { bAntiAliasing = state; }

    // --- placement and visibility ------------------------------------
    virtual void move(int dx, int dy);   // both ends
    void moveTo(int x, int y);           // the start to (x, y), whole pixels; the end follows
    virtual int getxpos() const { return static_cast<int>(size.left); }
    virtual int getypos() const { return static_cast<int>(size.top); }
    virtual void openWindow();
    virtual void closeWindow();
    bool isWindowOpened() const { return shown; }
    void saveBackground(VSTGUI::CDrawContext*) {}
    void restoreBackground(VSTGUI::CDrawContext*) {}
    virtual void nextPixmap();
    virtual void previousPixmap();
    // Stored for callers; the drawing does not read them.
    virtual void setDrawBox(bool state) { boxShown = state; }
    virtual bool getDrawBox() const { return boxShown; }
    virtual void setClipRect(VSTGUI::CRect r) { clipRect = r; }
    virtual void setUseClip(bool state) { clipOn = state; }
    virtual void beginRender(bool state) { renderBegin = state; }
    virtual void endRender(bool state) { renderEnd = state; }
    virtual void setType(int type) { cordType = type; }
    virtual int getType() const { return cordType; }

    // --- animation -----------------------------------------------------
    // Restarts the spring at rest with the control point in the middle of
    // the ends (random: near the hanging position) and samples the curve.
    void Initialize(bool random);
    // One step of the spring (animate), or straight to the hanging position;
    // samples the curve, updates the bounding box and, when shown, the
    // view's rectangle (with a redraw of where it was and where it is).
    void UpdateCord(bool animate);
    // A chain relaxation kept beside the spring (the editor steps the spring).
    void updatePhysics(bool unused);

    // --- drawing -------------------------------------------------------
    void draw(VSTGUI::CDrawContext* context) override;
    // The band only, set pixel by pixel into an off-screen bitmap.
    void drawAntiAliased(VSTGUI::CDrawContext* context);
    // A moving test pattern into (0, 0, 256, 256); not the cord.
    void drawUsingBitmap(VSTGUI::CDrawContext* context);

    // --- what tests and the editor may read ----------------------------
    int getNumPoints() const { return numPoints; }
    VSTGUI::CPoint getSamplePoint(int i) const;
    VSTGUI::CPoint getControlPoint() const { return VSTGUI::CPoint(ctrlX, ctrlY); }
    VSTGUI::CPoint getControlVelocity() const { return VSTGUI::CPoint(velX, velY); }
    // Where the control point hangs at rest.
    VSTGUI::CPoint getRestPoint() const;
    // Where the plug image is drawn (empty without a plug bitmap).
    VSTGUI::CRect getPlugRect() const;

private:
    void sample();
    VSTGUI::CRect coveredRect() const;
    void drawPlug(VSTGUI::CDrawContext* context) const;
    void drawShadow(VSTGUI::CDrawContext* context) const;
    void drawBand(VSTGUI::CDrawContext* context, const VSTGUI::CColor* shades) const;

    static bool bAntiAliasing;

    VSTGUI::CBitmap* plugBitmap = nullptr;
    float cordColor[3] = {1.0f, 0.5f, 0.3f};
    float tint[3] = {0, 0, 0};
    VSTGUI::CRect boundingBox;
    VSTGUI::CRect previousRect;
    VSTGUI::CRect clipRect;
    int cableNumber = 0;
    int frameStep = 0;
    int stripLength = 0;
    bool shown = false;
    bool plugShown = false;
    bool shadowOn = false;
    bool boxShown = false;
    bool inMotion = false;
    bool clipOn = false;
    bool renderBegin = false;
    bool renderEnd = false;
    float timeStep = 0.06f;
    float tension = 1.0f;
    float pointFactor = 1.0f;
    int cordType = 0;
    VSTGUI::CPoint startPoint;
    VSTGUI::CPoint endPoint;
    int outSocket = 0;
    int inSocket = 0;
    int numPoints = 15;
    float pointX[kMaxCordPoints] = {};
    float pointY[kMaxCordPoints] = {};
    float chainVelX[kMaxCordPoints] = {};
    float chainVelY[kMaxCordPoints] = {};
    float chainForceX[kMaxCordPoints] = {};
    float chainForceY[kMaxCordPoints] = {};
    float accX = 0, velX = 0, ctrlX = 0;
    float accY = 0, velY = 0, ctrlY = 0;
};
