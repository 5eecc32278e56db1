#include "Framework/base/Base64.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kLine = 76;
constexpr std::size_t kLineGroups = kLine / 4;     // 19 groups of four characters
constexpr std::size_t kLineBytes = kLineGroups * 3; // 57 input bytes

// The two characters for every 12-bit half of a group: one lookup per pair.
constexpr std::array<std::array<char, 2>, 4096> kPairs = [] {
    std::array<std::array<char, 2>, 4096> pairs{};
    for (std::size_t i = 0; i < pairs.size(); ++i)
        pairs[i] = {kAlphabet[i >> 6], kAlphabet[i & 63]};
    return pairs;
}();

// Six bytes to eight characters; reads eight, so the caller makes sure two
// more bytes follow.
inline void putTwoGroupsReading8(char* p, const std::uint8_t* in)
{
    std::uint64_t v;
    std::memcpy(&v, in, 8);
    if constexpr (std::endian::native == std::endian::little)
        v = __builtin_bswap64(v);
    v >>= 16;
    char out[8];
    std::memcpy(out, kPairs[v >> 36].data(), 2);
    std::memcpy(out + 2, kPairs[(v >> 24) & 0xFFF].data(), 2);
    std::memcpy(out + 4, kPairs[(v >> 12) & 0xFFF].data(), 2);
    std::memcpy(out + 6, kPairs[v & 0xFFF].data(), 2);
    std::memcpy(p, out, 8);
}

inline void putGroup(char* p, const std::uint8_t* in)
{
    const std::uint32_t v = (std::uint32_t(in[0]) << 16) | (std::uint32_t(in[1]) << 8) | in[2];
    std::memcpy(p, kPairs[v >> 12].data(), 2);
    std::memcpy(p + 2, kPairs[v & 0xFFF].data(), 2);
}

// Writes the text for `length` bytes, breaks included, from `p` on; returns
// the end, base64EncodedLength(length) characters on.
char* encodeTo(char* p, const std::uint8_t* in, std::size_t length)
{
    for (; length >= kLineBytes; in += kLineBytes, length -= kLineBytes) {
        for (std::size_t i = 0; i + 6 <= kLineBytes; i += 6, p += 8)
            putTwoGroupsReading8(p, in + i); // the last pair reads to byte 56 of 57
        putGroup(p, in + kLineBytes - 3); // 19 groups: nine pairs and one
        p += 4;
        *p++ = '\r';
        *p++ = '\n';
    }
    std::size_t i = 0;
    for (; i + 8 <= length; i += 6, p += 8)
        putTwoGroupsReading8(p, in + i);
    for (; i + 3 <= length; i += 3, p += 4)
        putGroup(p, in + i);
    const std::size_t tail = length - i;
    if (tail > 0) {
        std::uint32_t v = std::uint32_t(in[i]) << 16;
        if (tail == 2)
            v |= std::uint32_t(in[i + 1]) << 8;
        p[0] = kAlphabet[(v >> 18) & 63];
        p[1] = kAlphabet[(v >> 12) & 63];
        p[2] = tail == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        p[3] = '=';
        p += 4;
    }
    // A last line that fills all 76 characters is broken too.
    if ((length + 2) / 3 == kLineGroups) {
        *p++ = '\r';
        *p++ = '\n';
    }
    return p;
}

} // namespace

std::size_t base64EncodedLength(std::size_t length)
{
    std::size_t chars = (length + 2) / 3 * 4;
    return chars + chars / kLine * 2;
}

std::string base64Encode(const void* bytes, std::size_t length)
{
    if (bytes == nullptr || length == 0)
        return {};
    std::string out(base64EncodedLength(length), '\0');
    encodeTo(out.data(), static_cast<const std::uint8_t*>(bytes), length);
    return out;
}

char* base64Encode(char* out, const void* bytes, int length)
{
    if (out == nullptr)
        return nullptr;
    char* end = out;
    if (bytes != nullptr && length > 0)
        end = encodeTo(out, static_cast<const std::uint8_t*>(bytes), static_cast<std::size_t>(length));
    *end = '\0';
    return out;
}
