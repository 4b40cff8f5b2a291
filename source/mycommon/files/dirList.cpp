/*
 * Builds a singly linked chain of dirEntry objects by a recursive scan, appending through first
 * and last and counting in entryCount. Each folder is appended before its own contents, so its
 * contents follow it. A FolderChain created for each scan stops loops through links and caps the
 * reads. The cursor current, getEntry and find walk the chain; removeAll cuts and frees its tail,
 * and sort reorders file entries and relinks the chain.
 */
#include "mycommon/files/dirList.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "mycommon/files/FolderReader.h"
#include "mycommon/text/TextHelpers.h"

// filterCount starts at 0, so no file matches until setExtensionFilter is called, while folders
// are still listed because subfolders is 1.
dirList::dirList() : first(nullptr), current(nullptr), last(nullptr), entryCount(0), filterCount(0), subfolders(1) {
    folder[0] = 0;
    copy_text(mask, "*.*");
    for (auto& f : filters) f[0] = 0;
}

dirList::~dirList() { removeAll(first); }

void dirList::setDirectory(const char* newFolder) { copy_text(folder, newFolder ? newFolder : ""); }

void dirList::setExtensionFilter(const char* ext) {
    copy_text(filters[0], ext ? ext : "");
    // This replaces any earlier filters rather than adding one.
    filterCount = 1;
}

void dirList::refresh() {
    // removeAll on first also resets first, last, current and entryCount, so the scan starts from
    // an empty chain.
    removeAll(first);
    scan(folder, 0);
}

void dirList::scan(const char* scanFolder, int level) {
    // Each call gets a fresh chain, so the loop check and the kMaxReads limit cover only this
    // scan.
    FolderChain chain;
    scanLevel(scanFolder, level, chain);
}

bool dirList::matchesFilter(const char* name) const {
    const char* dot = std::strrchr(name, '.');
    // Only the text after the last dot is compared, ignoring case: "x.TAR" matches the filter
    // "tar", while "tar" with no dot never matches.
    if (!dot) return false;
    for (int i = 0; i < filterCount; ++i)
        if (strcasecmp(dot + 1, filters[i]) == 0) return true;
    return false;
}

void dirList::append(dirEntry* e) {
    // last always points at the tail, so appending never walks the chain.
    if (!first) first = e;
    else last->next = e;
    last = e;
    ++entryCount;
}

void dirList::scanLevel(const char* scanFolder, int level, FolderChain& chain) {
    // Levels above kMaxLevel are not read, so the listing holds levels 0 to 10.
    if (!scanFolder || level > kMaxLevel) return;
    char opened[1024];
    std::snprintf(opened, sizeof(opened), "%s/", scanFolder);
    check_path(opened);
    FolderReader reader(opened);
    if (!reader.isOpen() || !chain.enter(reader)) return;  // unreadable, or a link back into the walk

    int fileIndex = 0;
    FolderReader::Kind kind;
    while (const char* name = reader.next(kind)) {
        // Both limits are checked before each entry, and chain.read() counts this entry toward the
        // walk's total.
        if (entryCount >= kMaxEntries || !chain.read()) break;
        // The folder's entry is appended before the recursion so that its contents follow it, and
        // its path is the sub-folder's own full path.
        if (kind == FolderReader::Folder && subfolders) {
            char sub[dirEntry::kTextSize];
            int n = std::snprintf(sub, sizeof(sub), "%s/%s", scanFolder, name);
            // A sub-folder whose path or name would be cut short is skipped, and so is everything
            // inside it.
            if (n < 0 || n >= int(sizeof(sub)) || std::strlen(name) >= size_t(dirEntry::kTextSize)) continue;
            append(new dirEntry(name, sub, fileIndex, level, 1));
            scanLevel(sub, level + 1, chain);
        } else if (kind != FolderReader::Folder && matchesFilter(name)) {
            if (std::strlen(name) >= size_t(dirEntry::kTextSize) ||
                std::strlen(scanFolder) >= size_t(dirEntry::kTextSize))
                continue;
            append(new dirEntry(name, scanFolder, fileIndex, level, 0));
            // fileIndex counts only the files listed in this folder, and a folder entry takes the
            // current value without raising it.
            ++fileIndex;
        }
    }
    // Only reached after a successful enter, so each push has exactly one pop.
    chain.leave();
}

