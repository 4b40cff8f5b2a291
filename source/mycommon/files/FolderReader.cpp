#include "mycommon/files/FolderReader.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

FolderReader::FolderReader(const char* folder) : dir(nullptr), pathFits(false) {
    folderPath[0] = 0;
    if (!folder) return;
    int n = std::snprintf(folderPath, sizeof(folderPath), "%s", folder);
    pathFits = n >= 0 && n < int(sizeof(folderPath));
    if (pathFits) dir = opendir(folderPath);
}

FolderReader::~FolderReader() {
    if (dir) closedir(dir);
}

const char* FolderReader::next(Kind& kind) {
    if (!dir) return nullptr;
    while (struct dirent* e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        kind = Other;
        char full[2048];
        int n = std::snprintf(full, sizeof(full), "%s/%s", folderPath, e->d_name);
        struct stat st;
        if (n > 0 && n < int(sizeof(full)) && stat(full, &st) == 0) {
            if (S_ISDIR(st.st_mode)) kind = Folder;
            else if (S_ISREG(st.st_mode)) kind = File;
        }
        return e->d_name;
    }
    return nullptr;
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
    if (!read() || depth >= kMaxDepth || !folder.identity(device, inode)) return false;
    for (int i = 0; i < depth; ++i)
        if (devices[i] == device && inodes[i] == inode) return false;
    devices[depth] = device;
    inodes[depth] = inode;
    ++depth;
    return true;
}
