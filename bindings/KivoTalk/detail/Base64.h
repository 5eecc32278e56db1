#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KivoTalk::detail {

// Standard alphabet with padding. decode is strict: anything but canonical
// base64 (length a multiple of 4, padding only at the end) answers nullopt.
std::string base64Encode(const std::vector<std::uint8_t>& bytes);
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

} // namespace KivoTalk::detail
