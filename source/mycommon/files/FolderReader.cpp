/*
 * Lists a folder's names once, at construction, and sorts them ignoring case, with byte order
 * breaking ties. next then hands the names out one at a time, with each one's kind taken from
 * stat. FolderChain stores the device and inode of every folder a walk has entered, so a folder
 * already on the chain is refused, and it also counts reads against a limit for the whole walk.
 */
#include "mycommon/files/FolderReader.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

FolderReader::FolderReader(const char* folder) : dir(nullptr), pathFits(false) {
    folderPath[0] = 0;
    if (!folder) return;
    int n = std::snprintf(folderPath, sizeof(folderPath), "%s", folder);
    // A path that would be cut short is not opened, and the reader stays closed, which isOpen
    // reports.
    pathFits = n >= 0 && n < int(sizeof(folderPath));
    if (pathFits) dir = opendir(folderPath);
    if (!dir) return;
    while (struct dirent* e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        // Entries past kMaxNames are dropped, so a huge folder lists only the first names readdir
        // returned.
        if (names.size() >= size_t(kMaxNames)) break;
        names.emplace_back(e->d_name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int c = strcasecmp(a.c_str(), b.c_str());
        // Names equal apart from case, such as "A" and "a", fall back to byte order, so "A" comes
        // first and the order never depends on readdir.
        return c != 0 ? c < 0 : a < b;
    });
}

FolderReader::~FolderReader() {
    if (dir) closedir(dir);
}

const char* FolderReader::next(Kind& kind) {
    if (!dir || nextName >= names.size()) return nullptr;
    const char* name = names[nextName++].c_str();
    // Kind stays Other when the full path does not fit or stat fails, for example on a dangling
    // link.
    kind = Other;
    char full[2048];
    int n = std::snprintf(full, sizeof(full), "%s/%s", folderPath, name);
    struct stat st;
    if (n > 0 && n < int(sizeof(full)) && stat(full, &st) == 0) {
        if (S_ISDIR(st.st_mode)) kind = Folder;
        else if (S_ISREG(st.st_mode)) kind = File;
    }
    return name;
}

bool FolderReader::identity(dev_t& device, ino_t& inode) const {
    struct stat st;
    if (!dir || fstat(dirfd(dir), &st) != 0) return false;
    device = st.st_dev;
    inode = st.st_ino;
    return true;
}

bool FolderChain::enter(const FolderReader& folder) {
    dev_t device;
    ino_t inode;
    // read() runs first, so even a refused enter uses up one of the walk's reads.
    if (!read() || depth >= kMaxDepth || !folder.identity(device, inode)) return false;
    // A loop is found by a linear search over the folders currently on the chain, at most
    // kMaxDepth of them.
    for (int i = 0; i < depth; ++i)
        if (devices[i] == device && inodes[i] == inode) return false;
    devices[depth] = device;
    inodes[depth] = inode;
    ++depth;
    return true;
}
