#pragma once
#include <cstdio>

// Token reading for the patch text file: any white space between tokens,
// every text bounded by its buffer, every loop ended by the end of the file.
// An entry that does not match leaves the reader before its first unmatched
// character, so the next header read fails there and the reading ends.
class PatchTextReader {
public:
    static constexpr int kTokenSize = 1024;

    explicit PatchTextReader(FILE* file) : f(file) {}

    // "Version:" at the very start, then "<major>.<minor>". Without it the
    // reader goes back to the start of the file and returns false.
    bool readVersion(int& major, int& minor);
    // "[", a number, a word of letters and (directly after the word) "]".
    // True when at least the number was read; the word may be empty.
    bool readHeader(long& count, char* word, int wordSize);

    bool readParameterEntry(double& value);     // "name" = number
    bool readSocketEntry();                     // Socket n: "name"
    bool readConnectionEntry(long& output, long& input);  // a, b
    bool readStateEntry(char* name, int nameSize, long& value);  // Name = n

    // The next white-space delimited token, read past.
    void skipToken();
    // Reads past the lines of a hex block of count bytes.
    void skipHexBytes(long count);

private:
    static constexpr char kNoQuote = '\x01';

    void skipSpace();
    bool expect(char c);
    bool readInteger(long& value);
    bool readNumber(double& value);
    bool readQuoted(char* text, int size);
    bool readLetters(char* text, int size);
    int readToken(char* text, int size);

    FILE* f;
};
