#pragma once

#include <cstdint>
#include <string>

namespace plat {

// A registered kind of window. Windows made with a class start with their
// surface filled with its background, and get it again after a resize.
struct WindowClass {
    std::string name;
    std::uint32_t background = 0xFFFFFFFF; // a8r8g8b8; white
};

} // namespace plat
