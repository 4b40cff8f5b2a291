#pragma once
// Reads one folder's entries sorted by name (letter case aside first, then
// byte order), as a Mac lists a folder and as a musician expects a bank
// to read, whatever order the file system keeps; and keeps
// the chain of folders a recursive walk is inside, so that a symbolic link
// back to one of them (a loop) is not entered again.
#include <dirent.h>
#include <sys/types.h>

#include <string>
#include <vector>

class FolderReader {
public:
    enum Kind { Other = 0, File = 1, Folder = 2 };
    static constexpr int kMaxNames = 16384;   // names past this many are not listed

    explicit FolderReader(const char* folder);
    ~FolderReader();
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    bool isOpen() const { return dir != nullptr; }
    // The next entry other than "." and ".."; null at the end. Kind follows
    // symbolic links (a link to a folder is a folder).
    const char* next(Kind& kind);
    // Device and inode of the folder itself, to recognise it again.
    bool identity(dev_t& device, ino_t& inode) const;

private:
    DIR* dir;
    std::vector<std::string> names;
    size_t nextName = 0;
    char folderPath[1024];
    bool pathFits;
};

// The folders a walk is inside, from the root down (bounded by the depth
// limit), and what the whole walk has read so far. Links can make a small
// tree look endless without any loop (every level linking several times to
// the next): the walk ends once it has read kMaxReads entries, folders and
// files alike, so a scan at start-up always comes to an end.
class FolderChain {
public:
    static constexpr int kMaxDepth = 64;
    static constexpr long kMaxReads = 50000;

    // False when the folder is already on the chain (a loop), the chain is
    // full or the walk has read all it may; otherwise pushes it. Entering
    // counts as one read.
    bool enter(const FolderReader& folder);
    void leave() {
        if (depth > 0) --depth;
    }
    // Counts one entry read; false once the walk has read all it may.
    bool read() { return ++reads <= kMaxReads; }

private:
    dev_t devices[kMaxDepth];
    ino_t inodes[kMaxDepth];
    int depth = 0;
    long reads = 0;
};
