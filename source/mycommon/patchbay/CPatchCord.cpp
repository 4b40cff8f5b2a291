#include "mycommon/patchbay/CPatchCord.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "mycommon/patchbay/AntialiasedLine.h"
#include "mycommon/patchbay/CordShades.h"
#include "mycommon/patchbay/FilmStripStep.h"
#include "mycommon/pixels/UnionRect.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CDrawContext.h"

using namespace VSTGUI;

bool CPatchCord::bAntiAliasing = false;

namespace {

// The spring: unit stiffness, this much damping per unit of velocity.
constexpr float kDamping = 0.72f;
// An axis has settled when it is this close to rest and this slow.
constexpr float kSettled = 0.01f;
// The hanging position: this far right of the middle of the ends, and
// this many pixels (times the tension) below it.
constexpr float kRestShiftX = 5.0f;
constexpr float kSag = 200.0f;
constexpr int kBandLines = 7;
constexpr float kShortestSegment = 0.00001f;
constexpr float kShadowShift = 5.0f;

// Process-wide phases of the test pattern (user-interface thread only).
unsigned patternPhaseX = 0;
unsigned patternPhaseY = 0;

// A coordinate as a whole pixel, held to a range an int can take.
int wholePixel(double v) {
    if (!std::isfinite(v)) return 0;
    if (v > 1e7) return 10000000;
    if (v < -1e7) return -10000000;
    return static_cast<int>(v);
}

// The seven band lines of one cord, segment by segment and within a
// segment line by line: drawLine(k, from, to) for line k. Each line runs
// from where it ended on the previous segment to the next sample point
// moved k - 3 pixels along the segment's normal (the other way round when
// flipped). A segment shorter than `shortest` has no normal and is left
// out; the lines start on the first segment that has one.
template <typename DrawLine>
void walkBand(const float* xs, const float* ys, int n, bool flip, float shortest, DrawLine drawLine) {
    CPoint previous[kBandLines];
    bool started = false;
    for (int i = 0; i + 1 < n; ++i) {
        const float dx = xs[i + 1] - xs[i];
        const float dy = ys[i + 1] - ys[i];
        const float length = std::sqrt(dx * dx + dy * dy);
        if (!(length >= shortest)) continue;
        const double nx = -dy / length, ny = dx / length;
        for (int k = 0; k < kBandLines; ++k) {
            const double offset = flip ? -(k - 3) : (k - 3);
            if (!started) previous[k] = CPoint(xs[i] + offset * nx, ys[i] + offset * ny);
            const CPoint next(xs[i + 1] + offset * nx, ys[i + 1] + offset * ny);
            drawLine(k, previous[k], next);
            previous[k] = next;
        }
        started = true;
    }
}

}  // namespace

CPatchCord::CPatchCord(const CRect& size, CControlListener* listener, int tag, CBitmap* bitmap, CFrame*)
    : CControl(size, listener, tag, bitmap) {
    setColor(1.0f, 0.5f, 0.3f, 0.0f);
    setMouseEnabled(false);
}

CPatchCord::CPatchCord(const CPatchCord& c) = default;

void CPatchCord::setDirty(bool state) { CControl::setDirty(state); }

void CPatchCord::setStartPoint(CPoint p) {
    startPoint = p;
    setDirty(true);
}

void CPatchCord::setEndPoint(CPoint p) {
    endPoint = p;
    setDirty(true);
}

void CPatchCord::setDrawPlug(bool state) {
    plugShown = state;
    setDirty(true);
}

void CPatchCord::setColor(float red, float green, float blue, float) {
    cordColor[0] = red;
    cordColor[1] = green;
    cordColor[2] = blue;
}

void CPatchCord::setTint(float red, float green, float blue, float) {
    tint[0] = red;
    tint[1] = green;
    tint[2] = blue;
}

void CPatchCord::setTimestep(float step) {
    if (!(step >= 0.0f)) step = 0.0f;   // also a NaN
    if (step > 0.9f) step = 0.9f;
    timeStep = step;
}

void CPatchCord::setTension(float t) {
    if (std::isfinite(t)) tension = t;   // a non-number would hang the cord nowhere
    setDirty(true);
}

void CPatchCord::swap() {
    std::swap(startPoint, endPoint);
    std::swap(outSocket, inSocket);
}

void CPatchCord::offsetControlPoint(int dx, int dy) {
    ctrlX += static_cast<float>(dx);
    ctrlY += static_cast<float>(dy);
}

void CPatchCord::move(int dx, int dy) {
    startPoint.offset(dx, dy);
    endPoint.offset(dx, dy);
    setDirty(true);
}

void CPatchCord::moveTo(int x, int y) {
    const double dx = std::trunc(x - startPoint.x);
    const double dy = std::trunc(y - startPoint.y);
    startPoint.offset(dx, dy);
    endPoint.offset(dx, dy);
    setDirty(true);
}

void CPatchCord::openWindow() {
    shown = true;
    setDirty(true);
}

