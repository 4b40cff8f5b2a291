// The patch text file: Save and Load of TarvonPatch.
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "tarvon2/patch/PatchTextReader.h"
#include "tarvon2/patch/TarvonPatch.h"
#include "mycommon/files/AtomicFileWriter.h"
#include "mycommon/files/RegularFile.h"
#include "mycommon/text/HexBlock.h"

namespace {

// Written on the version line; Load compares the version it reads against 1.2 for the legacy
// socket rule at its end.
constexpr const char* kFileVersion = "1.04";
constexpr int kLegacyMgAmountSocket = 17;  // "MG Amount CV"
constexpr int kMgAmountParameter = 31;

// Closes the file on every return from Load.
struct FileCloser {
    FILE* f;
    ~FileCloser() {
        if (f) std::fclose(f);
    }
};

}  // namespace

// Writes a version line, then sections headed "[count Word]": parameters by name and value, socket
// names, cords, states by name, and the patterns and patch info as hex blocks.
bool TarvonPatch::Save(const TarvonPatchTables& tables, const char* path) const {
    if (!path) return false;
    // Written through a temporary: a failed save leaves the old file whole.
    AtomicFileWriter out(path);
    FILE* f = out.file();
    if (!f) return false;
    char name[TarvonPatchTables::kNameSize];

    std::fprintf(f, "Version: %s\n", kFileVersion);

    const int numParameters = tables.getNumParameters();
    std::fprintf(f, "[%d Parameters]\n", numParameters);
    for (int i = 0; i < numParameters; ++i) {
        tables.getParameterName(i, name);
        std::fprintf(f, "\"%s\" = %.8f\n", name, getParameter(i));
    }

    const int numSockets = tables.getNumSockets();
    std::fprintf(f, "[%d Sockets]\n", numSockets);
    for (int i = 0; i < numSockets; ++i) {
        tables.getSocketName(i, name);
        std::fprintf(f, "Socket %d: \"%s\"\n", i, name);
    }

    // getNumConnections clamps the count into 0..128, so the loop stays inside the array.
    const int numCords = routing.getNumConnections();
    std::fprintf(f, "[%d Connections]\n", numCords);
    for (int i = 0; i < numCords; ++i)
        std::fprintf(f, "%d, %d\n", routing.connection[i].output, routing.connection[i].input);

    const int numStates = tables.getNumStates();
    std::fprintf(f, "[%d States]\n", numStates);
    for (int i = 0; i < numStates; ++i) {
        tables.getStateName(i, name);
        std::fprintf(f, "%s = %d\n", name, getState(i));
    }

    unsigned char patternBytes[kPatternBytes];
    for (int i = 0; i < kNumPatterns; ++i) patterns[i].getBytes(patternBytes + i * TarvonPattern::kByteSize);
    std::fprintf(f, "[%d Patterns]\n", kNumPatterns);
    formatted_hex_output(f, patternBytes, kPatternBytes);

    // This count is the block's byte size, 1288, not a number of entries; Load reads that many hex
    // bytes.
    std::fprintf(f, "[%d PatchInfo]\n", int(sizeof(TarvonPatchInfo)));
    formatted_hex_output(f, reinterpret_cast<const unsigned char*>(&info), sizeof(TarvonPatchInfo));

    // A full disk or a failed write is a failed save, not a success.
    return out.commit();
}

