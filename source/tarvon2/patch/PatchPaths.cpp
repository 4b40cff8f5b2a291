/*
 * Derives a display name and a sub-folder from patch file paths, and decides what a path from a
 * host chunk may become: the stored path itself when it lies plainly inside the patch folder, else
 * the patch folder joined with its file name. Each function given a buffer of at least one byte
 * empties it before any check.
 */
#include "tarvon2/patch/PatchPaths.h"

#include <cstdio>
#include <cstring>

#include "mycommon/text/TextHelpers.h"

namespace {

constexpr const char* kExtension = ".tarv";

// Returns false so a caller can empty its output and fail in one return, or after a failed copy
// through ||.
bool fail(char* out, std::size_t size) {
    if (out && size > 0) out[0] = 0;
    return false;
}

// At least one character must come before the extension: "a.tarv" (6 > 5) passes, but ".tarv"
// alone does not.
bool endsWithExtension(const char* text) {
    const std::size_t n = std::strlen(text), e = std::strlen(kExtension);
    return n > e && std::strcmp(text + n - e, kExtension) == 0;
}

// A relative path without "." or ".." parts, empty parts or control characters.
bool isPlainRelative(const char* rel) {
    // Each part runs to the next '/'. Names with a backslash or a byte below 0x20 are refused,
    // while "..." passes.
    if (*rel == 0 || *rel == '/') return false;
    for (const char* part = rel; *part;) {
        const char* end = std::strchr(part, '/');
        const std::size_t n = end ? std::size_t(end - part) : std::strlen(part);
        if (n == 0 || (n == 1 && part[0] == '.') || (n == 2 && part[0] == '.' && part[1] == '.')) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (static_cast<unsigned char>(part[i]) < 0x20 || part[i] == '\\') return false;
        if (!end) break;
        part = end + 1;
    }
    return true;
}

}  // namespace

bool patch_name_from_path(const char* path, char* name, std::size_t size) {
    if (!name || size == 0) return false;
    name[0] = 0;
    if (!path) return false;
    char copy[2048];
    if (!copy_text(copy, path)) return false;
    if (!strip_extension(copy, copy, kExtension)) return false;
    const char* slash = get_path_seperator(copy);
    if (!slash) return false;
    if (!copy_text(name, size, slash + 1)) return fail(name, size);
    return true;
}

bool patch_dir_from_path(const char* path, const char* patchDir, char* dir, std::size_t size) {
    if (!dir || size == 0) return false;
    dir[0] = 0;
    if (!path || !patchDir || !*patchDir) return false;
    // The folder is searched for anywhere in the path, not only at its start. With patchDir "/p/"
    // and path "/p/bass/a.tarv", rest is "bass/a.tarv" and its last '/' is at 4, so n = 5 and dir
    // is "bass/".
    const char* at = std::strstr(path, patchDir);
    if (!at) return false;
    const char* rest = at + std::strlen(patchDir);
    const char* lastSlash = std::strrchr(rest, '/');
    const std::size_t n = lastSlash ? std::size_t(lastSlash - rest + 1) : 0;
    if (n >= size) return false;
    std::memcpy(dir, rest, n);
    dir[n] = 0;
    return true;
}

bool chunk_path_to_patch_file(const char* stored, const char* patchDir, char* out, std::size_t size) {
    if (!out || size == 0) return false;
    out[0] = 0;
    if (!stored || !patchDir || !*patchDir) return false;
    const char* slash = std::strrchr(stored, '/');
    const char* base = slash ? slash + 1 : stored;
    if (!endsWithExtension(base)) return false;  // a file name, then ".tarv"
    const std::size_t dirLength = std::strlen(patchDir);
    const bool dirHasSlash = patchDir[dirLength - 1] == '/';
    // Already inside the patch folder.
    if (std::strncmp(stored, patchDir, dirLength) == 0) {
        const char* rel = stored + dirLength;
        if (!dirHasSlash) {
            // With patchDir "/p", a stored "/px/a.tarv" matches by letters only and is refused
            // outright; it is not taken by its file name.
            if (*rel != '/') return fail(out, size);
            ++rel;
        }
        // A relative part that is not plain falls through: with patchDir "/p/", the stored path
        // "/p/../x/a.tarv" becomes "/p/a.tarv".
        if (isPlainRelative(rel)) return copy_text(out, size, stored) || fail(out, size);
    }
    // Elsewhere (another machine, another folder): the file name in the patch folder.
    if (!isPlainRelative(base) || std::strchr(base, '/')) return fail(out, size);
    const int n = std::snprintf(out, size, "%s%s%s", patchDir, dirHasSlash ? "" : "/", base);
    // A result that would not fit in size bytes is refused rather than kept cut short.
    if (n < 0 || std::size_t(n) >= size) return fail(out, size);
    return true;
}
