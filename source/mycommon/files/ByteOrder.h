#pragma once
// Byte-order helpers for data written by a processor of the other byte order.
// The functions with a pointer and a count work in place and return the count handled.
#include <cstddef>
#include <cstdint>

uint32_t flip_words(uint32_t value);
uint16_t flip_short(uint16_t value);

int flip_integers(int32_t* data, int count);
int flip_floats(float* data, int count);
int flipShorts(uint16_t* data, int count);
int flip_doubles(double* data, int count);

// True on a little-endian processor.
bool check_endian();

// Base64 (RFC 4648 alphabet) of a NUL-terminated input into output, which
// holds outputSize bytes; characters outside the alphabet are skipped and
// decoding stops at the first "=". Returns 0 when complete, 1 when the input
// ended inside a group (reported on stderr) or the output was too small.
int decode64(unsigned char* output, std::size_t outputSize, const char* input);

// Prints a line of indexes and a line of the bytes to the standard output.
void prn_bytes(const unsigned char* bytes, int count);
