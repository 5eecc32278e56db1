#include "Framework/base/Base64.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kLine = 76;

// Emits into `put`, which takes one character at a time.
template <typename Put>
void encode(const std::uint8_t* in, std::size_t length, Put put)
{
    std::size_t column = 0;
    auto emit = [&](char c) {
        put(c);
        if (++column == kLine) {
            put('\r');
            put('\n');
            column = 0;
        }
    };
    std::size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        std::uint32_t v = (std::uint32_t(in[i]) << 16) | (std::uint32_t(in[i + 1]) << 8) | in[i + 2];
        emit(kAlphabet[(v >> 18) & 63]);
        emit(kAlphabet[(v >> 12) & 63]);
        emit(kAlphabet[(v >> 6) & 63]);
        emit(kAlphabet[v & 63]);
    }
    std::size_t tail = length - i;
    if (tail == 0)
        return;
    std::uint32_t v = std::uint32_t(in[i]) << 16;
    if (tail == 2)
        v |= std::uint32_t(in[i + 1]) << 8;
    emit(kAlphabet[(v >> 18) & 63]);
    emit(kAlphabet[(v >> 12) & 63]);
    emit(tail == 2 ? kAlphabet[(v >> 6) & 63] : '=');
    emit('=');
}

} // namespace

std::size_t base64EncodedLength(std::size_t length)
{
    std::size_t chars = (length + 2) / 3 * 4;
    return chars + chars / kLine * 2;
}

std::string base64Encode(const void* bytes, std::size_t length)
{
    std::string out;
    if (bytes == nullptr || length == 0)
        return out;
    out.reserve(base64EncodedLength(length));
    encode(static_cast<const std::uint8_t*>(bytes), length, [&](char c) { out.push_back(c); });
    return out;
}

char* base64Encode(char* out, const void* bytes, int length)
{
    if (out == nullptr)
        return nullptr;
    char* p = out;
    if (bytes != nullptr && length > 0)
        encode(static_cast<const std::uint8_t*>(bytes), static_cast<std::size_t>(length), [&](char c) { *p++ = c; });
    *p = '\0';
    return out;
}
