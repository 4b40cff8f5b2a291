#pragma once
// Token reader shared by the engine's "key = value" files (Config.ini and
// the controller maps): white space of any kind between tokens, ";" at the
// start of an entry comments out the rest of its line, words run to the
// next white space, quoted texts run from a double quote to the next one.
// Every text lands in a caller's buffer of a given size and never beyond.
#include <cstdio>

class IniScanner {
public:
    explicit IniScanner(FILE* file) : file_(file) {}

    // Skips white space and comment lines up to the next entry; false at
    // the end of the file.
    bool nextEntry();

    // Skips blanks, tabs, carriage returns and line feeds.
    void skipWhiteSpace();

    // Consumes c when it is the next character.
    bool accept(char c);

    // Reads the run of characters up to the next white space into text
    // (size bytes with the terminator). A longer word is read whole but
    // stored cut, and *cut (when given) is set. False when no word follows.
    bool readWord(char* text, int size, bool* cut = nullptr);

    // When the next character is a double quote: reads up to the next
    // double quote or the end of the file (neither stored), true when the
    // text fits into size bytes with its terminator; a longer text is read
    // through but leaves text unchanged and gives false. Without an opening
    // quote it reads the word that stands there instead, stores nothing and
    // gives false.
    bool readQuoted(char* text, int size);

private:
    FILE* file_;
};

// Integer with automatic base as strtol(text, 0) reads it ("0x" hexadecimal,
// leading 0 octal, decimal otherwise; reading stops at the first character
// that does not fit, no digits give 0), limited to the int range.
int parse_auto_base_int(const char* text);
