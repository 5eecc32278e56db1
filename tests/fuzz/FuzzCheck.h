#pragma once

#include <cstdio>
#include <cstdlib>

// A broken property of a fuzz target: says which and stops as a crash, so
// that the fuzzer keeps the input.
namespace fuzz {

[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline void check(bool holds, const char* what)
{
    if (!holds)
        fail(what);
}

} // namespace fuzz
