#pragma once
// A software pixel buffer laid over a rectangle of a draw context, for
// controls that draw effects pixel by pixel: take the pixels from the
// context (copyFrom), work on them, give them back (copyTo).
//
// A pixel is one 32-bit word: red in bits 31..24, green 23..16, blue 15..8,
// opacity 7..0; colours given to the primitives use the same layout and
// every primitive writes opacity 255. Buffer pixel (column, row) stands
// for frame point (left + column, top + row). No primitive writes outside
// the buffer.
#include <cstdint>
#include <memory>

#include "platform/gui/GuiTypes.h"

namespace VSTGUI {
class CDrawContext;
}

class Image_t;

class myContext {
public:
    // A black, transparent buffer over the rectangle (edges truncated to
    // whole pixels).
    myContext(VSTGUI::CDrawContext* context, const VSTGUI::CRect& rect);
    ~myContext();
    myContext(const myContext&) = delete;
    myContext& operator=(const myContext&) = delete;

    // The pixels of r that lie over the buffer, from and to the context.
    void copyFrom(VSTGUI::CDrawContext* context, const VSTGUI::CRect& r);
    void copyTo(VSTGUI::CDrawContext* context, const VSTGUI::CRect& r);

    // One pixel by buffer column and row; 0 outside the buffer, where
    // setPixel writes nothing.
    std::uint32_t getPixel(int column, int row) const;
    void setPixel(int column, int row, std::uint32_t value);

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getLeft() const { return left; }
    int getTop() const { return top; }
    int getStride() const { return stride; }
    const VSTGUI::CRect& getRect() const { return rect; }

    // floor(a * b / 256), the process-wide product table of the primitives.
    static int mul(int a, int b);

    // w x h pixels of three bytes (red, green, blue) blended in at frame
    // point (rect.left, rect.top) by the first byte of each mask pixel
    // (same layout; fully opaque without a mask).
    void drawBits(const VSTGUI::CRect& rect, const unsigned char* rgb, int w, int h, const unsigned char* mask);
    // w x h pixels of four bytes (the fourth unused) replacing the buffer's
    // from buffer pixel (rect.left + 1, rect.top + 1).
    void drawBits32(const VSTGUI::CRect& rect, const unsigned char* rgba, int w, int h);
    // A w x h plane of opacities adding the colour from buffer pixel
    // (rect.left, rect.top); its last column and row are not used.
    void addBits(const VSTGUI::CRect& rect, const unsigned char* plane, int w, int h, int red, int green, int blue);
    // Darkens a w x h box at each frame point (x[i], y[i]) by the colour:
    // white turns a box black, black leaves it nearly as it was.
    void alphaBlob(std::uint32_t colour, const int* x, const int* y, int count, int w, int h);
    // The same darkening with a 2 x 2 blur; the box's last column and row
    // stay as they were.
    void alphaBlob2(std::uint32_t colour, const int* x, const int* y, int count, int w, int h);
    // Two pixels wide lines between frame points; nothing when an end lies
    // outside the rectangle (far edges included) or the ends are the same.
    void line(int x0, int y0, int x1, int y1, std::uint32_t colour);
    void antialiasedLine(int x0, int y0, int x1, int y1, std::uint32_t colour);
    void antialiasedLineF(float x0, float y0, float x1, float y1, std::uint32_t colour);
    // Adds the picture's pixels, channel by channel and limited to 255, to
    // the buffer from its top-left pixel, over the rectangle's size; black
    // picture pixels leave the buffer alone. The four numbers are not used.
    void addScaledImage(const VSTGUI::CRect& rect, const Image_t* image, unsigned a, unsigned r, unsigned g,
                        unsigned b);

private:
    bool inside(int column, int row) const { return column >= 0 && row >= 0 && column < width && row < height; }
    std::uint32_t* at(int column, int row) { return pixels.get() + static_cast<long>(row) * stride + column; }
    bool onRectangle(double x, double y) const;
    // The buffer pixels [c0, c1) x [r0, r1) under frame rectangle r; false when none.
    bool overlap(const VSTGUI::CRect& r, int& c0, int& r0, int& c1, int& r1) const;
    void exchange(VSTGUI::CDrawContext* context, const VSTGUI::CRect& r, bool fromContext);
    // The buffer pixels [c0, c1) x [r0, r1) of a w x h box at frame point
    // (x, y); false when none.
    bool cutBox(int x, int y, int w, int h, int& c0, int& r0, int& c1, int& r1) const;

    std::unique_ptr<std::uint32_t[]> pixels;
    int stride = 0;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    VSTGUI::CRect rect;
};
