// Writes the data folder's settings and factory patches (see DataFolder.h).
//   tarvon-patchgen <data folder>
#include <cstdio>

#include "DataFolder.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
        return 2;
    }
    return write_data_folder(argv[1]) ? 0 : 1;
}
