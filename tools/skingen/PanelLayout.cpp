/*
 * Records what goes on the panel. Each call appends to a list in call order, and that order later
 * becomes the order of the skin file's lines. Placements from strips take their default size from
 * the strip's frame. find returns a pointer into placements, which any later append may
 * invalidate.
 */
#include "PanelLayout.h"

#include <cmath>

#include "Strips.h"

namespace skingen {

void PanelLayout::place(const std::string& element, const std::string& key, double cx, double cy) {
    // Rounds to the nearest pixel. A 44-wide strip centred at cx 100.3 gives lround(78.3) = 78.
    const Strip& s = strip(key);
    placeAt(element, key, static_cast<int>(std::lround(cx - s.width / 2.0)),
            static_cast<int>(std::lround(cy - s.frameHeight / 2.0)));
}

void PanelLayout::placeAt(const std::string& element, const std::string& key, int x, int y, int w, int h) {
    const Strip& s = strip(key);
    // A w or h of zero or less falls back to the strip's width or frame height.
    placements.push_back(Placement{element, key, x, y, w > 0 ? w : s.width, h > 0 ? h : s.frameHeight, s.file});
}

void PanelLayout::rectangle(const std::string& element, int x, int y, int w, int h, const std::string& file) {
    placements.push_back(Placement{element, "", x, y, w, h, file});
}

void PanelLayout::label(const std::string& text, double x, double y, LabelKind kind, int align, double maxWidth) {
    labels.push_back(Label{text, x, y, kind, align, maxWidth});
}

const Placement* PanelLayout::find(const std::string& element) const {
    // Takes the first match, so a duplicate element name is never found.
    for (const Placement& p : placements)
        if (p.element == element) return &p;
    return nullptr;
}

}  // namespace skingen
