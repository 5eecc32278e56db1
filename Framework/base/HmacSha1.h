#pragma once

#include "Framework/base/Sha1.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// HMAC (RFC 2104) with SHA-1. Keys longer than the 64-byte block are hashed
// first; shorter ones are padded with zero bytes.
Sha1Digest hmacSha1(const void* key, std::size_t keyLength, const void* data, std::size_t dataLength);

using HmacKey = std::array<std::uint8_t, 64>;

// The signing key as configured: exactly 128 hexadecimal digits (either case)
// giving 64 bytes. Anything else (wrong length, other characters, blanks)
// gives no key.
std::optional<HmacKey> parseHmacKeyHex(std::string_view hex);
