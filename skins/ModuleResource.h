#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// One resource carried inside a library: typed by a name ("PNG"), numbered,
// with a language, and its bytes. The bytes live in the library's read-only
// data and stay valid while the library is loaded.
struct ModuleResource {
    std::string_view type;
    std::int32_t id = 0;
    std::uint16_t language = 0;
    std::span<const std::uint8_t> bytes;
};
