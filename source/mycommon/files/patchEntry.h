#pragma once
// The patch tree: one record per patch file of the patch folder, keyed by its
// number within its folder, the folder's bank number and a sub-bank (always 0).
// The list is process-wide; every engine instance rebuilds the same list, so
// it is guarded, and lookups hand out copies rather than pointers into it.

class patchEntry {
public:
    static constexpr int kTextSize = 256;

    patchEntry();
    patchEntry(int index, int bank, int subBank, const char* name, const char* path);
    patchEntry(const patchEntry& other);
    patchEntry& operator=(const patchEntry& other);
    virtual ~patchEntry() = default;

    int getIndex() const { return index; }
    int getBank() const { return bank; }
    int getSubBank() const { return subBank; }
    const char* getName() const { return name; }
    const char* getPath() const { return path; }

private:
    int index;
    int bank;
    int subBank;
    char name[kTextSize];
    char path[kTextSize];
};

// Bounds of a walk: folders deeper than this below the top are not walked,
// and the list takes at most this many files.
constexpr long kPatchTreeMaxDepth = 10;
constexpr int kPatchTreeMaxEntries = 16384;

// Empties the list and walks folder (which ends with a slash).
void listPatches(const char* folder);
void listPatchesRec(const char* folder, long bank, long depth);
// The first entry, in list order, with this index, bank and sub-bank, copied
// into found; false when there is none.
bool selectPatch(long index, long bank, long subBank, patchEntry* found);
// Number of entries in the list.
int patchListCount();
