/*
 * Builds an on-disk skin for editor tests: write draws one PNG strip per control kind and a skin
 * text file listing each panel element with its image and rectangle. panelElements supplies the
 * elements and their kinds in a fixed order, and that index picks each control's grid slot through
 * testRect; sockets, the display, the arrow and a few image-less entries are placed by hand. Each
 * strip's frames are solid colours, so a test can read a pixel and tell which frame is shown, as
 * knobColour allows for knobs. The without and withoutImage sets and extraLines let a test drop
 * lines, point them at absent images or add text; folder must be set, ending in a slash, before
 * write is called.
 */
#pragma once
// A test skin for the editor: every element the front panel builds, each
// with a small image of solid-colour frames (so a pixel tells which frame a
// control shows), written into a data folder with its Tarvon.skn.
#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/gui/GuiTestSupport.h"
#include "tarvon2/editor/elements/ElementIds.h"
#include "tarvon2/editor/elements/ElementTable.h"

namespace editortest {

// Socket, Display and Arrow have image files in imageOf, but panelElements never uses them; the
// socket, display and arrow lines name their images directly.
enum class Kind { Knob, Kick, Led, OnOff, TwoWay, Prescale, Rocker, Digits, Lit, Keyboard, Socket, Display, Arrow };

struct ElementSpec {
    int id;
    Kind kind;
    // Set for four elements; write never reads it.
    bool optional;
};

// Every element the front panel reads, with the kind of control it becomes.
inline std::vector<ElementSpec> panelElements() {
    using namespace element;
    std::vector<ElementSpec> e;
    // Appends one spec per id, all with the same kind and optional flag.
    auto add = [&](std::initializer_list<int> ids, Kind k, bool optional = false) {
        for (int id : ids) e.push_back({id, k, optional});
    };
    add({TUNINGKNOB, CUTOFFKNOB, RESONANCEKNOB, ENVMODKNOB, VCFTRACKINGKNOB, ACCENTKNOB, DISTORTKNOB, VOLUMEKNOB,
         BOOSTKNOB, VCO1WAVE, VCO1PW, VCO1FM, VCO1FINE, VCO2WAVE, VCO2PW, VCO2FM, VCO2FINE, GLIDEKNOB, GATEKNOB,
         VCO1LEVEL, VCO2LEVEL, NOISELEVEL, AUXLEVEL, MGWAVE, MGFREQ, MGAMOUNT, NGCOLOR, ACCDECAY, ACCVOLUME,
         VCAATTACK, VCADECAY, VCASUSTAIN, VCARELEASE, VCFATTACK, VCFDECAY, VCFSUSTAIN, VCFRELEASE, DELAYAMOUNT,
         DELAYFEEDBACK, DELAYLEFT, DELAYRIGHT, VCKNOB1, VCKNOB2, VCKNOB3, VCKNOB4, VCKNOB5, VCKNOB6},
        Kind::Knob);
    add({B_PATTERNCLEAR, B_RUNSTOP, B_AUTOADV, B_TIMEMODE, B_DOWN, B_UP, B_ACCENT, B_SLIDE, B_BACK, B_NEXT,
         OPTIONFILTER, OPTIONPANIC, NEXTPATCHBUTTON, PREVPATCHBUTTON, PATTERNMENU, OPTIONMENU, VCO1RANGE, VCO2RANGE,
         TRIGGERBUTTON, MGRETRIG, MGAUDIO, MGVCO1DEST, MGVCO2DEST, MGVCFDEST, MGVCADEST, MGPW1DEST, SYNC12, SYNC21,
         ACCMANUAL},
        Kind::Kick);
    // The 36 note LEDs are taken as consecutive ids starting at NOTELED1.
    for (int i = 0; i < 36; ++i) add({NOTELED1 + i}, Kind::Led);
    add({AUTOADVLED, RUNSTOPLED, DOWNLED, UPLED, ACCENTLED, SLIDELED, TIMEMODELED, VCO1LED16, VCO1LED8, VCO1LED4,
         VCO2LED16, VCO2LED8, VCO2LED4, GATEACTIVELED, TRIGGERSINGLE, TRIGGERMULTI, MGRETRIGLED, MGAUDIOLED,
         MGVCO1LED, MGVCO2LED, MGVCFLED, MGVCALED, MGPW1LED, SYNC12LED, SYNC21LED, ACCEXTLED, VCATRIGGERLED,
         VCFTRIGGERLED, DELAYLED},
        Kind::Led);
    add({MIDILED}, Kind::Led, true);
    add({OPTIONCABLES, OPTIONMIDILEARN, OPTIONAUX, OPTIONINFO, PATTERNWRITEPROTECT, PATTERNLOCK, VCO2MODSWITCH,
         MGBPMSYNC, DELAYBPMSYNC},
        Kind::OnOff);
    add({DISTORTIONSWITCH}, Kind::OnOff, true);
    add({SYNCSWITCH, MODESWITCH, NOTESWITCH}, Kind::TwoWay);
    add({PRESCALESWITCH}, Kind::Prescale);
    add({TEMPOROCKER, PATTERNROCKER, STEPSROCKER}, Kind::Rocker);
    add({STEPDISPLAY, TEMPODIGITS, PATTERNDIGITS, STEPSDIGITS}, Kind::Digits);
    add({TRIPLETBUTTON}, Kind::Lit, true);
    add({PITCHKEYBOARD}, Kind::Keyboard, true);
    // Order matters: an element's index in this list is its slot in testRect, so inserting an
    // entry moves every later control.
    return e;
}

inline const char* elementName(int id) {
    // Linear search of token_tab; an id it lacks gets the name "?".
    for (const skin_token_t& row : token_tab)
        if (row.id == id) return row.name;
    return "?";
}

// The identifier of the element a skin names so; -1 for a name no element has.
inline int elementId(const char* name) {
    // Compares whole names, so spelling and case must match exactly.
    for (const skin_token_t& row : token_tab)
        if (std::string(row.name) == name) return row.id;
    return -1;
}

// Where an element of the test skin lies and how big it is.
inline VSTGUI::CRect testRect(int slot, Kind kind) {
    // Slots fill rows of 19 on a 37-pixel pitch from (8, 8); slot 20 lies at (45, 45).
    const int x = 8 + (slot % 19) * 37, y = 8 + (slot / 19) * 37;
    switch (kind) {
        // The keyboard ignores its slot and gets a fixed 399 by 80 area, the size of a
        // keyboard.png frame.
        case Kind::Keyboard: return VSTGUI::CRect(300, 440, 300 + 399, 440 + 80);
        case Kind::Digits: return VSTGUI::CRect(x, y, x + 30, y + 14);
        case Kind::Prescale: return VSTGUI::CRect(x, y, x + 34, y + 20);
        default: return VSTGUI::CRect(x, y, x + 30, y + 30);
    }
}

// Panel size, used for both background.png and the BACKGROUND rectangle.
constexpr int kPanelWidth = 722;
constexpr int kPanelHeight = 525;
constexpr int kKnobFrames = 8;

// The colour of frame k of the test knob strip.
inline std::uint32_t knobColour(int k) { return guitest::distinctColours(kKnobFrames)[static_cast<size_t>(k)]; }

struct TestSkin {
    // Paths are formed by appending file names directly to it.
    std::string folder;   // ends with a slash
    std::set<int> without;       // elements left out of the skin file
    std::set<int> withoutImage;  // elements whose image file is missing
    std::string extraLines;
    std::string fileName = "Tarvon.skn";

