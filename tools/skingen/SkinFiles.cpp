/*
 * Writes a skin to a folder. It creates the picture folder, renders every control strip and the
 * panel picture to PNG, then writes the skin file with one line per placement. The skin file is
 * written even after a picture failed, and the function then returns false. A failure to open or
 * close the skin file returns false at once.
 */
#include "SkinFiles.h"

#include <cairo.h>

#include <cstdio>
#include <filesystem>

#include "PanelArt.h"
#include "Strips.h"

namespace skingen {

const char* const kSkinFile = "Tarvon.skn";

namespace {

bool writePng(cairo_surface_t* surface, const std::string& path) {
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}

}  // namespace

bool writeSkin(const std::string& folder, const PanelLayout& layout) {
    std::error_code ec;
    std::filesystem::create_directories(folder + kSkinFolder, ec);
    bool ok = true;
    for (const Strip& s : controlStrips()) {
        cairo_surface_t* surface = renderStrip(s);
        // The write comes first, so every strip is still attempted after an earlier failure.
        ok = writePng(surface, folder + s.file) && ok;
        cairo_surface_destroy(surface);
    }
    const Placement* background = layout.find("BACKGROUND");
    cairo_surface_t* panel = paintPanel(layout);
    // Without a BACKGROUND placement the panel is painted but never written, and the result is
    // false.
    ok = background && writePng(panel, folder + background->file) && ok;
    cairo_surface_destroy(panel);

    const std::string path = folder + kSkinFile;
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::fprintf(f,
                 "; Tarvon 2 default skin, drawn by tarvon-skingen.\n"
                 "; Element lines: ELEMENT \"picture\", x, y, width, height. Pictures are\n"
                 "; found below the data folder; film strips stack their frames downwards.\n"
                 "NAME \"Tarvon 2\"\n"
                 "VERSION 1\n"
                 "CABLETINT 255, 138, 30\n\n");
    // Element names are padded to 20 columns. Lines follow the order of layout.placements.
    for (const Placement& p : layout.placements)
        std::fprintf(f, "%-20s \"%s\", %d, %d, %d, %d\n", p.element.c_str(), p.file.c_str(), p.x, p.y, p.w, p.h);
    if (std::fclose(f) != 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return ok;
}

}  // namespace skingen
