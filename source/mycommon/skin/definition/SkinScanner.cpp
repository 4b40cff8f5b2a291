/*
 * Turns a skin file into tokens with one character of lookahead: get hands out the pending
 * character or reads a new one that counts toward kMaxBytes, and peek fills the pending slot.
 * Every reader above builds on those two. Statement readers skip blanks first, and the Next
 * variants require a comma before the number, so a statement's numbers are read as First, then
 * Next, in order.
 */
#include "mycommon/skin/definition/SkinScanner.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

int SkinScanner::get() {
    // A character peeked earlier is handed out first; it was already counted when the file gave
    // it.
    if (hasPending) {
        hasPending = false;
        return pending;
    }
    // After kMaxBytes characters the file reads as ended, even if more follow.
    if (consumed >= kMaxBytes) return EOF;
    const int c = std::fgetc(file);
    if (c != EOF) ++consumed;
    return c;
}

int SkinScanner::peek() {
    if (!hasPending) {
        // Peeking twice in a row reads the file only once.
        pending = get();
        hasPending = true;
    }
    return pending;
}

bool SkinScanner::skipSpace() {
    while (isSpace(peek())) get();
    return peek() != EOF;
}

void SkinScanner::skipLine() {
    for (int c = get(); c != EOF && c != '\n'; c = get()) {
    }
}

bool SkinScanner::readWord(char* text, std::size_t capacity) {
    std::size_t stored = 0;
    bool any = false;
    // Characters past capacity - 1 are still taken, so the next read starts after the whole word.
    for (int c = peek(); c != EOF && !isSpace(c); c = peek()) {
        get();
        any = true;
        if (stored + 1 < capacity) text[stored++] = static_cast<char>(c);
    }
    // With capacity 0 nothing is stored, not even the terminator.
    if (capacity > 0) text[stored] = 0;
    skipSpace();
    return any;
}

bool SkinScanner::readQuoted(char* text, std::size_t capacity) {
    // The opening character is taken even when it is not a quote.
    if (get() != '"') return false;
    std::size_t stored = 0;
    for (int c = get(); c != EOF && c != '"'; c = get())
        if (stored + 1 < capacity) text[stored++] = static_cast<char>(c);
    if (capacity > 0) text[stored] = 0;
    return true;
}

bool SkinScanner::comma() {
    skipSpace();
    if (peek() != ',') return false;
    get();
    return true;
}

bool SkinScanner::parseInt(long& value) {
    skipSpace();
    bool negative = false;
    // Only one sign is accepted. A sign with no digit after it is still taken, and false is
    // returned.
    if (peek() == '+' || peek() == '-') negative = get() == '-';
    if (!isDigit(peek())) return false;
    std::int64_t magnitude = 0;
    bool tooLarge = false;
    while (isDigit(peek())) {
        magnitude = magnitude * 10 + (get() - '0');
        // Clamping keeps the 64-bit product from overflowing however many digits follow:
        // -2147483648 passes, 2147483648 fails the INT32_MAX test, and 99999999999 fails through
        // tooLarge.
        if (magnitude > 0x80000000LL) {   // keep reading the digits, but remember
            tooLarge = true;
            magnitude = 0x80000000LL;
        }
    }
    const std::int64_t v = negative ? -magnitude : magnitude;
    if (tooLarge || v > INT32_MAX || v < INT32_MIN) return false;
    value = static_cast<long>(v);
    return true;
}

bool SkinScanner::parseFloat(double& value) {
    skipSpace();
    // Characters past the 63rd are taken from the file but not kept.
    char digits[64];
    std::size_t n = 0;
    const auto keep = [&](int c) {
        if (n + 1 < sizeof digits) digits[n++] = static_cast<char>(c);
    };
    bool any = false;
    if (peek() == '+' || peek() == '-') keep(get());
    while (isDigit(peek())) {
        keep(get());
        any = true;
    }
    if (peek() == '.') {
        keep(get());
        while (isDigit(peek())) {
            keep(get());
            any = true;
        }
    }
    // A lone sign or point is no number: "-." returns false with both characters taken.
    if (!any) return false;
    // An exponent without digits stays in the text, and strtod stops before the 'e', so "1e" gives
    // 1.
    if (peek() == 'e' || peek() == 'E') {
        keep(get());
        if (peek() == '+' || peek() == '-') keep(get());
        while (isDigit(peek())) keep(get());
    }
    digits[n] = 0;
    const double v = std::strtod(digits, nullptr);
    // An exponent too large, e.g. 1e999, gives infinity, which is refused.
    if (!std::isfinite(v)) return false;
    value = v;
    return true;
}

bool SkinScanner::readFirstInt(long& value) { return parseInt(value); }
bool SkinScanner::readNextInt(long& value) { return comma() && parseInt(value); }
bool SkinScanner::readFirstFloat(double& value) { return parseFloat(value); }
bool SkinScanner::readNextFloat(double& value) { return comma() && parseFloat(value); }
