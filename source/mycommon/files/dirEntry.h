#pragma once
#include <cstddef>

// One element of a folder listing: a folder or a file, its nesting level,
// and the next element.
class dirEntry {
public:
    static constexpr int kTextSize = 256;

    dirEntry(const char* name, const char* path, int index, int level, int isDirectory);

    const char* getFilename() const { return name; }
    const char* getPath() const { return path; }
    int getSubLevel() const { return subLevel; }
    int isDirectory() const { return isDir; }
    int getIndex() const { return index; }
    // The path, a backslash and the name into out (outSize bytes, always
    // terminated); callers turn the backslash into a slash. False when cut short.
    bool getFullPath(char* out, std::size_t outSize) const;
    // 1 when both equal the entry's, byte for byte, else 0.
    int compare(const char* otherPath, const char* otherName) const;

    dirEntry* next = nullptr;

private:
    int index;
    int subLevel;
    int isDir;
    char name[kTextSize];
    char path[kTextSize];
};
