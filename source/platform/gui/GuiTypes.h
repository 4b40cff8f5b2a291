/*
 * Value types shared across the toolkit: points and rectangles in double coordinates, 8-bit RGBA
 * colours, button and modifier bit masks, and the results of mouse handlers. CRect treats left and
 * top as inclusive and right and bottom as exclusive, so width is right - left and a point on the
 * right or bottom edge lies outside. bound and unite give intersections and unions without leaving
 * right below left or bottom below top.
 */
#pragma once
// Geometry, colour and mouse-state value types of the toolkit.
#include <cstdint>

namespace VSTGUI {

using CCoord = double;

// Declared ahead so that CPoint::isInside can name it; that method is defined once CRect is
// complete.
struct CRect;

struct CPoint {
    CCoord x = 0, y = 0;
    CPoint() = default;
    CPoint(CCoord px, CCoord py) : x(px), y(py) {}
    CPoint& offset(CCoord dx, CCoord dy) { x += dx; y += dy; return *this; }
    bool isInside(const CRect& r) const;
    bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const CPoint& o) const { return !(*this == o); }
};

struct CRect {
    CCoord left = 0, top = 0, right = 0, bottom = 0;
    CRect() = default;
    CRect(CCoord l, CCoord t, CCoord r, CCoord b) : left(l), top(t), right(r), bottom(b) {}
    // The second point is a size: origin (10,20) with size (30,40) gives (10,20,40,60).
    CRect(const CPoint& origin, const CPoint& size)
        : left(origin.x), top(origin.y), right(origin.x + size.x), bottom(origin.y + size.y) {}

    CCoord width() const { return right - left; }
    CCoord height() const { return bottom - top; }
    // setWidth and setHeight keep the top-left corner fixed, and moveTo keeps the size.
    CRect& setWidth(CCoord w) { right = left + w; return *this; }
    CRect& setHeight(CCoord h) { bottom = top + h; return *this; }
    CPoint getTopLeft() const { return {left, top}; }
    CPoint getCenter() const { return {(left + right) / 2, (top + bottom) / 2}; }
    CRect& offset(CCoord dx, CCoord dy) { left += dx; right += dx; top += dy; bottom += dy; return *this; }
    CRect& moveTo(CCoord x, CCoord y) { return offset(x - left, y - top); }
    // Shrinks by dx and dy on each side: (0,0,10,10) inset by (2,2) gives (2,2,8,8). Negative
    // values grow the rectangle, and an inset past the middle leaves a rectangle that isEmpty
    // reports as empty.
    CRect& inset(CCoord dx, CCoord dy) { left += dx; right -= dx; top += dy; bottom -= dy; return *this; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    // Half-open test: for (0,0,10,10), the point (9.5,0) is inside and (10,0) is not.
    bool pointInside(const CPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    bool rectOverlap(const CRect& o) const {
        // Rectangles that only share an edge do not overlap: (0,0,10,10) and (10,0,20,10) give
        // false.
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    CRect& bound(const CRect& o) {   // intersection
        if (left < o.left) left = o.left;
        if (top < o.top) top = o.top;
        if (right > o.right) right = o.right;
        if (bottom > o.bottom) bottom = o.bottom;
        // Disjoint rectangles collapse to zero size instead of inverting: (0,0,10,10) bound by
        // (20,0,30,10) sets left to 20, then raises right from 10 to 20, giving the empty
        // (20,0,20,10).
        if (right < left) right = left;
        if (bottom < top) bottom = top;
        return *this;
    }
    CRect& unite(const CRect& o) {
        // An empty rectangle adds nothing, so a default (0,0,0,0) united with (5,5,9,9) gives
        // (5,5,9,9) rather than stretching to the origin.
        if (isEmpty()) return *this = o;
        if (o.isEmpty()) return *this;
        if (o.left < left) left = o.left;
        if (o.top < top) top = o.top;
        if (o.right > right) right = o.right;
        if (o.bottom > bottom) bottom = o.bottom;
        return *this;
    }
    bool operator==(const CRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const CRect& o) const { return !(*this == o); }
};

inline bool CPoint::isInside(const CRect& r) const { return r.pointInside(*this); }

struct CColor {
    // A default colour is opaque black; an alpha of 255 means opaque.
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 255;
    constexpr CColor() = default;
    constexpr CColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
        : red(r), green(g), blue(b), alpha(a) {}
    bool operator==(const CColor& o) const {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
    bool operator!=(const CColor& o) const { return !(*this == o); }
};

// Transparent keeps white channels with zero alpha, so operator== tells it apart from another
// zero-alpha colour with different channels.
constexpr CColor kTransparentCColor(255, 255, 255, 0);
constexpr CColor kBlackCColor(0, 0, 0);
constexpr CColor kWhiteCColor(255, 255, 255);
constexpr CColor kGreyCColor(127, 127, 127);
constexpr CColor kRedCColor(255, 0, 0);
constexpr CColor kGreenCColor(0, 255, 0);
constexpr CColor kBlueCColor(0, 0, 255);
constexpr CColor kYellowCColor(255, 255, 0);
constexpr CColor kCyanCColor(0, 255, 255);
constexpr CColor kMagentaCColor(255, 0, 255);

// Mouse buttons and modifier keys.
enum CButton : std::int32_t {
    // Buttons, modifiers and double-click share one integer as separate bits; bit 0 is not used.
    kLButton = 1 << 1,
    kMButton = 1 << 2,
    kRButton = 1 << 3,
    kShift = 1 << 4,
    kControl = 1 << 5,
    kAlt = 1 << 6,
    kApple = 1 << 7,
    kDoubleClick = 1 << 8,
};

class CButtonState {
public:
    // Implicit from an integer, so raw masks can be passed directly. CButtonState(-1) has every
    // bit set, so every query on it is true.
    CButtonState(std::int32_t s = 0) : state(s) {}
    bool isLeftButton() const { return (state & kLButton) != 0; }
    bool isRightButton() const { return (state & kRButton) != 0; }
    bool isDoubleClick() const { return (state & kDoubleClick) != 0; }
    // Keeps only the button bits; getModifierState keeps only the modifier bits, and neither
    // includes double-click.
    std::int32_t getButtonState() const { return state & (kLButton | kMButton | kRButton); }
    std::int32_t getModifierState() const { return state & (kShift | kControl | kAlt | kApple); }
    std::int32_t operator&(std::int32_t mask) const { return state & mask; }
    bool operator==(std::int32_t s) const { return state == s; }
    bool operator!=(std::int32_t s) const { return state != s; }
    operator std::int32_t() const { return state; }

private:
    std::int32_t state;
};

enum CMouseEventResult {
    // Not implemented (0) is a separate value from not handled (2), but a container treats both
    // alike when a pressed view answers a move.
    kMouseEventNotImplemented = 0,
    kMouseEventHandled = 1,
    kMouseEventNotHandled = 2,
    kMouseDownEventHandledButDontNeedMovedOrUpEvents = 3,
};

enum CHoriTxtAlign { kLeftText = 0, kCenterText, kRightText };

enum CMouseWheelAxis { kMouseWheelAxisX = 0, kMouseWheelAxisY };

// A key press as the host or window delivers it.
struct VstKeyCode {
    std::int32_t character = 0;
    unsigned char virt = 0;
    unsigned char modifier = 0;
};

}  // namespace VSTGUI
