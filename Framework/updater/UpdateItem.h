#pragma once

#include <cstdint>
#include <string>

// A component found out of date on the update server.
struct UpdateItem {
    std::wstring fileName;
    std::wstring componentName;
    std::uint32_t fileSize = 0; // bytes, the low 32 bits of the listed size
    std::uint32_t minor = 0;
    std::uint32_t major = 0;
    std::uint32_t build = 0;
};
