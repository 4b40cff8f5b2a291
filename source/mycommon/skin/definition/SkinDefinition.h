#pragma once
// The text side of a skin: what a skin definition file (".skn") says,
// parsed against the editor's element table. Element lines become entries
// (an element's rectangle and image file name under its identifier), the
// other statements set the skin-wide values (name, colours, offset, cable
// look, version). No drawing here: the bitmaps are the business of Skin,
// which builds on this class.
//
// A skin file is outside input, so the reader is bounded everywhere:
// texts are cut to their fields, at most kMaxEntries entries are kept,
// INCLUDE nests at most kMaxIncludeDepth deep and kMaxIncludes times per
// parse, coordinates must fit 16 bits, and an element line whose width or
// height is not above 0 (or that lacks a number) adds no entry, so the
// element counts as missing.
#include <cstdint>
#include <memory>

#include "mycommon/skin/definition/SkinRecords.h"

class SkinDefinition {
public:
    static constexpr int kMaxEntries = 1024;
    static constexpr int kMaxIncludeDepth = 8;
    static constexpr int kMaxIncludes = 64;
    static constexpr int kLedColours = 256;
    static constexpr int kNameSize = 256;
    static constexpr int kPathSize = 1024;

    struct Rgb {
        std::uint8_t r, g, b;
    };

    SkinDefinition();
    ~SkinDefinition();
    SkinDefinition(const SkinDefinition&) = delete;
    SkinDefinition& operator=(const SkinDefinition&) = delete;

    // The element table the parser resolves names with; the rows stay the
    // caller's and must outlive every parse.
    void set_token_tab(const skin_token_t* rows, int count);

    // No entries, name "Default", offset (0, 0), blend mode 0; the version,
    // the colours, the cable type and the element table stay.
    void Reset();
    // Reset, then parseFromPath. 1 when the file could be opened, else 0.
    int Parse(const char* path);
    // Appends the entries of one skin definition file; 1 when it could be
    // opened (only regular files are), else 0.
    int parseFromPath(const char* path);

    // The identifier of the first element-table row whose name equals the
    // word without regard to case; -1 when there is none.
    int token_lookup(const char* word) const;
    // The index of the first entry with this identifier; -1 when none.
    int findSkinIndex(int id) const;
    // The type of the first entry with this identifier, -1 when none.
    int getType(int id) const;

    int getSkinEntryCount() const { return entryCount; }
    // Entry index, or null outside 0 .. count - 1.
    skin_entry_t* getSkinEntry(int index);
    const skin_entry_t* getSkinEntry(int index) const;
    // Copies the name and the first count entries (at most kMaxEntries).
    void setSkin(const skin_entry_t* entries, int count, const char* name);

    // The skin's own name buffer; with a buffer (256 characters) the name
    // is also copied into it.
    const char* getName() const { return name; }
    const char* getName(char* buffer) const;

    // LED colour row index (0..255) into the three outputs; nothing is
    // written for another index.
    void getColor(int index, float* red, float* green, float* blue) const;

    Rgb getTransparentRgb() const { return transparent; }
    Rgb getCableTintRgb() const { return cableTint; }
    int getCableType() const { return cableType; }
    int getBlendMode() const { return blendMode; }
    int getVersion() const { return version; }
    int getOffsetX() const { return offsetX; }
    int getOffsetY() const { return offsetY; }

private:
    class Reader;

    int parseFile(const char* path, int depth);
    void appendEntry(const char* user, int id, const char* bitmap, const long (&rect)[4], const long (&extra)[3]);

    int entryCount = 0;
    std::unique_ptr<skin_entry_t[]> entries;
    const skin_token_t* tokens = nullptr;
    int tokenCount = 0;
    char name[kNameSize];
    Rgb transparent{255, 255, 0};
    Rgb cableTint{0, 0, 0};
    float ledColours[kLedColours][3] = {};
    int offsetX = 0;
    int offsetY = 0;
    int cableType = 0;
    int blendMode = 0;
    int version = 1;
    int includesLeft = 0;
};
