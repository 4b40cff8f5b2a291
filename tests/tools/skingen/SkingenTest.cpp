/*
 * Checks the skin generator's output by loading it the way the editor does. It writes the skin,
 * its pictures and Gui.ini into a temporary folder once for the whole suite, then parses the skin
 * with the editor's token table. The tests then check each panel element against its picture: its
 * size, its frame count, where it lies and what it overlaps. Further tests render text and the
 * panel with cairo and measure the ink. Separate tests cover the bundled editor images, the
 * written bundle source and the preview picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "BundleArt.h"
#include "Canvas.h"
#include "Designer.h"
#include "FileText.h"
#include "PanelArt.h"
#include "PanelLayout.h"
#include "SkinFiles.h"
#include "TempDir.h"
#include "mycommon/skin/Skin.h"
#include "platform/gui/CBitmap.h"
#include "tarvon2/editor/bundle/BundleImages.h"
#include "tarvon2/editor/elements/ElementTable.h"

namespace {

using testsupport::TempDir;
using VSTGUI::CBitmap;
using VSTGUI::CRect;

// How the front panel builds each element it reads, and so what its picture must hold.
enum class Kind { Knob, TwoImage, Rocker, FourPositions, LitButton, Digits, Keyboard, Socket, Strip, Panel, Area };

// One element the front panel reads: its skin name, the picture layout its control expects, and
// whether the editor needs it.
struct Expected {
    const char* element;
    Kind kind;
    bool mandatory;   // mandatory or used without a check; else optional
};

// Built afresh on each call: the listed specials, then every knob, every two-image control, the 36
// note LEDs and the 42 sockets.
std::vector<Expected> frontPanel() {
    std::vector<Expected> e = {
        {"BACKGROUND", Kind::Panel, true},       {"SPLASH", Kind::Area, true},
        {"PATCHBUTTON", Kind::Area, true},       {"PATTERNDROPDOWN", Kind::Area, true},
        {"OPTIONDROPDOWN", Kind::Area, true},    {"FILTERDROPDOWN", Kind::Area, true},
        {"PRESCALESWITCH", Kind::FourPositions, true}, {"STEPDISPLAY", Kind::Digits, true},
        {"TEMPODIGITS", Kind::Digits, true},     {"PATTERNDIGITS", Kind::Digits, true},
        {"STEPSDIGITS", Kind::Digits, true},     {"TEMPOROCKER", Kind::Rocker, true},
        {"PATTERNROCKER", Kind::Rocker, true},   {"STEPSROCKER", Kind::Rocker, true},
        {"NEXTPATCHBUTTON", Kind::TwoImage, true}, {"PREVPATCHBUTTON", Kind::TwoImage, true},
        {"PATTERNMENU", Kind::TwoImage, true},   {"OPTIONMENU", Kind::TwoImage, true},
        {"SYNCSWITCH", Kind::TwoImage, true},    {"MODESWITCH", Kind::TwoImage, true},
        {"NOTESWITCH", Kind::TwoImage, true},    {"DISPBACKGROUND", Kind::Strip, true},
        {"MIDILED", Kind::TwoImage, false},      {"TRIPLETBUTTON", Kind::LitButton, false},
        {"PITCHKEYBOARD", Kind::Keyboard, false}, {"SMALLARROW", Kind::Strip, false},
    };
    // Each knob is a film strip of square-width frames stacked downwards.
    for (const char* k : {"TUNINGKNOB", "CUTOFFKNOB", "RESONANCEKNOB", "ENVMODKNOB", "VCFTRACKINGKNOB", "ACCENTKNOB",
                          "DISTORTKNOB", "VOLUMEKNOB", "BOOSTKNOB", "VCO1WAVE", "VCO1PW", "VCO1FM", "VCO1FINE", "VCO2WAVE",
                          "VCO2PW", "VCO2FM", "VCO2FINE", "GLIDEKNOB", "GATEKNOB", "VCO1LEVEL", "VCO2LEVEL", "NOISELEVEL",
                          "AUXLEVEL", "MGWAVE", "MGFREQ", "MGAMOUNT", "NGCOLOR", "ACCDECAY", "ACCVOLUME", "VCAATTACK",
                          "VCADECAY", "VCASUSTAIN", "VCARELEASE", "VCFATTACK", "VCFDECAY", "VCFSUSTAIN", "VCFRELEASE",
                          "DELAYAMOUNT", "DELAYFEEDBACK", "DELAYLEFT", "DELAYRIGHT", "VCKNOB1", "VCKNOB2", "VCKNOB3",
                          "VCKNOB4", "VCKNOB5", "VCKNOB6"})
        e.push_back({k, Kind::Knob, true});
    // Buttons, LEDs and switches with an off and an on image stacked vertically.
    for (const char* b : {"B_PATTERNCLEAR", "B_RUNSTOP", "B_AUTOADV", "B_TIMEMODE", "B_DOWN", "B_UP", "B_ACCENT", "B_SLIDE",
                          "B_BACK", "B_NEXT", "AUTOADVLED", "RUNSTOPLED", "DOWNLED", "UPLED", "ACCENTLED", "SLIDELED",
                          "TIMEMODELED", "OPTIONCABLES", "OPTIONMIDILEARN", "OPTIONFILTER", "OPTIONAUX", "OPTIONINFO",
                          "OPTIONPANIC", "PATTERNWRITEPROTECT", "PATTERNLOCK", "VCO2MODSWITCH", "VCO1RANGE", "VCO1LED16",
                          "VCO1LED8", "VCO1LED4", "VCO2RANGE", "VCO2LED16", "VCO2LED8", "VCO2LED4", "GATEACTIVELED",
                          "TRIGGERBUTTON", "TRIGGERSINGLE", "TRIGGERMULTI", "MGRETRIG", "MGAUDIO", "MGVCO1DEST",
                          "MGVCO2DEST", "MGVCFDEST", "MGVCADEST", "MGPW1DEST", "MGRETRIGLED", "MGAUDIOLED", "MGVCO1LED",
                          "MGVCO2LED", "MGVCFLED", "MGVCALED", "MGPW1LED", "MGBPMSYNC", "SYNC12", "SYNC21", "SYNC12LED",
                          "SYNC21LED", "ACCMANUAL", "ACCEXTLED", "VCATRIGGERLED", "VCFTRIGGERLED", "DELAYBPMSYNC",
                          "DELAYLED"})
        e.push_back({b, Kind::TwoImage, true});
    // Kept static because each Expected stores only the c_str() pointer, so these strings must
    // outlive the returned vector and every later call.
    static std::vector<std::string> names;
    if (names.empty()) {
        for (int i = 1; i <= 36; ++i) names.push_back("NOTELED" + std::to_string(i));
        for (int i = 1; i <= 42; ++i) names.push_back("SOCKET" + std::to_string(i));
    }
    // Only the SOCKET names start with 'S' here; NOTELEDn falls to TwoImage.
    for (const std::string& n : names) e.push_back({n.c_str(), n[0] == 'S' ? Kind::Socket : Kind::TwoImage, true});
    return e;
}

// The generator's output in a fresh folder, parsed and loaded as the editor does.
class GeneratedSkin : public ::testing::Test {
protected:
    // Runs once before the suite's tests, which all share the parsed skin. The token table must be
    // set before Parse so the element names in Tarvon.skn resolve to ids. Parse must return 1;
    // loadBitmaps then reads the pictures from the same folder.
    static void SetUpTestSuite() {
        dir = new TempDir;
        folder = dir->path().string() + "/";
        ASSERT_TRUE(skingen::writeSkin(folder, skingen::buildPanelLayout()));
        ASSERT_TRUE(skingen::writeGuiIni(folder));
        skin = new Skin;
        skin->set_token_tab(token_tab, token_count);
        ASSERT_EQ(skin->Parse((folder + "Tarvon.skn").c_str()), 1);
        skin->loadBitmaps(folder.c_str());
    }
    // Deletes the skin before the folder that held its files.
    static void TearDownTestSuite() {
        delete skin;
        delete dir;
    }
    // Name to tag through the skin's token table; the tests treat a negative result as an unknown
    // name.
    static int id(const char* element) { return skin->token_lookup(element); }

    // Shared by every test of the suite; set in SetUpTestSuite and freed in TearDownTestSuite.
    static TempDir* dir;
    static std::string folder;
    static Skin* skin;
};
TempDir* GeneratedSkin::dir = nullptr;
std::string GeneratedSkin::folder;
Skin* GeneratedSkin::skin = nullptr;

// Frames are stacked vertically, so a control with n states needs a picture n times its
// rectangle's height. For example, a 40-pixel-high knob needs a picture at least 64 × 40 = 2560
// pixels high.
TEST_F(GeneratedSkin, EveryElementThePanelBuildsIsThereWithAPictureThatFitsItsControl) {
    for (const Expected& e : frontPanel()) {
        SCOPED_TRACE(e.element);
        const int tag = id(e.element);
        ASSERT_GE(tag, 0);
        // A known token is not enough: the skin file must also hold a line for the element.
        ASSERT_GE(skin->findSkinIndex(tag), 0) << "missing";
        const CRect r = skin->getRect(tag);
        ASSERT_GT(r.width(), 0);
        ASSERT_GT(r.height(), 0);
        CBitmap* b = skin->getBitmap(tag);
        // Areas are only rectangles for the editor's own drawing, so a picture there would be
        // wrong.
        if (e.kind == Kind::Area) {
            EXPECT_EQ(b, nullptr);   // the editor draws there itself
            continue;
        }
        ASSERT_NE(b, nullptr) << "no picture";
        const double w = b->getWidth(), h = b->getHeight();
        switch (e.kind) {
            case Kind::Knob:
                EXPECT_EQ(w, r.width());
                EXPECT_EQ(std::fmod(h, r.height()), 0.0);
                EXPECT_GE(h / r.height(), 64) << "frames";
                break;
            case Kind::TwoImage:
            case Kind::Socket:
                EXPECT_EQ(w, r.width());
                EXPECT_EQ(h, 2 * r.height());
                break;
            // Three positions: up, middle and down.
            case Kind::Rocker: EXPECT_EQ(h, 3 * r.height()); break;
            case Kind::FourPositions:
            case Kind::LitButton: EXPECT_EQ(h, 4 * r.height()); break;
            // Ten digit glyphs stacked vertically, with the field holding a whole number of glyphs
            // side by side. The step fields (STEPDISPLAY, STEPSDIGITS) need two digits, and the
            // tempo and pattern fields need three.
            case Kind::Digits:
                EXPECT_EQ(h, 10 * r.height());
                EXPECT_EQ(std::fmod(r.width(), w), 0.0);
                // The names starting with 'S' here are the two step fields.
                EXPECT_GE(r.width() / w, e.element[0] == 'S' ? 2 : 3);
                break;
            case Kind::Keyboard:
                // Three octaves of 133 pixels; the black keys take the upper 69 rows.
                EXPECT_EQ(r.width(), 399);
                EXPECT_EQ(h, 4 * r.height());
                EXPECT_GT(r.height(), 69);
                break;
            // Only the frame count must come out whole, because the editor moves or redraws these
            // strips itself.
            case Kind::Strip: EXPECT_EQ(std::fmod(h, r.height()), 0.0); break;
            // The background covers its rectangle exactly and starts at the window's corner.
            case Kind::Panel:
                EXPECT_EQ(w, r.width());
                EXPECT_EQ(h, r.height());
                EXPECT_EQ(r.left, 0);
                EXPECT_EQ(r.top, 0);
                break;
            case Kind::Area: break;
        }
    }
}

// The picture is kWidth + 2 by kHeight + 1. The loops visit only the two extra columns and the
// extra row, comparing each pixel with the nearest pixel inside the design by clamping. For
// example, (w + 1, 5) is compared with (w − 1, 5), and (3, h) with (3, h − 1).
TEST_F(GeneratedSkin, TheWindowIsExactlyTheDesignedPanel) {
    // The editor's window is the BACKGROUND less two columns and a row; the
    // picture reaches that far past the design in the design's edge colour.
    const CRect r = skin->getRect(id("BACKGROUND"));
    EXPECT_EQ(r.right - 2, skingen::grid::kWidth);
    EXPECT_EQ(r.bottom - 1, skingen::grid::kHeight);
    CBitmap* b = skin->getBitmap(id("BACKGROUND"));
    ASSERT_NE(b, nullptr);
    const int w = skingen::grid::kWidth, h = skingen::grid::kHeight;
    int differing = 0;
    for (int y = 0; y <= h; ++y)
        for (int x = 0; x <= w + 1; ++x)
            if ((x >= w || y >= h) && b->getPixel(x, y) != b->getPixel(std::min(x, w - 1), std::min(y, h - 1)))
                ++differing;
    EXPECT_EQ(differing, 0);
}

// Each distinct non-empty file name must become exactly one loaded bitmap. Two entries naming one
// file therefore share a bitmap instead of loading it twice.
TEST_F(GeneratedSkin, EveryPictureItNamesLoadsAndEachLoadsOnce) {
    ASSERT_GT(skin->getBitmapCount(), 10);
    std::set<std::string> files;
    for (int i = 0; i < skin->getSkinEntryCount(); ++i)
        if (*skin->getSkinEntry(i)->bitmap) files.insert(skin->getSkinEntry(i)->bitmap);
    EXPECT_EQ(static_cast<size_t>(skin->getBitmapCount()), files.size());
    for (int i = 0; i < skin->getBitmapCount(); ++i) EXPECT_NE(skin->getIndexedBitmap(i), nullptr) << i;
    // Every line of the file became an entry, and no element is named twice.
    std::set<int> ids;
    // The insert fails on a repeated id, so a duplicated element fails the expectation.
    for (int i = 0; i < skin->getSkinEntryCount(); ++i) EXPECT_TRUE(ids.insert(skin->getSkinEntry(i)->id).second);
    EXPECT_GE(skin->getSkinEntryCount(), 210);
    EXPECT_STREQ(skin->getName(), "Tarvon 2");
}

// Each entry must keep a two-pixel margin inside the visible window. The background reaches two
// columns and one row past the design, so the right and bottom bounds are 4 and 3 pixels in from
// its edge.
TEST_F(GeneratedSkin, ControlsLieOnThePanelWithoutCoveringEachOther) {
    // The rectangle of tag 0 serves as the panel's bounds.
    const CRect panel = skin->getRect(0);
    // Views the editor moves or lays over the panel, and the panel itself.
    const std::set<std::string> overlays = {"BACKGROUND", "DISPBACKGROUND", "SMALLARROW"};
    std::vector<std::pair<std::string, CRect>> placed;
    for (int i = 0; i < skin->getSkinEntryCount(); ++i) {
        const skin_entry_t* e = skin->getSkinEntry(i);
        std::string name;
        // A linear search of the token table by id; an id missing from the table leaves the name
        // empty.
        for (int t = 0; t < token_count; ++t)
            if (token_tab[t].id == e->id) name = token_tab[t].name;
        const CRect r(e->x, e->y, e->x + e->width, e->y + e->height);
        if (name == "BACKGROUND") continue;
        // The window shows the panel less two columns and a row.
        EXPECT_TRUE(r.left >= panel.left + 2 && r.top >= panel.top + 2 && r.right <= panel.right - 4 &&
                    r.bottom <= panel.bottom - 3)
            << name << " leaves the visible panel";
        // Overlays still have to lie on the panel, but they may cover controls, so they are
        // neither checked nor recorded for overlap.
        if (overlays.count(name)) continue;
        // The strict inequalities count only a shared area. Rectangles that merely touch, with
        // r.right == o.left, pass.
        for (const auto& [other, o] : placed)
            EXPECT_FALSE(r.left < o.right && o.left < r.right && r.top < o.bottom && o.top < r.bottom)
                << name << " covers " << other;
        placed.push_back({name, r});
    }
}

// Gui.ini must hold the editor's default settings as LF-terminated lines: settings first, then 26
// Keymap rows, ending with the two function-button lines.
TEST_F(GeneratedSkin, GuiIniHoldsTheEditorsDefaults) {
    const std::string text = testsupport::readText(folder + "Gui.ini");
    ASSERT_FALSE(text.empty());
    // rfind with a start of 0 only matches at offset 0, so the file must begin with this comment
    // line.
    EXPECT_EQ(text.rfind("; Tarvon GUI configuration\n", 0), 0u);
    // Each line is searched with its surrounding newlines so that it matches whole lines only.
    for (const char* line :
         {"\nSkin = \"\"\n", "\nSkinShowDialog = 1\n", "\nClearConfirm = 0\n", "\nStickToValue = 1\n", "\nUseKeyboard = 0\n",
          "\nFloatingDisplay = 1\n", "\nSoftShadows = 0\n", "\nAntiAliasing = 0\n", "\nDisplayCables = 1\n",
          "\nShowPatchInfo = 1\n", "\nCableTension = 1.000000\n", "\nFrameRateLimit = 0\n", "\nShowSplashSequence = 0\n",
          "\nKeymap.note1 = 'q'\nKeymap.note2 = '2'\n", "\nKeymap.runstop = SPACE\n", "\nKeymap.next = RETURN\n",
          "\nKeymap.back = BACK\n", "\nKeymap.pitchmode = TAB\n", "\nKeymap.noteoff = 'm'\n;\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_EQ(text.find("ProgrammingMode"), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // The two closing lines make 42 characters; dropping the first two leaves the 40 that must end
    // the file exactly.
    EXPECT_EQ(text.substr(text.size() - 40), std::string("FunctionButton1 = -1\nFunctionButton2 = -1\n").substr(2));
    // Settings first, then the 26 key rows.
    size_t rows = 0;
    // Each match starts one Keymap row, and the search resumes one character later to find the
    // next.
    for (size_t at = text.find("\nKeymap."); at != std::string::npos; at = text.find("\nKeymap.", at + 1)) ++rows;
    EXPECT_EQ(rows, 26u);
    EXPECT_LT(text.find("ShowSplashSequence"), text.find("Keymap.note1"));
}

// The centres of the letters of a rendered line, each letter a run of
// inked columns.
std::vector<double> letterCentres(cairo_surface_t* s) {
    // Makes cairo's pending drawing visible in the pixel data before it is read.
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<double> ink(static_cast<size_t>(w), 0.0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ink[x] += reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] >> 24;
    std::vector<double> centres;
    double mass = 0, moment = 0;
    // Going one column past the width closes a run that reaches the right edge.
    for (int x = 0; x <= w; ++x) {
        const double v = x < w ? ink[x] : 0.0;
        if (v > 0) {
            mass += v;
            moment += v * (x + 0.5);
        } else if (mass > 0) {
            centres.push_back(moment / mass);
            mass = moment = 0;
        }
    }
    return centres;
}

// Letter-spaced text sits each letter at its fractional advance: the
// letters of a row of equal letters are equally far apart, whatever the
// size, tracking and narrowing.
TEST(Lettering, TrackedLettersAreEvenlySpacedAtEverySize) {
    struct Case {
        double size, tracking, narrow;
    } cases[] = {{7.5, 1.3, 0.9}, {8, 1.2, 1.0}, {8, 1.5, 0.95}, {9, 3.5, 1.0}, {9.5, 2.0, 0.92}, {10.5, 1.8, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " px, tracking " << c.tracking << ", narrow " << c.narrow);
        // A 200 × 24 surface gives room for ten letters at the largest size and tracking here.
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 24);
        cairo_t* cr = cairo_create(s);
        skingen::TextStyle style;
        style.size = c.size;
        style.tracking = c.tracking;
        style.narrow = c.narrow;
        style.colour = skingen::rgb(0xffffff);
        skingen::text(cr, "IIIIIIIIII", 4.3, 17, style, skingen::Align::Left);
        cairo_destroy(cr);
        const std::vector<double> centres = letterCentres(s);
        cairo_surface_destroy(s);
        ASSERT_EQ(centres.size(), 10u);
        double least = 1e9, most = 0;
        for (size_t i = 1; i < centres.size(); ++i) {
            least = std::min(least, centres[i] - centres[i - 1]);
            most = std::max(most, centres[i] - centres[i - 1]);
        }
        EXPECT_LT(most - least, 0.25);
    }
}

// Every name in the patch bay keeps inside the face of its socket's plate:
// the ink the labels add lies between the face's edges.
TEST(Lettering, PatchBayNamesLieInsideTheirPlates) {
    skingen::PanelLayout layout = skingen::buildPanelLayout();
    cairo_surface_t* with = skingen::paintPanel(layout);
    layout.labels.clear();
    cairo_surface_t* without = skingen::paintPanel(layout);
    cairo_surface_flush(with);
    cairo_surface_flush(without);
    // Both surfaces come from one layout with the same size, so one stride serves both.
    const int stride = cairo_image_surface_get_stride(with);
    const auto pixel = [stride](cairo_surface_t* s, int x, int y) {
        return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) + y * stride)[x];
    };
    int plates = 0;
    for (const skingen::SocketPlate& p : layout.plates) {
        if (p.size < 20) continue;   // the legend's small plates stand beside their words
        ++plates;
        // Scans a 50-pixel-wide box from the plate's centre down 38 rows, where its name is drawn.
        const int cx = static_cast<int>(std::lround(p.cx)), cy = static_cast<int>(std::lround(p.cy));
        // The face is trimmed by one pixel on each side. A pixel at x covers x to x + 1, so both
        // of its edges must lie within [left, right].
        const double left = p.cx - p.faceWidth() / 2 + 1, right = p.cx + p.faceWidth() / 2 - 1;
        int inked = 0, outside = 0;
        for (int y = cy; y < cy + 38; ++y)
            for (int x = cx - 25; x < cx + 25; ++x) {
                if (pixel(with, x, y) == pixel(without, x, y)) continue;
                ++inked;
                if (x < left || x + 1 > right) ++outside;
            }
        EXPECT_GT(inked, 0) << "a plate without a name at " << cx << ", " << cy;
        EXPECT_EQ(outside, 0) << "the name at " << cx << ", " << cy << " reaches past its plate";
    }
    // Matches the 42 SOCKET elements of the front panel.
    EXPECT_EQ(plates, 42);
    cairo_surface_destroy(with);
    cairo_surface_destroy(without);
}

// The registered names must be exactly the set the editor asks for, and each must load through a
// resource description.
TEST(BundleImages, EveryImageTheEditorAsksForIsFoundByName) {
    registerBundleImages();
    const std::set<std::string> wanted = {"splashscreen.png", "upscroll.png",     "bunnybug.png",       "cordplug.png",
                                          "sliderknob.png",   "hsliderback.png",  "vsliderback.png",    "trimknob.png",
                                          "horizontalline.png", "spinbox.png",    "closebutton.png"};
    std::set<std::string> named(kBundleImageNames, kBundleImageNames + kBundleImageCount);
    EXPECT_EQ(named, wanted);
    std::map<std::string, std::pair<double, double>> size;
    for (const std::string& name : wanted) {
        CBitmap* b = new CBitmap(VSTGUI::CResourceDescription(name.c_str()));
        EXPECT_TRUE(b->isLoaded()) << name;
        size[name] = {b->getWidth(), b->getHeight()};
        // Releases the bitmap created by new.
        b->forget();
    }
    // The about box: credits scroll in a window at (32, 68), 90 high, as wide
    // as the strip, with the version and information lines below it.
    EXPECT_GE(size["splashscreen.png"].first, 32 + size["upscroll.png"].first);
    // 68 + 90 = 158, which leaves at least 28 rows for the version and information lines.
    EXPECT_GE(size["splashscreen.png"].second, 186);
    // The strip must be taller than its 90-pixel window for the credits to scroll.
    EXPECT_GT(size["upscroll.png"].second, 90);
    EXPECT_EQ(std::fmod(size["bunnybug.png"].second, 3), 0);   // three walking frames
    EXPECT_EQ(std::fmod(size["closebutton.png"].second, 2), 0);   // two frames
    // Square trim-knob frames stacked downwards, at least 64 of them.
    EXPECT_EQ(std::fmod(size["trimknob.png"].second, size["trimknob.png"].first), 0);
    EXPECT_GE(size["trimknob.png"].second / size["trimknob.png"].first, 64);
    EXPECT_EQ(size["spinbox.png"], std::make_pair(67.0, 18.0));
}

// Each image must appear in a registerResource call with its quoted name, and writing into a
// folder that does not exist must report failure.
TEST(BundleImages, WrittenSourceNamesEveryImage) {
    TempDir dir;
    const std::string path = dir.file("Bundle.cpp");
    ASSERT_TRUE(skingen::writeBundleSource(path));
    const std::string text = testsupport::readText(path);
    for (const skingen::BundleImage& image : skingen::bundleImages())
        EXPECT_NE(text.find("registerResource(\"" + image.name + "\""), std::string::npos) << image.name;
    EXPECT_FALSE(skingen::writeBundleSource(dir.file("no/such/folder/Bundle.cpp")));
}

// The preview must match the written panel picture in size. A folder holding no written skin must
// make writePreview fail.
TEST(Preview, ComposesThePanelFromTheWrittenSkin) {
    TempDir dir;
    const std::string folder = dir.path().string() + "/";
    ASSERT_TRUE(skingen::writeSkin(folder, skingen::buildPanelLayout()));
    ASSERT_TRUE(skingen::writePreview(folder, dir.file("preview.png")));
    CBitmap* preview = CBitmap::createFromPath(dir.file("preview.png").c_str());
    ASSERT_NE(preview, nullptr);
    CBitmap* panel = CBitmap::createFromPath((folder + "Tarvon Skin/panel.png").c_str());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(preview->getWidth(), panel->getWidth());
    EXPECT_EQ(preview->getHeight(), panel->getHeight());
    preview->forget();
    panel->forget();
    EXPECT_FALSE(skingen::writePreview(dir.file("empty") + "/", dir.file("x.png")));
}

}  // namespace
