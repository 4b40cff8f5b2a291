/*
 * Reads tokens one character at a time from the caller's FILE, pushing back with ungetc the single
 * character that ended a token, so the next call starts on it. ControllerMap::Read calls
 * nextEntry, readWord, skipWhiteSpace, accept, skipWhiteSpace and readWord again for each entry.
 * readQuoted gathers into a scratch buffer before touching the caller's, and parse_auto_base_int
 * turns a word into a clamped int.
 */
#include "tarvon2/config/IniScanner.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "mycommon/text/TextHelpers.h"

namespace {
// Vertical tab and form feed count as well, so they too end a word.
bool is_white(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

void IniScanner::skipWhiteSpace() {
    int c;
    while ((c = std::fgetc(file_)) != EOF && is_white(c)) {
    }
    if (c != EOF) std::ungetc(c, file_);
}

bool IniScanner::nextEntry() {
    for (;;) {
        skipWhiteSpace();
        const int c = std::fgetc(file_);
        if (c == EOF) return false;
        // ";" comments only where an entry starts; "a;b" reads as one word.
        if (c != ';') {
            std::ungetc(c, file_);
            return true;
        }
        int skipped;
        // Back to the loop's top, so runs of blank and comment lines are all passed over.
        while ((skipped = std::fgetc(file_)) != EOF && skipped != '\n') {
        }
    }
}

bool IniScanner::accept(char wanted) {
    const int c = std::fgetc(file_);
    // The cast lets a char above 127 compare equal to fgetc's unsigned value.
    if (c == static_cast<unsigned char>(wanted)) return true;
    if (c != EOF) std::ungetc(c, file_);
    return false;
}

bool IniScanner::readWord(char* text, int size, bool* cut) {
    int n = 0;
    bool overflow = false;
    int c;
    while ((c = std::fgetc(file_)) != EOF && !is_white(c)) {
        // One byte is kept for the terminator, so size must be at least 1.
        if (n < size - 1) {
            text[n++] = static_cast<char>(c);
        } else {
            overflow = true;
        }
    }
    if (c != EOF) std::ungetc(c, file_);
    text[n] = '\0';
    if (cut != nullptr) *cut = overflow;
    // A cut word still counts as read.
    return n > 0 || overflow;
}

bool IniScanner::readQuoted(char* text, int size) {
    const int c = std::fgetc(file_);
    if (c != EOF) std::ungetc(c, file_);
    if (c != '"') {
        char ignored[2];
        readWord(ignored, sizeof ignored);
        return false;
    }
    // Collected apart so that a text too long for its field leaves the old one.
    char collected[1024];
    // The smaller of the caller's size and the scratch buffer.
    const int limit = size < static_cast<int>(sizeof collected) ? size : static_cast<int>(sizeof collected);
    const int length = read_quoted_string(file_, collected, static_cast<size_t>(limit));
    // When the returned length reaches limit, the caller's text is left as it was.
    if (length >= limit) return false;
    std::memcpy(text, collected, static_cast<size_t>(length) + 1);
    return true;
}

int parse_auto_base_int(const char* text) {
    // "010" gives 8, "0x1F" gives 31, and "abc" gives 0; strtol's own overflow clamps to the long
    // range before the int clamp below.
    const long value = std::strtol(text, nullptr, 0);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}
