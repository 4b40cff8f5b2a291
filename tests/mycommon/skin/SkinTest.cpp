/*
 * Covers Skin, which parses a skin file against the editor's element table and keeps a store of
 * bitmaps shared by the elements. SkinFolder creates PNG files with cairo and a Test.skn file in a
 * temporary folder, parses the skin file and loads the images from that folder. An image name is
 * matched without regard to case and takes one store slot whether it loads or not. The store owns
 * references: forgetBitmaps, reloading and destruction each release them while leaving other
 * holders' references intact. Registered built-in images, colours and a shell-style dump of the
 * loaded names are checked as well.
 */
#include "mycommon/skin/Skin.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "FileText.h"
#include "TempDir.h"
#include "Watchdog.h"
#include "tarvon2/editor/elements/ElementTable.h"

namespace {

using testsupport::readText;
using testsupport::TempDir;
using testsupport::writeText;
using VSTGUI::CBitmap;
using VSTGUI::CRect;

// Writes a blank ARGB image of w by h pixels. An ASSERT failure here returns only from this
// helper, not from the test.
void writePng(const std::string& path, int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    ASSERT_EQ(cairo_surface_write_to_png(s, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(s);
}

// A data folder with images and a skin file, parsed against the editor's table.
class SkinFolder {
public:
    // The element table must be in place before Parse, so that keywords such as CUTOFFKNOB resolve
    // to their ids.
    SkinFolder() { skin.set_token_tab(token_tab, token_count); }
    // Adds the trailing slash that loadBitmaps is given with the folder.
    std::string folder() const { return dir.path().string() + "/"; }
    void image(const std::string& name, int w, int h) { writePng(dir.file(name), w, h); }
    // Succeeds only if Parse succeeds and loadBitmaps returns 1. The first test shows that
    // loadBitmaps returns 1 even when a named image does not exist.
    bool parseAndLoad(const std::string& text) {
        writeText(dir.path() / "Test.skn", text);
        if (!skin.Parse(dir.file("Test.skn").c_str())) return false;
        return skin.loadBitmaps(folder().c_str()) == 1;
    }
    TempDir dir;
    Skin skin;
};

TEST(Skin, RectanglesOfElementsWithTheOffset) {
    SkinFolder f;
    ASSERT_TRUE(f.parseAndLoad("OFFSET 10, 20\nCUTOFFKNOB \"k.png\", 5, 5, 30, 40\n"));
    // The OFFSET is added to x and y, giving 5 + 10 = 15 and 5 + 20 = 25. Adding width 30 and
    // height 40 gives the right edge 45 and the bottom edge 65.
    EXPECT_EQ(f.skin.getRect(202), CRect(15, 25, 45, 65));
    // An id with no entry yields an empty rectangle and index -1.
    EXPECT_EQ(f.skin.getRect(203), CRect(0, 0, 0, 0));
    EXPECT_EQ(f.skin.findSkinIndex(203), -1);
}

TEST(Skin, EachImageLoadsOnceWhateverTheCaseOfItsName) {
    SkinFolder f;
    f.image("Knob.png", 30, 300);
    ASSERT_TRUE(f.parseAndLoad("CUTOFFKNOB \"Knob.png\", 0, 0, 30, 30\nRESONANCEKNOB \"KNOB.PNG\", 40, 0, 30, 30\n"
                               "VOLUMEKNOB \"knob.png\", 80, 0, 30, 30\n"));
    // Three names that differ only in case share one slot and one bitmap.
    EXPECT_EQ(f.skin.getBitmapCount(), 1);
    CBitmap* a = f.skin.getBitmap(202);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(f.skin.getBitmap(203), a);
    // 209 is the id of VOLUMEKNOB, the third line.
    EXPECT_EQ(f.skin.getBitmap(209), a);
    // The height 300 comes from the image file, not from the element's height of 30.
    EXPECT_EQ(a->getHeight(), 300);
    EXPECT_EQ(f.skin.findBitmapIndex("kNoB.pNg"), 0);
    EXPECT_EQ(f.skin.findBitmapIndex("other.png"), -1);
    EXPECT_EQ(f.skin.getIndexedBitmap(0), a);
}

TEST(Skin, ElementsWithoutAReadableImageHaveNoBitmap) {
    SkinFolder f;
    f.image("good.png", 8, 16);
    writeText(f.dir.path() / "text.png", "not an image");
    const std::string longName(250, 'n');
    ASSERT_TRUE(f.parseAndLoad("SPLASH \"\", 0, 0, 100, 50\nCUTOFFKNOB \"missing.png\", 0, 0, 8, 8\n"
                               "RESONANCEKNOB \"text.png\", 0, 0, 8, 8\nMIDILED \"good.png\", 0, 0, 8, 8\n"
                               "VOLUMEKNOB \"" + longName + "\", 0, 0, 8, 8\n"));
    // An element with an empty image name still has its rectangle; here 100 is the SPLASH id.
    EXPECT_EQ(f.skin.getRect(100), CRect(0, 0, 100, 50));
    EXPECT_EQ(f.skin.getBitmap(100), nullptr);
    EXPECT_EQ(f.skin.getBitmap(202), nullptr);
    EXPECT_EQ(f.skin.getBitmap(203), nullptr);
    EXPECT_EQ(f.skin.getBitmap(209), nullptr);
    // 101 is MIDILED, the only element whose image is a readable PNG.
    EXPECT_NE(f.skin.getBitmap(101), nullptr);
    EXPECT_EQ(f.skin.getBitmap(555), nullptr);   // no entry at all
    // Every name is tried once and keeps its slot, loaded or not.
    EXPECT_EQ(f.skin.getBitmapCount(), 4);
    // Slot 0 belongs to missing.png, which did not load.
    EXPECT_EQ(f.skin.getIndexedBitmap(0), nullptr);
    // Indices below zero or at or past the count give a null pointer.
    EXPECT_EQ(f.skin.getIndexedBitmap(-1), nullptr);
    EXPECT_EQ(f.skin.getIndexedBitmap(4), nullptr);
    EXPECT_EQ(f.skin.getIndexedBitmap(1024), nullptr);
}

// An image name the skin gives may stand for a FIFO: the store does not
// wait on it, and the other images load.
TEST(Skin, ImagesThatAreNoRegularFilesAreNotRead) {
    SkinFolder f;
    f.image("good.png", 8, 16);
    // A FIFO with no writer would block a reader indefinitely, so loading must recognise it by its
    // file type and skip it.
    ASSERT_EQ(mkfifo(f.dir.file("pipe.png").c_str(), 0600), 0);
    testsupport::Watchdog dog("loading a skin that names a FIFO");
    ASSERT_TRUE(f.parseAndLoad("CUTOFFKNOB \"pipe.png\", 0, 0, 8, 8\nMIDILED \"good.png\", 0, 0, 8, 8\n"));
    EXPECT_EQ(f.skin.getBitmap(202), nullptr);
    ASSERT_NE(f.skin.getBitmap(101), nullptr);
    EXPECT_EQ(f.skin.getBitmap(101)->getHeight(), 16);
}

TEST(Skin, AFolderAndNameTooLongForAPathLoadNothing) {
    SkinFolder f;
    const std::string deep(1100, 'd');
    // The folder and name together are longer than a path, so the name still takes a slot while
    // nothing is loaded for it.
    EXPECT_TRUE(f.skin.addBitmap(deep.c_str(), "k.png"));
    EXPECT_EQ(f.skin.getBitmapCount(), 1);
    EXPECT_EQ(f.skin.getIndexedBitmap(0), nullptr);
}

TEST(Skin, ForgettingGivesUpTheStoresReferencesOnly) {
    SkinFolder f;
    f.image("k.png", 8, 8);
    ASSERT_TRUE(f.parseAndLoad("CUTOFFKNOB \"k.png\", 0, 0, 8, 8\n"));
    CBitmap* held = f.skin.getBitmap(202);
    ASSERT_NE(held, nullptr);
    // The test takes its own reference, so the bitmap now has the store's reference and the test's
    // reference.
    held->remember();   // as a control does
    EXPECT_EQ(held->getNbReference(), 2);
    // Only the store's reference is released, dropping the count from 2 to 1. The name and its
    // slot stay, so the name is still found at index 0.
    f.skin.forgetBitmaps();
    EXPECT_EQ(held->getNbReference(), 1);
    EXPECT_EQ(f.skin.getBitmap(202), nullptr);
    EXPECT_EQ(f.skin.getBitmapCount(), 1);
    EXPECT_EQ(f.skin.findBitmapIndex("k.png"), 0);
    // A second call must not release the test's reference.
    f.skin.forgetBitmaps();   // twice is harmless
    EXPECT_EQ(held->getNbReference(), 1);
    // Loading again gives fresh bitmaps.
    f.skin.loadBitmaps(f.folder().c_str());
    EXPECT_NE(f.skin.getBitmap(202), nullptr);
    // The reload creates a new bitmap instead of reusing the one the test still holds.
    EXPECT_NE(f.skin.getBitmap(202), held);
    // Releases the test's reference, the last one left on the first bitmap.
    held->forget();
}

TEST(Skin, ReloadingAndDestroyingReleaseWhatTheStoreHolds) {
    TempDir dir;
    writePng(dir.file("k.png"), 8, 8);
    writeText(dir.path() / "Test.skn", "CUTOFFKNOB \"k.png\", 0, 0, 8, 8\n");
    CBitmap* first = nullptr;
    {
        Skin skin;
        skin.set_token_tab(token_tab, token_count);
        ASSERT_EQ(skin.Parse(dir.file("Test.skn").c_str()), 1);
        const std::string folder = dir.path().string() + "/";
        skin.loadBitmaps(folder.c_str());
        first = skin.getBitmap(202);
        first->remember();
        // The second load releases the store's reference to the first bitmap, leaving only the
        // test's reference to it.
        skin.loadBitmaps(folder.c_str());   // the first load is given up, not leaked
        EXPECT_EQ(first->getNbReference(), 1);
        CBitmap* second = skin.getBitmap(202);
        second->remember();
        EXPECT_EQ(second->getNbReference(), 2);
        first->forget();
        first = second;
    }
    // The skin's destructor released its reference, so only the test's reference to the second
    // bitmap remains.
    EXPECT_EQ(first->getNbReference(), 1);   // the skin let go of its own
    first->forget();
}

TEST(Skin, TheStoreHoldsAtMostItsCapacity) {
    Skin skin;
    // Nonexistent files still take slots, so these calls fill the store exactly to capacity.
    for (int i = 0; i < Skin::kMaxBitmaps; ++i) EXPECT_TRUE(skin.addBitmap("/nonexistent/", (std::to_string(i) + ".png").c_str()));
    EXPECT_FALSE(skin.addBitmap("/nonexistent/", "one-more.png"));
    // A name that is already stored is accepted when the store is full, because no new slot is
    // needed.
    EXPECT_TRUE(skin.addBitmap("/nonexistent/", "5.png"));   // already known
    EXPECT_EQ(skin.getBitmapCount(), Skin::kMaxBitmaps);
    // Unlike forgetBitmaps, deleteBitmaps also clears the names, so the count drops to zero.
    skin.deleteBitmaps();
    EXPECT_EQ(skin.getBitmapCount(), 0);
}

TEST(Skin, CableTintIsTheParsedBytesFullyOpaque) {
    SkinFolder f;
    // Before any parse, the cable tint is opaque black and the transparent colour is yellow.
    EXPECT_EQ(f.skin.getCableTint(), VSTGUI::CColor(0, 0, 0, 255));
    EXPECT_EQ(f.skin.getTransparentColor(), VSTGUI::kYellowCColor);
    ASSERT_TRUE(f.parseAndLoad("CABLETINT 12, 34, 567\nTRANSPARENTCOLOR 1, 2, 3\n"));
    // 567 becomes 55, which is 567 - 512, its low byte. Alpha is fixed at 255 whatever the file
    // says.
    EXPECT_EQ(f.skin.getCableTint(), VSTGUI::CColor(12, 34, 55, 255));
    EXPECT_EQ(f.skin.getTransparentColor(), VSTGUI::CColor(1, 2, 3, 255));
}

TEST(Skin, BuiltInImagesByResourceId) {
    // A one-pixel image, registered under a number for the time of the test.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 6);
    // The callback is a capture-free lambda converted to a C function pointer, so it can reach
    // only storage such as this static string.
    static std::string bytes;
    cairo_surface_write_to_png_stream(
        s,
        [](void*, const unsigned char* data, unsigned int length) {
            bytes.append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        nullptr);
    cairo_surface_destroy(s);
    // Registers the encoded PNG bytes under 4711, the number that the first entry names.
    CBitmap::registerResource(4711, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());

    // The entries are filled in directly and handed to setSkin, without any parsing.
    skin_entry_t entries[2] = {};
    entries[0].id = 202;
    std::snprintf(entries[0].bitmap, sizeof entries[0].bitmap, "builtin");
    entries[0].width = entries[0].height = 3;
    entries[0].resourceId = 4711;
    entries[1] = entries[0];
    entries[1].id = 203;
    std::snprintf(entries[1].bitmap, sizeof entries[1].bitmap, "none");
    // Nothing is registered under 4712, so the second entry gets no bitmap.
    entries[1].resourceId = 4712;
    Skin skin;
    skin.setSkin(entries, 2, "Built in");
    // loadResources reports 1 even though one of the two entries has no resource.
    EXPECT_EQ(skin.loadResources(), 1);
    ASSERT_NE(skin.getBitmap(202), nullptr);
    EXPECT_EQ(skin.getBitmap(202)->getHeight(), 6);
    EXPECT_EQ(skin.getBitmap(203), nullptr);
}

TEST(Skin, DumpListsLoadedImagesQuotedForTheShell) {
    SkinFolder f;
    f.image("a$b.png", 2, 2);
    f.image("plain.png", 2, 2);
    ASSERT_TRUE(f.parseAndLoad("CUTOFFKNOB \"a$b.png\", 0, 0, 2, 2\nMIDILED \"plain.png\", 0, 0, 2, 2\n"
                               "VOLUMEKNOB \"gone.png\", 0, 0, 2, 2\n"));
    const std::string out = f.dir.file("dump.txt");
    f.skin.dumpSkinBitmaps(out.c_str());
    // Only the images that loaded are listed, in order. Each is double-quoted with the dollar sign
    // backslash-escaped, and gone.png is left out.
    EXPECT_EQ(readText(out), "cp \"a\\$b.png\" archive/\ncp \"plain.png\" archive/\n");
    // The output file cannot be created because its folder does not exist, so the call must return
    // without writing anything and without crashing.
    f.skin.dumpSkinBitmaps((f.dir.path().string() + "/no/such/folder/dump.txt").c_str());   // nothing happens
}

}  // namespace
