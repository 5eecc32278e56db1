#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The text form of the simulation profiles: UTF-8 lines of "key = value",
// blank lines and lines starting with '#' skipped, blanks around keys and
// values dropped.
class ProfileText {
public:
    static constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

    struct Entry {
        std::string_view key;
        std::string_view value;
        int line = 0;           // 1-based
        bool malformed = false; // the line has no '='
    };

    static std::string_view trim(std::string_view s);
    // The entries in line order; views into `text`.
    static std::vector<Entry> entries(std::string_view text);
    // The file's text. None with `ok` true when there is no file; none with
    // `ok` false and `why` set when it cannot be read, is not a regular file
    // (a FIFO, a device) or exceeds the cap.
    static std::optional<std::string> read(const std::filesystem::path& path, bool& ok, std::string& why);
};

} // namespace plat