void CPatchCord::closeWindow() {
    setDirty(true);   // where it was drawn is painted over
    shown = false;
}

void CPatchCord::nextPixmap() { value = nextStripOffset(value, frameStep, stripLength); }

void CPatchCord::previousPixmap() { value = previousStripOffset(value, frameStep, stripLength); }

CPoint CPatchCord::getSamplePoint(int i) const {
    if (i < 0 || i >= numPoints) return CPoint();
    return CPoint(pointX[i], pointY[i]);
}

CPoint CPatchCord::getRestPoint() const {
    const float x0 = static_cast<float>(startPoint.x), y0 = static_cast<float>(startPoint.y);
    const float x2 = static_cast<float>(endPoint.x), y2 = static_cast<float>(endPoint.y);
    return CPoint((x0 + x2) / 2.0f + kRestShiftX, (y0 + y2) / 2.0f + tension * kSag);
}

CRect CPatchCord::getPlugRect() const {
    if (!plugBitmap || numPoints < 1) return CRect();
    const int halfW = wholePixel(plugBitmap->getWidth()) / 2;
    const int halfH = wholePixel(plugBitmap->getHeight()) / 2;
    const double xe = pointX[numPoints - 1], ye = pointY[numPoints - 1];
    CRect r(xe - halfW, ye - halfH, xe + halfW, ye + halfH);
    return r.offset(-1, -1);
}

void CPatchCord::sample() {
    numPoints = sampleCordCurve(static_cast<float>(startPoint.x), static_cast<float>(startPoint.y), ctrlX, ctrlY,
                                static_cast<float>(endPoint.x), static_cast<float>(endPoint.y), numPoints, pointX,
                                pointY);
}

CRect CPatchCord::coveredRect() const {
    // The margin holds the band and the shadow; a plug image larger than
    // the margin widens the box to hold it too.
    return UnionRect(cordSampleBounds(pointX, pointY, numPoints, kBoundsMargin), getPlugRect());
}

void CPatchCord::Initialize(bool random) {
    const float midX = static_cast<float>(startPoint.x + endPoint.x) / 2.0f;
    const float midY = static_cast<float>(startPoint.y + endPoint.y) / 2.0f;
    if (random) {
        const int r1 = std::rand();
        const int r2 = std::rand();
        ctrlX = midX + kRestShiftX + static_cast<float>(r1 % 150) - 75.0f;
        ctrlY = midY + kSag + static_cast<float>(r2 % 150) - 75.0f;
    } else {
        ctrlX = midX;
        ctrlY = midY;
    }
    accX = velX = accY = velY = 0;
    sample();
}

void CPatchCord::UpdateCord(bool animate) {
    numPoints = static_cast<int>(17.0f * pointFactor);
    const CPoint rest = getRestPoint();
    const float restX = static_cast<float>(rest.x), restY = static_cast<float>(rest.y);
    bool settledX = true, settledY = true;
    if (animate) {
        auto step = [this](float target, float& pos, float& vel, float& acc) {
            acc = target - vel * kDamping - pos;
            vel = vel + acc * timeStep;
            pos = pos + vel * timeStep;
            if (std::fabs(pos - target) < kSettled && std::fabs(vel) < kSettled) {
                acc = vel = 0;
                pos = target;
                return true;
            }
            return false;
        };
        settledX = step(restX, ctrlX, velX, accX);
        settledY = step(restY, ctrlY, velY, accY);
    } else {
        ctrlX = restX;
        ctrlY = restY;
        accX = velX = accY = velY = 0;
    }
    inMotion = !(settledX && settledY);
    sample();
    boundingBox = coveredRect();
    if (shown) setViewSize(boundingBox, true);
}

void CPatchCord::updatePhysics(bool) {
    const int n = numPoints;
    pointX[0] = static_cast<float>(startPoint.x);
    pointY[0] = static_cast<float>(startPoint.y);
    pointX[n - 1] = static_cast<float>(endPoint.x);
    pointY[n - 1] = static_cast<float>(endPoint.y);
    chainVelX[0] = chainVelY[0] = chainVelX[n - 1] = chainVelY[n - 1] = 0;
    for (int step = 0; step < 50; ++step) {
        for (int j = 0; j < n; ++j) {
            chainForceX[j] = 0;
            chainForceY[j] = 150.0f;
        }
        for (int j = 0; j + 1 < n; ++j) {
            const float dx = pointX[j + 1] - pointX[j];
            const float dy = pointY[j + 1] - pointY[j];
            const float length = std::sqrt(dx * dx + dy * dy);
            chainForceX[j] += dx * length;
            chainForceY[j] += dy * length;
            chainForceX[j + 1] -= dx * length;
            chainForceY[j + 1] -= dy * length;
        }
        for (int j = 0; j < n; ++j) {
            pointX[j] += chainVelX[j] * 0.01f;
            pointY[j] += chainVelY[j] * 0.01f;
            chainVelX[j] += chainForceX[j] * 0.01f;
            chainVelY[j] += chainForceY[j] * 0.01f;
        }
        for (int j = 0; j < n; ++j) {
            chainVelX[j] -= 0.2f * chainVelX[j];
            chainVelY[j] -= 0.2f * chainVelY[j];
        }
    }
    // The curve through the control point is what is drawn.
    sample();
    boundingBox = coveredRect();
    if (shown) {
        // Where it was drawn and where it is now, so one redraw covers both.
        const CRect covered = UnionRect(previousRect, boundingBox);
        const bool changed = covered != size;
        setViewSize(covered, false);
        previousRect = boundingBox;
        if (changed) setDirty(true);
    }
    if (inMotion) setDirty(true);
}

