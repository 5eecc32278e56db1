/*
 * Maps a font file into memory and unmaps it when the last shared owner goes.
 */
#include "platform/gfx/FontFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

std::shared_ptr<const FontFile> FontFile::map(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    void* data = MAP_FAILED;
    std::size_t size = 0;
    // Zero-length mappings fail in mmap, and the size is checked before it is narrowed to size_t.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0
        && static_cast<std::uintmax_t>(st.st_size) <= maxBytes) {
        size = static_cast<std::size_t>(st.st_size);
        // A mapping stays valid after its descriptor is closed, so fd needn't be kept.
        data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    }
    ::close(fd);
    if (data == MAP_FAILED)
        return nullptr;
    return std::shared_ptr<const FontFile>(new FontFile(static_cast<const std::uint8_t*>(data), size));
}

FontFile::~FontFile()
{
    ::munmap(const_cast<std::uint8_t*>(m_data), m_size);
}

} // namespace plat
