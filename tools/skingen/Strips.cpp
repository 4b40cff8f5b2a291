/*
 * Defines every control's film strip: its key, its file (prefixed with the skin folder), its frame
 * size, frame count and a callback that paints one frame. The table is built once, on the first
 * call to controlStrips. renderStrip stacks the frames downwards into one surface, frame f at y =
 * f × frameHeight. strip looks a strip up by key and throws std::invalid_argument for an unknown
 * one.
 */
#include "Strips.h"

#include <stdexcept>

#include "ControlArt.h"

namespace skingen {

const char* const kSkinFolder = "Tarvon Skin/";

namespace {

// With 101 frames a knob's value is f/100, so frame 50 is exactly 0.5.
constexpr int kKnobFrames = 101;   // value 0.5 falls exactly on a frame

Strip knob(const char* key, const char* file, int size, bool bipolar) {
    // The lambda captures size and bipolar by value, because it outlives this call.
    return Strip{key, file, size, size, kKnobFrames, [size, bipolar](cairo_t* cr, int f) {
                     paintKnob(cr, size, f / static_cast<double>(kKnobFrames - 1), bipolar);
                 }};
}

std::vector<Strip> makeStrips() {
    std::vector<Strip> s;
    s.push_back(knob("knob-large", "knob-large.png", 56, false));
    s.push_back(knob("knob-large-centre", "knob-large-centre.png", 56, true));
    s.push_back(knob("knob", "knob.png", 44, false));
    s.push_back(knob("knob-centre", "knob-centre.png", 44, true));
    s.push_back(knob("knob-small", "knob-small.png", 38, false));
    s.push_back(knob("knob-small-centre", "knob-small-centre.png", 38, true));
    // In two-frame strips frame 0 is off or released and frame 1 is on or pressed.
    s.push_back({"led", "led.png", 16, 16, 2, [](cairo_t* cr, int f) { paintLed(cr, 16, f == 1); }});
    s.push_back({"led-small", "led-small.png", 13, 13, 2, [](cairo_t* cr, int f) { paintLed(cr, 13, f == 1); }});
    s.push_back({"button", "button.png", 28, 18, 2,
                 [](cairo_t* cr, int f) { paintButton(cr, 28, 18, f == 1, ButtonLook::Dark); }});
    s.push_back({"key", "key.png", 34, 24, 2, [](cairo_t* cr, int f) { paintButton(cr, 34, 24, f == 1, ButtonLook::Key); }});
    s.push_back({"key-run", "key-run.png", 34, 24, 2,
                 [](cairo_t* cr, int f) { paintButton(cr, 34, 24, f == 1, ButtonLook::RunKey); }});
    s.push_back({"lamp", "lamp-button.png", 28, 18, 2, [](cairo_t* cr, int f) { paintLampButton(cr, 28, 18, f == 1); }});
    // Released, pressed, lit, lit and pressed.
    s.push_back({"lit-button", "lit-button.png", 28, 18, 4,
                 [](cairo_t* cr, int f) { paintLampButton(cr, 28, 18, f >= 2, f % 2 == 1); }});
    s.push_back({"menu-button", "menu-button.png", 28, 18, 2,
                 [](cairo_t* cr, int f) { paintGlyphButton(cr, 28, 18, f == 1, 0); }});
    s.push_back({"prev-button", "prev-button.png", 22, 20, 2,
                 [](cairo_t* cr, int f) { paintGlyphButton(cr, 22, 20, f == 1, -1); }});
    s.push_back({"next-button", "next-button.png", 22, 20, 2,
                 [](cairo_t* cr, int f) { paintGlyphButton(cr, 22, 20, f == 1, 1); }});
    // An on/off lever shows off down and on up; a two-position switch shows
    // its first position up.
    s.push_back({"lever-onoff", "lever-onoff.png", 24, 40, 2, [](cairo_t* cr, int f) { paintLever(cr, 24, 40, f == 1); }});
    s.push_back({"lever", "lever.png", 24, 40, 2, [](cairo_t* cr, int f) { paintLever(cr, 24, 40, f == 0); }});
    // Frames 0, 1 and 2 pass positions -1, 0 and 1.
    s.push_back({"rocker", "rocker.png", 20, 36, 3, [](cairo_t* cr, int f) { paintRocker(cr, 20, 36, f - 1); }});
    s.push_back({"timebase", "timebase-switch.png", 104, 20, 4,
                 [](cairo_t* cr, int f) { paintSlideSwitch(cr, 104, 20, f, 4); }});
    s.push_back({"digits", "digits.png", 20, 32, 10, [](cairo_t* cr, int f) { paintDigit(cr, 20, 32, f); }});
    s.push_back({"keyboard", "keyboard.png", 399, 112, 4, [](cairo_t* cr, int f) { paintKeyboardRow(cr, f, 399, 112); }});
    s.push_back({"socket", "socket.png", 28, 28, 2, [](cairo_t* cr, int f) { paintSocket(cr, 28, f == 1); }});
    s.push_back({"value-box", "value-box.png", 136, 26, 1, [](cairo_t* cr, int) { paintValueBox(cr, 136, 26); }});
    s.push_back({"learn-arrow", "learn-arrow.png", 32, 32, 8, [](cairo_t* cr, int f) { paintLearnArrow(cr, 32, f, 8); }});
    // The folder prefix is applied after the table is filled, so placements copying s.file carry
    // the full relative path.
    for (Strip& each : s) each.file = std::string(kSkinFolder) + each.file;
    return s;
}

}  // namespace

const std::vector<Strip>& controlStrips() {
    // A function-local static is initialised once, even with concurrent first calls.
    static const std::vector<Strip> strips = makeStrips();
    return strips;
}

const Strip& strip(const std::string& key) {
    for (const Strip& s : controlStrips())
        if (s.key == key) return s;
    // Throws std::invalid_argument naming the key when no strip has it.
    throw std::invalid_argument("no strip " + key);
}

cairo_surface_t* renderStrip(const Strip& s) {
    // The surface holds every frame: a 44 px knob comes out 44 wide and 44 × 101 = 4444 tall.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.width, s.frameHeight * s.frames);
    cairo_t* cr = cairo_create(surface);
    for (int f = 0; f < s.frames; ++f) {
        cairo_save(cr);
        // Each callback paints at the origin. The clip keeps any overdraw out of neighbouring
        // frames, and restore resets the translation for the next frame.
        cairo_translate(cr, 0, static_cast<double>(f) * s.frameHeight);
        cairo_rectangle(cr, 0, 0, s.width, s.frameHeight);
        cairo_clip(cr);
        s.paint(cr, f);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    return surface;
}

}  // namespace skingen