    void write() const {
        using guitest::writeStripPng;
        // One frame per listed colour, each of the given width and height.
        writeStripPng(folder + "background.png", {0x303840}, kPanelWidth, kPanelHeight);
        writeStripPng(folder + "knob.png", guitest::distinctColours(kKnobFrames), 30, 30);
        writeStripPng(folder + "kick.png", {0x804020, 0xF08040}, 30, 30);
        writeStripPng(folder + "led.png", {0x400000, 0xFF2020}, 30, 30);
        writeStripPng(folder + "onoff.png", {0x204080, 0x40A0FF}, 30, 30);
        writeStripPng(folder + "twoway.png", {0x206020, 0x40FF40}, 30, 30);
        writeStripPng(folder + "prescale.png", {0x101010, 0x404040, 0x808080, 0xC0C0C0}, 34, 20);
        writeStripPng(folder + "rocker.png", {0x603060, 0x906090, 0xC090C0}, 30, 30);
        writeStripPng(folder + "digits.png", guitest::distinctColours(10), 10, 14);
        writeStripPng(folder + "lit.png", {0x505000, 0x808000, 0xB0B000, 0xFFFF00}, 30, 30);
        writeStripPng(folder + "keyboard.png", {0xEEEEEE, 0xAAAAEE, 0x222222, 0x2222AA}, 399, 80);
        writeStripPng(folder + "socket.png", {0x202020, 0xE0E0E0}, 20, 20);
        writeStripPng(folder + "display.png", {0x000040}, 80, 26);
        writeStripPng(folder + "arrow.png", {0xFFFFFF, 0x888888}, 16, 16);

        // Header lines of the skin file come first, then one line per element.
        std::string skn = "; test skin\nNAME \"Test\"\nVERSION 1\n";
        skn += line(element::BACKGROUND, "background.png", VSTGUI::CRect(0, 0, kPanelWidth, kPanelHeight));
        const std::vector<ElementSpec> elements = panelElements();
        for (size_t i = 0; i < elements.size(); ++i)
            skn += line(elements[i].id, imageOf(elements[i].kind), testRect(static_cast<int>(i), elements[i].kind));
        // 42 sockets in three rows of 14, 20 pixels square on a 30-pixel pitch from (20, 350);
        // socket 15 sits at (50, 380).
        for (int s = 0; s < 42; ++s)
            skn += line(element::SOCKET1 + s, "socket.png",
                        VSTGUI::CRect(20 + (s % 14) * 30, 350 + (s / 14) * 30, 40 + (s % 14) * 30, 370 + (s / 14) * 30));
        skn += line(element::DISPBACKGROUND, "display.png", VSTGUI::CRect(0, 0, 80, 13));
        skn += line(element::SMALLARROW, "arrow.png", VSTGUI::CRect(620, 350, 636, 366));
        // These lines name no image file, only a rectangle.
        skn += line(element::PATCHBUTTON, "", VSTGUI::CRect(460, 350, 600, 366));
        skn += line(element::PATTERNDROPDOWN, "", VSTGUI::CRect(460, 380, 461, 381));
        skn += line(element::OPTIONDROPDOWN, "", VSTGUI::CRect(480, 380, 481, 381));
        skn += line(element::FILTERDROPDOWN, "", VSTGUI::CRect(500, 380, 501, 381));
        skn += line(element::SPLASH, "", VSTGUI::CRect(0, 0, 1, 1));
        // extraLines comes last, after every generated line.
        skn += extraLines;
        // The temporary stream closes at the end of the statement, so the file is complete once
        // write returns.
        std::ofstream(folder + fileName) << skn;
    }

