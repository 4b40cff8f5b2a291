/*
 * Parses a Scala scale into local buffers and copies them into the object only after every line
 * was accepted. read opens the file, read_line skips comment lines and drops the tail of over-long
 * lines, and parse_degree turns each degree line into a ratio. print and the getters use the
 * committed description, count and ratios; the file member is open only during read.
 */
#include "mycommon/tuning/SCL.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "mycommon/files/RegularFile.h"

namespace {

const char* skip_blanks(const char* p) {
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

// 3.0e38 stays below the float maximum, so the value survives narrowing to float.
bool usable_ratio(double r) { return std::isfinite(r) && r > 0.0 && r <= 3.0e38; }

// An integer in decimal at p; false when there are no digits or it overflows.
bool read_integer(const char* p, long long* value, const char** end) {
    char* stop = nullptr;
    // strtoll only sets errno on overflow, so a stale ERANGE must be cleared first.
    errno = 0;
    long long v = std::strtoll(p, &stop, 10);
    if (stop == p || errno == ERANGE) return false;
    *value = v;
    *end = stop;
    return true;
}

// One degree line: "p/q" (blanks around "/" allowed), a value in cents
// written with a decimal point, or a bare integer. Text after the value
// is a comment of the line.
bool parse_degree(const char* line, float* ratio) {
    const char* p = skip_blanks(line);
    long long whole = 0;
    const char* after = p;
    const bool has_integer = read_integer(p, &whole, &after);
    if (has_integer) {
        const char* s = skip_blanks(after);
        if (*s == '/') {
            long long denominator = 0;
            const char* rest = nullptr;
            if (!read_integer(skip_blanks(s + 1), &denominator, &rest) || denominator == 0) return false;
            // Both parts become float before dividing, so 3/2 gives 1.5; a sign on either part
            // gives a negative ratio that usable_ratio rejects.
            const double r = static_cast<double>(static_cast<float>(whole) / static_cast<float>(denominator));
            if (!usable_ratio(r)) return false;
            *ratio = static_cast<float>(r);
            return true;
        }
    }
    char* stop = nullptr;
    const double cents = std::strtod(p, &stop);
    const bool numeric_start = (*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.';
    // Only a number with a decimal point counts as cents: "100.0" gives 2^(100/1200), about
    // 1.0595, while "100" falls through to the integer case as ratio 100.
    if (numeric_start && stop != p && std::memchr(p, '.', static_cast<size_t>(stop - p)) != nullptr) {
        const double r = std::pow(2.0, cents / 1200.0);
        if (!usable_ratio(r)) return false;
        *ratio = static_cast<float>(r);
        return true;
    }
    if (has_integer && usable_ratio(static_cast<double>(whole))) {
        *ratio = static_cast<float>(whole);
        return true;
    }
    return false;
}

}  // namespace

bool is_comment(const char* text) { return *skip_blanks(text) == '!'; }

SCL::SCL() : count(0), file(nullptr) { description[0] = '\0'; }

bool SCL::read_line(char* line) {
    for (;;) {
        if (std::fgets(line, kLineSize, file) == nullptr) return false;
        const size_t length = std::strlen(line);
        // Without a line feed at its end the line filled the buffer; the rest up to the next line
        // feed is consumed so it is not read as a line of its own.
        if (length > 0 && line[length - 1] != '\n') {
            int c;
            while ((c = std::fgetc(file)) != EOF && c != '\n') {
            }
        }
        if (!is_comment(line)) return true;
    }
}

bool SCL::read(const char* path) {
    file = open_regular_file(path);
    if (file == nullptr) return false;

    char line[kLineSize];
    char new_description[kLineSize];
    std::vector<float> new_ratios;
    int new_count = 0;
    bool ok = read_line(new_description);
    if (ok) {
        ok = read_line(line);
    }
    long long notes = -1;
    if (ok) {
        const char* end = nullptr;
        ok = read_integer(skip_blanks(line), &notes, &end) && notes >= 0 && notes <= kMaxNotes;
    }
    if (ok) {
        // Slot 0 holds the unison 1.0, so 12 notes give a count of 13.
        new_count = static_cast<int>(notes) + 1;
        new_ratios.assign(static_cast<size_t>(new_count), 0.0f);
        new_ratios[0] = 1.0f;
        int i = 1;
        while (i < new_count && read_line(line)) {
            if (!parse_degree(line, &new_ratios[static_cast<size_t>(i)])) {
                std::printf("unknown line format\n %s", line);
                ok = false;
                break;
            }
            ++i;
        }
        if (ok && i < new_count) {
            std::printf("Warning could not read all the notes.\nFile truncated?\n");
            ok = false;
        }
    }
    std::fclose(file);
    file = nullptr;
    if (!ok) return false;

    std::memcpy(description, new_description, sizeof description);
    count = new_count;
    ratios.swap(new_ratios);
    return true;
}

void SCL::print() const {
    std::printf("%s", description);
    for (int i = 0; i < count; ++i) std::printf("%.2f\n", static_cast<double>(ratios[static_cast<size_t>(i)]));
}
