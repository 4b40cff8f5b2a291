#pragma once
// Reads the tokens of one skin definition file: words, quoted texts and
// numbers, with the comma that separates the parts of a statement. Every
// text is cut to the caller's buffer, and a file is read for at most
// kMaxBytes, so no input can overflow a field or keep the reader busy for
// ever (a device or an endless file ends like a file that ends there).
#include <cstddef>
#include <cstdio>

class SkinScanner {
public:
    static constexpr long kMaxBytes = 16L * 1024 * 1024;

    explicit SkinScanner(FILE* file) : file(file) {}
    SkinScanner(const SkinScanner&) = delete;
    SkinScanner& operator=(const SkinScanner&) = delete;

    // Skips blanks, tabs, line feeds and carriage returns. False at the end.
    bool skipSpace();
    // The next character without taking it; EOF at the end.
    int peek();
    // Skips the rest of the line, its line feed included.
    void skipLine();

    // The longest run of non-blank characters, cut to capacity - 1 (the
    // rest of a longer word is read and dropped), then the blanks after it.
    // False when there is no word.
    bool readWord(char* text, std::size_t capacity);

    // A double quote, the text up to the next double quote or the end of
    // the file, cut to capacity - 1 characters. Without a double quote the
    // character in its place is taken and nothing is stored: false.
    bool readQuoted(char* text, std::size_t capacity);

    // The first number of a statement: blanks, then a signed decimal
    // integer. False when there is none or it does not fit 32 bits.
    bool readFirstInt(long& value);
    // A further number: blanks, a comma, blanks, then the integer.
    bool readNextInt(long& value);
    // The same for decimal fractions (LED colours); false also for a
    // number too large to be finite.
    bool readFirstFloat(double& value);
    bool readNextFloat(double& value);

private:
    int get();
    bool isSpace(int c) const { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    bool isDigit(int c) const { return c >= '0' && c <= '9'; }
    bool comma();
    bool parseInt(long& value);
    bool parseFloat(double& value);

    FILE* file;
    long consumed = 0;
    int pending = EOF;
    bool hasPending = false;
};
