#pragma once

#include <cstdint>
#include <string>

// One report to the updater's progress function.
struct UpdateInfo {
    std::wstring itemName; // left empty
    int itemIndex = 0;
    int itemCount = 0;
    std::uint32_t bytesDone = 0; // nothing is downloaded: always 0
    std::uint32_t itemSize = 0;
    std::uint32_t reserved1 = 0;
    std::uint32_t totalSize = 0;
    std::uint32_t reserved2 = 0;
    std::uint32_t reserved3 = 0;
    std::uint32_t reserved4 = 0;
};
