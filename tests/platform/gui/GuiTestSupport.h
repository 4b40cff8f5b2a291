#pragma once
// Fixtures for toolkit tests: a listener and an editor that record what
// they hear, film strips painted in solid colours, a scripted menu
// presenter, and pixel reads from an off-screen render.
#include <cairo.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/gui/CBitmap.h"
#include "platform/gui/CControl.h"
#include "platform/gui/CDrawContext.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/COptionMenu.h"

namespace guitest {

using namespace VSTGUI;

struct RecordingListener : CControlListener {
    std::vector<std::string> log;
    void valueChanged(CControl* c) override {
        char buf[64];
        std::snprintf(buf, sizeof buf, "value %d=%.3f", c->getTag(), static_cast<double>(c->getValue()));
        log.push_back(buf);
    }
    void controlBeginEdit(CControl* c) override { log.push_back("begin " + std::to_string(c->getTag())); }
    void controlEndEdit(CControl* c) override { log.push_back("end " + std::to_string(c->getTag())); }
    int count(const std::string& prefix) const {
        int n = 0;
        for (const auto& s : log) n += s.rfind(prefix, 0) == 0;
        return n;
    }
};

struct RecordingEditor : VSTGUIEditorInterface {
    std::vector<std::string> log;
    int knobMode = 0;
    void beginEdit(int index) override { log.push_back("begin " + std::to_string(index)); }
    void endEdit(int index) override { log.push_back("end " + std::to_string(index)); }
    int getKnobMode() const override { return knobMode; }
};

// A vertical film strip of `colours.size()` frames, each w x h of one colour (0xRRGGBB).
inline CBitmap* solidStrip(const std::vector<std::uint32_t>& colours, int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h * static_cast<int>(colours.size()));
    cairo_t* cr = cairo_create(s);
    for (size_t i = 0; i < colours.size(); ++i) {
        const std::uint32_t c = colours[i];
        cairo_set_source_rgb(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0);
        cairo_rectangle(cr, 0, static_cast<double>(i) * h, w, h);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    return new CBitmap(s);
}

// n colours that differ from each other and from black and transparent.
inline std::vector<std::uint32_t> distinctColours(int n) {
    std::vector<std::uint32_t> c;
    for (int i = 0; i < n; ++i)
        c.push_back(static_cast<std::uint32_t>(((40 + 7 * i) & 255) << 16 | ((200 - 5 * i) & 255) << 8 | ((i * 53) & 255)));
    return c;
}

inline bool writeStripPng(const std::string& path, const std::vector<std::uint32_t>& colours, int w, int h) {
    CBitmap* b = solidStrip(colours, w, h);
    const bool ok = cairo_surface_write_to_png(b->getSurface(), path.c_str()) == CAIRO_STATUS_SUCCESS;
    b->forget();
    return ok;
}

// Registers a solid-colour film strip as the built-in image `name`. The
// PNG bytes are kept for the whole process, as built-in resources must be.
inline void registerStripResource(const char* name, const std::vector<std::uint32_t>& colours, int w, int h) {
    static std::deque<std::vector<unsigned char>> kept;
    CBitmap* b = solidStrip(colours, w, h);
    kept.emplace_back();
    cairo_surface_write_to_png_stream(
        b->getSurface(),
        [](void* closure, const unsigned char* data, unsigned int len) {
            auto* out = static_cast<std::vector<unsigned char>*>(closure);
            out->insert(out->end(), data, data + len);
            return CAIRO_STATUS_SUCCESS;
        },
        &kept.back());
    b->forget();
    CBitmap::registerResource(name, kept.back().data(), kept.back().size());
}

// Renders the frame off-screen and returns the pixel (0xAARRGGBB) at (x, y).
class Snapshot {
public:
    explicit Snapshot(CFrame* frame) {
        ctx = CDrawContext::createOffscreen(static_cast<int>(frame->getWidth()), static_cast<int>(frame->getHeight()));
        frame->render(ctx);
    }
    ~Snapshot() { ctx->forget(); }
    std::uint32_t pixel(int x, int y) const {
        cairo_surface_t* s = ctx->getSurface();
        cairo_surface_flush(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        return reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
    }
    std::uint32_t rgb(int x, int y) const { return pixel(x, y) & 0xFFFFFF; }

private:
    CDrawContext* ctx;
};

// A frame with a recording editor and listener, and the mouse as the
// window delivers it: presses, moves, releases and wheel steps in frame
// coordinates, through the frame's own dispatch.
struct MouseRig {
    RecordingEditor editor;
    RecordingListener listener;
    CFrame frame;
    explicit MouseRig(const CRect& size = CRect(0, 0, 200, 200)) : frame(size, &editor) {}

    template <typename T>
    T* add(T* v) {
        frame.addView(v);
        return v;
    }
    CMouseEventResult down(double x, double y, int buttons = kLButton) {
        CPoint p(x, y);
        return frame.onMouseDown(p, buttons);
    }
    void move(double x, double y, int buttons = kLButton) {
        CPoint p(x, y);
        frame.onMouseMoved(p, buttons);
    }
    void up(double x, double y, int buttons = kLButton) {
        CPoint p(x, y);
        frame.onMouseUp(p, buttons);
    }
    bool wheel(double x, double y, float distance, int buttons = 0) {
        return frame.onWheel(CPoint(x, y), distance, buttons);
    }
};

// Answers each popup with the next scripted choice: a path of indexes,
// e.g. {2} for item 2, {1, 0} for item 0 of the sub-menu at item 1, {} to cancel.
class ScriptedMenuPresenter : public IMenuPresenter {
public:
    std::vector<std::vector<int>> script;
    std::vector<std::string> shownTitles;   // the titles of the last menu shown
    int present(COptionMenu* menu, const CPoint&, COptionMenu** chosenMenu) override {
        shownTitles.clear();
        for (int i = 0; i < menu->getNbEntries(); ++i) shownTitles.push_back(menu->getEntry(i)->getTitle());
        if (script.empty()) return -1;
        const std::vector<int> path = script.front();
        script.erase(script.begin());
        if (path.empty()) return -1;
        COptionMenu* m = menu;
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            m = m->getSubMenu(path[i]);
            if (!m) return -1;
        }
        *chosenMenu = m;
        return path.back();
    }
};

}  // namespace guitest
