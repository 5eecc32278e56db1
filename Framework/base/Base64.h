#pragma once

#include <cstddef>
#include <string>

// MIME Base64: standard alphabet, "=" padding, and CR LF after every 76
// characters of output (also at the very end when the output is a multiple
// of 76 characters long).

// Characters base64Encode produces for `length` input bytes, line breaks
// included, terminating zero not included.
std::size_t base64EncodedLength(std::size_t length);

std::string base64Encode(const void* bytes, std::size_t length);

// Writes the text and a terminating zero to `out`, which must hold
// base64EncodedLength(length) + 1 characters; returns `out`. A negative
// length encodes nothing.
char* base64Encode(char* out, const void* bytes, int length);
