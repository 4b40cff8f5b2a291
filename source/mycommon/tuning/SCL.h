#pragma once
// Reader for Scala scale files (".scl"): a description line, the number of
// notes N and one line per degree 1..N, each a ratio p/q, a value in cents
// (written with a decimal point) or a bare integer n (the ratio n/1).
// Lines whose first character after blanks and tabs is "!" are comments.
//
// A file that cannot be read as a whole is a failure and leaves the object
// with the scale it held before: a count that is negative or beyond
// kMaxNotes, a degree line that is no valid positive ratio (a zero
// denominator included) and a file that ends before its N degrees.
#include <cstdio>
#include <vector>

class SCL {
public:
    static constexpr int kLineSize = 1024;
    static constexpr int kMaxNotes = 4096;  // larger counts are not scales we can use

    SCL();
    SCL(const SCL&) = delete;
    SCL& operator=(const SCL&) = delete;

    // Reads a Scala file; false when it cannot be opened or is malformed.
    // The complaints about a degree line or a truncated file are printed to
    // the standard output.
    bool read(const char* path);

    // Writes the description and every ratio ("%.2f") to the standard output.
    void print() const;

    // Number of notes + 1 (0 before the first successful read).
    int getCount() const { return count; }
    // Ratio of degree i (degree 0 is 1.0); 0..getCount()-1.
    float getRatio(int i) const { return ratios[static_cast<size_t>(i)]; }
    const char* getDescription() const { return description; }

private:
    // The next line that is not a comment, at most kLineSize - 1 characters
    // with its line end (the rest of a longer line is dropped); false at the
    // end of the file.
    bool read_line(char* line);

    char description[kLineSize];
    int count;
    std::vector<float> ratios;
    FILE* file;
};

// True when the first character after blanks and tabs is "!".
bool is_comment(const char* text);
