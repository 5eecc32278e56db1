#pragma once

#include <cctype>
#include <cstddef>
#include <string_view>

namespace plat {

// Locale-free helpers for the ASCII parts of wire and file texts.
class AsciiText {
public:
    // True when `text` begins with `prefix`, ignoring the case of `text`;
    // `prefix` must be lower case.
    static bool startsWithNoCase(std::string_view text, std::string_view prefix)
    {
        if (text.size() < prefix.size())
            return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
                return false;
        }
        return true;
    }

    // The value of one hex digit of either case; -1 for any other character.
    static int hexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }
};

} // namespace plat
