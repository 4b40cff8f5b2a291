#pragma once
// The pictures the plug-ins carry inside themselves and load by name: the
// about box, its scrolling credits, the little bug that walks across the
// panel, the cord plug, and the images of the dialogs.
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace skingen {

struct BundleImage {
    std::string name;   // the name the editor asks for, e.g. "cordplug.png"
    int width, height;
    std::function<void(cairo_t*)> paint;
};

const std::vector<BundleImage>& bundleImages();
cairo_surface_t* renderBundleImage(const BundleImage& image);

// Writes a C++ source holding the PNG bytes of every bundle image and
// registerBundleImages(), which hands them to the toolkit by name.
bool writeBundleSource(const std::string& path);

}  // namespace skingen