dirEntry* dirList::getFirstEntry() {
    current = first;
    return current;
}

dirEntry* dirList::nextEntry() {
    if (current) current = current->next;
    return current;
}

// The chain is walked from the start; an n past the end gives null.
dirEntry* dirList::getEntry(int n) const {
    if (n < 0) return nullptr;
    dirEntry* e = first;
    while (e && n-- > 0) e = e->next;
    return e;
}

int dirList::getCount(const dirEntry* from) const {
    int n = 0;
    for (; from; from = from->next) ++n;
    return n;
}

int dirList::find(const char* path, const char* name) const {
    int i = 0;
    for (const dirEntry* e = first; e; e = e->next, ++i)
        if (e->compare(path, name)) return i;
    return -1;
}

dirEntry* dirList::addEntry(dirEntry* from, const char* name, const char* path, int index, int, int level,
                            int isDirectory) {
    // The unnamed argument is ignored, and the list's own first, last and entryCount are not
    // touched.
    dirEntry* e = new dirEntry(name, path, index, level, isDirectory);
    if (!from) return e;
    dirEntry* tail = from;
    while (tail->next) tail = tail->next;
    tail->next = e;
    return from;
}

void dirList::removeAll(dirEntry* from) {
    if (!from) return;
    // Cut the chain before from so that no entry keeps a pointer to freed ones.
    if (from == first) {
        first = last = current = nullptr;
    } else {
        // The entry just before from becomes the new tail.
        for (dirEntry* e = first; e; e = e->next)
            if (e->next == from) {
                e->next = nullptr;
                last = e;
                break;
            }
    }
    while (from) {
        dirEntry* next = from->next;
        // The cursor is cleared when its entry is freed, so nextEntry never follows a dangling
        // pointer.
        if (from == current) current = nullptr;
        delete from;
        from = next;
    }
    // The count is taken again from what is left, not by subtracting.
    entryCount = getCount(first);
}

void dirList::collect(const dirEntry* from, dirEntry** array, int capacity, int* count) const {
    int n = 0;
    for (; from && n < capacity; from = from->next) array[n++] = const_cast<dirEntry*>(from);
    if (count) *count = n;
}

void dirList::sort() {
    // Only file entries at levels 0 to 9 move, and only into the slots that files of the same
    // level already held. Folders and level 10 stay in place. Example: level-0 files B and A in
    // slots 1 and 3 become A in slot 1 and B in slot 3.
    std::vector<dirEntry*> all(size_t(getCount(first)));
    int n = 0;
    collect(first, all.data(), int(all.size()), &n);
    // Because the key starts with the path, files from different folders at the same level are
    // grouped by folder before name.
    auto key = [](const dirEntry* e) { return std::string(e->getPath()) + "\\" + e->getFilename(); };
    for (int level = 0; level < 10; ++level) {
        std::vector<size_t> slots;
        std::vector<dirEntry*> files;
        for (size_t i = 0; i < all.size(); ++i)
            if (!all[i]->isDirectory() && all[i]->getSubLevel() == level) {
                slots.push_back(i);
                files.push_back(all[i]);
            }
        std::stable_sort(files.begin(), files.end(),
                         [&](const dirEntry* a, const dirEntry* b) { return key(a) < key(b); });
        for (size_t k = 0; k < slots.size(); ++k) all[slots[k]] = files[k];
    }
    // The chain is relinked in array order, and the final entry's next is null; current still
    // points at a live entry.
    for (size_t i = 0; i < all.size(); ++i) all[i]->next = i + 1 < all.size() ? all[i + 1] : nullptr;
    first = all.empty() ? nullptr : all.front();
    last = all.empty() ? nullptr : all.back();
}
