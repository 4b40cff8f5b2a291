/*
 * Reads the patch text file token by token from a stdio stream. Each small reader consumes what it
 * matches and pushes back the one character that stopped it, so the next read starts there. Entry
 * readers chain skipSpace, these readers and expect, and return false at the first mismatch with
 * the rest of the entry unread.
 */
#include "tarvon2/patch/PatchTextReader.h"

#include "mycommon/text/TextHelpers.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

bool isSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

void PatchTextReader::skipSpace() {
    int c;
    while ((c = std::fgetc(f)) != EOF && isSpace(c)) {
    }
    if (c != EOF) std::ungetc(c, f);
}

bool PatchTextReader::expect(char wanted) {
    int c = std::fgetc(f);
    if (c == wanted) return true;
    if (c != EOF) std::ungetc(c, f);
    return false;
}

bool PatchTextReader::readInteger(long& value) {
    int c = std::fgetc(f);
    bool negative = false;
    // A sign with no digit after it stays consumed; only the following character is pushed back.
    if (c == '-' || c == '+') {
        negative = c == '-';
        c = std::fgetc(f);
    }
    if (c == EOF || !std::isdigit(c)) {
        if (c != EOF) std::ungetc(c, f);
        return false;
    }
    long v = 0;
    while (c != EOF && std::isdigit(c)) {
        // Once v reaches LONG_MAX / 10 it stays there while the remaining digits are read past, so
        // 30 digits give LONG_MAX / 10. The minus sign is applied after that.
        if (v < LONG_MAX / 10) v = v * 10 + (c - '0');  // saturates on absurd lengths
        else v = LONG_MAX / 10;
        c = std::fgetc(f);
    }
    if (c != EOF) std::ungetc(c, f);
    value = negative ? -v : v;
    return true;
}

bool PatchTextReader::readNumber(double& value) {
    char text[64];
    int n = 0;
    int c;
    // Gathers every character that may belong to a number and keeps at most 63. strtod then parses
    // the front: "1-2" gives 1 with "-2" read past, and a lone "-" gives false.
    while ((c = std::fgetc(f)) != EOF && (std::isdigit(c) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) {
        if (n < int(sizeof(text)) - 1) text[n++] = char(c);
    }
    if (c != EOF) std::ungetc(c, f);
    text[n] = 0;
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text;
}

bool PatchTextReader::readQuoted(char* text, int size) {
    // read_quoted_string leaves the text untouched without an opening quote.
    text[0] = kNoQuote;
    int n = read_quoted_string(f, text, size_t(size));
    // The marker in text[0] shows whether the helper wrote anything, so a zero count still counts
    // as read once the marker has been replaced.
    return n > 0 || text[0] != kNoQuote;
}

bool PatchTextReader::readLetters(char* text, int size) {
    int n = 0;
    int c;
    while ((c = std::fgetc(f)) != EOF && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
        if (n < size - 1) text[n++] = char(c);
    }
    if (c != EOF) std::ungetc(c, f);
    text[n] = 0;
    return n > 0;
}

// Returns the token's full length even when only size - 1 characters fit. With a null buffer it
// only reads past and counts.
int PatchTextReader::readToken(char* text, int size) {
    skipSpace();
    int n = 0;
    int c;
    while ((c = std::fgetc(f)) != EOF && !isSpace(c)) {
        if (text && n < size - 1) text[n] = char(c);
        ++n;
    }
    if (c != EOF) std::ungetc(c, f);
    if (text && size > 0) text[n < size - 1 ? n : size - 1] = 0;
    return n;
}

bool PatchTextReader::readVersion(int& major, int& minor) {
    char head[9] = {0};
    bool ok = std::fread(head, 1, 8, f) == 8 && std::strcmp(head, "Version:") == 0;
    long a = 0, b = 0;
    if (ok) {
        skipSpace();
        ok = readInteger(a) && expect('.') && readInteger(b);
    }
    if (!ok) {
        // Clears the end-of-file or error flag so that, after the rewind, the stream reads again
        // from its first byte.
        std::clearerr(f);
        std::fseek(f, 0, SEEK_SET);
        return false;
    }
    major = int(a < INT_MIN ? INT_MIN : (a > INT_MAX ? INT_MAX : a));
    minor = int(b < INT_MIN ? INT_MIN : (b > INT_MAX ? INT_MAX : b));
    return true;
}

bool PatchTextReader::readHeader(long& count, char* word, int wordSize) {
    word[0] = 0;
    skipSpace();
    if (!expect('[')) return false;
    skipSpace();
    if (!readInteger(count)) return false;
    skipSpace();
    // "]" is only looked for after a word, so "[3]" returns true with count 3, an empty word and
    // "]" still unread.
    if (readLetters(word, wordSize)) expect(']');
    return true;
}

bool PatchTextReader::readParameterEntry(double& value) {
    char name[kTokenSize];
    skipSpace();
    if (!readQuoted(name, sizeof(name))) return false;
    skipSpace();
    if (!expect('=')) return false;
    skipSpace();
    return readNumber(value);
}

bool PatchTextReader::readSocketEntry() {
    char text[kTokenSize];
    long index;
    skipSpace();
    if (!readLetters(text, sizeof(text))) return false;
    skipSpace();
    if (!readInteger(index)) return false;
    skipSpace();
    if (!expect(':')) return false;
    skipSpace();
    // Only the shape is checked: the word and the quoted name share one buffer and are both
    // dropped.
    return readQuoted(text, sizeof(text));
}

bool PatchTextReader::readConnectionEntry(long& output, long& input) {
    skipSpace();
    if (!readInteger(output)) return false;
    skipSpace();
    if (!expect(',')) return false;
    skipSpace();
    return readInteger(input);
}

bool PatchTextReader::readStateEntry(char* name, int nameSize, long& value) {
    skipSpace();
    int n = 0;
    int c;
    // The name ends at white space or '=', so "Name=5" and "Name = 5" both read.
    while ((c = std::fgetc(f)) != EOF && !isSpace(c) && c != '=') {
        if (n < nameSize - 1) name[n++] = char(c);
    }
    if (c != EOF) std::ungetc(c, f);
    name[n] = 0;
    if (n == 0) return false;
    skipSpace();
    if (!expect('=')) return false;
    skipSpace();
    return readInteger(value);
}

void PatchTextReader::skipToken() { readToken(nullptr, 0); }

void PatchTextReader::skipHexBytes(long count) {
    while (count > 0 && readToken(nullptr, 0) > 0) count -= 16;
}

