/*
 * Converts between UTF-8 bytes and code points, putting U+FFFD in place of what is invalid instead
 * of failing. Decoding takes the length from the lead byte, gathers six bits from each
 * continuation byte and then checks the value. Encoding picks the length from the value's range.
 */
#include "platform/gfx/Utf8.h"

namespace plat {

std::u32string decodeUtf8(std::string_view s)
{
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char b0 = static_cast<unsigned char>(s[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        int len = 0;
        char32_t cp = 0;
        char32_t min = 0;
        // C0 and C1 are left out because they could only start overlong forms, and F5 and above
        // would exceed U+10FFFF.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            len = 2, cp = b0 & 0x1F, min = 0x80;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            len = 3, cp = b0 & 0x0F, min = 0x800;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            len = 4, cp = b0 & 0x07, min = 0x10000;
        }
        if (len == 0) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Counts the bytes used, lead byte included. E2 82 41 stops at 2, giving one U+FFFD, and
        // 41 is then decoded as 'A'.
        int taken = 1;
        bool ok = true;
        while (taken < len) {
            if (i + taken >= s.size()) {
                ok = false;
                break;
            }
            const unsigned char b = static_cast<unsigned char>(s[i + taken]);
            if ((b & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // For E2 82 AC the value goes from 2 to 0x82 to 0x20AC.
            cp = cp << 6 | (b & 0x3F);
            ++taken;
        }
        // The lead byte alone cannot rule these out: E0 80 80 gives 0, below its minimum of 0x800.
        if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        out.push_back(ok ? cp : U'\uFFFD');
        // A broken sequence gives up only the bytes that were part of it.
        i += taken;
    }
    return out;
}

std::string encodeUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        // Replaced before the length is chosen, so such a value is written as the three bytes EF
        // BF BD.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = U'\uFFFD';
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | c >> 6));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | c >> 12));
            out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | c >> 18));
            out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

} // namespace plat
