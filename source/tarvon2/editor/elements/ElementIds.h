#pragma once
// The front panel's element identifiers by element name, as the panel
// table gives them (PanelTable.def): the tag of the control built for an
// element, and the key under which the skin keeps its rectangle and image.
#include <initializer_list>

namespace element {

enum : int {
#define ELEMENT(name, identifier, use) name = identifier,
#include "tarvon2/editor/elements/PanelTable.def"
};

// Views the editor makes without a skin element.
enum : int {
    PATTERN_MENU = 10000,
    OPTION_MENU = 10001,
    SOCKET_MENU = 10002,
    PATCH_MENU = 10003,
    EASTER_EGG = 10004,
    FILTER_MENU = 10005,
};

constexpr int largestIdentifier(std::initializer_list<int> identifiers) {
    int largest = 0;
    for (int id : identifiers) largest = id > largest ? id : largest;
    return largest;
}

// The largest identifier of the table (the editor keeps its element
// controls in an array indexed by identifier).
constexpr int kLastElementId = largestIdentifier({
#define ELEMENT(name, identifier, use) identifier,
#include "tarvon2/editor/elements/PanelTable.def"
});

}  // namespace element
