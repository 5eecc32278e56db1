/*
 * Copies C strings with new[] and frees them with delete[], so the two functions belong together.
 */
#include "bindings/KivoTalk/StringHelpers.h"

#include <cstring>

namespace KivoTalk {

char* newString(const char* text)
{
    if (!text)
        return nullptr;
    std::size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    // The extra byte brings the terminating NUL along: "abc" has length 3 and takes 4 bytes.
    std::memcpy(copy, text, length + 1);
    return copy;
}

void deleteString(char* text)
{
    delete[] text;
}

} // namespace KivoTalk
