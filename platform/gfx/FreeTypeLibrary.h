#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace plat {

class FontFile;
struct FreeTypeFunctions;

// Owns one FreeType library instance; faces made from it hold a shared_ptr so it
// is released last. FreeType itself is loaded by the first one made; when it
// cannot be, that is said once on stderr and no instance is valid. UI thread
// only, like the faces.
class FreeTypeLibrary {
public:
    FreeTypeLibrary();
    ~FreeTypeLibrary();
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;

    bool valid() const { return m_handle != nullptr; }
    // FreeType's functions; only while valid().
    const FreeTypeFunctions& ft() const { return *m_ft; }
    // The library's FT_Library, as an untyped pointer so callers need no FreeType headers.
    void* handle() const { return m_handle; }
    // `file` mapped once while any face made from it holds it; null when it
    // cannot be mapped.
    std::shared_ptr<const FontFile> file(const std::filesystem::path& file);

private:
    const FreeTypeFunctions* m_ft = nullptr;
    void* m_handle = nullptr;
    std::map<std::string, std::weak_ptr<const FontFile>> m_files;
};

} // namespace plat
