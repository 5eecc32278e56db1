/*
 * Implements the buffer's copying operations; the pointer and string_view constructors both go
 * through append, so they share its handling of empty input.
 */
#include "bindings/KivoTalk/ByteArray.h"

#include <utility>

namespace KivoTalk {

ByteArray::ByteArray(const void* data, std::size_t length)
{
    append(data, length);
}

ByteArray::ByteArray(std::vector<std::uint8_t> bytes)
    : m_bytes(std::move(bytes))
{
}

ByteArray::ByteArray(std::string_view bytes)
{
    append(bytes.data(), bytes.size());
}

std::string ByteArray::toString() const
{
    return std::string(reinterpret_cast<const char*>(m_bytes.data()), m_bytes.size());
}

void ByteArray::append(const void* data, std::size_t length)
{
    // Null data is ignored even with a nonzero length, leaving the buffer as it was.
    if (!data || length == 0)
        return;
    auto* begin = static_cast<const std::uint8_t*>(data);
    // Adds at the end: 3 bytes appended to a buffer of 2 give a length of 5.
    m_bytes.insert(m_bytes.end(), begin, begin + length);
}

} // namespace KivoTalk
