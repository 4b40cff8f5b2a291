// cgfx: turns a raw picture (8-bit red, green and blue per pixel, no
// header) into a source header holding its bytes as an initialised array,
// so the picture can be compiled into a program.
//
//   cgfx filename.raw width height
//
// writes filename.h next to the input (everything from the path's last "."
// replaced by ".h") with the array named after the path cut the same way.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "mycommon/files/AtomicFileWriter.h"

namespace {

constexpr int kPixelsPerLine = 12;
// Larger pictures are no use compiled in; refusing them keeps a typo in a
// size from filling the disk.
constexpr long kMaxBytes = 64L * 1024 * 1024;

int fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "cgfx: %s%s\n", what, detail.c_str());
    return 1;
}

// A whole decimal number above 0, or -1.
long parseSize(const char* text) {
    if (!text || !*text) return -1;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno != 0 || *end != 0 || v <= 0) return -1;
    return v;
}

std::string cutAtLastDot(const std::string& path) {
    const std::string::size_type dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

bool writeHeader(std::FILE* out, const std::string& name, const std::vector<unsigned char>& bytes) {
    bool ok = std::fprintf(out, "unsigned char %s[] = {\n", name.c_str()) > 0;
    for (std::size_t i = 0; i < bytes.size() && ok; ++i) {
        ok = std::fprintf(out, "0x%.2x, ", bytes[i]) > 0;
        if (ok && (i + 1) % (3 * kPixelsPerLine) == 0) ok = std::fputc('\n', out) != EOF;
    }
    return ok && std::fprintf(out, "};\n") > 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::printf("Usage: %s filename.raw width height\n", argv[0]);
        return 0;
    }
    const std::string input = argv[1];
    const long width = parseSize(argv[2]), height = parseSize(argv[3]);
    if (width < 0 || height < 0) return fail("width and height must be whole numbers above 0", "");
    if (width > kMaxBytes / 3 / height) return fail("picture too large: ", std::string(argv[2]) + " x " + argv[3]);
    std::printf("Converting...\n");

    std::vector<unsigned char> bytes(static_cast<std::size_t>(width * height * 3));
    std::FILE* in = std::fopen(input.c_str(), "rb");
    if (!in) return fail("cannot open ", input);
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
    std::fclose(in);
    if (got != bytes.size())
        return fail("input too short: ", input + " holds " + std::to_string(got) + " of " +
                                             std::to_string(bytes.size()) + " bytes");

    const std::string name = cutAtLastDot(input);
    const std::string output = name + ".h";
    std::printf("Writing %s\n", output.c_str());
    AtomicFileWriter out(output.c_str());
    if (!out.file()) return fail("cannot create ", output);
    if (!writeHeader(out.file(), name, bytes) || !out.commit()) return fail("cannot write ", output);
    std::printf("Done!\n");
    return 0;
}
