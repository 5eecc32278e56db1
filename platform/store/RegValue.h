#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class RegType : std::uint32_t {
    String = 1, // UTF-8 text, no terminator stored
    Bytes = 3,  // raw bytes
    Number = 4, // 32-bit unsigned, stored little-endian
};

// A typed value of the registry store; data of any length.
class RegValue {
public:
    RegValue() = default; // an empty string

    static RegValue fromString(std::string_view utf8);
    static RegValue fromNumber(std::uint32_t number);
    static RegValue fromBytes(std::vector<std::uint8_t> bytes);
    static RegValue fromBytes(const void* bytes, std::size_t length);
    // No value when the type is unknown or the data does not fit it.
    static std::optional<RegValue> fromRaw(std::uint32_t type, std::vector<std::uint8_t> data);

    RegType type() const { return m_type; }
    const std::vector<std::uint8_t>& data() const { return m_data; }
    // The text of a String value; no value for other types.
    std::optional<std::string> asString() const;
    // The number of a Number value; no value for other types.
    std::optional<std::uint32_t> asNumber() const;

    bool operator==(const RegValue& other) const = default;

private:
    RegType m_type = RegType::String;
    std::vector<std::uint8_t> m_data;
};

} // namespace plat
