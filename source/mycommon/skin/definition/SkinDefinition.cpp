/*
 * Parses a skin text file into the entry table, the skin name, offsets, blend mode, colours and
 * version. Parse resets the definition and starts parseFile with a fresh include budget. parseFile
 * reads word by word through SkinScanner: it handles a keyword first and otherwise looks the word
 * up in the element table given to set_token_tab. appendEntry then adds the shifted, range-checked
 * rectangle. An INCLUDE resets the definition and parses the named file recursively. Lookups by
 * identifier return the first matching entry.
 */
#include "mycommon/skin/definition/SkinDefinition.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "mycommon/files/RegularFile.h"
#include "mycommon/skin/definition/SkinScanner.h"
#include "mycommon/text/TextHelpers.h"

namespace {

enum class Keyword { None, Name, Crossfade, BlendMode, TransparentColor, Offset, CableType, CableTint, Include,
                     LedColor, Version };

// Keywords are matched before the element table, in this order.
Keyword keywordOf(const char* word) {
    // Keywords are checked before token_lookup, so an element name that equals a keyword can never
    // start an element line.
    static const struct {
        const char* text;
        Keyword keyword;
    } table[] = {
        {"NAME", Keyword::Name},         {"CROSSFADE", Keyword::Crossfade},
        {"BLENDMODE", Keyword::BlendMode}, {"TRANSPARENTCOLOR", Keyword::TransparentColor},
        {"OFFSET", Keyword::Offset},     {"CABLETYPE", Keyword::CableType},
        {"CABLETINT", Keyword::CableTint}, {"INCLUDE", Keyword::Include},
        {"LEDCOLOR", Keyword::LedColor}, {"VERSION", Keyword::Version},
    };
    for (const auto& row : table)
        if (strcasecmp(word, row.text) == 0) return row.keyword;
    return Keyword::None;
}

// Keeps only the low 8 bits: 300 becomes 44 and -1 becomes 255.
std::uint8_t low8(long v) { return static_cast<std::uint8_t>(static_cast<unsigned long>(v) & 0xFF); }

// "r, g, b" after a colour keyword: each number read sets its channel (its
// lowest 8 bits); the first that is missing ends the line's colour there.
void readColour(SkinScanner& in, SkinDefinition::Rgb& colour) {
    long v = 0;
    if (!in.readFirstInt(v)) return;
    colour.r = low8(v);
    if (!in.readNextInt(v)) return;
    colour.g = low8(v);
    if (in.readNextInt(v)) colour.b = low8(v);
}

// An included name is taken from the folder of the file that includes it
// (an absolute name as it is), never from the host's working folder.
bool resolveInclude(const char* including, char* name, char* out, std::size_t size) {
    check_path(name);
    if (name[0] == '/') return copy_text(out, size, name);
    const char* slash = std::strrchr(including, '/');
    // folder is the length of the including path up to and including its last '/', or 0 when the
    // path has no '/'. For example, "skins/a.skn" including "b.skn" resolves to "skins/b.skn".
    const int folder = slash ? static_cast<int>(slash - including + 1) : 0;
    const int n = std::snprintf(out, size, "%.*s%s", folder, including, name);
    // A result that would not fit in out is refused rather than used cut short.
    return n >= 0 && static_cast<std::size_t>(n) < size;
}

bool fitsInt16(long long v) { return v >= -32768 && v <= 32767; }

}  // namespace

SkinDefinition::SkinDefinition() : entries(new skin_entry_t[kMaxEntries]) {
    // Zeroed so that every unused entry slot reads as empty before any parse.
    std::memset(entries.get(), 0, sizeof(skin_entry_t) * kMaxEntries);
    copy_text(name, "Default");
}

SkinDefinition::~SkinDefinition() = default;

void SkinDefinition::set_token_tab(const skin_token_t* rows, int count) {
    tokens = rows;
    // A null table or a non-positive count leaves no tokens, so every word fails lookup. The rows
    // are referenced, not copied, and must stay valid while lookups run.
    tokenCount = rows && count > 0 ? count : 0;
}

void SkinDefinition::Reset() {
    // Colours, cable type, version and LED colours are not reset, so they carry over between
    // parses and across an INCLUDE.
    entryCount = 0;
    copy_text(name, "Default");
    offsetX = 0;
    offsetY = 0;
    blendMode = 0;
}

int SkinDefinition::Parse(const char* path) {
    Reset();
    return parseFromPath(path);
}

