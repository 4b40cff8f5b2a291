#pragma once
// The front panel's vocabulary: every element name a skin definition file
// may place, with the identifier the skin keys it by and the editor uses as
// the control's tag (rows of PanelTable.def, in its order). The editor
// hands the table to its Skin before parsing.
#include <cstdint>

#include "mycommon/skin/definition/SkinRecords.h"

constexpr int kElementCount = 270;

extern const skin_token_t token_tab[kElementCount];
extern const std::int32_t token_count;

// What the panel builder does with an element (PanelTable.def explains each).
enum class ElementUse { Mandatory, Optional, Unchecked, RectangleOnly, NotBuilt };

// The use of an element; NotBuilt for an identifier no element has.
ElementUse elementUse(int id);
