#pragma once
// The front panel's vocabulary: every element name a skin definition file
// may place, with the identifier the skin keys it by and the editor uses as
// the control's tag. The editor hands the table to its Skin before parsing.
#include <cstdint>

#include "mycommon/skin/definition/SkinRecords.h"

constexpr int kElementCount = 270;

extern const skin_token_t token_tab[kElementCount];
extern const std::int32_t token_count;
