#pragma once
// Watches what the calling thread does while a watch scope is open: this
// test binary defines the C library's locking, waiting, allocating and
// shared-random functions itself, so every call the engine makes to one of
// them passes through here first (the real function then runs as usual).
// A call on a watched thread is counted and its function's name kept.
//
// The C library's rand() takes a process-wide lock inside the library,
// where no one can interpose it, so rand() and its relatives are watched
// by name. Under AddressSanitizer the sanitizer owns the allocator and
// allocations are not watched.

namespace audiowatch {

class Scope {
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

// Calls counted on watched threads since the last reset.
int count();
// The distinct function names among them, comma-separated ("" for none).
const char* names();
void reset();
// Whether allocations are watched in this build.
bool watchesAllocation();

}  // namespace audiowatch
