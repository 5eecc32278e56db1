#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// SHA-1 context, fields in this order.
struct Sha1Context {
    std::uint32_t countLow = 0;  // bytes hashed so far, low 32 bits
    std::uint32_t countHigh = 0; // bytes hashed so far, high 32 bits
    std::uint32_t state[5] = {};
    std::uint8_t buffer[64] = {};
};

using Sha1Digest = std::array<std::uint8_t, 20>;

void sha1Init(Sha1Context& context);
// Nothing for a length of 0 or less.
void sha1Update(Sha1Context& context, const void* bytes, std::ptrdiff_t length);
// Pads, writes the 20-byte digest to `out` and wipes the context.
void sha1Final(Sha1Context& context, std::uint8_t out[20]);
// One 80-step compression of a 64-byte block into the chaining values.
void sha1Transform(Sha1Context& context, const std::uint8_t block[64]);

// Digest of `length` bytes in one call.
Sha1Digest sha1Digest(const void* bytes, std::size_t length);
