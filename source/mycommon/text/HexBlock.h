#pragma once
// Raw bytes inside a text file: 16 bytes a line, two lower-case hex digits
// each, every line ended by a line feed.

#include <cstdio>

// Writes count bytes; returns 0.
int formatted_hex_output(FILE* file, const unsigned char* data, long count);

// Reads count bytes; returns the number still missing (0 on success).
int formatted_hex_input(FILE* file, unsigned char* data, long count);
