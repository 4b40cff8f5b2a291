/*
 * String edits in place, path separator searches and small stream readers used by the file code;
 * each works only on the buffers and streams it is handed.
 */
#include "mycommon/text/TextHelpers.h"

#include <cctype>
#include <cstring>

int check_path(char* path) {
    int length = 0;
    for (char* c = path; *c; ++c, ++length)
        if (*c == '\\') *c = '/';
    return length;
}

int read_quoted_string(FILE* file, char* text, size_t capacity) {
    if (std::fgetc(file) != '"') return 0;
    int count = 0;
    size_t stored = 0;
    // count keeps growing past the capacity so the caller can see truncation: capacity 4 and
    // "abcdef" store "abc" and return 6.
    for (int c = std::fgetc(file); c != EOF && c != '"'; c = std::fgetc(file)) {
        if (stored + 1 < capacity) text[stored++] = static_cast<char>(c);
        ++count;
    }
    if (capacity > 0) text[stored] = 0;
    return count;
}

char* strip_extension(char* dst, size_t dstSize, const char* src, const char* pattern) {
    copy_text(dst, dstSize, src);
    char* cut = std::strstr(dst, pattern);
    if (cut) *cut = 0;
    return cut;
}

char* get_path_seperator(char* path) { return std::strrchr(path, '/'); }

char* find_path_seperator(char* path, int n) {
    if (n <= 0) return nullptr;
    char* firstFound = nullptr;
    int found = 0;
    // Walking backwards, firstFound ends at the leftmost separator, which is returned when fewer
    // than n exist: "a/b/c" with n 3 gives the slash after a.
    for (char* c = path + std::strlen(path); c != path;) {
        --c;
        if (*c == '/' || *c == '\\') {
            if (++found == n) return c;
            firstFound = c;
        }
    }
    return firstFound;
}

void replaceChars(char* text, char from, char to) {
    for (char* c = text; *c; ++c)
        if (*c == from) *c = to;
}

void timeunits(float seconds, char* text) {
    if (seconds < 1.0f)
        std::snprintf(text, 32, "%5.1f ms", seconds * 1000.0f);
    else
        std::snprintf(text, 32, "%5.1f s", seconds);
}

int GetFileLength(FILE* file) {
    std::fseek(file, 0, SEEK_END);
    long length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    return static_cast<int>(length);
}

char* mygets(FILE* file, char* text) {
    for (int i = 0; i < 80; ++i) {
        int c = std::fgetc(file);
        if (c == EOF) return nullptr;
        if (c == '\n' || c == '\r') return text;
        text[i] = static_cast<char>(c);
    }
    return text;
}

void readFilenameInfo(const char* name, int* steps, int* triplet) {
    if (const char* step = std::strstr(name, "step")) {
        // Digit search starts two characters before "step", so "16step" finds 16, while "step8"
        // scans forward past "step" to 8.
        const char* c = step - name < 2 ? name : step - 2;
        while (*c && !std::isdigit(static_cast<unsigned char>(*c))) ++c;
        if (*c) {
            int number = 0;
            for (; std::isdigit(static_cast<unsigned char>(*c)); ++c)
                if (number <= 64) number = number * 10 + (*c - '0');  // beyond 64 it is clamped anyway
            *steps = number < 1 ? 1 : (number > 64 ? 64 : number);
        }
    }
    if (std::strstr(name, "triplet")) *triplet = 1;
}

bool copy_text(char* dst, size_t size, const char* src) {
    if (size == 0) return src[0] == 0;
    // strnlen stops after size bytes, so src need not be terminated within them; memmove tolerates
    // overlapping buffers.
    size_t n = strnlen(src, size);
    bool fits = n < size;
    if (!fits) n = size - 1;
    std::memmove(dst, src, n);
    dst[n] = 0;
    return fits;
}
