/*
 * Carries out the Designer's placement calls: each puts the element on the layout with place or
 * placeAt, then adds the lettering, scale or window the background prints around it. Knob, button
 * and lever read the new frame back as the last entry of l.placements, so their labels follow the
 * placed box rather than the requested centre.
 */
#include "Designer.h"

#include <cmath>

#include "Strips.h"

namespace skingen {

void Designer::section(const std::string& title, double x, double y, double w, double h) {
    l.sections.push_back(Box{x, y, w, h, title});
}

void Designer::knob(const std::string& element, const std::string& key, double cx, double cy, const std::string& label,
                    double labelWidth) {
    l.place(element, key, cx, cy);
    const Placement& p = l.placements.back();
    const double kx = p.x + p.w / 2.0, ky = p.y + p.h / 2.0;
    // A key containing "centre", such as knob-centre or knob-large-centre, marks the scale as
    // centred; the label goes 13 below the knob's bottom edge.
    l.scales.push_back(KnobScale{kx, ky, static_cast<double>(p.w), key.find("centre") != std::string::npos});
    l.label(label, kx, ky + p.h / 2.0 + 13, LabelKind::Knob, 0, labelWidth);
}

void Designer::led(const std::string& element, double cx, double cy, const std::string& label, Side side,
                   const std::string& key) {
    l.place(element, key, cx, cy);
    if (label.empty()) return;
    switch (side) {
        // Side labels start or end 10 from the lamp, aligned away from it and 3 lower; a label
        // below sits 17 down.
        case Side::Left: l.label(label, cx - 10, cy + 3, LabelKind::Led, 1); break;
        case Side::Right: l.label(label, cx + 10, cy + 3, LabelKind::Led, -1); break;
        case Side::Above: l.label(label, cx, cy - 10, LabelKind::Led, 0); break;
        case Side::Below: l.label(label, cx, cy + 17, LabelKind::Led, 0); break;
    }
}

void Designer::button(const std::string& element, const std::string& key, double cx, double cy, const std::string& label,
                      double labelWidth) {
    l.place(element, key, cx, cy);
    const Placement& p = l.placements.back();
    if (!label.empty()) l.label(label, cx, p.y + p.h + 10, LabelKind::Small, 0, labelWidth);
}

void Designer::lever(const std::string& element, const std::string& key, double cx, double cy, const std::string& top,
                     const std::string& bottom) {
    l.place(element, key, cx, cy);
    const Placement& p = l.placements.back();
    if (!top.empty()) l.label(top, cx, p.y - 3, LabelKind::Small, 0, 60);
    if (!bottom.empty()) l.label(bottom, cx, p.y + p.h + 9, LabelKind::Small, 0, 60);
}

void Designer::digits(const std::string& element, int n, int x, int y, const std::string& caption) {
    const Strip& s = strip("digits");
    // The digit frames sit side by side, so three digits take 3 * s.width; the window leaves 5 to
    // spare all round, and the caption shares its left edge.
    l.placeAt(element, "digits", x, y, s.width * n, s.frameHeight);
    l.windows.push_back(Window{x - 5.0, y - 5.0, s.width * n + 10.0, s.frameHeight + 10.0, WindowKind::Digits});
    if (!caption.empty()) l.label(caption, x - 5, y - 10, LabelKind::Caption, -1);
}

void Designer::caption(const std::string& text, double x, double y, int align) {
    l.label(text, x, y, LabelKind::Caption, align);
}

// Centres accumulate the widths from the left edge: left = 100 and widths {62, 62, 58} give 131,
// 193 and 253.
std::vector<double> Designer::columns(double left, const std::vector<double>& widths) {
    std::vector<double> centres;
    double x = left;
    for (double w : widths) {
        centres.push_back(x + w / 2);
        x += w;
    }
    return centres;
}

}  // namespace skingen
