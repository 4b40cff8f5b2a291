/*
 * Each draw while opened advances a frame script and, while it runs, renders one frame. The view's
 * pixels are copied into sourcePixels, a sine table indexed by ring is rebuilt from phase and
 * amplitude, and every row outside the top and bottom kEdgeRows samples the copy, displaced by the
 * ripple plus the scaled logo and shaded by that same displacement. phase, amplitude and the logo
 * values carry over from frame to frame, so frames must be drawn in order.
 */
#include "mycommon/sprites/CMyFX.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "mycommon/pixels/myContext.h"
#include "mycommon/sprites/FXLogo.h"

using namespace VSTGUI;

namespace {

constexpr int kEdgeRows = 8;   // rows at the top and bottom left as they are
constexpr double kTenWaves = 62.831854820251465;

// v / 2^s rounded towards minus infinity, for negative v too.
constexpr int floorShift(long v, int s) { return static_cast<int>(v >= 0 ? v >> s : ~(~v >> s)); }

// The ring index of the point (dx, dy) from the centre.
constexpr int ringOf(long dx, long dy) { return static_cast<int>((dx * dx + dy * dy) >> 9); }

}  // namespace

// The starting phase is random, so two runs start their ripples at different points.
CMyFX::CMyFX(const CRect& size)
    : CControl(size, nullptr, 0, nullptr),
      phase(static_cast<float>(std::rand() % 1000)),
      width(std::max(0, static_cast<int>(size.width()))),
      height(std::max(0, static_cast<int>(size.height()))),
      sourcePixels(static_cast<std::size_t>(width) * height) {
    // The wave table covers every ring the view's rows reach, so a view
    // taller or wider than the panel's band still finds its rings.
    const long far = std::max(width / 2, width - 1 - width / 2);
    // far and tall are the largest column and row distances renderFrame visits. For a 100 by 40
    // view, far is 50 and tall is 12, giving ring (2500 + 144) >> 9 = 5, so the table keeps its
    // 100 entries.
    const long tall = std::max(height / 2 - kEdgeRows, height - 1 - kEdgeRows - height / 2);
    columnWave.resize(static_cast<std::size_t>(std::max(width, ringOf(far, std::max(0L, tall)) + 1)));
    setMouseEnabled(false);
}

void CMyFX::openWindow() {
    opened = 1;
    running = 0;
    frameNumber = 0;
}

void CMyFX::closeWindow() {
    opened = 0;
    running = 0;
}

void CMyFX::advanceStage() {
    const auto brighten = [this] {
        logoBrightness = static_cast<int>(static_cast<float>(logoBrightness) +
                                          static_cast<float>(512 - logoBrightness) * 0.04f);
    };
    // Frame 0 sets up and starts the script. Frames 1..20 grow the logo fast, 21..40 grow it
    // slowly while the ripple rises toward 8, and 41..130 shrink it as the ripple decays. Up to
    // kLastFrame the logo slides right, and after that running drops to 0.
    if (frameNumber == 0) {
        logoX = 256;
        logoY = 40;
        logoScale = 1;
        amplitude = 0;
        logoBrightness = 0;
        running = 1;
    } else if (frameNumber <= 20) {
        logoScale += 2560;
        // Each step closes 4% of the gap to 512: 0, then 20, then 39.
        brighten();
    } else if (frameNumber <= 40) {
        logoScale += 32;
        brighten();
        amplitude = amplitude + (8 - amplitude) * 0.07f;
    } else if (frameNumber <= 130) {
        logoScale -= 16;
        amplitude = amplitude - amplitude * 0.03f;
    } else if (frameNumber <= kLastFrame) {
        amplitude = amplitude - amplitude * 0.03f;
        logoX += 10;
    } else {
        running = 0;
    }
}

void CMyFX::draw(CDrawContext* context) {
    if (!opened) return;
    phase -= 0.15f;
    advanceStage();
    ++frameNumber;
    // Past the last frame nothing more is drawn, but frameNumber keeps counting.
    if (!running) return;
    renderFrame(context);
    setDirty(false);
}

void CMyFX::renderFrame(CDrawContext* context) {
    const int w = width, h = height;
    // The constructor clamped the sizes to 0, so an empty view ends here.
    if (w == 0 || h == 0) return;
    const CRect area(size.left, size.top, size.left + w, size.top + h);
    myContext pixels(context, area);
    pixels.copyFrom(context, area);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) sourcePixels[static_cast<std::size_t>(y) * w + x] = static_cast<int>(pixels.getPixel(x, y));

    for (std::size_t j = 0; j < columnWave.size(); ++j) {
        // The angle grows with the ring index, so as phase falls each crest moves outward.
        const double angle = phase + static_cast<double>(j) * kTenWaves / w;
        columnWave[j] = static_cast<int>(std::sin(angle) * 256.0 * amplitude);
    }

    // A sample of the copy, clamped to it: the displacement can reach past
    // its edges.
    const auto source = [&](int x, int y) {
        return static_cast<std::uint32_t>(
            sourcePixels[static_cast<std::size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)]);
    };
    for (int i = kEdgeRows; i < h - kEdgeRows; ++i) {
        // The ripple fades toward the top and bottom: 0 at row 0, 255 at the middle row.
        const int envelope = static_cast<int>(std::sin(i * 3.141592653589 / h) * 255.0);
        const int dy = i - h / 2;
        // Row in logo pixels: with dy 10, scale 65536 and logoY 40, the row is 50.
        const int logoRow = floorShift(static_cast<long>(dy) * logoScale + static_cast<long>(logoY) * 65536, 16);
        const bool rowMeetsLogo = logoRow >= 0 && logoRow < kFXLogoHeight;
        for (int j = 0; j < w; ++j) {
            const int dx = j - w / 2;
            // Displacement in 1/256 pixels: the ring's wave weighted by the row's envelope.
            int d = floorShift(static_cast<long>(columnWave[static_cast<std::size_t>(ringOf(dx, dy))]) * envelope, 8);
            if (rowMeetsLogo) {
                const int logoColumn =
                    floorShift(static_cast<long>(dx) * logoScale + static_cast<long>(logoX) * 65536, 16);
                if (logoColumn >= 0 && logoColumn < kFXLogoWidth)
                    d += floorShift(static_cast<long>(logoBrightness) * fx_logo_pixel(logoColumn, logoRow), 6);
            }
            // whole is the step in whole pixels and frac the 1/256 remainder: d = -300 gives whole
            // -2 and frac 212.
            const int whole = floorShift(d, 8), frac = d & 255;
            // Both samples move along the diagonal, so the blend lies between the displaced pixel
            // and the one below and to its right.
            const std::uint32_t a = source(j + whole, i + whole), b = source(j + whole + 1, i + whole + 1);
            // Positive displacement brightens, negative darkens; none leaves
            // the pixel as it was.
            const int light = floorShift(d, 3) + 256;
            // The low byte is set to 255; the three upper bytes carry the colour channels.
            std::uint32_t out = 255;
            for (int shift : {24, 16, 8}) {
                const int ak = static_cast<int>((a >> shift) & 255), bk = static_cast<int>((b >> shift) & 255);
                const int mixed = ((256 - frac) * ak + bk * frac) >> 8;
                out |= static_cast<std::uint32_t>(std::clamp((mixed * light) >> 8, 0, 255)) << shift;
            }
            pixels.setPixel(j, i, out);
        }
    }
    // The changed pixels go back to the area they were copied from.
    pixels.copyTo(context, area);
}
