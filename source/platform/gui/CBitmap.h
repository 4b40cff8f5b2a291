#pragma once
// A bitmap held as a cairo ARGB image surface: from a PNG file, from a
// built-in resource, or blank. Pixels are exchanged as straight
// (not premultiplied) 0xAARRGGBB words.
#include <cstddef>
#include <cstdint>

#include "platform/gui/CBaseObject.h"
#include "platform/gui/GuiTypes.h"

typedef struct _cairo_surface cairo_surface_t;

namespace VSTGUI {

class CDrawContext;

// Identifies a built-in image registered with CBitmap::registerResource,
// by number or by file name (the bundle's images are found by name).
class CResourceDescription {
public:
    explicit CResourceDescription(int id) : resourceId(id) {}
    explicit CResourceDescription(const char* name) : resourceName(name ? name : "") {}
    int id() const { return resourceId; }
    // Empty for a description by number.
    const char* name() const { return resourceName; }

private:
    int resourceId = -1;
    const char* resourceName = "";
};

// The platform half of a bitmap: a decoded image.
class IPlatformBitmap {
public:
    // Null when the file cannot be read as a PNG image, or declares one
    // larger than any panel needs (PngHeader.h).
    static cairo_surface_t* createFromPath(const char* path);
    static cairo_surface_t* createFromMemory(const unsigned char* png, std::size_t size);
};

class CBitmap : public CBaseObject {
public:
    explicit CBitmap(const CResourceDescription& desc);
    CBitmap(CCoord width, CCoord height);
    // Takes ownership of the surface (may be null: an empty bitmap).
    explicit CBitmap(cairo_surface_t* surface);
    CBitmap(const CBitmap&) = delete;
    ~CBitmap() override;

    // Null when the file cannot be read.
    static CBitmap* createFromPath(const char* path);

    // Built-in images, looked up by CResourceDescription. The bytes are a
    // PNG image and must stay valid for the process (they are compiled in).
    static void registerResource(int id, const unsigned char* png, std::size_t size);
    // The same by name; names compare exactly ("cordplug.png").
    static void registerResource(const char* name, const unsigned char* png, std::size_t size);

    bool isLoaded() const { return surface != nullptr; }
    CCoord getWidth() const;
    CCoord getHeight() const;

    // Copies the region starting at `offset` into `dest`, clipped to the bitmap.
    void draw(CDrawContext* context, const CRect& dest, const CPoint& offset = CPoint(0, 0), float alpha = 1.0f);

    // Pixel exchange for software pixel work; rectangles are clipped to the bitmap.
    // Returns the number of pixels transferred.
    int readPixels(const CRect& r, std::uint32_t* out) const;
    int writePixels(const CRect& r, const std::uint32_t* in);
    std::uint32_t getPixel(int x, int y) const;
    void setPixel(int x, int y, std::uint32_t argb);

    cairo_surface_t* getSurface() const { return surface; }

private:
    cairo_surface_t* surface = nullptr;
};

}  // namespace VSTGUI
