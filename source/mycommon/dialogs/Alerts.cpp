/*
 * Wraps the platform's native dialog calls under the names the editor uses, and builds the
 * update-check address. The server comes from the environment or the built-in default, and the
 * version is percent-encoded into a fixed buffer. Only a complete address is copied out and
 * opened. Also holds small file and console helpers.
 */
#include "mycommon/dialogs/Alerts.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/os/NativeDialogs.h"

namespace {

// The maker's server; a packager or a test points the check elsewhere
// through the environment.
const char* const kDefaultUpdateServer = "https://www.quintessonic.com/tarvon";
// Bounds the whole update address (server, path and encoded version) with its terminator; a longer
// one is refused, not cut.
constexpr size_t kAddressSize = 256;

// The unreserved characters of URI syntax pass through; every other byte, spaces and bytes above
// 127 included, becomes %XX.
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

}  // namespace

bool myAlertBox(DesktopDialog& dialog, const char* text, const char* heading) {
    return myAlertBox2(dialog, text, heading);
}

bool myAlertBoxOnItsOwn(const char* text, const char* heading) { return myAlertBox2OnItsOwn(text, heading); }

bool OKCancelAlert(DesktopDialog& dialog, const char* message, const char* secondText) {
    return myOKCancelCocoaAlert(dialog, message, secondText);
}

bool myOkCancelBox(DesktopDialog& dialog, const char* message, const char* secondText) {
    return OKCancelAlert(dialog, message, secondText);
}

void myOpenURL(const char* address) { myOpenURL2(address); }

const char* update_server() {
    const char* server = std::getenv("TARVON_UPDATE_SERVER");
    // An unset variable and an empty one both fall back to the built-in server.
    return server && *server ? server : kDefaultUpdateServer;
}

bool update_page_address(const char* version, char* out, size_t max) {
    if (!out || max == 0) return false;
    // Emptied first, so every later false return leaves out as an empty string.
    out[0] = 0;
    static const char hex[] = "0123456789ABCDEF";
    char address[kAddressSize];
    int used = std::snprintf(address, sizeof address, "%s/checkUpdate.php?version=", update_server());
    // snprintf returns the length it wanted; a value at or above the buffer size means the prefix
    // was truncated.
    if (used < 0 || static_cast<size_t>(used) >= sizeof address) return false;
    size_t n = static_cast<size_t>(used);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(version ? version : ""); *p; ++p) {
        const size_t need = isUnreserved(*p) ? 1 : 3;
        // Each byte costs one or three characters, and one byte stays free for the terminator.
        // Example: version "1.2 b" encodes as "1.2%20b".
        if (n + need >= sizeof address) return false;
        if (need == 1) {
            address[n++] = static_cast<char>(*p);
        } else {
            address[n++] = '%';
            address[n++] = hex[*p >> 4];
            address[n++] = hex[*p & 15];
        }
    }
    address[n] = 0;
    // The address is complete before anything is copied, so a small out never receives a partial
    // one.
    if (n >= max) return false;
    std::memcpy(out, address, n + 1);
    return true;
}

void checkForUpdate(const char* version) {
    char address[kAddressSize];
    if (update_page_address(version, address, sizeof address)) myOpenURL(address);
}

bool myFileExists(const char* path) {
    if (!path || !*path) return false;
    // Existence here means openable for reading: a file without read permission reports false.
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

void printDebugString(const char* text) {
    if (text) std::fputs(text, stdout);
}
