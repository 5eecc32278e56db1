/*
 * Signs data with a keyed SHA-1 digest and turns the configured hex text into key bytes. hmacSha1
 * first brings the key to one 64-byte block, then makes two passes over a single context: block
 * XOR 0x36 followed by the data, then block XOR 0x5C followed by the inner digest. Buffers derived
 * from the key are wiped before it returns.
 */
#include "Framework/base/HmacSha1.h"

#include "Framework/base/SecureWipe.h"

#include "platform/core/AsciiText.h"

#include <algorithm>

namespace {

constexpr std::size_t kBlock = 64;

void update(Sha1Context& context, const void* bytes, std::size_t length)
{
    // sha1Update takes a signed length, so pieces of at most 1 GiB keep the cast positive even
    // where ptrdiff_t has 32 bits.
    constexpr std::size_t kPiece = std::size_t(1) << 30;
    const auto* in = static_cast<const std::uint8_t*>(bytes);
    while (length > 0) {
        std::size_t piece = length < kPiece ? length : kPiece;
        sha1Update(context, in, static_cast<std::ptrdiff_t>(piece));
        in += piece;
        length -= piece;
    }
}

} // namespace

Sha1Digest hmacSha1(const void* key, std::size_t keyLength, const void* data, std::size_t dataLength)
{
    std::uint8_t block[kBlock] = {};
    // A key of exactly 64 bytes is used as it is; one of 65 bytes becomes its 20-byte digest and
    // 44 zero bytes.
    if (key != nullptr && keyLength > kBlock) {
        Sha1Digest hashed = sha1Digest(key, keyLength);
        std::copy(hashed.begin(), hashed.end(), block);
        secureWipe(hashed.data(), hashed.size());
    } else if (key != nullptr) {
        const auto* k = static_cast<const std::uint8_t*>(key);
        std::copy(k, k + keyLength, block);
    }

    std::uint8_t pad[kBlock];
    for (std::size_t i = 0; i < kBlock; ++i)
        pad[i] = block[i] ^ 0x36;
    Sha1Context context;
    sha1Init(context);
    sha1Update(context, pad, kBlock);
    if (data != nullptr)
        update(context, data, dataLength);
    Sha1Digest inner;
    sha1Final(context, inner.data());

    for (std::size_t i = 0; i < kBlock; ++i)
        pad[i] = block[i] ^ 0x5C;
    // sha1Final wiped the context, so the outer pass has to initialise it again.
    sha1Init(context);
    sha1Update(context, pad, kBlock);
    sha1Update(context, inner.data(), static_cast<std::ptrdiff_t>(inner.size()));
    Sha1Digest result;
    sha1Final(context, result.data());

    secureWipe(block, sizeof block);
    secureWipe(pad, sizeof pad);
    secureWipe(inner.data(), inner.size());
    return result;
}

std::optional<HmacKey> parseHmacKeyHex(std::string_view hex)
{
    if (hex.size() != 2 * HmacKey().size())
        return std::nullopt;
    HmacKey key{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        // "4A" gives high 4 and low 10, hence the byte 0x4A.
        int high = plat::AsciiText::hexValue(hex[2 * i]);
        int low = plat::AsciiText::hexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0) {
            secureWipe(key.data(), key.size());
            return std::nullopt;
        }
        key[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return key;
}
