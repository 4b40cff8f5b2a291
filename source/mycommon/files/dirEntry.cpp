/*
 * Keeps a listing entry's name and path in fixed buffers and joins or compares them.
 */
#include "mycommon/files/dirEntry.h"

#include <cstdio>
#include <cstring>

dirEntry::dirEntry(const char* entryName, const char* entryPath, int fileIndex, int level, int isDirectory)
    : index(fileIndex), subLevel(level), isDir(isDirectory) {
    // A null becomes empty, and text longer than kTextSize - 1 bytes is cut short.
    std::snprintf(name, sizeof(name), "%s", entryName ? entryName : "");
    std::snprintf(path, sizeof(path), "%s", entryPath ? entryPath : "");
}

bool dirEntry::getFullPath(char* out, std::size_t outSize) const {
    if (!out || outSize == 0) return false;
    // snprintf returns the full length needed: path "a" and name "b" give 3, so outSize must be at
    // least 4 for the result to count as complete.
    int n = std::snprintf(out, outSize, "%s\\%s", path, name);
    return n >= 0 && std::size_t(n) < outSize;
}

int dirEntry::compare(const char* otherPath, const char* otherName) const {
    // A null argument counts as no match.
    if (!otherPath || !otherName) return 0;
    return std::strcmp(path, otherPath) == 0 && std::strcmp(name, otherName) == 0 ? 1 : 0;
}
