/*
 * Reads a regular file into a vector or a string through one template, readInto(), which opens the
 * file, checks its type and size, then reads chunks until the end. The checks use the open
 * descriptor rather than the path, so they apply to the very file that is read. The output is
 * cleared first and is empty after every failure, so no partial content gets out.
 */
#include "platform/store/BoundedFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

std::string errnoText(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

template <typename Buffer>
BoundedFile::Result readInto(const std::filesystem::path& path, std::size_t maxBytes, Buffer& out, std::string& why)
{
    out.clear();
    // Non-blocking, so that opening a FIFO with no writer returns at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT)
            return BoundedFile::Result::Missing;
        why = errnoText("cannot open");
        return BoundedFile::Result::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // The text is built before close(), which may overwrite errno.
        why = errnoText("cannot inspect");
        ::close(fd);
        return BoundedFile::Result::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        why = "not a regular file";
        ::close(fd);
        return BoundedFile::Result::NotRegular;
    }
    const auto tooLarge = [&] {
        why = "larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        out.clear();
        return BoundedFile::Result::TooLarge;
    };
    // Refuses early by the reported size; the loop checks again because the file may grow
    // meanwhile.
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return tooLarge();
    out.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[65536];
    for (;;) {
        // One byte past the cap is enough to tell that the file grew beyond it.
        const std::size_t room = maxBytes - std::min(maxBytes, out.size()) + 1;
        const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, room));
        if (n < 0) {
            // A signal interrupted the read before any data came, so it is repeated.
            if (errno == EINTR)
                continue;
            why = errnoText("cannot read");
            ::close(fd);
            out.clear();
            return BoundedFile::Result::Failed;
        }
        if (n == 0)
            break;
        out.insert(out.end(), chunk, chunk + n);
        if (out.size() > maxBytes)
            return tooLarge();
    }
    ::close(fd);
    return BoundedFile::Result::Ok;
}

} // namespace

BoundedFile::Result BoundedFile::read(const std::filesystem::path& path, std::size_t maxBytes,
                                      std::vector<std::uint8_t>& bytes, std::string& why)
{
    return readInto(path, maxBytes, bytes, why);
}

BoundedFile::Result BoundedFile::read(const std::filesystem::path& path, std::size_t maxBytes, std::string& text,
                                      std::string& why)
{
    return readInto(path, maxBytes, text, why);
}

} // namespace plat
