#pragma once
// String and file helpers shared by every text-file reader and writer.
// They keep no state.

#include <cstddef>
#include <cstdio>

// Backslashes to slashes, in place; returns the text's length.
int check_path(char* path);

// Reads one character; when it is a double quote, copies the characters up
// to the next double quote or the end of the file into text and terminates
// it. At most capacity - 1 characters are stored; the rest of an over-long
// string is consumed but dropped. Returns the number of characters read
// inside the quotes (0 without an opening quote, text then untouched).
int read_quoted_string(FILE* file, char* text, size_t capacity);
template <size_t N>
int read_quoted_string(FILE* file, char (&text)[N]) {
    return read_quoted_string(file, text, N);
}

// Copies src into dst (dstSize bytes), then cuts dst at the first occurrence
// of pattern; returns where it cut, or null when pattern does not occur.
char* strip_extension(char* dst, size_t dstSize, const char* src, const char* pattern);
template <size_t N>
char* strip_extension(char (&dst)[N], const char* src, const char* pattern) {
    return strip_extension(dst, N, src, pattern);
}

// The last slash of the text, null when there is none.
char* get_path_seperator(char* path);

// Scanning from the end: the n-th separator (slash or backslash); with fewer
// than n, the first separator of the text; null when there is none or n <= 0.
char* find_path_seperator(char* path, int n);

// Every occurrence of from becomes to, in place.
void replaceChars(char* text, char from, char to);

// Below 1 s "%5.1f ms" of the milliseconds, else "%5.1f s"; text holds at least 32 bytes.
void timeunits(float seconds, char* text);

// The file's length; the position is back at the start afterwards.
int GetFileLength(FILE* file);

// Up to 80 characters of one line into text, stopping at the end of the file,
// a line feed or a carriage return; no terminator is written. Null at the end
// of the file, otherwise text.
char* mygets(FILE* file, char* text);

// From a pattern file name: the number near "step" into steps (1..64) and
// 1 into triplet when the name contains "triplet"; otherwise untouched.
void readFilenameInfo(const char* name, int* steps, int* triplet);

// Copies at most size - 1 characters of src and terminates dst (size > 0);
// reads no more than size bytes of src. True when the whole text fitted.
bool copy_text(char* dst, size_t size, const char* src);
template <size_t N>
bool copy_text(char (&dst)[N], const char* src) {
    return copy_text(dst, N, src);
}
