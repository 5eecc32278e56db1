#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace KivoTalk {

// A byte buffer: icon content, marshalled documents. Any byte value, 0x00
// included, is kept.
class ByteArray {
public:
    ByteArray() = default;
    ByteArray(const void* data, std::size_t length);
    explicit ByteArray(std::vector<std::uint8_t> bytes);
    explicit ByteArray(std::string_view bytes);

    const std::uint8_t* getBytes() const { return m_bytes.data(); }
    std::size_t getLength() const { return m_bytes.size(); }
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    // A copy of the bytes as text (embedded NULs stay).
    std::string toString() const;

    void append(const void* data, std::size_t length);
    void clear() { m_bytes.clear(); }

    bool operator==(const ByteArray&) const = default;

private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace KivoTalk
