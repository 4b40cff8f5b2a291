#pragma once
// Drawing on a cairo context: lines, rectangles, ellipses, polygons, text,
// colours, line styles, anti-aliasing, global alpha and clipping. A context
// can wrap a window's surface or an off-screen image.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/CBaseObject.h"
#include "platform/gui/CFontDesc.h"
#include "platform/gui/GuiTypes.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace VSTGUI {

enum CDrawStyle { kDrawStroked = 0, kDrawFilled, kDrawFilledAndStroked };
enum CDrawMode { kAliasing = 0, kAntiAliasing = 1 };

class CLineStyle {
public:
    enum LineCap { kLineCapButt = 0, kLineCapRound, kLineCapSquare };
    enum LineJoin { kLineJoinMiter = 0, kLineJoinRound, kLineJoinBevel };

    CLineStyle(LineCap cap = kLineCapButt, LineJoin join = kLineJoinMiter, std::vector<double> dashes = {})
        : lineCap(cap), lineJoin(join), dashLengths(std::move(dashes)) {}

    LineCap getLineCap() const { return lineCap; }
    LineJoin getLineJoin() const { return lineJoin; }
    const std::vector<double>& getDashLengths() const { return dashLengths; }

private:
    LineCap lineCap;
    LineJoin lineJoin;
    std::vector<double> dashLengths;
};

extern const CLineStyle kLineSolid;
extern const CLineStyle kLineOnOffDash;

class CDrawContext : public CBaseObject {
public:
    // Draws into the surface (window or image); keeps its own reference.
    explicit CDrawContext(cairo_surface_t* surface);
    CDrawContext(const CDrawContext&) = delete;
    ~CDrawContext() override;

    // An off-screen image of the given size, cleared to transparent.
    static CDrawContext* createOffscreen(int width, int height);
    cairo_surface_t* getSurface() const { return surface; }
    cairo_t* getCairo() const { return cr; }
    bool writePNG(const char* path) const;

    void setFrameColor(const CColor& c) { frameColor = c; }
    void setFillColor(const CColor& c) { fillColor = c; }
    void setFontColor(const CColor& c) { fontColor = c; }
    CColor getFrameColor() const { return frameColor; }
    CColor getFillColor() const { return fillColor; }
    CColor getFontColor() const { return fontColor; }

    void setLineWidth(CCoord w) { lineWidth = w > 0 ? w : 1; }
    CCoord getLineWidth() const { return lineWidth; }
    void setLineStyle(const CLineStyle& s) { lineStyle = s; }
    const CLineStyle& getLineStyle() const { return lineStyle; }
    void setDrawMode(CDrawMode m) { drawMode = m; }
    CDrawMode getDrawMode() const { return drawMode; }
    void setGlobalAlpha(float a);
    float getGlobalAlpha() const { return globalAlpha; }

    void setFont(const CFontDesc* font, CCoord size = 0, int style = -1);
    const CFontDesc& getFont() const { return font; }

    void moveTo(const CPoint& p) { penPos = p; }
    void lineTo(const CPoint& p);
    void drawLine(const CPoint& a, const CPoint& b);
    // Pairs of points: (p0, p1), (p2, p3), ..., stroked together.
    virtual void drawLines(const CPoint* points, int count);
    void drawPolygon(const CPoint* points, int count, CDrawStyle style = kDrawStroked);
    void drawRect(const CRect& r, CDrawStyle style = kDrawStroked);
    // A rectangle with rounded corners (radius 0: square corners).
    void drawRoundRect(const CRect& r, CCoord radius, CDrawStyle style = kDrawStroked);
    // Fills a rounded rectangle with a vertical gradient, top to bottom.
    void fillRoundRectGradient(const CRect& r, CCoord radius, const CColor& top, const CColor& bottom);
    void drawEllipse(const CRect& r, CDrawStyle style = kDrawStroked);
    void drawArc(const CRect& r, double startDeg, double endDeg, CDrawStyle style = kDrawStroked);
    void drawPoint(const CPoint& p, const CColor& c);

    CCoord getStringWidth(const char* text);
    void drawString(const char* text, const CRect& r, CHoriTxtAlign align = kCenterText, bool antialias = true);
    void drawString(const char* text, const CPoint& baseline, bool antialias = true);

    // Software pixel work on an image surface. r is in the current
    // coordinates, its edges taken as whole pixels; `pixels` holds its
    // width x height straight 0xAARRGGBB words row by row. Reading leaves
    // the words of pixels outside the surface as they are; writing changes
    // only pixels inside the surface and the clip. Both return the number
    // of pixels moved (0 when the surface is not an image).
    int readPixels(const CRect& r, std::uint32_t* pixels) const;
    int writePixels(const CRect& r, const std::uint32_t* pixels);

    // Narrows the clip to r (current coordinates); saveGlobalState and
    // restoreGlobalState bracket a narrower clip.
    void setClipRect(const CRect& r);
    CRect getClipRect() const { return clip; }
    void saveGlobalState();
    void restoreGlobalState();
    // Moves the origin (children of a container draw in its coordinates).
    void offsetOrigin(CCoord dx, CCoord dy);
    CPoint getOrigin() const { return origin; }

private:
    void applyColor(const CColor& c);
    void applyStroke();
    void finishShape(CDrawStyle style);
    void roundRectPath(const CRect& r, CCoord radius);
    void selectFont();

    struct SavedState {
        CRect clip;
        CPoint origin;
        float globalAlpha;
    };

    cairo_surface_t* surface;
    cairo_t* cr;
    CColor frameColor = kBlackCColor;
    CColor fillColor = kWhiteCColor;
    CColor fontColor = kBlackCColor;
    CCoord lineWidth = 1;
    CLineStyle lineStyle;
    CDrawMode drawMode = kAliasing;
    float globalAlpha = 1.0f;
    CFontDesc font;
    CPoint penPos;
    CRect clip;
    CPoint origin;
    std::vector<SavedState> saved;
};

}  // namespace VSTGUI
