#pragma once
// Where the system keeps its data: $TARVON_DATA_DIR when set, else
// $XDG_DATA_HOME/Quintessonic/Tarvon/, else ~/.local/share/Quintessonic/Tarvon/.
// The path always ends with a slash.

#include <cstddef>

// Writes the data folder path into dst (size bytes). False when it does not
// fit or no home folder is known (dst is then empty).
bool tarvon_data_folder(char* dst, size_t size);