void CPatchCord::draw(CDrawContext* context) {
    if (!shown || !context) return;
    CColor shades[kCordShadeCount];
    makeCordShades(cordColor, shades);
    context->saveGlobalState();
    context->setClipRect(size);   // never outside the view, whoever calls
    drawPlug(context);
    if (shadowOn) drawShadow(context);
    drawBand(context, shades);
    context->restoreGlobalState();
}

void CPatchCord::drawPlug(CDrawContext* context) const {
    if (!plugShown || !plugBitmap) return;
    plugBitmap->draw(context, getPlugRect(), CPoint(0, 0), 1.0f);
}

void CPatchCord::drawShadow(CDrawContext* context) const {
    CPoint points[100];
    int count = 0;
    for (int i = 0; i + 1 < numPoints; ++i) {
        points[count++] = CPoint(pointX[i] + kShadowShift, pointY[i] + kShadowShift);
        points[count++] = CPoint(pointX[i + 1] + kShadowShift, pointY[i + 1] + kShadowShift);
    }
    context->setLineWidth(7);
    context->setLineStyle(CLineStyle(CLineStyle::kLineCapButt, CLineStyle::kLineJoinRound));
    context->setDrawMode(kAntiAliasing);
    context->setFrameColor(CColor(0, 0, 0, 127));
    context->drawLines(points, count);
}

void CPatchCord::drawBand(CDrawContext* context, const CColor* shades) const {
    context->setLineWidth(2);
    context->setDrawMode(kAntiAliasing);
    // Within a segment the lines go in order, each half over the one before.
    walkBand(pointX, pointY, numPoints, startPoint.x < endPoint.x, kShortestSegment,
             [&](int k, const CPoint& from, const CPoint& to) {
                 context->setFrameColor(shades[6 - k]);
                 context->moveTo(from);
                 context->lineTo(to);
             });
}

void CPatchCord::drawAntiAliased(CDrawContext* context) {
    if (!shown || !context) return;
    CColor shades[kCordShadeCount];
    makeCordShades(cordColor, shades);
    // Only the part of the view the context can show gets a buffer.
    CRect area = size;
    area.bound(context->getClipRect());
    const int left = wholePixel(std::floor(area.left)), top = wholePixel(std::floor(area.top));
    const int width = wholePixel(std::ceil(area.right)) - left, height = wholePixel(std::ceil(area.bottom)) - top;
    if (width <= 0 || height <= 0) return;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    const bool flip = startPoint.x < endPoint.x;
    // Line by line here: each whole line is set over the ones before it.
    for (int line = 0; line < kBandLines; ++line) {
        const CColor c = shades[6 - line];
        walkBand(pointX, pointY, numPoints, flip, 0.00000001f, [&](int k, const CPoint& a, const CPoint& b) {
            if (k != line) return;
            antialiasedLine(pixels.data(), width, height, wholePixel(a.x - left), wholePixel(a.y - top),
                            wholePixel(b.x - left), wholePixel(b.y - top), c.red, c.green, c.blue);
        });
    }
    auto* bitmap = new CBitmap(width, height);
    bitmap->writePixels(CRect(0, 0, width, height), pixels.data());
    context->saveGlobalState();
    context->setClipRect(size);
    bitmap->draw(context, CRect(left, top, left + width, top + height), CPoint(0, 0), 1.0f);
    context->restoreGlobalState();
    bitmap->forget();
}

void CPatchCord::drawUsingBitmap(CDrawContext* context) {
    if (!context) return;
    patternPhaseX += 1;
    patternPhaseY += 2;
    std::vector<std::uint32_t> pixels(256 * 256);
    for (unsigned y = 0; y < 256; ++y)
        for (unsigned x = 0; x < 256; ++x) {
            const std::uint32_t red = ((x + patternPhaseX) ^ (y + patternPhaseY)) & 255u;
            const std::uint32_t alpha = (x ^ y) & 255u;
            pixels[y * 256 + x] = (alpha << 24) | (red << 16);
        }
    auto* bitmap = new CBitmap(256, 256);
    bitmap->writePixels(CRect(0, 0, 256, 256), pixels.data());
    context->saveGlobalState();
    context->setClipRect(size);
    bitmap->draw(context, CRect(0, 0, 256, 256), CPoint(0, 0), 1.0f);
    context->restoreGlobalState();
    bitmap->forget();
}
