/*
 * Prepares key names and paths for the registry. fold() walks a UTF-8 name, decodes a code point,
 * maps it through foldCodePoint() and encodes it again, so that names differing only in case
 * within the covered Latin, Greek and Cyrillic ranges give equal strings. splitPath() cuts a path
 * at backslashes and leaves the case of the parts alone.
 */
#include "platform/store/RegName.h"

#include <cstdint>

namespace plat {

namespace {

// Maps one capital to one small letter by fixed offsets within each block. Code points outside the
// handled ranges come back unchanged and so compare by exact value.
char32_t foldCodePoint(char32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if (c < 0xC0)
        return c;
    // 0xD7 is the multiplication sign, which sits among the capitals and has no small form.
    if (c <= 0xDE)
        return c == 0xD7 ? c : c + 32;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F)
            return c;
        if (c == 0x178)
            return 0xFF;
        // Pairs are adjacent here, but the capital is even in some stretches and odd in others:
        // 0x100 becomes 0x101, and 0x139 becomes 0x13A.
        bool evenUpper = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
        bool isUpper = evenUpper ? (c % 2 == 0) : (c % 2 == 1);
        return isUpper ? c + 1 : c;
    }
    if (c >= 0x386 && c <= 0x3AB) {
        if (c == 0x386)
            return 0x3AC;
        if (c >= 0x388 && c <= 0x38A)
            return c + 37;
        if (c == 0x38C)
            return 0x3CC;
        if (c == 0x38E || c == 0x38F)
            return c + 63;
        if (c >= 0x391 && c != 0x3A2)
            return c + 32;
        return c;
    }
    if (c == 0x3C2) // final sigma
        return 0x3C3;
    if (c >= 0x400 && c <= 0x40F)
        return c + 80;
    if (c >= 0x410 && c <= 0x42F)
        return c + 32;
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF))
        return c % 2 == 0 ? c + 1 : c;
    return c;
}

// Decodes one well-formed UTF-8 sequence at s[i]; 0 when there is none.
std::size_t decode(std::string_view s, std::size_t i, char32_t& out)
{
    auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    std::uint8_t b = byte(i);
    std::size_t len;
    char32_t cp;
    if (b < 0x80) {
        out = b;
        return 1;
    }
    // Lead bytes 0xC0 and 0xC1 are left out since they could only start overlong forms of ASCII.
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        cp = b & 0x07;
    } else {
        return 0;
    }
    if (i + len > s.size())
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        // For C3 84 the lead byte gives 3, and 3 << 6 | 4 is 0xC4; fold() maps that to 0xE4,
        // encoded as C3 A4.
        cp = cp << 6 | (byte(i + k) & 0x3F);
    }
    // Rejects overlong forms, surrogates and values past 0x10FFFF, so each code point has just one
    // accepted byte sequence.
    if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
        return 0;
    out = cp;
    return len;
}

void encode(char32_t c, std::string& out)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

std::string RegName::fold(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        char32_t c;
        std::size_t len = decode(name, i, c);
        if (len == 0) {
            // Not UTF-8: kept as it is. A marker keeps it apart from a valid
            // sequence that folds to the same bytes.
            out.push_back('\xFF');
            out.push_back(name[i]);
            // Skipping a single byte lets decoding resume right after it: E4 41 becomes FF E4 61.
            ++i;
            continue;
        }
        encode(foldCodePoint(c), out);
        i += len;
    }
    return out;
}

bool RegName::splitPath(std::string_view path, std::vector<std::string>& parts)
{
    parts.clear();
    // An empty path is valid and has no parts.
    if (path.empty())
        return true;
    std::size_t start = 0;
    while (true) {
        std::size_t end = path.find('\\', start);
        std::string_view part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // A leading, trailing or doubled backslash leaves an empty part and fails the whole path:
        // "A\B" gives A and B, while "A\" gives false and no parts.
        if (part.empty()) {
            parts.clear();
            return false;
        }
        parts.emplace_back(part);
        if (end == std::string_view::npos)
            return true;
        start = end + 1;
    }
}

} // namespace plat
