#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace plat {

// A font file mapped read-only, once for every face and size made from it: the
// pages FreeType reads are then resident once, not once per size. Files past
// maxBytes, empty ones and unreadable ones are refused. Immutable once made.
class FontFile {
public:
    static constexpr std::size_t maxBytes = 64u << 20;

    // Null when the file cannot be mapped.
    static std::shared_ptr<const FontFile> map(const std::filesystem::path& file);

    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    const std::uint8_t* data() const { return m_data; }
    std::size_t size() const { return m_size; }

private:
    FontFile(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    const std::uint8_t* m_data = nullptr; // mapped, owned
    std::size_t m_size = 0;
};

} // namespace plat