bool TarvonPatch::Load(const TarvonPatchTables& tables, const char* path) {
    if (!path) return false;
    FILE* f = open_regular_file(path);
    if (!f) return false;
    FileCloser closer{f};
    PatchTextReader in(f);

    int major = 0, minor = 0;
    // The version line may be absent; the file still loads when a known section follows.
    const bool hasVersion = in.readVersion(major, minor);
    int knownSections = 0;

    char word[PatchTextReader::kTokenSize];
    long count = 0;
    while (in.readHeader(count, word, sizeof(word))) {
        if (strcasecmp(word, "Parameters") == 0) {
            ++knownSections;
            for (long k = 0; k < count; ++k) {
                double value;
                if (!in.readParameterEntry(value)) break;
                if (!std::isfinite(value)) continue;  // keeps the default
                // Clamped like the chunk's parameters, so 1.5 stores 1.0; entries past 127 are
                // read but not stored.
                value = value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value);
                if (k < TarvonProgram::kNumSettable) setParameter(int(k), float(value));
            }
        } else if (strcasecmp(word, "Sockets") == 0) {
            ++knownSections;
            // Socket entries are only read past; their names are not matched against the tables.
            for (long k = 0; k < count; ++k)
                if (!in.readSocketEntry()) break;
        } else if (strcasecmp(word, "Connections") == 0) {
            ++knownSections;
            int stored = 0;
            for (long k = 0; k < count; ++k) {
                long output, input;
                if (!in.readConnectionEntry(output, input)) break;
                // Cords beyond the routing's room are read past, not stored.
                if (stored >= TarvonRouting::kMaxConnections) continue;
                // long may be wider than int32, so a value outside it is skipped rather than cut;
                // sanitize below drops cords to sockets that do not exist.
                if (output < INT32_MIN || output > INT32_MAX || input < INT32_MIN || input > INT32_MAX) continue;
                routing.connection[stored].output = int32_t(output);
                routing.connection[stored].input = int32_t(input);
                ++stored;
            }
            // The count becomes the number of cords kept, not the section's count.
            routing.count = stored;
        } else if (strcasecmp(word, "States") == 0) {
            ++knownSections;
            char name[PatchTextReader::kTokenSize];
            char stateName[TarvonPatchTables::kNameSize];
            for (long k = 0; k < count; ++k) {
                long value;
                if (!in.readStateEntry(name, sizeof(name), value)) break;
                const int numStates = tables.getNumStates();
                // Entries are matched by name, ignoring case, so their order is free and an
                // unknown name is ignored; a value past int32 is clamped, so 5000000000 stores
                // INT32_MAX.
                for (int s = 0; s < numStates && s < TarvonState::kNumSlots; ++s) {
                    tables.getStateName(s, stateName);
                    if (strcasecmp(name, stateName) == 0) {
                        setState(s, int(value < INT32_MIN ? INT32_MIN : (value > INT32_MAX ? INT32_MAX : value)));
                        break;
                    }
                }
            }
        } else if (strcasecmp(word, "Patterns") == 0) {
            ++knownSections;
            unsigned char bytes[kPatternBytes];
            // Starts from the current bytes, so patterns the section does not cover keep their
            // content.
            for (int i = 0; i < kNumPatterns; ++i) patterns[i].getBytes(bytes + i * TarvonPattern::kByteSize);
            // Counted in patterns before bytes, so no count overflows.
            const long stored = count < 0 ? 0 : (count > kNumPatterns ? kNumPatterns : count);
            formatted_hex_input(f, bytes, stored * long(TarvonPattern::kByteSize));
            // Patterns beyond the memory's 128 are read past.
            const long beyond = count - stored;
            // A count of 200 stores 128 patterns and skips 72 × 132 = 9504 hex bytes.
            if (beyond > 0)
                in.skipHexBytes(beyond > LONG_MAX / TarvonPattern::kByteSize ? LONG_MAX
                                                                              : beyond * long(TarvonPattern::kByteSize));
            for (int i = 0; i < kNumPatterns; ++i) {
                patterns[i].setBytes(bytes + i * TarvonPattern::kByteSize);
                // Every pattern is checked, since the hex bytes are taken without range tests.
                patterns[i].Check();
            }
        } else if (strcasecmp(word, "PatchInfo") == 0 || strcasecmp(word, "Patch") == 0) {
            ++knownSections;
            if (strcasecmp(word, "Patch") == 0) in.skipToken();  // the older "[N Patch Info]"
            info.clear();
            // The info is reset first; a byte count outside 1..1288 leaves it reset and its hex is
            // not read.
            if (count > 0 && count <= long(sizeof(TarvonPatchInfo))) {
                TarvonPatchInfo read = info;
                formatted_hex_input(f, reinterpret_cast<unsigned char*>(&read), count);
                read.terminate();
                info = read;
            }
        }
        // Any other word consumes nothing: the next header read meets its
        // first entry and the reading ends there.
    }
    // With no version line and no known section this is no patch file; with a version line it
    // loads even without sections.
    if (!hasVersion && knownSections == 0) return false;

    // Run after all sections, so cords are checked against the socket kinds and the two indexing
    // states are clamped whatever the section order.
    routing.sanitize(tables);
    states.sanitize();

    // In files of version 1.0 to 1.2, a cord into socket 17 sets parameter 31 to 1.0.
    if (hasVersion && major == 1 && minor <= 2) {
        for (int i = 0; i < routing.getNumConnections(); ++i)
            if (routing.connection[i].input == kLegacyMgAmountSocket) {
                setParameter(kMgAmountParameter, 1.0f);
                break;
            }
    }
    return true;
}
