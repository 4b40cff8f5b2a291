/*
 * Rows are appended in order and are readable only below count. The plug-in folder is kept once
 * and prefixed to file names in makeLocalPath. Both path buffers start empty.
 */
#include "tarvon2/registry/myPlugExt.h"

#include <cstdio>
#include <cstring>

#include "mycommon/text/TextHelpers.h"

myPlugExt::myPlugExt() : count(0) {
    plugDir[0] = 0;
    path[0] = 0;
    std::memset(rows, 0, sizeof rows);
}

int myPlugExt::addParameter(int controlId, const char* name, float defaultValue) {
    // When the table is full, the call returns 1024 unchanged. A caller can only detect failure by
    // comparing with the count before the call.
    if (count >= kCapacity) return count;
    plug_ext_row_t& r = rows[count];
    r.controlId = controlId;
    r.pointer1 = nullptr;
    r.pointer2 = nullptr;
    r.defaultValue = defaultValue;
    copy_text(r.name, name ? name : "");
    r.text1[0] = 0;
    r.text2[0] = 0;
    return ++count;
}

// a and b go into rows[count] before delegating. The three-value overload never touches them, and
// it increments count, so the order matters. Example: with count 5, rows[5] gets a and b, then its
// remaining fields, and 6 is returned.
int myPlugExt::addParameter(int controlId, const char* name, float a, float b, float defaultValue) {
    if (count >= kCapacity) return count;
    rows[count].a = a;
    rows[count].b = b;
    return addParameter(controlId, name, defaultValue);
}

const plug_ext_row_t* myPlugExt::row(int index) const {
    return index >= 0 && index < count ? &rows[index] : nullptr;
}

void myPlugExt::setPlugDir(const char* folder) { copy_text(plugDir, folder ? folder : ""); }

const char* myPlugExt::getPlugDir(char* dst) const {
    if (dst) copy_text(dst, kPathSize, plugDir);
    return plugDir;
}

char* myPlugExt::makeLocalPath(char* dst, size_t dstSize, const char* name) const {
    if (dstSize == 0) return dst;
    // No separator is inserted: folder "x/" and name "p.ini" give "x/p.ini", but folder "x" gives
    // "xp.ini". snprintf cuts the result at dstSize - 1 characters.
    std::snprintf(dst, dstSize, "%s%s", plugDir, name ? name : "");
    check_path(dst);
    return dst;
}

// Each call overwrites the same buffer, so an earlier returned pointer then shows the newer path.
const char* myPlugExt::makeLocalPath(const char* name) { return makeLocalPath(path, sizeof path, name); }
