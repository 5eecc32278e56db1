#pragma once

#include <cstddef>
#include <cstring>

// Clears memory that held key material or hashed secrets, in a way the
// compiler cannot drop as a dead store.
inline void secureWipe(void* p, std::size_t n)
{
#if defined(__GNUC__) || defined(__clang__)
    std::memset(p, 0, n);
    __asm__ __volatile__("" : : "r"(p) : "memory");
#else
    volatile unsigned char* v = static_cast<volatile unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = 0;
#endif
}
