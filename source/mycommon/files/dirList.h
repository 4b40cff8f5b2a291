#pragma once
#include "mycommon/files/dirEntry.h"

// A recursive folder lister: folders and the files whose extension matches
// a filter, as one chain in listing order; a folder's contents follow it
// directly. Symbolic links that lead back into the walk are not followed
// again, and the depth and the number of entries are bounded.
class dirList {
public:
    static constexpr int kTextSize = 256;
    static constexpr int kMaxFilters = 10;
    static constexpr int kMaxLevel = 10;        // levels 0..10 below the listed folder
    static constexpr int kMaxEntries = 16384;

    dirList();
    ~dirList();
    dirList(const dirList&) = delete;
    dirList& operator=(const dirList&) = delete;

    void setDirectory(const char* folder);
    // Makes ext (without the dot) the only filter.
    void setExtensionFilter(const char* ext);

    // Frees the list and scans the folder again from level 0.
    void refresh();
    // Appends the entries of folder at the given level.
    void scan(const char* folder, int level);

    dirEntry* getFirstEntry();
    dirEntry* getCurrentEntry() const { return current; }
    dirEntry* nextEntry();
    dirEntry* getEntry(int n) const;
    int getCount(const dirEntry* from) const;
    // Listing position of the first entry with this path and name, -1 when none.
    int find(const char* path, const char* name) const;

    // Appends to the chain that starts at from; returns the chain's first entry.
    dirEntry* addEntry(dirEntry* from, const char* name, const char* path, int index, int, int level, int isDirectory);
    void removeAll(dirEntry* from);
    // Copies the entries from from on into array (capacity entries at most); count receives how many.
    void collect(const dirEntry* from, dirEntry** array, int capacity, int* count) const;
    // Within each level 0..9 sorts the file entries by path, backslash, name (byte order).
    void sort();

private:
    void scanLevel(const char* folder, int level, class FolderChain& chain);
    bool matchesFilter(const char* name) const;
    void append(dirEntry* e);

    dirEntry* first;
    dirEntry* current;
    dirEntry* last;
    int entryCount;
    char folder[kTextSize];
    char mask[kTextSize];
    char filters[kMaxFilters][kTextSize];
    int filterCount;
    int subfolders;
};