    static const char* imageOf(Kind k) {
        switch (k) {
            case Kind::Knob: return "knob.png";
            case Kind::Kick: return "kick.png";
            case Kind::Led: return "led.png";
            case Kind::OnOff: return "onoff.png";
            case Kind::TwoWay: return "twoway.png";
            case Kind::Prescale: return "prescale.png";
            case Kind::Rocker: return "rocker.png";
            case Kind::Digits: return "digits.png";
            case Kind::Lit: return "lit.png";
            case Kind::Keyboard: return "keyboard.png";
            case Kind::Socket: return "socket.png";
            case Kind::Display: return "display.png";
            case Kind::Arrow: return "arrow.png";
        }
        // Reached only for a value outside the enumerators.
        return "";
    }

private:
    std::string line(int id, const std::string& image, const VSTGUI::CRect& r) const {
        // Elements in `without` produce no line at all.
        if (without.count(id)) return "";
        // write never creates a file by this name, so the skin points at an image that does not
        // exist.
        const std::string file = withoutImage.count(id) ? "missing-" + std::to_string(id) + ".png" : image;
        // snprintf cuts any line longer than 511 characters.
        char text[512];
        // Each line reads: element name, quoted image file, left, top, width, height.
        std::snprintf(text, sizeof text, "%s \"%s\", %d, %d, %d, %d\n", elementName(id), file.c_str(),
                      static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.width()),
                      static_cast<int>(r.height()));
        return text;
    }
};

}  // namespace editortest
