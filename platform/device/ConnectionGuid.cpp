/*
 * Makes, checks and upper-cases braced GUID texts, working on plain strings and keeping no state.
 */
#include "platform/device/ConnectionGuid.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <random>

namespace plat {

std::string ConnectionGuid::make()
{
    std::array<std::uint8_t, 16> b{};
    try {
        std::random_device source;
        // Four 32-bit words fill the 16 bytes, low byte first.
        for (std::size_t i = 0; i < b.size(); i += 4) {
            const std::uint32_t word = source();
            for (std::size_t k = 0; k < 4; ++k)
                b[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
        }
    } catch (...) {
        // std::random_device throws when it has no source; the empty text reports that.
        return {};
    }
    // Sets the version and variant bits: 0xB7 in byte 6 becomes 0x47, and 0xFF in byte 8 becomes
    // 0xBF.
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);
    // 38 characters and the terminating null.
    char text[39];
    std::snprintf(text, sizeof text, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

bool ConnectionGuid::isValid(std::string_view text, bool allowLower)
{
    if (text.size() != 38 || text.front() != '{' || text.back() != '}')
        return false;
    for (std::size_t i = 1; i < 37; ++i) {
        const char c = text[i];
        // Index 0 is the brace, so the dashes fall at 9, 14, 19 and 24.
        if (i == 9 || i == 14 || i == 19 || i == 24) {
            if (c != '-')
                return false;
        } else if (!std::isdigit(static_cast<unsigned char>(c)) && !(c >= 'A' && c <= 'F') &&
                   !(allowLower && c >= 'a' && c <= 'f')) {
            return false;
        }
    }
    return true;
}

std::string ConnectionGuid::upper(std::string_view text)
{
    std::string out(text);
    // The cast matters: toupper is undefined for a negative char.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace plat
