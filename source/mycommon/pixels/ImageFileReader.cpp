#include "mycommon/pixels/ImageFileReader.h"

#include <sys/stat.h>

#include <cstring>
#include <limits>

#include "mycommon/files/RegularFile.h"

ImageFileReader::ImageFileReader(const char* path) {
    if (!path || !*path) return;
    // Only regular files: a pipe or a device has no size to check against
    // (the size limit is the reader's own).
    file = open_regular_file(path, "rb", std::numeric_limits<long long>::max());
    if (!file) return;
    struct stat info;
    if (fstat(fileno(file), &info) != 0) {
        std::fclose(file);
        file = nullptr;
        return;
    }
    size = static_cast<std::uint64_t>(info.st_size);
}

ImageFileReader::ImageFileReader(const unsigned char* data, std::size_t n) : bytes(data), size(data ? n : 0) {
    static const unsigned char none = 0;
    if (!bytes && n == 0) bytes = &none;   // an empty block is still something to read
}

ImageFileReader::~ImageFileReader() {
    if (file) std::fclose(file);
}

bool ImageFileReader::read(void* out, std::size_t n) {
    if (!isOpen() || n > remaining()) return false;
    if (bytes) {
        if (n) std::memcpy(out, bytes + position, n);
        position += n;
        return true;
    }
    if (n && std::fread(out, 1, n, file) != n) {
        position = size;
        return false;
    }
    position += n;
    return true;
}
