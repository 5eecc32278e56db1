#pragma once

#include "tests/fuzz/FuzzCheck.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace fuzz {

// A fresh application folder (DRAVIKTV_HOME) under TMPDIR for the whole
// fuzzing process, removed at exit. Call once, from LLVMFuzzerInitialize.
inline std::filesystem::path makeScratchHome()
{
    static std::filesystem::path home;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/dravik-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        fail("no temporary folder");
    home = pattern;
    ::setenv("DRAVIKTV_HOME", home.c_str(), 1);
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(home, error);
    });
    return home;
}

} // namespace fuzz
