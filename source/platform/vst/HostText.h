#pragma once
// Texts that cross the plug-in interface: every buffer on either side has a
// fixed size (VstAbi.h), and the host's texts are C strings of unknown
// length, so every copy is bounded by the buffer it goes into.
#include <cstddef>
#include <cstring>

namespace hosttext {

// At most size - 1 characters of src into dst (size > 0), then the
// terminator; reads no more than size bytes of src.
inline void copyBounded(char* dst, std::size_t size, const char* src) {
    std::size_t n = strnlen(src, size);
    if (n >= size) n = size - 1;
    std::memmove(dst, src, n);
    dst[n] = 0;
}

}  // namespace hosttext