int SkinDefinition::parseFromPath(const char* path) {
    // One include budget covers the whole parse, nested files included.
    includesLeft = kMaxIncludes;
    return parseFile(path, 0);
}

int SkinDefinition::token_lookup(const char* word) const {
    if (!word) return -1;
    // The first-letter test is a cheap filter before the full comparison, which stops after
    // kNameSize characters.
    const int first = std::tolower(static_cast<unsigned char>(word[0]));
    for (int i = 0; i < tokenCount; ++i)
        if (std::tolower(static_cast<unsigned char>(tokens[i].name[0])) == first &&
            strncasecmp(word, tokens[i].name, skin_token_t::kNameSize) == 0)
            return tokens[i].id;
    return -1;
}

int SkinDefinition::findSkinIndex(int id) const {
    for (int i = 0; i < entryCount; ++i)
        if (entries[i].id == id) return i;
    return -1;
}

int SkinDefinition::getType(int id) const {
    const int i = findSkinIndex(id);
    return i < 0 ? -1 : entries[i].type;
}

skin_entry_t* SkinDefinition::getSkinEntry(int index) {
    return index >= 0 && index < entryCount ? &entries[index] : nullptr;
}

const skin_entry_t* SkinDefinition::getSkinEntry(int index) const {
    return index >= 0 && index < entryCount ? &entries[index] : nullptr;
}

void SkinDefinition::setSkin(const skin_entry_t* from, int count, const char* newName) {
    copy_text(name, newName ? newName : "");
    // The count is clamped to kMaxEntries; a null source or a non-positive count leaves no
    // entries.
    entryCount = from && count > 0 ? (count < kMaxEntries ? count : kMaxEntries) : 0;
    for (int i = 0; i < entryCount; ++i) {
        entries[i] = from[i];
        // Ends the copied text fields inside their arrays even if the source rows are not
        // terminated.
        entries[i].name[skin_entry_t::kTextSize - 1] = 0;
        entries[i].bitmap[skin_entry_t::kTextSize - 1] = 0;
    }
}

const char* SkinDefinition::getName(char* buffer) const {
    // The copy is cut to kNameSize characters; the returned pointer is the definition's own name.
    if (buffer) copy_text(buffer, kNameSize, name);
    return name;
}

void SkinDefinition::getColor(int index, float* red, float* green, float* blue) const {
    // Out-of-range indices leave the outputs untouched, and each null output is skipped.
    if (index < 0 || index >= kLedColours) return;
    if (red) *red = ledColours[index][0];
    if (green) *green = ledColours[index][1];
    if (blue) *blue = ledColours[index][2];
}

void SkinDefinition::appendEntry(const char* user, int id, const char* bitmap, const long (&rect)[4],
                                 const long (&extra)[3]) {
    if (entryCount >= kMaxEntries) return;
    // Offsets and coordinates are 32-bit, so their sums fit a long long.
    const long long x = static_cast<long long>(rect[0]) + offsetX, y = static_cast<long long>(rect[1]) + offsetY;
    const long w = rect[2], h = rect[3];
    // Entries with a non-positive size are dropped without notice.
    if (w <= 0 || h <= 0) return;
    // The position and the size must each fit int16, and the far edge must not pass 32767. For
    // example, an offset of 100 with x = 32700 gives 32800, and the line is dropped.
    if (!fitsInt16(x) || !fitsInt16(y) || !fitsInt16(w) || !fitsInt16(h) || x + w > 32767 || y + h > 32767) return;
    skin_entry_t& e = entries[entryCount++];
    // Cleared first so that every field not set below starts at zero.
    std::memset(&e, 0, sizeof e);
    e.id = id;
    copy_text(e.name, user ? user : "");
    copy_text(e.bitmap, bitmap ? bitmap : "");
    e.x = static_cast<std::int16_t>(x);
    e.y = static_cast<std::int16_t>(y);
    e.width = static_cast<std::int16_t>(w);
    e.height = static_cast<std::int16_t>(h);
    e.resourceId = 0;
    // A type of -1 and a resourceId of 0 mark a parsed entry as having no type and no built-in
    // resource, so loadResources skips it.
    e.type = -1;
    e.p1 = static_cast<std::int32_t>(extra[0]);
    e.p2 = static_cast<std::int32_t>(extra[1]);
    e.p3 = static_cast<std::int32_t>(extra[2]);
}

