#pragma once
// Writes a file so that a failure loses nothing: the text goes into a
// temporary file in the target's own folder, and only when all of it was
// written, flushed and synced does a rename put it in the target's place.
// Until then (and after any failure) the file that was there before stays
// as it was. The temporary is removed when the writer is not committed.
//
// What the user protects stays protected: a target that is a symbolic link
// is written through (the file it names is replaced, the link stays); a
// file that nobody may write, or that we may not read or write, and
// anything but a regular file are left alone (the writer has no file then).
// Temporaries that a writer killed in mid-write left beside the target are
// removed by the next write to it.
//
//   AtomicFileWriter out(path);
//   if (!out.file()) return false;
//   fprintf(out.file(), ...);
//   return out.commit();
#include <cstdio>
#include <string>

class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const char* path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // The stream to write into; null when the temporary could not be made
    // (no such folder, no permission, empty path) or the target is one the
    // writer leaves alone.
    FILE* file() const { return stream_; }

    // Ends the write: true when every byte reached the disk and the file
    // now stands under the target name; false otherwise, with the target
    // unchanged. Calling it again after the first call returns false.
    bool commit();

private:
    void abandon();

    std::string target_;
    std::string temporary_;
    FILE* stream_;
};
