/*
 * Adds to SkinDefinition a store of up to kMaxBitmaps named bitmaps, each slot holding one
 * reference. loadBitmaps (image files under a folder) and loadResources (built-in resources) walk
 * the parsed entries and add each distinct image name once, recording a null bitmap when a load
 * fails. getRect and getBitmap then look entries up by identifier. releaseBitmaps gives up the
 * references but keeps the names and the count, while deleteBitmaps also empties the store.
 */
#include "mycommon/skin/Skin.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "mycommon/files/RegularFile.h"
#include "mycommon/text/TextHelpers.h"

using VSTGUI::CBitmap;

namespace {

// Larger than any panel picture.
constexpr long long kMaxImageFileBytes = 64LL * 1024 * 1024;

// A skin names its images: they are read only from regular files, since a
// FIFO or a device named as an image would block the editor or never end.
CBitmap* loadImageFile(const char* path) {
    // open_regular_file receives the size cap; a null result ends the load with no bitmap.
    FILE* file = open_regular_file(path, "rb", kMaxImageFileBytes);
    if (file == nullptr) return nullptr;
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    // The whole file is gathered first because createFromMemory takes a single buffer.
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(file);
    cairo_surface_t* surface = VSTGUI::IPlatformBitmap::createFromMemory(bytes.data(), bytes.size());
    // The new CBitmap's reference belongs to the slot, which later gives it up with forget.
    return surface ? new CBitmap(surface) : nullptr;
}

}  // namespace

// Zeroing gives every slot an empty name and a null bitmap before any load.
Skin::Skin() : slots(new BitmapSlot[kMaxBitmaps]) { std::memset(slots.get(), 0, sizeof(BitmapSlot) * kMaxBitmaps); }

Skin::~Skin() {
    releaseBitmaps();
}

VSTGUI::CRect Skin::getRect(int id) const {
    const int i = findSkinIndex(id);
    if (i < 0) return VSTGUI::CRect(0, 0, 0, 0);
    const skin_entry_t* e = getSkinEntry(i);
    return VSTGUI::CRect(e->x, e->y, e->x + e->width, e->y + e->height);
}

CBitmap* Skin::getBitmap(int id) const {
    const int i = findSkinIndex(id);
    if (i < 0) return nullptr;
    // The entry's image name selects the slot, and a -1 from an unknown name becomes null in
    // getIndexedBitmap.
    return getIndexedBitmap(findBitmapIndex(getSkinEntry(i)->bitmap));
}

int Skin::findBitmapIndex(const char* fileName) const {
    if (!fileName) return -1;
    for (int i = 0; i < bitmapCount; ++i)
        if (strcasecmp(slots[i].name, fileName) == 0) return i;
    return -1;
}

CBitmap* Skin::getIndexedBitmap(int index) const {
    return index >= 0 && index < bitmapCount ? slots[index].bitmap : nullptr;
}

bool Skin::addSlot(const char* name, CBitmap* bitmap) {
    if (bitmapCount >= kMaxBitmaps) {
        // When the store is full the passed reference is given up here, so callers never release a
        // bitmap after a false return.
        if (bitmap) bitmap->forget();
        return false;
    }
    BitmapSlot& slot = slots[bitmapCount++];
    copy_text(slot.name, name);
    slot.bitmap = bitmap;
    return true;
}

bool Skin::addBitmap(const char* folder, const char* fileName) {
    // An empty or already known name counts as success, so several entries that share one image
    // load it only once.
    if (!fileName || !*fileName || findBitmapIndex(fileName) >= 0) return true;
    // Checked before loading so that a full store does not read the file.
    if (bitmapCount >= kMaxBitmaps) return false;
    char path[kPathSize];
    const int n = std::snprintf(path, sizeof path, "%s%s", folder ? folder : "", fileName);
    CBitmap* bitmap = nullptr;
    // A path that snprintf had to cut short is not loaded, but its name is still recorded with a
    // null bitmap.
    if (n >= 0 && static_cast<std::size_t>(n) < sizeof path) {
        check_path(path);
        bitmap = loadImageFile(path);
    }
    // The name is kept also without an image, so it is tried only once.
    return addSlot(fileName, bitmap);
}

int Skin::loadBitmaps(const char* folder) {
    releaseBitmaps();
    // releaseBitmaps keeps the count, so it is reset here to reuse the slots from 0.
    bitmapCount = 0;
    // A false result from a full store is ignored, and later entries simply get no bitmap.
    for (int i = 0; i < getSkinEntryCount(); ++i) addBitmap(folder, getSkinEntry(i)->bitmap);
    return 1;
}

void Skin::releaseBitmaps() {
    for (int i = 0; i < bitmapCount; ++i) {
        if (slots[i].bitmap) slots[i].bitmap->forget();
        slots[i].bitmap = nullptr;
    }
}

void Skin::forgetBitmaps() { releaseBitmaps(); }

void Skin::deleteBitmaps() {
    releaseBitmaps();
    bitmapCount = 0;
}

int Skin::loadResources() {
    deleteBitmaps();
    for (int i = 0; i < getSkinEntryCount(); ++i) {
        const skin_entry_t* e = getSkinEntry(i);
        // Entries with a resource id of 0 or below get no slot, so getBitmap returns null for
        // them.
        if (e->resourceId > 0) addBitmapResource(e->bitmap, e->resourceId);
    }
    return 1;
}

void Skin::addBitmapResource(const char* name, int resourceId) {
    if (!name || findBitmapIndex(name) >= 0) return;
    CBitmap* bitmap = new CBitmap(VSTGUI::CResourceDescription(resourceId));
    // A resource that did not load is dropped and recorded as a null slot, so its name is not
    // tried again.
    if (!bitmap->isLoaded()) {
        bitmap->forget();
        bitmap = nullptr;
    }
    addSlot(name, bitmap);
}

void Skin::dumpSkinBitmaps(const char* path) const {
    // A null path, or a file that cannot be opened, writes nothing.
    FILE* out = path ? std::fopen(path, "w") : nullptr;
    if (!out) return;
    for (int i = 0; i < bitmapCount; ++i) {
        if (!slots[i].bitmap) continue;
        std::fputs("cp \"", out);
        // Inside double quotes the shell still expands these; escape them.
        for (const char* c = slots[i].name; *c; ++c) {
            // Backslashes become forward slashes, so only the three characters tested below need
            // an escape.
            const char ch = *c == '\\' ? '/' : *c;
            if (ch == '"' || ch == '$' || ch == '`') std::fputc('\\', out);
            std::fputc(ch, out);
        }
        std::fputs("\" archive/\n", out);
    }
    std::fclose(out);
}

VSTGUI::CColor Skin::getCableTint() const {
    const Rgb c = getCableTintRgb();
    // Alpha is fixed at 255, fully opaque.
    return VSTGUI::CColor(c.r, c.g, c.b, 255);
}

VSTGUI::CColor Skin::getTransparentColor() const {
    const Rgb c = getTransparentRgb();
    return VSTGUI::CColor(c.r, c.g, c.b, 255);
}
