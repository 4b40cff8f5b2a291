/*
 * Opens a path for stdio reading only after checking, on the opened descriptor, that it is a
 * regular file within maxBytes.
 */
#include "mycommon/files/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FILE* open_regular_file(const char* path, const char* mode, long long maxBytes) {
    if (path == nullptr || path[0] == '\0') return nullptr;
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes) {
        ::close(fd);
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    // The non-blocking flag needed only for the open is cleared, so stdio reads block normally.
    if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE* file = ::fdopen(fd, mode ? mode : "r");
    // On success the FILE owns the descriptor, and fclose closes both.
    if (file == nullptr) ::close(fd);
    return file;
}
