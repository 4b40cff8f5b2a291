/*
 * Builds the data folder path from the first source that names one: the program's own environment
 * variable, an absolute XDG data home, then the home folder. Each branch adds the trailing slash
 * only when it is missing.
 */
#include "mycommon/text/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// An empty HOME counts as unset, and the password database entry for the current user is asked
// instead.
const char* homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir && *entry->pw_dir ? entry->pw_dir : nullptr;
}

bool put(char* dst, size_t size, const char* head, const char* tail) {
    int n = std::snprintf(dst, size, "%s%s", head, tail);
    // snprintf returns the length it wanted, so n >= size means the path was cut; dst is then
    // emptied.
    if (n < 0 || static_cast<size_t>(n) >= size) {
        if (size) *dst = 0;
        return false;
    }
    return true;
}

bool endsWithSlash(const char* text) {
    const char* end = text;
    while (*end) ++end;
    return end != text && end[-1] == '/';
}

}  // namespace

bool tarvon_data_folder(char* dst, size_t size) {
    if (const char* own = std::getenv("TARVON_DATA_DIR"); own && *own)
        return put(dst, size, own, endsWithSlash(own) ? "" : "/");
    // Only an absolute XDG_DATA_HOME counts; a relative one is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return put(dst, size, xdg,
                   endsWithSlash(xdg) ? "Quintessonic/Tarvon/" : "/Quintessonic/Tarvon/");
    if (const char* home = homeFolder())
        return put(dst, size, home, "/.local/share/Quintessonic/Tarvon/");
    if (size) *dst = 0;
    return false;
}
