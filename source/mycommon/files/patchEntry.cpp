/*
 * Builds a process-wide list of ".tarv" files by walking a folder tree. The walk collects into a
 * local vector without holding the lock, and only the final insert or swap, and each lookup or
 * count, takes the mutex. A folder's bank number is its position among its parent's sub-folders,
 * and a file's index is its position among that folder's patch files.
 */
#include "mycommon/files/patchEntry.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "mycommon/files/FolderReader.h"
#include "mycommon/text/TextHelpers.h"

patchEntry::patchEntry() : index(0), bank(0), subBank(0) {
    // The buffers are zeroed so that every byte of the fixed arrays is defined, not just the text.
    std::memset(name, 0, sizeof(name));
    std::memset(path, 0, sizeof(path));
}

patchEntry::patchEntry(int i, int b, int s, const char* n, const char* p) : index(i), bank(b), subBank(s) {
    std::memset(name, 0, sizeof(name));
    std::memset(path, 0, sizeof(path));
    copy_text(name, n ? n : "");
    copy_text(path, p ? p : "");
}

patchEntry::patchEntry(const patchEntry& other) : index(other.index), bank(other.bank), subBank(other.subBank) {
    std::memcpy(name, other.name, sizeof(name));
    std::memcpy(path, other.path, sizeof(path));
}

patchEntry& patchEntry::operator=(const patchEntry& other) {
    index = other.index;
    bank = other.bank;
    subBank = other.subBank;
    copy_text(name, other.name);
    copy_text(path, other.path);
    return *this;
}

namespace {

// Function-local statics are built on first use, and that construction is thread-safe in C++11 and
// later.
std::mutex& listMutex() {
    static std::mutex m;
    return m;
}

std::vector<patchEntry>& patchList() {
    static std::vector<patchEntry> list;
    return list;
}

bool endsWithPatchExtension(const char* name) {
    const char* dot = std::strrchr(name, '.');
    // The test is case-sensitive and looks only at the last dot: "a.TARV" and "a.tarv.bak" are not
    // patches.
    return dot && std::strcmp(dot, ".tarv") == 0;
}

void walk(const char* folder, long bank, long depth, FolderChain& chain, std::vector<patchEntry>& out) {
    if (!folder || depth > kPatchTreeMaxDepth) return;
    FolderReader reader(folder);
    if (!reader.isOpen() || !chain.enter(reader)) return;
    int folderCounter = 0;
    int fileCounter = 0;
    FolderReader::Kind kind;
    while (const char* name = reader.next(kind)) {
        // Stops once the list is full or the chain's read limit is reached; out may already hold
        // entries from enclosing folders.
        if (int(out.size()) >= kPatchTreeMaxEntries || !chain.read()) break;
        if (kind == FolderReader::Folder) {
            char sub[1024];
            // folder ends with a slash, so the name is joined directly and a new slash is added
            // for the next level.
            int n = std::snprintf(sub, sizeof(sub), "%s%s/", folder, name);
            if (n > 0 && n < int(sizeof(sub))) walk(sub, folderCounter, depth + 1, chain, out);
            // The counter rises even when the path does not fit or the walk is refused, so a
            // sub-folder's bank stays its sorted position. Example: the third sub-folder's files
            // get bank 2.
            ++folderCounter;
        } else if (kind == FolderReader::File && endsWithPatchExtension(name)) {
            // A name or folder that does not fit its field is left out rather than cut.
            if (std::strlen(name) >= size_t(patchEntry::kTextSize) || std::strlen(folder) >= size_t(patchEntry::kTextSize))
                continue;
            out.emplace_back(fileCounter, int(bank), 0, name, folder);
            // Only listed patch files raise the index, so a folder's patches are numbered 0, 1, 2
            // and so on.
            ++fileCounter;
        }
    }
    chain.leave();
}

}  // namespace

void listPatchesRec(const char* folder, long bank, long depth) {
    std::vector<patchEntry> found;
    FolderChain chain;
    // The starting depth counts toward kPatchTreeMaxDepth, and the result is appended to whatever
    // the list already holds.
    walk(folder, bank, depth, chain, found);
    std::lock_guard<std::mutex> lock(listMutex());
    patchList().insert(patchList().end(), found.begin(), found.end());
}

void listPatches(const char* folder) {
    std::vector<patchEntry> found;
    FolderChain chain;
    walk(folder, 0, 0, chain, found);
    std::lock_guard<std::mutex> lock(listMutex());
    // The swap replaces the list in one step under the lock, and the old entries are freed when
    // found goes out of scope.
    patchList().swap(found);
}

bool selectPatch(long index, long bank, long subBank, patchEntry* found) {
    std::lock_guard<std::mutex> lock(listMutex());
    for (const patchEntry& e : patchList())
        if (e.getIndex() == index && e.getBank() == bank && e.getSubBank() == subBank) {
            // The copy is made while the lock is held, so a rebuild on another thread cannot
            // change it halfway.
            if (found) *found = e;
            return true;
        }
    return false;
}

int patchListCount() {
    std::lock_guard<std::mutex> lock(listMutex());
    return int(patchList().size());
}
