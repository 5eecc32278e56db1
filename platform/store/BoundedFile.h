#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace plat {

// Reads a whole file that comes from outside the program, with a size cap.
// Only regular files are read (a link is followed to its target): a FIFO, a
// device or a folder is refused without blocking, and a file that grows
// while it is read is still read no further than one byte past the cap.
class BoundedFile {
public:
    enum class Result {
        Ok,
        Missing,    // nothing at the path
        NotRegular, // a FIFO, device, socket or folder
        TooLarge,   // more than maxBytes
        Failed,     // cannot be opened or read
    };

    // `why` describes anything but Ok and Missing.
    static Result read(const std::filesystem::path& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                       std::string& why);
    static Result read(const std::filesystem::path& path, std::size_t maxBytes, std::string& text, std::string& why);
};

} // namespace plat
