#pragma once
// Where everything sits on the front panel: the element rectangles the
// skin file gives the editor, and what the background picture prints
// around them (sections, labels, scales, windows, socket plates). One
// grid serves both, so a label can never drift from its control.
#include <string>
#include <vector>

namespace skingen {

// One element line of the skin file. An empty strip key is an element that
// only gives a rectangle (the editor draws there itself).
struct Placement {
    std::string element;
    std::string stripKey;
    int x, y, w, h;
    std::string file;   // the picture: the strip's, or a whole picture such as the panel
};

enum class LabelKind { Knob, Small, Caption, Led, Socket, SocketDim, Maker, Scale, Tag };

struct Label {
    std::string text;
    double x, y;   // baseline anchor
    LabelKind kind;
    int align;     // -1 left, 0 centre, 1 right
    double maxWidth = 0;   // shrinks to fit when above 0
};

struct Box {
    double x, y, w, h;
    std::string title;
};

struct KnobScale {
    double cx, cy, size;
    bool bipolar;
};

enum class WindowKind { Digits, Lcd, Keyboard };
struct Window {
    double x, y, w, h;
    WindowKind kind;
};

struct SocketPlate {
    double cx, cy;
    bool output;
    double size = 44;   // the cell it takes; the painted face is centred in it
    double faceWidth() const { return size - 4; }
};

struct PanelLayout {
    int width = 0;
    int height = 0;
    std::vector<Placement> placements;
    std::vector<Box> sections;
    std::vector<Box> bayGroups;
    std::vector<Label> labels;
    std::vector<KnobScale> scales;
    std::vector<Window> windows;
    std::vector<SocketPlate> plates;
    std::vector<Box> headerBand;   // the band behind the header controls
    struct {
        double x, y, w, h;
    } brand{};

    // Centres a strip's frame on (cx, cy); returns the placement's rectangle centre.
    void place(const std::string& element, const std::string& key, double cx, double cy);
    void placeAt(const std::string& element, const std::string& key, int x, int y, int w = 0, int h = 0);
    void rectangle(const std::string& element, int x, int y, int w, int h, const std::string& file = "");
    void label(const std::string& text, double x, double y, LabelKind kind, int align = 0, double maxWidth = 0);

    const Placement* find(const std::string& element) const;
};

// The default panel: sections, patch bay, header.
PanelLayout buildPanelLayout();

}  // namespace skingen
