#pragma once
// A parsed skin definition together with its bitmap store. The editor
// makes one per open window: it hands over the element table, parses the
// chosen ".skn" file, loads the images from the data folder, asks for each
// element's rectangle and bitmap while it builds the panel, and then lets
// the store give up its references (the controls hold their own).
//
// Each distinct image file name is loaded once (names compare without
// regard to case). An image that cannot be read leaves no bitmap, so the
// editor treats its element as missing.
#include <memory>

#include "mycommon/skin/definition/SkinDefinition.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/GuiTypes.h"

class Skin : public SkinDefinition {
public:
    static constexpr int kMaxBitmaps = 1024;
    static constexpr int kBitmapNameSize = 260;

    Skin();
    // Gives up the references the store still holds.
    ~Skin();

    // (x, y, x + width, y + height) of the first entry with the identifier;
    // (0, 0, 0, 0) when there is none.
    VSTGUI::CRect getRect(int id) const;
    // The bitmap loaded for the first entry with the identifier; null when
    // there is no entry, no image name, or the image did not load.
    VSTGUI::CBitmap* getBitmap(int id) const;
    // The slot of the loaded image with this file name (any case); -1 when none.
    int findBitmapIndex(const char* fileName) const;
    // Bitmap of slot index; null outside the store or when that image did not load.
    VSTGUI::CBitmap* getIndexedBitmap(int index) const;
    int getBitmapCount() const { return bitmapCount; }

    // Loads one image, folder + file name, into the next slot. An empty or
    // known name does nothing. False only when the store is full.
    bool addBitmap(const char* folder, const char* fileName);
    // Empties the store (releasing what it still holds) and loads the image
    // of every entry in entry order, each name once. Returns 1.
    int loadBitmaps(const char* folder);
    // Releases the store's reference on every bitmap; the names and the
    // count stay, the bitmaps read as null until loadBitmaps runs again.
    void forgetBitmaps();
    // Releases every bitmap and empties the store.
    void deleteBitmaps();

    // Built-in images: empties the store and adds the image of every entry
    // whose resource id is above 0. Returns 1.
    int loadResources();
    void addBitmapResource(const char* name, int resourceId);

    // Writes one "cp" line per loaded image into a text file, so a skin's
    // images can be collected. Names are quoted for the shell.
    void dumpSkinBitmaps(const char* path) const;

    VSTGUI::CColor getCableTint() const;
    VSTGUI::CColor getTransparentColor() const;

private:
    struct BitmapSlot {
        char name[kBitmapNameSize];
        VSTGUI::CBitmap* bitmap;
    };

    void releaseBitmaps();
    bool addSlot(const char* name, VSTGUI::CBitmap* bitmap);

    int bitmapCount = 0;
    std::unique_ptr<BitmapSlot[]> slots;
};
