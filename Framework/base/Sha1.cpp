#include "Framework/base/Sha1.h"

#include <cstring>

namespace {

constexpr std::uint32_t rotl(std::uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

} // namespace

void sha1Init(Sha1Context& context)
{
    context.countLow = 0;
    context.countHigh = 0;
    context.state[0] = 0x67452301u;
    context.state[1] = 0xEFCDAB89u;
    context.state[2] = 0x98BADCFEu;
    context.state[3] = 0x10325476u;
    context.state[4] = 0xC3D2E1F0u;
    std::memset(context.buffer, 0, sizeof context.buffer);
}

void sha1Transform(Sha1Context& context, const std::uint8_t block[64])
{
    std::uint32_t w[80];
    for (int i = 0; i < 16; ++i) {
        w[i] = (std::uint32_t(block[4 * i]) << 24) | (std::uint32_t(block[4 * i + 1]) << 16) |
               (std::uint32_t(block[4 * i + 2]) << 8) | std::uint32_t(block[4 * i + 3]);
    }
    for (int i = 16; i < 80; ++i)
        w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);

    std::uint32_t a = context.state[0];
    std::uint32_t b = context.state[1];
    std::uint32_t c = context.state[2];
    std::uint32_t d = context.state[3];
    std::uint32_t e = context.state[4];
    for (int i = 0; i < 80; ++i) {
        std::uint32_t f;
        std::uint32_t k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999u;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        std::uint32_t t = rotl(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = rotl(b, 30);
        b = a;
        a = t;
    }
    context.state[0] += a;
    context.state[1] += b;
    context.state[2] += c;
    context.state[3] += d;
    context.state[4] += e;
}

void sha1Update(Sha1Context& context, const void* bytes, std::ptrdiff_t length)
{
    if (length <= 0 || bytes == nullptr)
        return;
    const auto* in = static_cast<const std::uint8_t*>(bytes);
    auto remaining = static_cast<std::uint64_t>(length);
    std::size_t used = context.countLow % 64;

    std::uint64_t total = ((std::uint64_t(context.countHigh) << 32) | context.countLow) + remaining;
    context.countLow = static_cast<std::uint32_t>(total);
    context.countHigh = static_cast<std::uint32_t>(total >> 32);

    if (used > 0) {
        std::size_t take = 64 - used;
        if (remaining < take) {
            std::memcpy(context.buffer + used, in, static_cast<std::size_t>(remaining));
            return;
        }
        std::memcpy(context.buffer + used, in, take);
        sha1Transform(context, context.buffer);
        in += take;
        remaining -= take;
    }
    while (remaining >= 64) {
        sha1Transform(context, in);
        in += 64;
        remaining -= 64;
    }
    std::memcpy(context.buffer, in, static_cast<std::size_t>(remaining));
}

void sha1Final(Sha1Context& context, std::uint8_t out[20])
{
    const std::uint64_t bits = ((std::uint64_t(context.countHigh) << 32) | context.countLow) * 8;
    std::size_t used = context.countLow % 64;
    context.buffer[used++] = 0x80;
    if (used > 56) {
        std::memset(context.buffer + used, 0, 64 - used);
        sha1Transform(context, context.buffer);
        used = 0;
    }
    std::memset(context.buffer + used, 0, 56 - used);
    for (int i = 0; i < 8; ++i)
        context.buffer[56 + i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    sha1Transform(context, context.buffer);

    for (int i = 0; i < 5; ++i) {
        out[4 * i] = static_cast<std::uint8_t>(context.state[i] >> 24);
        out[4 * i + 1] = static_cast<std::uint8_t>(context.state[i] >> 16);
        out[4 * i + 2] = static_cast<std::uint8_t>(context.state[i] >> 8);
        out[4 * i + 3] = static_cast<std::uint8_t>(context.state[i]);
    }
    // The context may have hashed key material.
    volatile std::uint8_t* wipe = reinterpret_cast<volatile std::uint8_t*>(&context);
    for (std::size_t i = 0; i < sizeof context; ++i)
        wipe[i] = 0;
}

Sha1Digest sha1Digest(const void* bytes, std::size_t length)
{
    Sha1Context context;
    sha1Init(context);
    const auto* in = static_cast<const std::uint8_t*>(bytes);
    // sha1Update takes a signed length; feed very large inputs in pieces.
    constexpr std::size_t kPiece = std::size_t(1) << 30;
    while (length > 0) {
        std::size_t piece = length < kPiece ? length : kPiece;
        sha1Update(context, in, static_cast<std::ptrdiff_t>(piece));
        in += piece;
        length -= piece;
    }
    Sha1Digest digest;
    sha1Final(context, digest.data());
    return digest;
}
