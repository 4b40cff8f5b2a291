#pragma once
// Every picture of the default skin: its file below the data folder, the
// size of one frame and the number of frames stacked top to bottom, and
// how one frame is painted. Controls take their frame geometry from the
// element's rectangle, so a placement takes its size from its strip.
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace skingen {

struct Strip {
    std::string key;
    std::string file;   // relative to the data folder
    int width;
    int frameHeight;
    int frames;
    // Paints frame `frame` with its top-left corner at the origin.
    std::function<void(cairo_t*, int frame)> paint;
};

// The control strips (the panel background is painted from the layout).
const std::vector<Strip>& controlStrips();
const Strip& strip(const std::string& key);

// The folder of the skin's pictures, below the data folder.
extern const char* const kSkinFolder;

// Renders all frames of a strip into a new image surface.
cairo_surface_t* renderStrip(const Strip& s);

}  // namespace skingen
