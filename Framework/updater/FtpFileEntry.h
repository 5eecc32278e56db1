/*
 * Carries one listed file's name and size, 0 when unknown.
 */
#pragma once

#include <cstdint>
#include <string>

struct FtpFileEntry {
    std::string name;
    std::uint64_t size = 0;
};
