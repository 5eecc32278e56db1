#pragma once

#include <memory>

namespace plat {

// Owns one FreeType library instance; faces made from it hold a shared_ptr so it
// is released last.
class FreeTypeLibrary {
public:
    FreeTypeLibrary();
    ~FreeTypeLibrary();
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;

    bool valid() const { return m_handle != nullptr; }
    // The library's FT_Library, as an untyped pointer so callers need no FreeType headers.
    void* handle() const { return m_handle; }

private:
    void* m_handle = nullptr;
};

} // namespace plat