int SkinDefinition::parseFile(const char* path, int depth) {
    // An included file that fails to open is skipped, because the include step does not look at
    // the result.
    FILE* file = open_regular_file(path);
    if (!file) return 0;
    SkinScanner in(file);
    char word[skin_entry_t::kTextSize];
    char text[kPathSize];
    while (in.skipSpace()) {
        // A ';' as the first non-space character skips the rest of the line with skipLine.
        if (in.peek() == ';') {
            in.skipLine();
            continue;
        }
        in.readWord(word, sizeof word);
        // Fresh zeros for each line; only the numbers actually read are used.
        long v[4] = {0, 0, 0, 0};
        switch (keywordOf(word)) {
            case Keyword::Name:
                if (in.readQuoted(text, sizeof text)) copy_text(name, text);
                break;
            case Keyword::Crossfade:
            // CROSSFADE and BLENDMODE both set blendMode.
            case Keyword::BlendMode:
                if (in.readFirstInt(v[0])) blendMode = static_cast<int>(v[0]);
                break;
            case Keyword::TransparentColor:
                readColour(in, transparent);
                break;
            case Keyword::Offset:
                if (!in.readFirstInt(v[0])) break;
                offsetX = static_cast<int>(v[0]);
                // OFFSET with one number sets only x. Offsets are added in appendEntry, so they
                // shift later element lines but not earlier ones.
                if (in.readNextInt(v[1])) offsetY = static_cast<int>(v[1]);
                break;
            case Keyword::CableType:
                if (in.readFirstInt(v[0])) cableType = static_cast<int>(v[0]);
                break;
            case Keyword::CableTint:
                readColour(in, cableTint);
                break;
            case Keyword::Include: {
                char resolved[kPathSize];
                if (!in.readQuoted(text, sizeof text)) break;
                // The depth and the shared budget both bound recursion: a file that includes
                // itself stops at kMaxIncludeDepth, and many sibling includes stop once
                // includesLeft runs out.
                if (depth + 1 > kMaxIncludeDepth || includesLeft <= 0) break;
                if (!resolveInclude(path, text, resolved, sizeof resolved)) break;
                --includesLeft;
                // Entries, name, offsets and blend mode parsed so far are discarded before the
                // included file is read; lines after the INCLUDE then add to what that file
                // defined.
                Reset();
                parseFile(resolved, depth + 1);
                break;
            }
            case Keyword::LedColor: {
                double c[3];
                // All four numbers must be read and the index must lie within kLedColours, or no
                // colour changes.
                if (in.readFirstInt(v[0]) && in.readNextFloat(c[0]) && in.readNextFloat(c[1]) &&
                    in.readNextFloat(c[2]) && v[0] >= 0 && v[0] < kLedColours)
                    for (int k = 0; k < 3; ++k) ledColours[v[0]][k] = static_cast<float>(c[k]);
                break;
            }
            case Keyword::Version:
                if (in.readFirstInt(v[0])) version = static_cast<int>(v[0]);
                break;
            case Keyword::None: {
                // An element name begins an element line; from version 2 on
                // any other word may be the user name of a named line.
                const char* user = "";
                int id = token_lookup(word);
                char userName[skin_entry_t::kTextSize];
                if (id < 0) {
                    // Before version 2, an unknown word is skipped and scanning goes on with the
                    // next word; VERSION must come earlier in the file to allow named lines.
                    if (version < 2) break;
                    copy_text(userName, word);
                    user = userName;
                    // The next word must then be the element name.
                    in.readWord(word, sizeof word);
                    id = token_lookup(word);
                    if (id < 0) break;
                }
                char bitmap[skin_entry_t::kTextSize];
                // A missing quoted name leaves the image name empty, so the entry gets no file
                // bitmap.
                if (!in.readQuoted(bitmap, sizeof bitmap)) bitmap[0] = 0;
                const bool complete = in.readNextInt(v[0]) && in.readNextInt(v[1]) && in.readNextInt(v[2]) &&
                                      in.readNextInt(v[3]);
                long extra[3] = {0, 0, 0};
                // Only named lines read up to three extra numbers; reading stops at the first
                // missing one, and the rest stay 0.
                if (complete && *user)
                    for (long& p : extra)
                        if (!in.readNextInt(p)) break;
                // Lines with fewer than four numbers add nothing.
                if (complete) appendEntry(user, id, bitmap, v, extra);
                break;
            }
        }
    }
    std::fclose(file);
    // Returns 1 once the file has opened, whatever its lines held.
    return 1;
}
