#pragma once
// The control library's in-memory picture: width x height pixels of
// 0x00RRGGBB, row by row from the top, with whole-picture operations and
// the light-map (LMAP) and Targa (TGA) files.
#include <cstdint>
#include <memory>

// The largest picture a file may describe: 65535 pixels a side, 16 M pixels
// in all. Files claiming more are refused before anything is allocated.
constexpr int kMaxImageSide = 65535;
constexpr long kMaxImagePixels = 4096L * 4096L;

// True when width x height is a picture size this library accepts.
bool image_size_ok(long width, long height);

// Channel access for a 0x00RRGGBB pixel.
constexpr int pixel_red(std::uint32_t p) { return static_cast<int>((p >> 16) & 255); }
constexpr int pixel_green(std::uint32_t p) { return static_cast<int>((p >> 8) & 255); }
constexpr int pixel_blue(std::uint32_t p) { return static_cast<int>(p & 255); }
constexpr std::uint32_t make_pixel(int r, int g, int b) {
    return (static_cast<std::uint32_t>(r & 255) << 16) | (static_cast<std::uint32_t>(g & 255) << 8) |
           static_cast<std::uint32_t>(b & 255);
}

class Image_t {
public:
    Image_t() = default;
    // A zeroed picture; a size image_size_ok refuses gives an empty one.
    Image_t(int width, int height);
    Image_t(const Image_t& other);
    Image_t& operator=(const Image_t& other);
    ~Image_t() = default;

    std::uint32_t* getData() const { return data.get(); }
    int getWidth() const { return xres; }
    int getHeight() const { return yres; }

    // Every channel times its factor, truncated and limited to 0..255.
    void scale(float r, float g, float b);
    // Channel a (0 red, 1 green, 2 blue) becomes red, b green, c blue;
    // an index outside 0..2 leaves the picture as it is.
    void shift_rgb(int a, int b, int c);
    // Rectangle work, clipped to both pictures (see PixelBlock.h).
    void fill_rect(int x1, int y1, int x2, int y2, std::uint32_t colour);
    void copy(const Image_t* source, int x, int y);
    void blit(const Image_t* source, int dx, int dy, int sx1, int sy1, int sx2, int sy2);
    // Every pixel but the last row and column becomes the average of itself
    // and its right, lower and lower-right neighbours.
    void soften();
    // Per channel min(a + b, 255) and max(a - b, 0). Both pictures must be
    // the same size; otherwise nothing changes and the result is false.
    bool add(const Image_t* other);
    bool sub(const Image_t* other);
    void flip_y();

    // Light-map files: the red channel, run-length packed. Save is false
    // when the file cannot be written; Load is false, leaving the picture
    // as it was, when the file cannot be read or is no light map.
    bool SaveLMAP(const char* path) const;
    bool LoadLMAP(const char* path);
    // Targa files, written uncompressed at 24 bits; read at 16 or 24 bits,
    // uncompressed or run-length packed. Load leaves the picture as it was
    // when it fails.
    bool Save(const char* path) const;
    bool Load(const char* path);

    // Exchanges size and pixels with another picture.
    void swap(Image_t& other) noexcept;

private:
    int xres = 0;
    int yres = 0;
    std::unique_ptr<std::uint32_t[]> data;
};
