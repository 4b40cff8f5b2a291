#pragma once
// Opens a file the data folder (or a setting in it) names, for reading, only
// when it is a regular file of reasonable size. A FIFO would block the open
// or the first read for ever, a device such as /dev/zero never ends, and a
// huge file would stall start-up: each of them is refused like a missing
// file. The open itself never waits (a FIFO without a writer is refused at
// once), and what is checked is the file that was opened, not the name.
#include <cstdio>

// Far above any text file of ours (a patch file is some 36 KB).
constexpr long long kMaxDataFileBytes = 16LL * 1024 * 1024;

// mode is "r" or "rb". Null when the file is missing, unreadable, not a
// regular file or larger than maxBytes.
FILE* open_regular_file(const char* path, const char* mode = "r", long long maxBytes = kMaxDataFileBytes);
