// The logo's pixels as cgfx wrote them (red, green and blue bytes per
// pixel, all three the grey value), kept to this file.
#include "mycommon/sprites/FXLogo.h"

namespace {
#include "logo512x69.h"

static_assert(sizeof logo512x69 == kFXLogoWidth * kFXLogoHeight * 3, "the logo's size and its picture disagree");
}  // namespace

int fx_logo_pixel(int column, int row) {
    if (column < 0 || row < 0 || column >= kFXLogoWidth || row >= kFXLogoHeight) return 0;
    return logo512x69[(row * kFXLogoWidth + column) * 3];
}
