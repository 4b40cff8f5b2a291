// The sequencer tier (pattern displays, the step-entry keyboard with its
// note lamps and the step keys, clock and MIDI modes, master) and the
// header (brand, patch name, menus and panel options).
#include "Designer.h"
#include "Strips.h"

namespace skingen {

namespace {

// Left edges of the black keys within an octave of the keyboard picture.
const int kBlackKeys[5] = {12, 31, 69, 88, 107};
// Semitone offsets of the white and black keys within an octave; noteLamps adds octave * 12 to
// them to number the lamps.
const int kWhiteNotes[7] = {0, 2, 4, 5, 7, 9, 11};
const int kBlackNotes[5] = {1, 3, 6, 8, 10};

// Lays 36 lamps over three octaves, named NOTELED plus the semitone counted from 1. White lamps
// sit mid-key on a 19 pitch: octave 1, k = 2 is note 16, NOTELED17, at keyboardX + 180.5. Black
// lamps step 133 per octave, 6 right of the key's left edge.
void noteLamps(Designer& d, int keyboardX, int whiteRowY, int blackRowY) {
    for (int octave = 0; octave < 3; ++octave) {
        for (int k = 0; k < 7; ++k) {
            const int note = octave * 12 + kWhiteNotes[k];
            const double cx = keyboardX + (octave * 7 + k) * 19 + 9.5;
            d.led("NOTELED" + std::to_string(note + 1), cx, whiteRowY, "", Side::Above, "led-small");
        }
        for (int k = 0; k < 5; ++k) {
            const int note = octave * 12 + kBlackNotes[k];
            const double cx = keyboardX + octave * 133 + kBlackKeys[k] + 6;
            d.led("NOTELED" + std::to_string(note + 1), cx, blackRowY, "", Side::Above, "led-small");
        }
    }
}

}  // namespace

void designSequencer(Designer& d, double x, double y, double w, double h) {
    d.section("SEQUENCER", x, y, w, h);
    const int x0 = static_cast<int>(x) + 18;
    const int top = static_cast<int>(y);

    // Pattern number with its rocker and menu, length, edit step, time base.
    d.digits("PATTERNDIGITS", 3, x0, top + 48, "PATTERN");
    d.l.place("PATTERNROCKER", "rocker", x0 + 60 + 19, top + 48 + 16);
    d.button("PATTERNMENU", "menu-button", x0 + 60 + 50, top + 62, "MENU");
    // Read right after the button call, so this is the menu button; the dropdown takes its x and
    // width, 14 below its bottom edge.
    const Placement& menu = d.l.placements.back();
    d.l.rectangle("PATTERNDROPDOWN", menu.x, menu.y + menu.h + 14, menu.w, 2);

    d.digits("STEPSDIGITS", 2, x0 + 164, top + 48, "LENGTH");
    d.l.place("STEPSROCKER", "rocker", x0 + 164 + 40 + 19, top + 48 + 16);

    d.digits("STEPDISPLAY", 2, x0, top + 118, "STEP");
    const Strip& timebase = strip("timebase");
    const int tx = x0 + 100, ty = top + 124;
    d.l.placeAt("PRESCALESWITCH", "timebase", tx, ty);
    d.caption("TIME BASE", tx, top + 108);
    // Each rate is centred in a quarter of the strip: a strip 80 wide puts them at tx + 10, 30, 50
    // and 70.
    const char* rates[4] = {"×1", "×2", "×¾", "×1½"};
    for (int i = 0; i < 4; ++i)
        d.l.label(rates[i], tx + timebase.width * (i + 0.5) / 4, ty + timebase.frameHeight + 11, LabelKind::Scale, 0);

    d.button("TRIPLETBUTTON", "lit-button", x0 + 22, top + 200, "TRIPLET");
    d.button("PATTERNLOCK", "lamp", x0 + 100, top + 200, "LOCK");
    d.button("PATTERNWRITEPROTECT", "lamp", x0 + 178, top + 200, "PROTECT");
    // Centred over the middle of the three buttons, which stand 78 apart.
    d.caption("PATTERN", x0 + 100, top + 182, 0);

    // Step entry: note lamps over the keyboard, step keys under it.
    const Strip& keys = strip("keyboard");
    const int blockRight = x0 + 236;   // the pattern block's right edge
    // Centres the keyboard between the pattern block and 18 short of the section's right edge,
    // truncated: x = 0, w = 700 and a strip 399 wide give (682 - 254 - 399) / 2 = 14.5, so kx =
    // 268.
    const int kx = blockRight + static_cast<int>((x + w - 18 - blockRight - keys.width) / 2);
    const int ky = top + 58;
    // White-key lamps sit 12 above the keyboard, black-key lamps 27 above, as two separate rows.
    noteLamps(d, kx, ky - 12, ky - 27);
    d.l.placeAt("PITCHKEYBOARD", "keyboard", kx, ky);
    // The window frames the keyboard with 6 spare on each side, 5 above and 4 below.
    d.l.windows.push_back(Window{kx - 6.0, ky - 5.0, keys.width + 12.0, keys.frameHeight + 9.0, WindowKind::Keyboard});
    // Per step key: element, lamp element (empty for none), label.
    const char* stepKeys[10][3] = {
        {"B_PATTERNCLEAR", "", "CLEAR"},   {"B_RUNSTOP", "RUNSTOPLED", "RUN/STOP"}, {"B_AUTOADV", "AUTOADVLED", "ADVANCE"},
        {"B_TIMEMODE", "TIMEMODELED", "GATE"}, {"B_DOWN", "DOWNLED", "DOWN"},    {"B_UP", "UPLED", "UP"},
        {"B_ACCENT", "ACCENTLED", "ACCENT"},   {"B_SLIDE", "SLIDELED", "SLIDE"},  {"B_BACK", "", "BACK"},
        {"B_NEXT", "", "NEXT"},
    };
    // The ten keys share the keyboard's width equally, each label 3 narrower than its slot.
    const double pitch = keys.width / 10.0;
    for (int i = 0; i < 10; ++i) {
        const double cx = kx + pitch * (i + 0.5);
        // Only keys with a lamp name get a lamp, 16 below the keyboard; CLEAR, BACK and NEXT have
        // none.
        if (*stepKeys[i][1]) d.led(stepKeys[i][1], cx, ky + keys.frameHeight + 16, "", Side::Above);
        // RUN/STOP, at index 1, takes the run-key strip; the others take the plain key.
        d.button(stepKeys[i][0], i == 1 ? "key-run" : "key", cx, ky + keys.frameHeight + 40, stepKeys[i][2], pitch - 3);
    }
}

void designClock(Designer& d, double x, double y, double w, double h) {
    d.section("CLOCK / MIDI", x, y, w, h);
    const int x0 = static_cast<int>(x) + 20;
    const int top = static_cast<int>(y);
    d.digits("TEMPODIGITS", 3, x0, top + 48, "TEMPO");
    d.l.place("TEMPOROCKER", "rocker", x0 + 60 + 19, top + 48 + 16);
    d.caption("BPM", x0 + 30, top + 98, 0);
    d.led("MIDILED", x + w - 36, top + 58, "MIDI IN", Side::Below);

    // Where the tempo comes from and how MIDI keys play, side by side.
    const double row = top + 170, span = w - 40;
    const char* levers[3][4] = {{"SYNCSWITCH", "INT", "HOST", "CLOCK"},
                                {"MODESWITCH", "PATTERN", "SYNTH", "MIDI KEYS"},
                                {"NOTESWITCH", "MONO", "POLY", "VOICES"}};
    for (int i = 0; i < 3; ++i) {
        const double cx = x + 20 + span * (i + 0.5) / 3;
        d.lever(levers[i][0], "lever", cx, row, levers[i][1], levers[i][2]);
        d.caption(levers[i][3], cx, row + 48, 0);
    }
}

void designMaster(Designer& d, double x, double y, double w, double h) {
    d.section("MASTER", x, y, w, h);
    const double cx = x + w / 2;
    // The tuning knob's key contains "centre", so Designer::knob flags its scale as centred.
    d.knob("TUNINGKNOB", "knob-large-centre", cx, y + 78, "TUNE", 70);
    d.knob("VOLUMEKNOB", "knob-large", cx, y + 178, "VOLUME", 70);
}

void designHeader(Designer& d) {
    using namespace grid;
    const int y = kHeaderY;
    d.l.headerBand.push_back(Box{static_cast<double>(kMargin), static_cast<double>(y),
                                 static_cast<double>(kWidth - 2 * kMargin), static_cast<double>(kHeaderHeight), ""});
    // The brand area and the SPLASH rectangle cover the same 214-wide box, 2 inside the band at
    // top and bottom.
    d.l.brand = {kMargin + 8.0, y + 2.0, 214, kHeaderHeight - 4.0};
    d.l.rectangle("SPLASH", kMargin + 8, y + 2, 214, kHeaderHeight - 4);

    // Patch name between its arrows; a click on the name opens the patch menu.
    const int px = 310, pw = 360;
    d.caption("PATCH", px - 28, y + 14);
    d.l.place("PREVPATCHBUTTON", "prev-button", px - 16, y + 31);
    d.l.rectangle("PATCHBUTTON", px, y + 19, pw, 24);
    d.l.windows.push_back(Window{px - 2.0, y + 17.0, pw + 4.0, 28.0, WindowKind::Lcd});
    d.l.place("NEXTPATCHBUTTON", "next-button", px + pw + 16, y + 31);

    // Menu and options, each captioned above.
    double cx = px + pw + 84;
    // Places one header control at cx with its caption 17 above, then moves cx 66 right, so the
    // call order below sets the left-to-right order.
    const auto headerButton = [&](const std::string& element, const std::string& key, const std::string& text) {
        d.l.place(element, key, cx, y + 33);
        d.caption(text, cx, y + 16, 0);
        cx += 66;
    };
    headerButton("OPTIONMENU", "menu-button", "OPTIONS");
    // The last placement is the options menu button just placed; its dropdown lies 2 below it.
    const Placement& options = d.l.placements.back();
    d.l.rectangle("OPTIONDROPDOWN", options.x, options.y + options.h + 2, options.w, 2);
    cx += 30;
    headerButton("OPTIONCABLES", "lamp", "CABLES");
    headerButton("OPTIONMIDILEARN", "lamp", "LEARN");
    headerButton("OPTIONINFO", "lamp", "INFO");
    headerButton("OPTIONPANIC", "button", "PANIC");
    d.l.label("QUINTESSONIC", kWidth - kMargin - 16, y + 31, LabelKind::Maker, 1);

    // The floating value display and the learn arrow are moved by the
    // editor; their rectangles only give their size.
    d.l.place("DISPBACKGROUND", "value-box", kWidth / 2.0, kHeight / 2.0);
    d.l.place("SMALLARROW", "learn-arrow", kWidth / 2.0, kHeight / 2.0);
}

}  // namespace skingen
