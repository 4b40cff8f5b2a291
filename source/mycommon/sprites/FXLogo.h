#pragma once
// The intro effect's logo: a grey picture of kFXLogoWidth x kFXLogoHeight
// pixels compiled into the program (tools/logogen draws it, cgfx turns it
// into source). 0 leaves the panel alone, 255 displaces and lifts it most.
constexpr int kFXLogoWidth = 512;
constexpr int kFXLogoHeight = 69;

// The logo's value at (column, row); 0 outside the picture.
int fx_logo_pixel(int column, int row);
