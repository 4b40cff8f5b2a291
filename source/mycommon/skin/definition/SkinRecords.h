#pragma once
// The plain records a skin definition is made of: a row of the editor's
// element table and one parsed element entry. Fixed-size fields, as they
// are handed between the skin and the editor.
#include <cstdint>

// One row of the element table: an element name as skin files write it and
// the identifier the editor uses as the control's tag.
struct skin_token_t {
    static constexpr int kNameSize = 40;
    char name[kNameSize];
    std::int32_t id;
};

// One element line of a skin definition file.
struct skin_entry_t {
    static constexpr int kTextSize = 256;
    std::int32_t id;                // element table identifier
    char name[kTextSize];           // user name of a named line, else empty
    char bitmap[kTextSize];         // image file name as written in the file
    std::int16_t x, y;              // offset of the skin already added
    std::int16_t width, height;     // always above 0 in a parsed entry
    std::int32_t resourceId;        // 0 from the reader
    std::int32_t type;              // -1 from the reader
    std::int32_t p1, p2, p3;        // the extra numbers of a named line
};
