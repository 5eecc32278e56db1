/*
 * Builds typed values, keeping each as a type tag and plain bytes, and reads them back only as the
 * type they were made with; fromRaw is the checked way in for a type number and data from a store
 * file.
 */
#include "platform/store/RegValue.h"

namespace plat {

RegValue RegValue::fromString(std::string_view utf8)
{
    RegValue v;
    v.m_type = RegType::String;
    v.m_data.assign(utf8.begin(), utf8.end());
    return v;
}

// Stored low byte first on any machine: 0x01020304 gives 04 03 02 01.
RegValue RegValue::fromNumber(std::uint32_t number)
{
    RegValue v;
    v.m_type = RegType::Number;
    v.m_data = {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
                static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 24)};
    return v;
}

RegValue RegValue::fromBytes(std::vector<std::uint8_t> bytes)
{
    RegValue v;
    v.m_type = RegType::Bytes;
    v.m_data = std::move(bytes);
    return v;
}

RegValue RegValue::fromBytes(const void* bytes, std::size_t length)
{
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    // A null pointer gives an empty value, whatever length says.
    return fromBytes(p ? std::vector<std::uint8_t>(p, p + length) : std::vector<std::uint8_t>());
}

std::optional<RegValue> RegValue::fromRaw(std::uint32_t type, std::vector<std::uint8_t> data)
{
    RegValue v;
    // RegType has a fixed 32-bit base, so a number without an enumerator is still a legal value
    // here and reaches default.
    switch (static_cast<RegType>(type)) {
    case RegType::String:
    case RegType::Bytes:
        break;
    case RegType::Number:
        if (data.size() != 4)
            return std::nullopt;
        break;
    default:
        return std::nullopt;
    }
    v.m_type = static_cast<RegType>(type);
    v.m_data = std::move(data);
    return v;
}

std::optional<std::string> RegValue::asString() const
{
    if (m_type != RegType::String)
        return std::nullopt;
    return std::string(m_data.begin(), m_data.end());
}

std::optional<std::uint32_t> RegValue::asNumber() const
{
    // A Number that was moved from can have lost its bytes.
    if (m_type != RegType::Number || m_data.size() != 4)
        return std::nullopt;
    return std::uint32_t(m_data[0]) | std::uint32_t(m_data[1]) << 8 | std::uint32_t(m_data[2]) << 16 |
           std::uint32_t(m_data[3]) << 24;
}

} // namespace plat
