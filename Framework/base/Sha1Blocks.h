#pragma once

#include "Framework/base/Sha1.h"

#include <cstddef>
#include <cstdint>

// The compression applied to `count` consecutive 64-byte blocks, updating the
// five chaining values in place.
using Sha1Blocks = void (*)(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count);

void sha1BlocksPortable(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count);

// The compression on the CPU's SHA instructions; null where the build
// targets another architecture or the CPU lacks them.
Sha1Blocks sha1BlocksHardware();

// What sha1Update, sha1Final and sha1Transform use: the hardware compression
// where there is one, else the portable one. Chosen once, on first use.
Sha1Blocks sha1BlocksChosen();

// sha1Update, sha1Final and sha1Digest on a given compression, so that each
// one can be checked and measured on its own.
void sha1UpdateWith(Sha1Blocks blocks, Sha1Context& context, const void* bytes, std::ptrdiff_t length);
void sha1FinalWith(Sha1Blocks blocks, Sha1Context& context, std::uint8_t out[20]);
Sha1Digest sha1DigestWith(Sha1Blocks blocks, const void* bytes, std::size_t length);
